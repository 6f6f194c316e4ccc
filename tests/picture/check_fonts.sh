#!/bin/bash
# The tests see the fonts that scripts/deps.sh installs and no others, so
# that no picture depends on what else the machine has:
#   check_fonts.sh FONT_DIR...
# fails if fontconfig offers a font outside the folders named, or none in one.
set -euo pipefail
fonts=$(fc-list --format '%{file}\n' | sort -u)
status=0
for dir in "$@"; do
    grep -q "^$dir/" <<<"$fonts" || { echo "check_fonts: error: no font of $dir is offered" >&2; status=1; }
done
while IFS= read -r file; do
    inside=no
    for dir in "$@"; do
        [[ $file == "$dir"/* ]] && inside=yes
    done
    [ "$inside" = yes ] || { echo "check_fonts: error: the tests would draw with $file" >&2; status=1; }
done <<<"$fonts"
[ "$status" -eq 0 ] && echo "check_fonts: $(wc -l <<<"$fonts") fonts, all in $*"
exit "$status"
