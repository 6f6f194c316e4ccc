#!/bin/bash
# Builds kifu2sgf.exe (the windows preset) and makes its zip and its
# installer in build/windows/package.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset windows >/dev/null
cmake --build --preset windows --target kifu2sgf
resources/windows/package.sh build/windows/cli/kifu2sgf.exe . build/windows/package
