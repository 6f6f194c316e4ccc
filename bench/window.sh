#!/bin/bash
# Start-up of the application against a minimal wxWidgets frame, side by
# side in one run: window.sh [TOVALINE] [MINIMAL_FRAME] [REPETITIONS]
# Prints the median time from start until the program's window is mapped,
# its peak resident memory, and the ratios. Runs under Xvfb when there is no
# display. Skips, with a message, when the application hasn't been built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tovaline=${1:-$root/build/default/app/tovaline}
minimal=${2:-$root/build/default/bench/minimal_frame}
repetitions=${3:-5}
if [ ! -x "$tovaline" ]; then
  echo "window.sh: skipped: no application at $tovaline (build it with the default preset first)"
  exit 0
fi
[ -x "$minimal" ] || { echo "window.sh: no minimal frame at $minimal (build the default preset)" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$tovaline" "$minimal" "$repetitions"
fi
# No accessibility bus to wait for under Xvfb.
export NO_AT_BRIDGE=1 GTK_A11Y=none

work=$(mktemp -d "${TMPDIR:-/tmp}/tovaline-window-XXXXXX")
trap 'rm -rf "$work"' EXIT

# once PROGRAM: prints "milliseconds-until-mapped peak-kilobytes".
once() {
  local start end child
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/rss" "$1" &
  local timer=$!
  child=""
  while [ -z "$child" ]; do child=$(pgrep -P "$timer" || true); done
  until xdotool search --onlyvisible --pid "$child" >/dev/null 2>&1; do
    kill -0 "$child" 2>/dev/null || { echo "window.sh: $1 ended without a window" >&2; exit 1; }
    sleep 0.005
  done
  end=$(date +%s%N)
  # Let it settle before it is closed, so that the peak includes the first paint.
  sleep 0.5
  kill "$child"
  wait "$timer" || true
  echo "$(( (end - start) / 1000000 )) $(tail -1 "$work/rss")"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

once "$minimal" > /dev/null # warm the caches for both
ours=() floor=()
for _ in $(seq "$repetitions"); do
  ours+=("$(once "$tovaline")")
  floor+=("$(once "$minimal")")
done
column() { printf '%s\n' "${@:2}" | awk -v f="$1" '{ print $f }' | median; }
ms_ours=$(column 1 "${ours[@]}"); ms_floor=$(column 1 "${floor[@]}")
kb_ours=$(column 2 "${ours[@]}"); kb_floor=$(column 2 "${floor[@]}")
awk -v a="$ms_ours" -v b="$ms_floor" -v c="$kb_ours" -v d="$kb_floor" -v n="$repetitions" 'BEGIN {
  printf "window mapped: tovaline %s ms, minimal frame %s ms, ratio %.2fx (medians of %d)\n", a, b, a / b, n
  printf "peak memory: tovaline %s KiB, minimal frame %s KiB, ratio %.2fx\n", c, d, c / d
}'
