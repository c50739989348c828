#!/bin/sh
# Renders the dialog in English and in Chinese under Xvfb, inside Wine's
# virtual desktop so that the title bar shows, to docs/dialog-en.png and
# docs/dialog-zh.png, from the shipped 32-bit FtpConfig.exe. Needs the win32
# build (./scripts/build.sh win32) and a kernel that runs 32-bit programs.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD="${FTPCONFIG_BUILD:-$ROOT/build/win32}" # another Windows build tree, if given
WINE_RUN="$BUILD/wine-run"
EXE="Z:$(printf '%s' "$BUILD/src/ui/FtpConfig.exe" | tr '/' '\\')"
[ -x "$WINE_RUN" ] || { echo "Build FtpConfig.exe first: ./scripts/build.sh win32" >&2; exit 1; }
if ! REASON=$(sh cmake/can-run-32bit.sh build); then
    echo "Cannot run the 32-bit FtpConfig.exe here: $REASON" >&2
    exit 1
fi
export FTPCONFIG_WINEPREFIX="$BUILD/wineprefix-pictures"
mkdir -p docs

# The save folder the pictures show is one a user would recognise,
# C:\cameras\north-gate on the prefix's own drive C:, empty for each picture.
SAVE_DIR="$FTPCONFIG_WINEPREFIX/drive_c/cameras/north-gate"

shoot() { # locale, picture
    SHOT_DIR=$(mktemp -d)
    cat >"$SHOT_DIR/shoot.sh" <<SHOT
"$WINE_RUN" cmd /c exit >/dev/null 2>&1 # the first use sets the prefix up, drive C: with it
rm -rf "$SAVE_DIR" && mkdir -p "$SAVE_DIR"
cd "$SAVE_DIR"
LANG=$1 LC_ALL=$1 "$WINE_RUN" explorer /desktop=shot,800x600 "$EXE" &
# Wait for the dialog's window in the desktop, then give it time to paint.
for i in \$(seq 1 120); do
    xwininfo -root -tree 2>/dev/null | grep -q '"shot' && break
    sleep 0.5
done
sleep 4
import -window root "$ROOT/$2"
WINEPREFIX="$FTPCONFIG_WINEPREFIX" /usr/lib/wine/wineserver64 -k 2>/dev/null || true
wait
SHOT
    xvfb-run -a -s '-screen 0 800x600x24' sh "$SHOT_DIR/shoot.sh"
    rm -rf "$SHOT_DIR"
    echo "Wrote $2"
}

shoot en_US.UTF-8 docs/dialog-en.png
shoot zh_CN.UTF-8 docs/dialog-zh.png
