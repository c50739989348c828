#!/bin/sh
# Finds out whether this machine's kernel runs 32-bit x86 programs, which the
# 32-bit Wine loader (and so every test of the shipped executables) needs.
# Usage: can-run-32bit.sh [FOLDER]. Exit 0 when it does; otherwise prints the
# reason in one line and exits 1. The probe, a 96-byte static i386 program
# that exits with 42, is written to FOLDER (default: $TMPDIR or /tmp), which
# must allow programs to run.
# FTPCONFIG_NO_32BIT=1 makes it answer no, to try that path on any machine.
set -u

if [ -n "${FTPCONFIG_NO_32BIT:-}" ]; then
    echo "FTPCONFIG_NO_32BIT is set, as if the kernel ran no 32-bit programs"
    exit 1
fi

DIR="${1:-${TMPDIR:-/tmp}}"
mkdir -p "$DIR" || exit 1
PROBE=$(mktemp "$DIR/can-run-32bit.XXXXXX") || exit 1
trap 'rm -f "$PROBE"' EXIT

# ELF header, one loadable segment at 0x08048000, then the code at 0x08048054:
# mov ebx, 42; mov eax, 1 (exit); int 0x80.
for byte in \
    7f 45 4c 46 01 01 01 00 00 00 00 00 00 00 00 00 \
    02 00 03 00 01 00 00 00 54 80 04 08 34 00 00 00 \
    00 00 00 00 00 00 00 00 34 00 20 00 01 00 00 00 \
    00 00 00 00 \
    01 00 00 00 00 00 00 00 00 80 04 08 00 80 04 08 \
    60 00 00 00 60 00 00 00 05 00 00 00 00 10 00 00 \
    bb 2a 00 00 00 b8 01 00 00 00 cd 80
do
    printf "\\$(printf '%03o' "0x$byte")"
done >"$PROBE"
chmod 755 "$PROBE"

# bash reports a refused binary as one (errno) line; sh would try the file as a script.
ERROR=$(bash -c '"$0"' "$PROBE" 2>&1)
STATUS=$?
[ "$STATUS" -eq 42 ] && exit 0

ERROR=$(printf '%s\n' "$ERROR" | tail -n 1 | sed 's/.*: //')
[ -n "$ERROR" ] || ERROR="a 32-bit test program exited with $STATUS instead of 42"
MACHINE=$(uname -m)
CONFIG="/boot/config-$(uname -r)"
case "$MACHINE" in
    x86_64|i?86) ;;
    *) echo "this machine is $MACHINE, not x86 ($ERROR)"; exit 1 ;;
esac
if grep -qw 'ia32_emulation=0' /proc/cmdline 2>/dev/null; then
    echo "the kernel was started with ia32_emulation=0 ($ERROR)"
elif [ -r "$CONFIG" ] && ! grep -q '^CONFIG_IA32_EMULATION=y' "$CONFIG"; then
    echo "the kernel is built without CONFIG_IA32_EMULATION ($ERROR)"
else
    echo "the kernel does not run 32-bit programs ($ERROR)"
fi
exit 1
