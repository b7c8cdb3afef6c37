#!/bin/sh
# A stand-in for the crontab command, for tests. Keeps the table in "table" beside itself
# (absent: no crontab), logs every call to "calls", keeps what "-r" got on standard input in
# "stdin-r". A file "refuse" makes writes fail the way the real command fails on a bad table;
# "hang" makes every call hang.
dir=$(dirname "$0")
printf '%s\n' "$*" >>"$dir/calls"
[ -e "$dir/hang" ] && exec sleep 30
case "$1" in
-l)
    [ -e "$dir/table" ] || { echo "no crontab for $(id -un)" >&2; exit 1; }
    cat "$dir/table" ;;
-r)
    cat >"$dir/stdin-r"
    [ -e "$dir/table" ] || { echo "no crontab for $(id -un)" >&2; exit 1; }
    rm "$dir/table" ;;
-)
    if [ -e "$dir/refuse" ]; then cat >/dev/null; echo "errors in crontab file, can't install." >&2; exit 1; fi
    cat >"$dir/table" ;;
*)
    echo "unexpected arguments: $*" >&2; exit 2 ;;
esac
