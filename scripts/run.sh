#!/bin/bash
# Builds Tovaline and starts its window; arguments are passed on (and, like
# the program itself, ignored). Tovaline is a desktop program: it needs a
# display. Without one it says so and exits with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MESSAGE'
run.sh: error: no display (neither DISPLAY nor WAYLAND_DISPLAY is set).
Tovaline opens a window: start scripts/run.sh from a terminal of your desktop
session, or over ssh -X. On a machine without a desktop it can run on a
virtual X server:  xvfb-run -a -s "-screen 0 1280x1024x24" scripts/run.sh
To convert files without a window, use the command line that was just built:
  build/default/cli/kifu2sgf FILE.kifu
MESSAGE
  exit 1
fi
exec build/default/app/tovaline "$@"
