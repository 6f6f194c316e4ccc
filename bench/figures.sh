#!/bin/bash
# The pictures of a game over six figures against its conversion, and the
# SVG of the six figures against the SVG of the same game on one diagram,
# timed side by side in one run: figures.sh [KIFU2SGF] [RUNS] [ROUNDS]
# Each command runs RUNS times (default 100) in a row, the commands taking
# turns over ROUNDS rounds (default 3); prints each command's time per run
# in every round, the median, and its ratio to the conversion; then the
# sizes of the two SVGs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kifu2sgf=$(realpath "${1:-$root/build/default/cli/kifu2sgf}")
runs=${2:-100}
rounds=${3:-3}
[ -x "$kifu2sgf" ] || { echo "figures.sh: no kifu2sgf at $kifu2sgf (build the default preset)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tovaline-figures-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$root/tests/data/figures/ear-reddening.absolute.kifu" "$work/six.kifu"
cp "$root/tests/data/figures/ear-reddening.kifu" "$work/one.kifu"

names=(conversion svg png pdf one-diagram-svg)
commands=(
  "-o $work/six.sgf $work/six.kifu"
  "--picture -o $work/six.svg $work/six.kifu"
  "--picture -o $work/six.png $work/six.kifu"
  "--picture -o $work/six.pdf $work/six.kifu"
  "--picture -o $work/one.svg $work/one.kifu"
)
for c in "${commands[@]}"; do
  # shellcheck disable=SC2086
  "$kifu2sgf" $c 2>/dev/null || { echo "figures.sh: kifu2sgf $c failed" >&2; exit 1; }
done

declare -A times
for ((round = 0; round < rounds; ++round)); do
  for i in "${!commands[@]}"; do
    start=$(date +%s%N)
    for ((run = 0; run < runs; ++run)); do
      # shellcheck disable=SC2086
      "$kifu2sgf" ${commands[$i]} 2>/dev/null
    done
    times[$i]+="$(( ($(date +%s%N) - start) / runs / 1000 )) "
  done
done

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
base=$(echo "${times[0]}" | median)
for i in "${!commands[@]}"; do
  m=$(echo "${times[$i]}" | median)
  echo "${names[$i]}: ${times[$i]}us a run (median $m us, $(awk "BEGIN { printf \"%.2f\", $m / $base }")x the conversion)"
done
six=$(wc -c < "$work/six.svg")
one=$(wc -c < "$work/one.svg")
echo "svg of the six figures: $six bytes; of the game on one diagram: $one bytes ($(awk "BEGIN { printf \"%.2f\", $six / $one }")x)"
