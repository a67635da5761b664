# Bash completion of fabricor-cli: its commands, then for each command its folders, files and
# options in the order its usage line gives them ("export DIR FILE [--without-keys]"). Both are
# read from the program's own --help, so the completion follows the program it completes.

# The usage lines of the commands and options, one a line: "check DIR [--strict]", "--help".
_fabricor_cli_usages()
{
    "$1" --help 2>/dev/null | awk '
        /^[^ ]/ { listing = ($0 == "Commands:") }
        listing && /^  [^ ]/ { line = substr($0, 3); sub(/  .*/, "", line); print line }'
}

_fabricor_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local -a usages words arguments options
    local usage word k position
    mapfile -t usages < <(_fabricor_cli_usages "$1")
    COMPREPLY=()

    if ((COMP_CWORD == 1)); then
        for usage in "${usages[@]}"; do
            words+=("${usage%% *}")
        done
        mapfile -t COMPREPLY < <(compgen -W "${words[*]}" -- "$cur")
        return
    fi

    # The command's arguments (DIR, FILE, ...) and its options ([--strict]).
    for usage in "${usages[@]}"; do
        read -r -a words <<< "$usage"
        [[ ${words[0]} == "${COMP_WORDS[1]}" ]] || continue
        for word in "${words[@]:1}"; do
            case $word in
                \[*) options+=("${word//[][]/}") ;;
                *) arguments+=("$word") ;;
            esac
        done
    done

    # Which argument the word under the cursor is: options typed before it do not count.
    position=0
    for ((k = 2; k < COMP_CWORD; ++k)); do
        [[ ${COMP_WORDS[k]} == -* ]] || ((++position))
    done
    if [[ $cur == -* ]] || ((position >= ${#arguments[@]})); then
        mapfile -t COMPREPLY < <(compgen -W "${options[*]}" -- "$cur")
        return
    fi
    compopt -o filenames 2>/dev/null
    case ${arguments[position]} in
        *DIR*) mapfile -t COMPREPLY < <(compgen -d -- "$cur") ;;
        FILE* | *.*) mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
        *) ;; # a name of the user's choice
    esac
}

complete -F _fabricor_cli fabricor-cli
