#!/bin/bash
# The bash completion of kifu2sgf, loaded into a bash with bash-completion:
# a dash completes to the options of kifu2sgf --help, an argument to the
# kifu files (in any case) and folders, the path after -o to any file, and
# the values of the options that take one.
#   check_completion.sh KIFU2SGF COMPLETION
set -euo pipefail
kifu2sgf=$1 completion=$(realpath "$2")
export LC_ALL=C
fail() { echo "check_completion: error: $*" >&2; exit 1; }
[ -r /usr/share/bash-completion/bash_completion ] || fail "bash-completion is not installed"
dir=$(mktemp -d "${TMPDIR:-/tmp}/tovaline-completion-XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/games/sub" && touch "$dir/games/a.kifu" "$dir/games/B.KIFU" "$dir/games/c.Kifu" "$dir/games/d.sgf"
mkdir "$dir/bin" && ln -s "$(realpath "$kifu2sgf")" "$dir/bin/kifu2sgf"

# complete WORD...: what completing the last word of "kifu2sgf WORD..."
# offers, sorted, one a line.
complete_line() {
    (cd "$dir/games" && PATH="$dir/bin:$PATH" bash --norc --noprofile -c '
        source /usr/share/bash-completion/bash_completion
        source "$0"
        COMP_WORDS=(kifu2sgf "$@"); COMP_CWORD=$#
        COMP_LINE="kifu2sgf $*"; COMP_POINT=${#COMP_LINE}
        _kifu2sgf kifu2sgf "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort' "$completion" "$@")
}
expect() {
    local want=$1 got
    shift
    got=$(complete_line "$@" | tr '\n' ' ')
    [ "$got" = "$want" ] || fail "kifu2sgf $* <TAB> offers '$got', not '$want'"
}

options=$("$kifu2sgf" --help | sed -nE 's/^ {1,4}(-[-[:alnum:]]+).*/\1/p' | sort | tr '\n' ' ')
expect "$options" -
expect "--check " --ch
expect "B.KIFU a.kifu c.Kifu sub " ""
expect "a.kifu " -v a
expect "B.KIFU a.kifu c.Kifu d.sgf sub " -o ""
expect "go none sgf " --picture --coordinates ""
expect "book " --picture --style b
expect "mod100 " --picture --figures 50 --numbering m
echo "check_completion: ok"
