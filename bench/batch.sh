#!/bin/bash
# kifu2sgf on a batch of kifu files against cp of the same files, timed side
# by side in one run: batch.sh [KIFU2SGF] [FILES] [REPETITIONS]
# Prints the median wall time of each and their ratio, for one invocation
# with all the files as arguments and for one invocation per file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kifu2sgf=$(realpath "${1:-$root/build/default/cli/kifu2sgf}")
files=${2:-1000}
repetitions=${3:-5}
[ -x "$kifu2sgf" ] || { echo "batch.sh: no kifu2sgf at $kifu2sgf (build the default preset)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tovaline-batch-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/in" "$work/out"

# A 19x19 game of 300 moves: 290 stones on scattered points, 10 stacked.
awk 'BEGIN {
  printf "Black player\nWhite player\nBenchmark game\n19\n"
  for (p = 0; p < 361; p++) entry[p] = "0"
  for (m = 1; m <= 290; m++) entry[((m - 1) * 7 + 3) % 361] = m
  for (m = 291; m <= 300; m++) entry[((m - 291) * 7 + 3) % 361] = entry[((m - 291) * 7 + 3) % 361] "/" m
  for (p = 0; p < 361; p++) printf "%s%s", entry[p], (p % 19 == 18 ? "\n" : " ")
}' > "$work/game.kifu"
for i in $(seq -w 1 "$files"); do cp "$work/game.kifu" "$work/in/g$i.kifu"; done
"$kifu2sgf" "$work/game.kifu" || { echo "batch.sh: the sample doesn't convert" >&2; exit 1; }

clean() { rm -f "$work"/in/*.sgf "$work"/out/*; sync; }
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
convert_each() { for f in "$work"/in/*.kifu; do "$kifu2sgf" "$f"; done; }
copy_each() { for f in "$work"/in/*.kifu; do cp "$f" "$work/out/"; done; }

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

echo "$files files of $(wc -c < "$work/game.kifu") bytes, $(nproc) cores"
report "batch, one invocation for $files files" convert_all copy_all
report "batch, one invocation per file" convert_each copy_each
