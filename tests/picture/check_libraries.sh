#!/bin/bash
# What kifu2sgf initialises, as the dynamic loader reports it (LD_DEBUG=libs):
# converting, checking and drawing SVG initialise the C runtime alone; a PNG
# or a PDF loads the painter module, and without the module kifu2sgf says
# why and leaves the file that was there.
#   check_libraries.sh KIFU2SGF DATA_DIR
set -uo pipefail
kifu2sgf=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/tovaline-libraries-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$data/golden/teaching.kifu" game.kifu

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# initialised ARGS...: the base names of the libraries that one run
# initialises, one a line (the program's own exit status is not judged).
initialised() {
  LD_DEBUG=libs "$kifu2sgf" "$@" 2>&1 >/dev/null | sed -n 's|.*calling init: .*/||p' | sort
}

c_runtime=$'ld-linux-x86-64.so.2\nlibc.so.6\nlibm.so.6'
while read -r name args; do
  # shellcheck disable=SC2086
  got=$(initialised $args)
  extra=$(comm -23 <(printf '%s\n' "$got") <(printf '%s\n' "$c_runtime" | sort))
  [ -z "$extra" ] && echo "ok: $name initialises the C runtime alone" ||
    fail "$name initialises $(echo $extra)"
done <<'RUNS'
conversion -o game.sgf game.kifu
conversion-to-stdout -o - game.kifu
check --check game.kifu
svg-beside --picture game.kifu
svg-named --picture -o named.svg game.kifu
svg-to-stdout --picture -o - game.kifu
RUNS

for format in png pdf; do
  got=$(initialised --picture -o "game.$format" game.kifu)
  grep -qx picture-painter.so <<<"$got" && grep -qx libcairo.so.2 <<<"$got" ||
    fail "$format: the painter module and cairo are not loaded: $(echo $got)"
  file -b "game.$format" | grep -qi "^$format" && echo "ok: $format drawn by the module" ||
    fail "$format: no $format file: $(file -b "game.$format")"
done

# Reading an image loads the reading module and OpenCV, where the build has them.
if [ -e "$(dirname "$kifu2sgf")/../lib/tovaline/modules/page-reader.so" ]; then
  got=$(initialised --read -o read.kifu game.png)
  grep -qx page-reader.so <<<"$got" && grep -q '^libopencv_core' <<<"$got" &&
    echo "ok: --read loads the reading module and OpenCV" ||
    fail "--read: the reading module and OpenCV are not loaded: $(echo $got)"
fi

# The program alone, without the module beside it.
mkdir alone
cp "$kifu2sgf" alone/kifu2sgf
printf 'kept' > kept.png
alone/kifu2sgf --picture -o kept.png game.kifu 2>err
status=$?
[ $status -eq 1 ] || fail "without the module: exit status $status, expected 1"
grep -q "^kifu2sgf: error: game.kifu: can.t draw PNG or PDF pictures: .*picture-painter.so" err ||
  fail "without the module: $(cat err)"
[ "$(cat kept.png)" = kept ] || fail "without the module: the file that was there is changed"
alone/kifu2sgf --picture -o alone.svg game.kifu && [ -s alone.svg ] || fail "without the module: no SVG"
[ $failures -eq 0 ] && echo "ok: without the module, PNG fails clearly and SVG is drawn"

[ $failures -eq 0 ]
