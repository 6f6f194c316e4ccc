#!/bin/bash
# Keeps the pictures that the guides show as kifu2sgf draws them today: each
# is drawn again from its kifu file with the options its page names, and
# must be the committed file to the byte. Names the first differing line.
#   check_pictures.sh KIFU2SGF SOURCE_DIR
set -euo pipefail
kifu2sgf=$1 root=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tovaline-pictures-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# same PICTURE KIFU [OPTIONS...]: draws KIFU to PICTURE's name and compares.
same() {
    local picture=$1 kifu=$2
    shift 2
    # The kifu file's own name stands nowhere in a picture: a copy will do.
    cp "$root/$kifu" "$work/game.kifu"
    "$kifu2sgf" --picture "$@" -o "$work/drawn.svg" "$work/game.kifu"
    if ! cmp -s "$work/drawn.svg" "$root/$picture"; then
        local line
        line=$( (cmp "$work/drawn.svg" "$root/$picture" || true) | sed -nE 's/.* line ([0-9]+).*/\1/p')
        echo "check_pictures: error: $picture is not what kifu2sgf --picture $* draws of $kifu;" \
            "first differing line ${line:-(one is a prefix of the other)}:" >&2
        diff <(sed -n "${line:-1}p" "$work/drawn.svg") <(sed -n "${line:-1}p" "$root/$picture") >&2 || true
        failures=$((failures + 1))
    fi
}

same docs/example.svg tests/data/slips/gnugo-19-typed-101-for-100.kifu
same docs/figure.svg examples/ear-reddening.kifu --figure 2 --style book
same docs/book-page.svg tests/data/figures/ear-reddening.absolute.kifu --figure 6 --style book --coordinates none
[ "$failures" -eq 0 ] || exit 1
echo "check_pictures: the guides' pictures are as kifu2sgf draws them"
