#!/bin/sh
# Start-up time of FtpConfig.exe against minimal DialogBox programs with the
# same imports and manifest, from the start of the process to its first
# visible window, under wine64 inside Xvfb: startup_baseline shows a dialog
# of one text, startup_baseline_resources FtpConfig.exe's own dialog (and
# icon), with nothing done in its dialog procedure. Starts each COUNT times
# (default 10), in turn, after one untimed start of each, and prints every
# time, the medians and FtpConfig.exe's ratio to each baseline.
#
# Usage: bench/startup_bench.sh [BUILD_DIR [COUNT [PROGRAM]]]
#   BUILD_DIR: a win64 build (default build/win64); PROGRAM: another
#   FtpConfig.exe to time, such as one built from an older commit.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD="${1:-build/win64}"
COUNT="${2:-10}"
PROGRAM_FILE="${3:-$BUILD/src/ui/FtpConfig.exe}"
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
[ -x "$BUILD/wine-run" ] || { echo "Needs a win64 build: cmake --preset win64 && cmake --build --preset win64" >&2; exit 1; }
cmake --build "$BUILD" -j2 --target FtpConfig startup_baseline startup_baseline_resources startup_timer >/dev/null

windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
case "$PROGRAM_FILE" in /*) ;; *) PROGRAM_FILE="$ROOT/$PROGRAM_FILE" ;; esac
PROGRAM=$(windows_path "$PROGRAM_FILE")
BASELINE=$(windows_path "$BUILD/bench/startup/startup_baseline.exe")
BASELINE_RESOURCES=$(windows_path "$BUILD/bench/startup/startup_baseline_resources.exe")
TIMER=$(windows_path "$BUILD/bench/startup/startup_timer.exe")

# A prefix of its own, and an empty folder to start in: FtpConfig.exe finds
# no CFG_FTP.bin there and opens with the defaults.
export FTPCONFIG_WINEPREFIX="$BUILD/wineprefix-bench"
START_DIR=$(mktemp -d)
trap 'rm -rf "$START_DIR"' EXIT
cd "$START_DIR"

SCRIPT="$START_DIR/run.sh"
cat >"$SCRIPT" <<RUN
set -e
# Without a window manager, Wine waits for one at every window it manages.
"$BUILD/wine-run" reg add 'HKCU\\Software\\Wine\\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
"$BUILD/wine-run" '$TIMER' $COUNT '$PROGRAM' '$BASELINE' '$BASELINE_RESOURCES'
WINEPREFIX="$FTPCONFIG_WINEPREFIX" /usr/lib/wine/wineserver64 -k 2>/dev/null || true
RUN
for exe in "$PROGRAM_FILE" "$BUILD/bench/startup/startup_baseline.exe" "$BUILD/bench/startup/startup_baseline_resources.exe"; do
    echo "$exe: $(wc -c <"$exe") bytes"
done
xvfb-run -a -s '-screen 0 1024x768x24' sh "$SCRIPT"
