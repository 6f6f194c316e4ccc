#!/bin/bash
# Builds Tovaline and runs every test: a warnings-as-errors build, the web
# page (Emscripten) with the core's tests under node and the page in
# Chromium, checked against a native kifu2sgf of the same sources, then the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then bounded runs of the fuzzers (clang, libFuzzer), then the Windows
# command line, cross-built and tested under wine. ccache, where installed,
# serves what an earlier run compiled.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

jobs=$(nproc)
for preset in default wasm asan fuzz; do
  echo "=== $preset build"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset tests"
  # -noreset: Xvfb refuses connections while it resets after its last
  # client has gone, which the GUI tests, one process each, would hit.
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --preset "$preset" -j "$jobs"
done

scripts/test_windows.sh
