#!/bin/bash
# The zip and the installer, made as resources/windows/package.sh makes
# them and tried under wine: the zip's kifu2sgf runs; the installer, run
# silently, puts kifu2sgf on the PATH, where it converts a file; the
# uninstaller, run silently, leaves no file, no key and the PATH as it was.
# usage: check_packages.sh WINE KIFU2SGF.EXE SOURCE_DIR
set -euo pipefail
wine=$1 exe=$2 source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
fail() { echo "FAIL: $*"; exit 1; }

"$source/resources/windows/package.sh" "$exe" "$source" "$work/out" >/dev/null
zip=$(ls "$work"/out/*.zip) setup=$(ls "$work"/out/*-setup.exe)
expected="kifu2sgf.exe LICENSE.txt README.txt"
[ ! -f "$source/docs/kifu-format.md" ] || expected="$expected kifu-format.txt"
[ ! -f "$source/docs/windows.md" ] || expected="$expected windows.txt"
(cd "$work" && unzip -q "$zip")
folder=$(basename "$zip" .zip)
for file in $expected; do
  [ -f "$work/$folder/$file" ] || fail "the zip has no $file"
done
[ "$("$wine" "$work/$folder/kifu2sgf.exe" --version)" = "Tovaline v0.51" ] || fail "the zip's kifu2sgf doesn't run"

environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovaline'
path_before=$("$wine" reg query "$environment" /v Path | tr -d '\r' | grep Path)
installed=$("$wine" winepath -u 'C:\Program Files\Tovaline' | tr -d '\r')

"$wine" "$setup" /S || fail "the installer failed"
for file in $expected uninstall.exe; do
  [ -f "$installed/$file" ] || fail "the installer put no $file in $installed"
done
cp "$source/tests/data/golden/teaching.kifu" "$work/"
(cd "$work" && "$wine" cmd /c "kifu2sgf teaching.kifu") || fail "kifu2sgf isn't on the PATH"
cmp -s "$work/teaching.sgf" "$source/tests/data/golden/teaching.sgf" || fail "the installed kifu2sgf's record differs"

# The uninstaller runs a copy of itself and returns at once.
"$wine" "$installed/uninstall.exe" /S || fail "the uninstaller failed"
for _ in $(seq 60); do
  [ -d "$installed" ] || break
  sleep 0.5
done
[ ! -d "$installed" ] || fail "the uninstaller left $(ls "$installed")"
path_after=$("$wine" reg query "$environment" /v Path | tr -d '\r' | grep Path)
[ "$path_after" = "$path_before" ] || fail "the PATH was: $path_before; it is: $path_after"
! "$wine" reg query "$uninstallKey" >/dev/null 2>&1 || fail "the uninstaller left $uninstallKey"
echo "zip, install, run and uninstall: fine"
