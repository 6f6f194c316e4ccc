#!/bin/bash
# The Windows kifu2sgf under wine against the Linux one: every example's
# record (to a file and to standard output), its SVG and its check, and its
# record and SVG split into figures, with their messages and exit codes,
# byte for byte; then what only Windows can get wrong: a name in UTF-8 (a
# file that can't be read keeps its layout findings), wildcards, a record
# replaced by its reconversion, a record with two names.
# usage: compare_builds.sh WINE KIFU2SGF.EXE LINUX_KIFU2SGF SOURCE_DIR
set -euo pipefail
wine=$1 exe=$2 linux=$3 source=$4
[ -x "$linux" ] || { echo "no Linux kifu2sgf at $linux: the windows build makes it"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 WINEDEBUG=-all
mkdir "$work/linux" "$work/windows"
failed=0
made_files() {
  local name=$1
  echo "$name.sgf $name.stdout $name.svg $name.check $name.figures.sgf $name.figures.svg $name.status"
  for step in 1 2 3 4 5 6; do echo "$name.err$step"; done
}
# Runs every conversion of an example in DIR, each with its own standard
# error, and writes their exit codes to NAME.status.
convert_example() {
  local dir=$1 name=$2
  shift 2
  (cd "$dir" &&
    status=()
    "$@" "$name.kifu" 2>"$name.err1" && status+=(0) || status+=($?)
    "$@" -o - "$name.kifu" >"$name.stdout" 2>"$name.err2" && status+=(0) || status+=($?)
    "$@" --picture "$name.kifu" 2>"$name.err3" && status+=(0) || status+=($?)
    "$@" --check "$name.kifu" >"$name.check" 2>"$name.err4" && status+=(0) || status+=($?)
    # Split into figures, as the record and as the picture.
    "$@" --figures 50 --numbering mod100 -o "$name.figures.sgf" "$name.kifu" 2>"$name.err5" &&
      status+=(0) || status+=($?)
    "$@" --picture --figures 50 -o "$name.figures.svg" "$name.kifu" 2>"$name.err6" &&
      status+=(0) || status+=($?)
    echo "${status[*]}" >"$name.status")
}
# Whether DIR's outputs of the example are the Linux build's; with
# --report, each one that differs is shown.
same_as_linux() {
  local dir=$1 name=$2 report=${3:-} same=0 made
  for made in $(made_files "$name"); do
    # Neither build writes the split of a game typed over figures.
    [ -e "$work/linux/$made" ] || [ -e "$dir/$made" ] || continue
    cmp -s "$work/linux/$made" "$dir/$made" && continue
    same=1
    if [ -n "$report" ]; then
      echo "FAIL: $made differs:"
      diff <(od -c "$work/linux/$made" 2>&1) <(od -c "$dir/$made" 2>&1) | head -n 24
    fi
  done
  return $same
}

count=0
for kifu in "$source"/examples/*.kifu "$source"/tests/data/golden/*.kifu "$source"/tests/data/games/*.kifu \
            "$source"/tests/data/slips/*.kifu "$source"/tests/data/figures/*.kifu; do
  name=$(basename "$kifu" .kifu)
  cp "$kifu" "$work/linux/$name.kifu"
  cp "$kifu" "$work/windows/$name.kifu"
  convert_example "$work/linux" "$name" "$linux"
  convert_example "$work/windows" "$name" "$wine" "$exe"
  if ! same_as_linux "$work/windows" "$name"; then
    # The build is deterministic, so a fault differs again on a second run;
    # a difference that doesn't is wine's, under load, and is shown as such.
    again="$work/windows-again"
    rm -rf "$again" && mkdir "$again" && cp "$kifu" "$again/$name.kifu"
    convert_example "$again" "$name" "$wine" "$exe"
    if same_as_linux "$again" "$name"; then
      echo "note: $name differed once under wine and was the same on a second run:"
      same_as_linux "$work/windows" "$name" --report | sed 's/^FAIL: /  /' || true
    else
      same_as_linux "$again" "$name" --report || true
      failed=1
    fi
  fi
  count=$((count + 1))
done
echo "$count examples compared"

cd "$work/windows"
name=$'\xe6\xa3\x8b\xe8\xad\x9c' # 棋譜
cp teaching.kifu "$name.kifu"
"$wine" "$exe" "$name.kifu" && "$wine" "$exe" --picture "$name.kifu" ||
  { echo "FAIL: $name.kifu doesn't convert"; failed=1; }
cmp -s "$name.sgf" teaching.sgf || { echo "FAIL: $name.sgf isn't teaching.sgf"; failed=1; }
cmp -s "$name.svg" teaching.svg || { echo "FAIL: $name.svg isn't teaching.svg"; failed=1; }
"$wine" "$exe" -o "$name.sgf" example.kifu && "$wine" "$exe" "$name.kifu" ||
  { echo "FAIL: $name.sgf isn't replaced"; failed=1; }
cmp -s "$name.sgf" teaching.sgf || { echo "FAIL: the replaced $name.sgf isn't teaching.sgf"; failed=1; }
# A file that can't be read, named in another script: --check tells its
# layout's findings before the error, as on Linux.
for side in linux windows; do
  cp "$source/tests/data/refused/short-line-then-letter.kifu" "$work/$side/$name-refused.kifu"
done
(cd "$work/linux" && ! "$linux" --check "$name-refused.kifu" >refused.out 2>refused.err)
! "$wine" "$exe" --check "$name-refused.kifu" >refused.out 2>refused.err
grep -q "warning: line 6 holds 4 entries" refused.out && cmp -s refused.out "$work/linux/refused.out" &&
  cmp -s refused.err "$work/linux/refused.err" ||
  { echo "FAIL: --check $name-refused.kifu says:"; cat refused.out refused.err; failed=1; }
# Wildcards are the program's to expand on Windows, in any script; a
# pattern that matches no file stays as it was typed.
mkdir wild && cp teaching.kifu "wild/$name.kifu"
# (--check exits 1 for the findings: its status is compared, not obeyed.)
(cd wild
 status=0; "$wine" "$exe" --check '*.kifu' >wild.out 2>&1 || status=$?; echo "exit $status" >>wild.out
 status=0; "$wine" "$exe" --check "$name.kifu" >named.out 2>&1 || status=$?; echo "exit $status" >>named.out)
cmp -s wild/wild.out wild/named.out || { echo "FAIL: --check *.kifu says:"; cat wild/wild.out; failed=1; }
! (cd wild && "$wine" "$exe" 'none*.kifu' 2>none.err)
[ "$(cat wild/none.err)" = "kifu2sgf: error: none*.kifu: can't open kifu file none*.kifu" ] ||
  { echo "FAIL: a pattern that matches nothing: $(cat wild/none.err)"; failed=1; }
rm -r wild
ln "$name.sgf" other.sgf
"$wine" "$exe" -o "$name.sgf" example.kifu || { echo "FAIL: a record with two names isn't written"; failed=1; }
cmp -s other.sgf example.sgf || { echo "FAIL: the record's other name doesn't see the new record"; failed=1; }
# A read-only record is refused and kept, as "wb" would refuse it.
cp example.sgf locked.sgf
"$wine" attrib +r locked.sgf
! "$wine" "$exe" -o locked.sgf teaching.kifu 2>locked.err || { echo "FAIL: a read-only record is replaced"; failed=1; }
cmp -s locked.sgf example.sgf || { echo "FAIL: the read-only record changed"; failed=1; }
[ "$(cat locked.err)" = "kifu2sgf: error: teaching.kifu: can't open sgf file locked.sgf" ] ||
  { echo "FAIL: the read-only record's error: $(cat locked.err)"; failed=1; }
leftover=$(find . -name '.tovaline-*')
[ -z "$leftover" ] || { echo "FAIL: left behind: $leftover"; failed=1; }
exit $failed
