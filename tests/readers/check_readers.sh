#!/bin/bash
# Runs the third-party SGF readers over records written by kifu2sgf.
# usage: check_readers.sh KIFU2SGF FIXTURE_DIR...
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
gnugo="$(command -v gnugo || echo /usr/games/gnugo)"
[ -x "$gnugo" ] || { echo "GNU Go not found: install the gnugo package"; exit 1; }
[ -d "$here/node_modules/@sabaki/sgf" ] || { echo "run scripts/deps.sh first: @sabaki/sgf is missing"; exit 1; }
exec node "$here/check_readers.js" "$1" "$gnugo" "${@:2}"
