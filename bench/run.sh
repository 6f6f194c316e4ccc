#!/bin/bash
# Runs every benchmark of the default build and prints their ratios:
# the conversion in process against a stdio copy (on TMPDIR), its scaling,
# kifu2sgf on 1000 files against cp, and the application's start-up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/build/default/bench/conversion_bench" "$@"
echo
"$root/bench/batch.sh"
echo
"$root/bench/window.sh"
