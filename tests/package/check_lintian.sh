#!/bin/bash
# Builds the Debian package with cpack in the build folder and checks it
# with lintian: no error and no warning (info and pedantic tags are shown
# but don't fail). Then checks what the package holds and how.
#   check_lintian.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1 build=$2 deb=$build/tovaline_$3_$(dpkg --print-architecture).deb
fail() { echo "check_lintian: error: $*" >&2; exit 1; }
command -v lintian >/dev/null || fail "lintian is not installed (scripts/deps.sh installs it)"

rm -f "$deb"
(cd "$build" && "$cpack" -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; fail "cpack failed"; }
[ -f "$deb" ] || fail "cpack made no $deb"

# Every tag is shown; only errors and warnings fail. (As root, lintian says
# that it runs as root: that is no finding on the package.)
status=0
lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb" >"$build/lintian.log" 2>&1 ||
    status=$?
grep -v '^running with root privileges is not recommended!$' "$build/lintian.log" || true
[ $status -eq 0 ] || fail "lintian reports errors or warnings on $deb (status $status)"

# What the package holds: the programs, the painter module that kifu2sgf
# loads for PNG and PDF, their manual pages, the menu entry,
# the metainfo, the icons, the completion, the licence and the changelog.
contents=$(dpkg-deb --contents "$deb")
expect() {
    local mode=$1 path=$2
    printf '%s\n' "$contents" | grep -qE "^$mode root/root +[0-9]+ [0-9-]+ [0-9:]+ \./usr/$path\$" ||
        fail "the package has no ./usr/$path of mode $mode"
}
for program in tovaline kifu2sgf; do
    expect -rwxr-xr-x "bin/$program"
    expect -rw-r--r-- "share/man/man1/$program.1.gz"
done
expect -rw-r--r-- share/applications/org.tovaline.tovaline.desktop
expect -rw-r--r-- share/metainfo/org.tovaline.tovaline.metainfo.xml
expect -rw-r--r-- share/icons/hicolor/scalable/apps/tovaline.svg
for size in 16 24 32 48 64 128 256; do
    expect -rw-r--r-- "share/icons/hicolor/${size}x$size/apps/tovaline.png"
done
expect -rw-r--r-- share/bash-completion/completions/kifu2sgf
expect -rw-r--r-- lib/tovaline/modules/picture-painter.so
expect -rw-r--r-- share/doc/tovaline/copyright
expect -rw-r--r-- share/doc/tovaline/changelog.gz
expect -rw-r--r-- share/doc/tovaline/README.md
expect -rw-r--r-- share/doc/tovaline/docs/kifu-format.md
if printf '%s\n' "$contents" | grep -vE '^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x) root/root '; then
    fail "the package holds files with other modes or owners (above)"
fi
[ "$(dpkg-deb --field "$deb" Section)" = utils ] || fail "the package's section is not utils"
depends=$(dpkg-deb --field "$deb" Depends)
for font in fonts-dejavu-core fonts-dejavu-extra; do
    grep -qE "(^|, )$font(,|$)" <<<"$depends" || fail "the package doesn't depend on $font, whose faces it draws in"
done
echo "check_lintian: ok: $deb"
