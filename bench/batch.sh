#!/bin/bash
# kifu2sgf on a batch of kifu files against cp of the same files, timed side
# by side in one run: batch.sh [KIFU2SGF] [FILES] [REPETITIONS] [EACH]
# Prints the median wall time of each and their ratio, for one invocation
# with all FILES (default 1000) as arguments and for one invocation per file
# over the first EACH (default 200). The files are the GNU Go games of
# tests/data/games, taken in turn.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kifu2sgf=$(realpath "${1:-$root/build/default/cli/kifu2sgf}")
files=${2:-1000}
repetitions=${3:-5}
each=${4:-200}
[ -x "$kifu2sgf" ] || { echo "batch.sh: no kifu2sgf at $kifu2sgf (build the default preset)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tovaline-batch-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/in" "$work/out"

games=("$root"/tests/data/games/*.kifu)
for i in $(seq -w 1 "$files"); do
  cp "${games[$((10#$i % ${#games[@]}))]}" "$work/in/g$i.kifu"
done
mkdir "$work/each"
for f in $(ls "$work"/in/*.kifu | head -n "$each"); do ln "$f" "$work/each/"; done
for game in "${games[@]}"; do
  "$kifu2sgf" -o /dev/null "$game" || { echo "batch.sh: $game doesn't convert" >&2; exit 1; }
done

clean() { rm -f "$work"/in/*.sgf "$work"/each/*.sgf "$work"/out/*; sync; }
# elapsed COMMAND...: runs it from a clean state, prints its wall time in ms.
elapsed() {
  clean
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

convert_all() { "$kifu2sgf" "$work"/in/*.kifu; }
copy_all() { cp "$work"/in/*.kifu "$work/out/"; }
convert_each() { for f in "$work"/each/*.kifu; do "$kifu2sgf" "$f"; done; }
copy_each() { for f in "$work"/each/*.kifu; do cp "$f" "$work/out/"; done; }

report() {
  local label=$1 ours=$2 theirs=$3 a=() b=()
  for _ in $(seq "$repetitions"); do
    a+=("$(elapsed "$ours")")
    b+=("$(elapsed "$theirs")")
  done
  local ma mb
  ma=$(printf '%s\n' "${a[@]}" | median)
  mb=$(printf '%s\n' "${b[@]}" | median)
  awk -v l="$label" -v a="$ma" -v b="$mb" -v n="$repetitions" -v runs_a="${a[*]}" -v runs_b="${b[*]}" 'BEGIN {
    printf "%s: kifu2sgf %s ms, cp %s ms, ratio %.2fx (medians of %d; kifu2sgf %s; cp %s)\n", l, a, b, (b > 0 ? a / b : 0), n, runs_a, runs_b
  }'
}

echo "$files real games of $(cat "${games[@]}" | wc -c) bytes in ${#games[@]} files, taken in turn; $(nproc) cores"
report "batch, one invocation for $files files" convert_all copy_all
report "batch, one invocation per file over $each files" convert_each copy_each
