#!/bin/bash
# bench/window.sh measures the window on a virtual display of its own when
# there is no display to reach: none named, or one named that isn't there.
#   window_bench_test.sh WINDOW.sh TOVALINE MINIMAL_FRAME
set -euo pipefail
script=$1 tovaline=$2 minimal=$3
absent=64000
while [ -e "/tmp/.X11-unix/X$absent" ]; do absent=$((absent + 1)); done
for display in "" ":$absent"; do
    if [ -z "$display" ]; then
        output=$(env -u DISPLAY "$script" "$tovaline" "$minimal" 1 2>&1) || status=$?
    else
        output=$(DISPLAY=$display "$script" "$tovaline" "$minimal" 1 2>&1) || status=$?
    fi
    if [ "${status:-0}" -ne 0 ] || ! grep -q "^window mapped: tovaline [0-9]* ms" <<<"$output"; then
        echo "window_bench_test: error: with DISPLAY=\"$display\" window.sh said:" >&2
        echo "$output" >&2
        exit 1
    fi
done
echo "window_bench_test: ok"
