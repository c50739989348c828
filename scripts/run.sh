#!/bin/sh
# Sets up a fresh Debian 12 machine, builds FtpConfig.exe (32-bit, shipped),
# its 64-bit twin and ftpcfg (Linux and Windows), and opens the shipped
# FtpConfig.exe under Wine on this display. The dialog saves into the folder
# this script was started from.
set -eu
START_DIR=$(pwd)
cd "$(dirname "$0")/.."
ROOT=$(pwd)
./scripts/setup.sh
./scripts/build.sh native win32 win64
echo "Built: build/win32/src/ui/FtpConfig.exe (the shipped program; ./scripts/release.sh packs it into dist/)"
echo "Built: build/win32/src/cli/ftpcfg.exe and, for Linux, build/native/src/cli/ftpcfg"

if [ -z "${DISPLAY:-}" ]; then
    echo "No display to open the dialog on; for pictures of it instead run: ./scripts/pictures.sh (writes docs/dialog-en.png and docs/dialog-zh.png)"
    exit 0
fi

# The shipped 32-bit executable; the 64-bit twin only where this kernel runs no 32-bit code.
BUILD=win32
if ! REASON=$(sh cmake/can-run-32bit.sh build); then
    echo "Cannot open the 32-bit FtpConfig.exe here ($REASON); opening its 64-bit twin instead"
    BUILD=win64
fi
EXE="Z:$(printf '%s' "$ROOT/build/$BUILD/src/ui/FtpConfig.exe" | tr '/' '\\')"
echo "Opening build/$BUILD/src/ui/FtpConfig.exe under Wine; it saves CFG_FTP.bin into $START_DIR"
cd "$START_DIR"
FTPCONFIG_WINEPREFIX="$ROOT/build/$BUILD/wineprefix-desktop" "$ROOT/build/$BUILD/wine-run" "$EXE"
