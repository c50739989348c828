#!/bin/sh
# Sets up a fresh Debian 12 machine, builds all three builds and runs every test.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
# Every C and C++ source follows .clang-format.
./scripts/check_format.sh
./scripts/build.sh native win32 win64

ctest --preset native
# Each fuzz target for a bounded time (about a minute each); fails on any finding.
./fuzz/run.sh
# The shipped 32-bit executables and the 64-bit twin, each under Wine. The
# dialog tests need a display; Xvfb gives them one of their own.
if ! REASON=$(sh cmake/can-run-32bit.sh build); then
    echo "The tests of the 32-bit executables will be reported as skipped: $REASON"
fi
xvfb-run -a -s '-screen 0 1024x768x24' ctest --preset win32
xvfb-run -a -s '-screen 0 1024x768x24' ctest --preset win64
# The release archives: built twice from two fresh clones, compared byte for byte.
./scripts/check_release.sh
