#!/bin/bash
# Installs the build into a fresh prefix and checks that the programs, their
# manual pages, the desktop entry, the AppStream metainfo, the icons, the
# completion and the documents land where a desktop and man look for them,
# and that the desktop entry and the metainfo pass their validators.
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

id=org.tovaline.tovaline
desktop=$prefix/share/applications/$id.desktop
[ -f "$desktop" ] || fail "the desktop entry is not installed"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
for line in Exec=tovaline Icon=tovaline "Categories=Game;BoardGame;" StartupWMClass=tovaline; do
    grep -qxF "$line" "$desktop" || fail "the desktop entry has no $line"
done

# The metainfo names the desktop entry; --no-net: the screenshot's URL is
# not fetched (there is no network where the tests run).
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "the AppStream metainfo is not installed"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo doesn't name the desktop entry $id.desktop"
appstreamcli validate --pedantic --no-net "$metainfo" || fail "the metainfo is not valid"
appstreamcli validate-tree --pedantic --no-net "$prefix" || fail "the installed tree is not valid for AppStream"

icons=$prefix/share/icons/hicolor
for size in 16 24 32 48 64 128 256; do
    icon=$icons/${size}x$size/apps/tovaline.png
    [ -f "$icon" ] || fail "the ${size}x$size icon is not installed"
    file -b "$icon" | grep -q "^PNG image data, $size x $size," ||
        fail "the ${size}x$size icon is not a ${size}x$size PNG: $(file -b "$icon")"
done
file -b "$icons/scalable/apps/tovaline.svg" | grep -q "SVG" || fail "the scalable icon is not installed"

# The manual pages, found by man in the prefix.
for page in kifu2sgf tovaline; do
    gz=$prefix/share/man/man1/$page.1.gz
    [ -f "$gz" ] || fail "the manual page $page(1) is not installed"
    [ "$(MANPATH=$prefix/share/man man -w "$page")" = "$gz" ] || fail "man finds no $page(1) in the prefix"
    MANPATH=$prefix/share/man MANWIDTH=80 man "$page" 2>/dev/null | grep -q "^NAME" || fail "man doesn't show $page(1)"
done

[ -f "$prefix/share/bash-completion/completions/kifu2sgf" ] || fail "the bash completion is not installed"
for doc in copyright changelog.gz README.md docs/kifu-format.md docs/check.md; do
    [ -f "$prefix/share/doc/tovaline/$doc" ] || fail "share/doc/tovaline/$doc is not installed"
done
# The table of docs/install.md names every file installed and nothing else:
# each a path, a folder (ending in /) or icons of every size (NxN).
guide=$(dirname "$0")/../../docs/install.md
[ -f "$guide" ] || fail "no $guide"
patterns=()
while IFS= read -r named; do
    rel=${named#/usr/}
    rel=${rel//./\\.}
    rel=${rel//NxN/[0-9]+x[0-9]+}
    [[ $rel == */ ]] && rel="$rel.+"
    patterns+=("^$rel\$")
done < <(grep '^| `/usr/' "$guide" | grep -o '`/usr/[^`]*`' | tr -d '`')
[ ${#patterns[@]} -gt 0 ] || fail "install.md's table names no file"
mapfile -t installed < <(cd "$prefix" && find . -type f -printf '%P\n' | sort)
for file in "${installed[@]}"; do
    found=no
    for pattern in "${patterns[@]}"; do
        [[ $file =~ $pattern ]] && found=yes && break
    done
    [ $found = yes ] || fail "docs/install.md doesn't name /usr/$file, which is installed"
done
for pattern in "${patterns[@]}"; do
    found=no
    for file in "${installed[@]}"; do
        [[ $file =~ $pattern ]] && found=yes && break
    done
    [ $found = yes ] || fail "docs/install.md names $pattern, which no installed file is"
done
echo "check_install: ok"
