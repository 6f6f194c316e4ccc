#!/bin/bash
# Start-up of the application against a minimal wxWidgets frame, side by
# side in one run: window.sh [TOVALINE] [MINIMAL_FRAME] [REPETITIONS]
# Prints the median time from start until the program's window is mapped,
# its peak resident memory, and the ratios. Starts a virtual X server of its
# own when there is no display that it can reach. Skips, with a message,
# when the application hasn't been built.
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
# A display that can't be reached (unset, gone, or refusing this user) is
# no display: a virtual one of its own stands in. Xvfb is started here, not
# with xvfb-run, so that a failure says why.
if ! xdpyinfo >/dev/null 2>&1; then
  command -v Xvfb >/dev/null || { echo "window.sh: no display and no Xvfb (scripts/deps.sh installs it)" >&2; exit 1; }
  xvfbwork=$(mktemp -d "${TMPDIR:-/tmp}/tovaline-xvfb-XXXXXX")
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$xvfbwork/display" 2>"$xvfbwork/err" &
  xvfb=$!
  trap 'kill "$xvfb"; wait "$xvfb" 2>/dev/null; rm -rf "$xvfbwork"' EXIT
  for _ in $(seq 200); do [ -s "$xvfbwork/display" ] && break; sleep 0.1; done
  [ -s "$xvfbwork/display" ] || { echo "window.sh: Xvfb did not start: $(cat "$xvfbwork/err")" >&2; exit 1; }
  export DISPLAY=:$(head -n1 "$xvfbwork/display")
  unset XAUTHORITY WAYLAND_DISPLAY
  xdpyinfo >/dev/null 2>&1 || { echo "window.sh: can't reach the X server on $DISPLAY" >&2; exit 1; }
fi
# No accessibility bus to wait for under Xvfb.
export NO_AT_BRIDGE=1 GTK_A11Y=none

work=$(mktemp -d "${TMPDIR:-/tmp}/tovaline-window-XXXXXX")
trap 'rm -rf "$work"; [ -z "${xvfb:-}" ] || { kill "$xvfb"; wait "$xvfb" 2>/dev/null; rm -rf "$xvfbwork"; }' EXIT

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
