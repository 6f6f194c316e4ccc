#!/bin/bash
# The page against its baselines: the module's size, plain and gzipped;
# the time from opening the page to its first result against a page of the
# same size whose script only marks that it ran; and one call converting,
# checking and drawing a game in the module under node against the same
# call native. Needs the default and the wasm builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=$root/build/wasm/web
native=$root/build/default/bench/result_timing
calls=${CALLS:-300}
loads=${LOADS:-15}

echo "module: $(wc -c < "$web/tovaline.wasm") bytes, $(gzip -9c "$web/tovaline.wasm" | wc -c) gzipped"
echo "page: $(wc -c < "$web/tovaline.html") bytes, $(gzip -9c "$web/tovaline.html" | wc -c) gzipped"

# The baseline: as many bytes of inert text, and a script that marks at once.
baseline=$(mktemp --suffix=.html)
trap 'rm -f "$baseline"' EXIT
{
  printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>baseline</title></head><body><!-- '
  head -c "$(wc -c < "$web/tovaline.html")" /dev/zero | tr '\0' 'x'
  printf ' --><script>performance.mark("tovaline-first-result")</script></body></html>\n'
} > "$baseline"
read -r page base < <(node "$root/bench/web_timing.js" open "$web/tovaline.html" "$baseline" "$loads")
echo "first result: page $page ms, baseline $base ms (medians of $loads loads): the page's own $(awk "BEGIN { printf \"%.1f\", $page - $base }") ms"

for file in "$root/tests/data/games/gnugo-19-h0-s2.kifu" "$root/tests/data/slips/gnugo-19-typed-101-for-100.kifu"; do
  wasm=() native_times=()
  for run in 1 2 3; do
    native_times+=("$("$native" "$file" "$calls")")
    wasm+=("$(node "$root/bench/web_timing.js" call "$web/tovaline.js" "$web/tovaline.wasm" "$file" "$calls")")
  done
  ratios=$(for i in 0 1 2; do awk "BEGIN { printf \"%.2fx\\n\", ${wasm[$i]} / ${native_times[$i]} }"; done | sort -n | tr '\n' ' ')
  echo "$(basename "$file"): convert+check+SVG per call, module ${wasm[*]} us, native ${native_times[*]} us; ratios $ratios"
done
