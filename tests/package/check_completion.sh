#!/bin/bash
# Loads ostravel-wrap's completion the way bash-completion does and checks what it offers as
# the user types. Usage: check_completion.sh COMPLETION-FILE SCRATCH-FOLDER OSTRAVEL-WRAP
set -u
completion=$1
scratch=$2
wrap=$3
framework=/usr/share/bash-completion/bash_completion
if [ ! -r "$framework" ]; then
    echo "SKIPPED: bash-completion is not installed (sh scripts/install-deps.sh installs it)"
    exit 77
fi
# shellcheck source=/dev/null
source "$framework"
# shellcheck source=/dev/null
source "$completion"

rm -rf "$scratch" && mkdir -p "$scratch/notes" "$scratch/out" && touch "$scratch/letter.md" &&
    cd "$scratch" || exit 1

failures=0
# offers LINE EXPECTED...: completing at the end of LINE gives exactly EXPECTED, in any order.
offers()
{
    local line=$1
    shift
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMP_WORDS=()
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    local complete_function
    complete_function=$(complete -p ostravel-wrap | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    "$complete_function" ostravel-wrap "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got expected
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sed 's:/$::' | sort | tr '\n' ' ')
    expected=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
    if [ "$got" != "$expected" ]; then
        echo "FAIL: '$line' offers [$got], expected [$expected]"
        failures=$((failures + 1))
    else
        echo "ok: '$line' offers [$got]"
    fi
}

offers "ostravel-wrap --mode " words chars whole-words
offers "ostravel-wrap --mode w" words whole-words
offers "ostravel-wrap --line-end " crlf lf
offers "ostravel-wrap --output " notes out
offers "ostravel-wrap --mode chars -n 60 --output out " letter.md notes out
offers "ostravel-wrap --q" --quiet
offers "ostravel-wrap --help" --help --help-all
offers "ostravel-wrap --mode words -n "

# Every option --help lists is offered after "-".
offers "ostravel-wrap -" --mode -n --output --jobs --quiet --ext --line-end --help --help-all --version
for option in $("$wrap" --help | sed -n 's/^  \(-[a-z], \)\{0,1\}\(--\{0,1\}[a-z][a-z-]*\).*/\2/p'); do
    if ! printf '%s\n' "${COMPREPLY[@]}" | grep -qx -- "$option"; then
        echo "FAIL: $option, in ostravel-wrap --help, is not offered after '-'"
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
