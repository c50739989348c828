#!/bin/sh
# ftpcfg.exe under wine64 on a Chinese system: a password piped in as GBK
# bytes (what a Chinese cmd.exe sends) is read in the console's code page
# and stored as the same characters in code page 936.
#   password_pipe_gbk.sh WINE_RUN FTPCFG_EXE
set -eu
WINE_RUN=$1 FTPCFG=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# "中文" in GBK, then CRLF.
printf '\326\320\316\304\r\n' | "$WINE_RUN" "$FTPCFG" make --type ftp --server s --port 21 --user u \
    --password-stdin -o "$WORK"
"$WINE_RUN" "$FTPCFG" show --json "$WORK" >"$WORK/show.json"
python3 - "$WORK/show.json" <<'PY'
import json, sys
field = json.load(open(sys.argv[1], encoding="utf-8"))["fields"]["szFtpPassword"]
if field["hex"] != "d6d0cec4" or field["text"] != "中文":
    sys.exit("password stored as %r (%s), not 中文 (d6d0cec4)" % (field["text"], field["hex"]))
PY
