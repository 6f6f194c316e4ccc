#!/bin/bash
# Builds Tovaline and converts the bundled example kifu, printing its record.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
build/default/cli/kifu2sgf -v -o - examples/teaching.kifu
echo
