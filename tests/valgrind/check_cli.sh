#!/bin/bash
# Runs kifu2sgf under valgrind memcheck on its success and failure paths:
# check_cli.sh VALGRIND KIFU2SGF DATA_DIR. Fails on any memory error or leak
# (definite, indirect or possible) and on any unexpected exit status.
set -uo pipefail
valgrind=$(command -v "$1")
kifu2sgf=$(realpath "$2")
data=$(realpath "$3")
here=$(realpath "$(dirname "$0")")

work=$(mktemp -d "${TMPDIR:-/tmp}/tovaline-valgrind-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$data/golden/teaching.kifu" game.kifu
cp "$data/golden/example.kifu" other.kifu
printf 'B\nW\nC\n3\n1 2 x\n' > bad.kifu
printf 'B\nW\nC\n3\n1 2 3\n' > short.kifu
mkdir folder.kifu
printf '\xe7\xa7\x80\xe7\xad\x96\n\xec\x9d\xb4\xec\xb0\xbd\xed\x98\xb8\n\xe5\x9b\xb2\xe7\xa2\x81\n3\n1 2 0\n0 3 0\n0 0 0\n' > cjk.kifu
# A record of some kilobytes, for the full disk.
{ printf 'B\nW\nC\n19\n'; for i in $(seq 1 361); do printf '%d ' "$i"; done; } > long.kifu
printf 'the record that was here' > kept.sgf
cp kept.sgf long.sgf

failures=0
limit=()
# run EXPECTED_STATUS DESCRIPTION ARGS...: one kifu2sgf run under memcheck,
# within the limits that the array limit names.
run() {
  local expected=$1 name=$2
  shift 2
  "${limit[@]}" "$valgrind" -q --vgdb=no --error-exitcode=99 --leak-check=full --suppressions="$here/pango.supp" --suppressions="$here/cairo.supp" \
    --errors-for-leak-kinds=definite,indirect,possible --show-leak-kinds=definite,indirect,possible \
    "$kifu2sgf" "$@" > "$work/out" 2> "$work/err"
  local status=$?
  # With -q, valgrind says nothing unless something is wrong.
  if grep -q '^==[0-9]*==' "$work/err"; then
    echo "FAIL: $name: valgrind reported (exit status $status)"
    cat "$work/err"
    failures=$((failures + 1))
  elif [ "$status" -ne "$expected" ]; then
    echo "FAIL: $name: exit status $status, expected $expected"
    cat "$work/err"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

run 0 "success" game.kifu
run 0 "verbose, two files" -v game.kifu other.kifu
run 0 "standard output" -o - game.kifu
run 0 "named output" -o named.record game.kifu
run 1 "missing kifu" missing.kifu
run 1 "bad entry" bad.kifu
run 1 "file ends before the last entry" short.kifu
run 1 "folder named x.kifu" folder.kifu
run 1 "output that can't be created" -o /proc/self/x.sgf game.kifu
run 1 "output in a missing folder" -o no/such/folder/x.sgf game.kifu
run 1 "output that is a folder" -o folder.kifu game.kifu
run 1 "kifu as its own output" -o game.kifu game.kifu
run 1 "not named .kifu" kept.sgf
run 1 "failures among successes" bad.kifu missing.kifu game.kifu
# A full disk: writes past 1 KiB fail with EFBIG instead of a signal.
limit=(bash -c 'trap "" XFSZ; ulimit -f 1; exec "$@"' full-disk)
run 1 "full disk" long.kifu
limit=()
grep -q "can't write sgf file long.sgf" "$work/err" || { echo "FAIL: full disk: no write error"; failures=$((failures + 1)); }
run 2 "no input"
run 2 "unknown option" -x game.kifu
run 2 "-o without a path" game.kifu -o
run 2 "-o with two inputs" -o x.sgf game.kifu other.kifu
run 0 "check, clean" --check "$data/games/gnugo-9-h2-s3.kifu"
run 1 "check, findings" --check game.kifu other.kifu
run 2 "check, unreadable" --check bad.kifu missing.kifu
run 0 "picture, svg" --picture -o picture.svg game.kifu
run 0 "picture, png" --picture -o picture.png game.kifu
run 0 "picture, pdf, book style, CJK name" --picture --style book --coordinates sgf -o picture.pdf cjk.kifu
run 1 "picture, bad entry" --picture bad.kifu
run 2 "picture, unknown style" --picture --style glossy game.kifu
run 0 "help" --help
run 0 "version" --version

# Every failure left the disk as it was.
if [ "$(cat kept.sgf)" != "the record that was here" ] || [ "$(cat long.sgf)" != "the record that was here" ] \
   || [ -e bad.sgf ] || [ -e short.sgf ] || [ -e missing.sgf ] || ls -a | grep -q '^\.tovaline-'; then
  echo "FAIL: a failed conversion changed the disk"
  ls -la
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || { echo "$failures failing runs"; exit 1; }
echo "all runs clean"
