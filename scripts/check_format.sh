#!/bin/sh
# Checks that every C and C++ source follows .clang-format (Debian's
# clang-format 14). To apply it: ./scripts/check_format.sh --fix
set -eu
cd "$(dirname "$0")/.."
FILES=$(git ls-files '*.c' '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i $FILES
else
    clang-format --dry-run --Werror $FILES
fi
