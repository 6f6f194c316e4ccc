#!/bin/bash
# Makes the Windows zip and installer of a built kifu2sgf.exe: the program,
# the licence, the README and the guides to the format and to Windows as
# text (CR LF, so that any editor shows their lines).
# usage: package.sh KIFU2SGF.EXE SOURCE_DIR OUT_DIR
set -euo pipefail
exe=$1 source=$(cd "$2" && pwd) out=$3
version=$(sed -n 's/^project(Tovaline VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
name=tovaline-$version-windows-x64
mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
x86_64-w64-mingw32-strip -o "$stage/$name/kifu2sgf.exe" "$exe"
text() { sed 's/$/\r/' "$1" >"$stage/$name/$2"; }
text "$source/LICENSE" LICENSE.txt
text "$source/README.md" README.txt
[ ! -f "$source/docs/kifu-format.md" ] || text "$source/docs/kifu-format.md" kifu-format.txt
[ ! -f "$source/docs/windows.md" ] || text "$source/docs/windows.md" windows.txt
# The same bytes from the same files: every date is the commit's.
touch -d "@${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct 2>/dev/null || date +%s)}" "$stage/$name"/* "$stage/$name"
rm -f "$out/$name.zip"
(cd "$stage" && TZ=UTC zip -q -X -r "$out/$name.zip" "$name")
makensis -V2 -DVERSION="$version" -DSTAGE="$stage/$name" -DOUTFILE="$out/$name-setup.exe" \
  "$source/resources/windows/tovaline.nsi"
echo "$out/$name.zip"
echo "$out/$name-setup.exe"
