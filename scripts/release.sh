#!/bin/sh
# Builds the release into dist/: FtpConfig-<version>-win32.zip (FtpConfig.exe,
# ftpcfg.exe, README.txt, LICENSE.txt), ftpcfg-<version>-linux-x86_64.tar.gz
# (ftpcfg and the same texts) and SHA256SUMS over both. The same commit gives
# the same bytes wherever and whenever it is built: every time inside comes
# from the last commit (SOURCE_DATE_EPOCH), the programs hold no link time and
# no build folder, and the archives list their entries in a fixed order with
# fixed owners and modes.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS="${FTPCONFIG_JOBS:-2}"
# The shipped dialog stays small: a program that needs only the system's DLLs.
MAX_DIALOG_BYTES=131072

fail() { echo "release: $*" >&2; exit 1; }

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
        fail "not a git checkout: set SOURCE_DATE_EPOCH to the release's time (seconds since 1970)"
fi
export SOURCE_DATE_EPOCH
# Times inside the zip are local times; this makes them the same everywhere.
export TZ=UTC LC_ALL=C

# Only what the archives ship, in build folders of their own.
TOOLCHAIN="--toolchain=cmake/toolchain-i686-w64-mingw32.cmake"
[ ! -f build/release-win32/CMakeCache.txt ] || TOOLCHAIN="" # a configured folder keeps its own
cmake -S . -B build/release-win32 -G Ninja $TOOLCHAIN \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF -DFTPCONFIG_RELEASE=ON >/dev/null
cmake --build build/release-win32 -j "$JOBS" --target FtpConfig ftpcfg
cmake -S . -B build/release-linux -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DFTPCONFIG_RELEASE=ON >/dev/null
cmake --build build/release-linux -j "$JOBS" --target ftpcfg

VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release-win32/CMakeCache.txt)
[ -n "$VERSION" ] || fail "no project version in build/release-win32/CMakeCache.txt"
WIN_NAME="FtpConfig-$VERSION-win32"
LINUX_NAME="ftpcfg-$VERSION-linux-x86_64"

STAGE="$ROOT/build/release-stage"
rm -rf "$STAGE" dist
mkdir -p "$STAGE/$WIN_NAME" "$STAGE/$LINUX_NAME" dist

# The texts for Notepad: CRLF line ends, and a byte-order mark so that it
# reads the guide's Chinese as UTF-8.
texts() { # folder
    { printf '\357\273\277'; sed 's/\r$//; s/$/\r/' docs/README.txt; } >"$1/README.txt"
    sed 's/\r$//; s/$/\r/' LICENSE >"$1/LICENSE.txt"
    chmod 0644 "$1/README.txt" "$1/LICENSE.txt"
}
cp build/release-win32/src/ui/FtpConfig.exe build/release-win32/src/cli/ftpcfg.exe "$STAGE/$WIN_NAME/"
cp build/release-linux/src/cli/ftpcfg "$STAGE/$LINUX_NAME/"
chmod 0755 "$STAGE/$WIN_NAME/FtpConfig.exe" "$STAGE/$WIN_NAME/ftpcfg.exe" "$STAGE/$LINUX_NAME" \
    "$STAGE/$LINUX_NAME/ftpcfg"
texts "$STAGE/$WIN_NAME"
texts "$STAGE/$LINUX_NAME"
find "$STAGE" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# What is shipped is checked as shipped.
DIALOG="$STAGE/$WIN_NAME/FtpConfig.exe"
SIZE=$(wc -c <"$DIALOG")
[ "$SIZE" -le "$MAX_DIALOG_BYTES" ] || fail "FtpConfig.exe is $SIZE bytes, more than $MAX_DIALOG_BYTES"
for exe in "$DIALOG" "$STAGE/$WIN_NAME/ftpcfg.exe"; do
    i686-w64-mingw32-nm "$exe" 2>&1 | grep -q 'no symbols' || fail "$exe is not stripped"
done
nm "$STAGE/$LINUX_NAME/ftpcfg" 2>&1 | grep -q 'no symbols' || fail "ftpcfg is not stripped"
CHECKS="$ROOT/tests/resources"
LOG="$STAGE/checks.log"
for area in inventory dialog icons manifest version; do
    python3 -B "$CHECKS/test_$area.py" "$DIALOG" >"$LOG" 2>&1 ||
        { cat "$LOG" >&2; fail "test_$area.py failed on the shipped FtpConfig.exe"; }
done
python3 -B "$CHECKS/test_executable.py" i686-w64-mingw32-objdump gui "$DIALOG" >"$LOG" 2>&1 ||
    { cat "$LOG" >&2; fail "the shipped FtpConfig.exe is not a PE32 i386 GUI program of system DLLs"; }
python3 -B "$CHECKS/test_executable.py" i686-w64-mingw32-objdump console "$STAGE/$WIN_NAME/ftpcfg.exe" >"$LOG" 2>&1 ||
    { cat "$LOG" >&2; fail "the shipped ftpcfg.exe is not a PE32 i386 console program of system DLLs"; }
"$STAGE/$LINUX_NAME/ftpcfg" --version | grep -qx "ftpcfg $VERSION" || fail "ftpcfg --version does not say $VERSION"

# The zip: the four files at its top, no extra fields (owners, local times).
(cd "$STAGE/$WIN_NAME" && zip -X -D -q -9 "$ROOT/dist/$WIN_NAME.zip" FtpConfig.exe ftpcfg.exe README.txt LICENSE.txt)
# The tarball: one folder, sorted, owned by root, no PAX times.
(cd "$STAGE" && tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
    -cf - "$LINUX_NAME") | gzip -n -9 >"dist/$LINUX_NAME.tar.gz"
(cd dist && sha256sum "$WIN_NAME.zip" "$LINUX_NAME.tar.gz" >SHA256SUMS)

echo "FtpConfig.exe: $SIZE bytes (at most $MAX_DIALOG_BYTES)"
(cd dist && ls -l "$WIN_NAME.zip" "$LINUX_NAME.tar.gz" && cat SHA256SUMS)
