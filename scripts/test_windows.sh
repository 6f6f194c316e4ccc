#!/bin/bash
# Cross-builds kifu2sgf.exe and its tests for 64-bit Windows and runs them
# under wine, with no display: the reader, writer, check, picture and
# command-line tests, and every example against the output of a Linux
# kifu2sgf that the windows build makes from the same sources.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
echo "=== windows build"
cmake --preset windows
cmake --build --preset windows -j "$jobs"

echo "=== windows tests (wine)"
export WINEPREFIX="$PWD/build/windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
wineserver=/usr/lib/wine/wineserver
# One persistent wineserver serves every test's wine (a server that is
# already running for this prefix makes -p fail, and serves as well); the
# prefix is made once, before the tests start wine side by side.
"$wineserver" -p || true
trap '"$wineserver" -k || true' EXIT
/usr/lib/wine/wine64 build/windows/cli/kifu2sgf.exe --version
# Under load, wine now and then fails to start a program at all: it exits
# with 1 and prints nothing, the program never having run. A test that
# fails that way passes when run again; one that fails for a fault of the
# build fails again, and fails the stage.
ctest --preset windows -j "$jobs" --repeat until-pass:2
