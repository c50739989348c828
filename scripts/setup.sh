#!/bin/sh
# Installs what building and testing FtpConfig needs on Debian 12, once.
set -eu
cd "$(dirname "$0")/.."

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

PACKAGES="cmake ninja-build g++ pkg-config
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  zip unzip
  libgtest-dev googletest libbenchmark-dev
  libcli11-dev nlohmann-json3-dev
  wine wine64 xvfb xauth x11-utils fonts-wqy-microhei locales
  icoutils imagemagick python3 time
  clang libclang-rt-14-dev
  libcurl4-openssl-dev libssl-dev python3-pyftpdlib python3-asyncssh
  strace clang-format"

# The shipped executables are 32-bit: Wine runs them with its 32-bit loader,
# which comes from Debian's i386 architecture and needs a kernel that runs
# 32-bit programs.
if REASON=$(sh cmake/can-run-32bit.sh); then
    PACKAGES="$PACKAGES wine32:i386"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "Adding the i386 architecture, for wine32:i386"
        $SUDO dpkg --add-architecture i386
    fi
else
    echo "Not installing wine32:i386, the tests of the 32-bit executables will be skipped: $REASON"
fi

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing >/dev/null
fi

# Wine takes its default language from the Unix locale, so both must exist.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN.utf8$' || ! locale -a 2>/dev/null | grep -qi '^en_US.utf8$'; then
    $SUDO sed -i -e 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' -e 's/^# *en_US.UTF-8 UTF-8/en_US.UTF-8 UTF-8/' /etc/locale.gen
    $SUDO locale-gen >/dev/null
fi
