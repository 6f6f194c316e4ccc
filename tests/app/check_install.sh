#!/bin/bash
# Installs the build into a fresh prefix and checks that the program, its
# desktop entry and its icon land where a desktop looks for them.
#   check_install.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1 build=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tovaline-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "check_install: error: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for file in bin/tovaline bin/kifu2sgf; do
    [ -x "$prefix/$file" ] || fail "$file is not installed"
done
desktop=$prefix/share/applications/tovaline.desktop
[ -f "$desktop" ] || fail "the desktop entry is not installed"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
for line in Exec=tovaline Icon=tovaline "Categories=Game;BoardGame;"; do
    grep -qxF "$line" "$desktop" || fail "the desktop entry has no $line"
done
icon=$prefix/share/icons/hicolor/32x32/apps/tovaline.png
[ -f "$icon" ] || fail "the icon is not installed"
file -b "$icon" | grep -q "^PNG image data, 32 x 32" || fail "the icon is not a 32x32 PNG: $(file -b "$icon")"
echo "check_install: ok"
