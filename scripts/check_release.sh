#!/bin/sh
# Builds the release of the last commit twice, from two clones in two
# folders of different names, one after the other and with a different
# umask, time zone and locale, and checks that the two dist/ folders hold the
# same bytes. Uncommitted changes are not part of the check.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

git clone -q --no-hardlinks "$ROOT" "$WORK/one/FtpConfig"
git clone -q --no-hardlinks "$ROOT" "$WORK/second/ftpconfig-other-name"
START=$(date +%s)
(cd "$WORK/one/FtpConfig" && ./scripts/release.sh >"$WORK/one.log" 2>&1) ||
    { cat "$WORK/one.log" >&2; echo "check_release: the first release build failed" >&2; exit 1; }
echo "release.sh took $(($(date +%s) - START)) s from a fresh clone"
sleep 2 # the second build starts at another second of the clock
(cd "$WORK/second/ftpconfig-other-name" && umask 0077 && TZ=Asia/Shanghai LC_ALL=C.UTF-8 \
    ./scripts/release.sh >"$WORK/second.log" 2>&1) ||
    { cat "$WORK/second.log" >&2; echo "check_release: the second release build failed" >&2; exit 1; }

ONE="$WORK/one/FtpConfig/dist"
SECOND="$WORK/second/ftpconfig-other-name/dist"
ls "$ONE" >"$WORK/one.list"
ls "$SECOND" >"$WORK/second.list"
cmp -s "$WORK/one.list" "$WORK/second.list" || { echo "check_release: the two dist/ folders hold different files" >&2; exit 1; }
for file in $(cat "$WORK/one.list"); do
    cmp "$ONE/$file" "$SECOND/$file" || { echo "check_release: $file differs between the two builds" >&2; exit 1; }
done
# The zip unpacks to exactly the four files.
ZIP=$(ls "$ONE"/FtpConfig-*-win32.zip)
[ "$(unzip -Z1 "$ZIP" | tr '\n' ' ')" = "FtpConfig.exe ftpcfg.exe README.txt LICENSE.txt " ] ||
    { echo "check_release: $ZIP does not hold exactly the four files" >&2; exit 1; }
(cd "$ONE" && sha256sum -c --quiet SHA256SUMS)
echo "Release reproducible: two clones gave the same bytes:"
cat "$ONE/SHA256SUMS"
