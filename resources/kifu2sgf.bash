# bash completion for kifu2sgf: its options, taken from kifu2sgf --help so
# that they never drift, kifu files as arguments and any path after -o.
# Installed as share/bash-completion/completions/kifu2sgf.
_kifu2sgf()
{
    local cur prev words cword
    _init_completion || return

    case $prev in
        -o)
            _filedir
            return
            ;;
        --help | --version | --figure | --figures)
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W 'json text' -- "$cur"))
            return
            ;;
        --coordinates)
            COMPREPLY=($(compgen -W 'go sgf none' -- "$cur"))
            return
            ;;
        --style)
            COMPREPLY=($(compgen -W 'default book' -- "$cur"))
            return
            ;;
        --numbering)
            COMPREPLY=($(compgen -W 'absolute restart mod100' -- "$cur"))
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '$(_parse_help "$1")' -- "$cur"))
        return
    fi
    _filedir '[kK][iI][fF][uU]'
} &&
    complete -F _kifu2sgf kifu2sgf
