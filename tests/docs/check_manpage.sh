#!/bin/bash
# Keeps kifu2sgf(1) and "kifu2sgf --help" from drifting apart: every option
# that --help lists must have an entry under OPTIONS in the manual page, and
# every entry there must be an option that --help lists. The version in the
# page's .TH line must be the one that --version prints, and the page must
# format without a warning.
#   check_manpage.sh KIFU2SGF MANPAGE
set -euo pipefail
kifu2sgf=$1 page=$2
fail() { echo "check_manpage: error: $*" >&2; exit 1; }

# --help: the options are the lines that start with a blank or two and a
# dash; "-o, --output PATH" lists two.
help=$("$kifu2sgf" --help) || fail "kifu2sgf --help failed"
from_help=$(printf '%s\n' "$help" |
    sed -nE 's/^ {1,4}(-[-[:alnum:]]+(, *-[-[:alnum:]]+)*).*/\1/p' | tr ',' '\n' | tr -d ' ' | sort -u)
[ -n "$from_help" ] || fail "found no option in kifu2sgf --help"

# The page: under .SH OPTIONS, the first word of the line after each .TP.
from_page=$(awk '
    /^\.SH/ { in_options = ($0 ~ /^\.SH +"?OPTIONS"?$/); next }
    in_options && /^\.TP/ { want = 1; next }
    in_options && want { want = 0; sub(/^\.[A-Z]+ +/, ""); gsub(/"/, ""); split($0, w, " "); print w[1] }
' "$page" | sed 's/\\-/-/g' | tr ',' '\n' | sed '/^$/d' | sort -u)
[ -n "$from_page" ] || fail "found no option under OPTIONS in $page"

status=0
missing=$(comm -23 <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_page"))
extra=$(comm -13 <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_page"))
[ -z "$missing" ] || { echo "check_manpage: error: kifu2sgf --help lists options that $page doesn't document:" $missing >&2; status=1; }
[ -z "$extra" ] || { echo "check_manpage: error: $page documents options that kifu2sgf --help doesn't list:" $extra >&2; status=1; }

version=$("$kifu2sgf" --version | sed -nE 's/^Tovaline v?([0-9][0-9.]*)$/\1/p')
[ -n "$version" ] || fail "kifu2sgf --version printed no version"
grep -qE "^\.TH KIFU2SGF 1 [^ ]+ \"Tovaline $version\"" "$page" ||
    { echo "check_manpage: error: the .TH line of $page doesn't name Tovaline $version" >&2; status=1; }

# The page formats without a warning (lintian runs the same check).
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || true
[ -z "$warnings" ] || { echo "check_manpage: error: $page formats with warnings:" >&2; echo "$warnings" >&2; status=1; }

[ $status -eq 0 ] && echo "check_manpage: ok:" $from_help
exit $status
