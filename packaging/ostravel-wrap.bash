# bash completion for ostravel-wrap                                  -*- shell-script -*-

_ostravel_wrap()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --mode)
            COMPREPLY=($(compgen -W 'words chars whole-words' -- "$cur"))
            return
            ;;
        --line-end)
            COMPREPLY=($(compgen -W 'crlf lf' -- "$cur"))
            return
            ;;
        --output)
            _filedir -d
            return
            ;;
        -n | --ext | --jobs)
            # A number or a file name ending: nothing worth offering.
            return
            ;;
        -h | --help | --help-all | -v | --version)
            return
            ;;
    esac

    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--mode -n --output --jobs --quiet --ext --line-end
            --help --help-all --version' -- "$cur"))
        return
    fi

    # PATH: files and folders; "-" (standard input) is typed by hand.
    _filedir
} &&
    complete -F _ostravel_wrap ostravel-wrap

# ex: filetype=sh
