#!/bin/bash
# Installs the Debian package with apt, checks that man finds both manual
# pages and that the icons, the menu entry and the metainfo are in place and
# the programs run, then removes it again and checks that it left nothing.
# Needs root and changes the system: run it by hand, on a machine without
# Tovaline installed (see docs/install.md).
#   sudo tests/package/install_test.sh build/default/tovaline_0.51_amd64.deb
set -euo pipefail
fail() { echo "install_test: error: $*" >&2; exit 1; }
[ $# -eq 1 ] || { echo "usage: install_test.sh PACKAGE.deb" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || fail "run it as root (sudo)"
deb=$(realpath "$1")
[ -f "$deb" ] || fail "no package $1"
package=$(dpkg-deb --field "$deb" Package)
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    fail "$package is installed already: remove it first (apt remove $package)"
fi

# The package's own files and folders, as they will be on the system.
files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
doc_folder=/usr/share/doc/$package

echo "install_test: apt install $deb"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y "$deb" >/tmp/install_test.apt.log 2>&1 ||
    { cat /tmp/install_test.apt.log >&2; fail "apt install failed"; }
removed=no
cleanup() { [ $removed = yes ] || DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 purge -y "$package" >/dev/null 2>&1 || true; }
trap cleanup EXIT

while read -r file; do
    [ -e "$file" ] || fail "$file is not installed"
done <<<"$files"
for page in kifu2sgf tovaline; do
    [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] || fail "man finds no $page(1)"
    MANWIDTH=80 man "$page" 2>/dev/null | grep -q "^NAME" || fail "man doesn't show $page(1)"
    [ "$(command -v "$page")" = "/usr/bin/$page" ] || fail "$page is not /usr/bin/$page on the PATH"
done
for size in 16 24 32 48 64 128 256; do
    file -b "/usr/share/icons/hicolor/${size}x$size/apps/tovaline.png" | grep -q "^PNG image data, $size x $size," ||
        fail "no ${size}x$size icon"
done
file -b /usr/share/icons/hicolor/scalable/apps/tovaline.svg | grep -q SVG || fail "no scalable icon"
desktop-file-validate /usr/share/applications/org.tovaline.tovaline.desktop || fail "the desktop entry is not valid"
appstreamcli validate --pedantic --no-net /usr/share/metainfo/org.tovaline.tovaline.metainfo.xml >/dev/null ||
    fail "the metainfo is not valid"
[ "$(kifu2sgf --version)" = "Tovaline v0.51" ] || fail "kifu2sgf --version doesn't print Tovaline v0.51"
grep -q '^## Reporting problems' "$doc_folder/README.md" || fail "the README of the About box has no section Reporting problems"
echo "install_test: installed: man kifu2sgf, man tovaline, icons, menu entry and metainfo are in place"

echo "install_test: apt remove $package"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 remove -y "$package" >>/tmp/install_test.apt.log 2>&1 ||
    { cat /tmp/install_test.apt.log >&2; fail "apt remove failed"; }
removed=yes
# A package without conffiles or maintainer scripts leaves nothing behind,
# not even a "config-files" state to purge.
status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "dpkg still lists $package as $status"
left=""
while read -r file; do
    [ ! -e "$file" ] && [ ! -L "$file" ] || left+=" $file"
done <<<"$files"
[ ! -e "$doc_folder" ] || left+=" $doc_folder"
[ -z "$left" ] || fail "left behind:$left"
echo "install_test: ok: installed and removed without leftovers"
