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

    # The command's arguments (DIR, FILE, DIR... for one or more) and its options ([--strict]),
    # with the value an option takes ("--format ttn-csv|ttn-json", "[--jobs 1]").
    local -A values=()
    local option=""
    for usage in "${usages[@]}"; do
        read -r -a words <<< "$usage"
        [[ ${words[0]} == "${COMP_WORDS[1]}" ]] || continue
        for word in "${words[@]:1}"; do
            if [[ -n $option ]]; then
                values[$option]=${word//[][]/}
                option=""
            elif [[ $word == --* || $word == \[--* ]]; then
                options+=("${word//[][]/}")
                # An option closed by its bracket takes no value.
                [[ $word == *\] ]] || option=${word//[][]/}
            else
                arguments+=("$word")
            fi
        done
    done

    # The value of the option before the cursor: its choices; a placeholder (ID, A.B.C.D) is
    # the user's to type.
    local previous=${COMP_WORDS[COMP_CWORD - 1]}
    if [[ -n ${values[$previous]+set} ]]; then
        local -a choices=()
        local choice
        IFS='|' read -r -a words <<< "${values[$previous]}"
        for choice in "${words[@]}"; do
            [[ $choice =~ ^[A-Z.]+$ ]] || choices+=("$choice")
        done
        mapfile -t COMPREPLY < <(compgen -W "${choices[*]}" -- "$cur")
        return
    fi

    # Which argument the word under the cursor is: options and their values typed before it do
    # not count.
    position=0
    for ((k = 2; k < COMP_CWORD; ++k)); do
        if [[ ${COMP_WORDS[k]} == -* ]]; then
            [[ -n ${values[${COMP_WORDS[k]}]+set} ]] && ((++k))
        else
            ((++position))
        fi
    done
    # An argument that repeats (DIR...) takes every position from its own up to the last
    # argument after it; what follows may be either.
    local repeated=-1
    for ((k = 0; k < ${#arguments[@]}; ++k)); do
        [[ ${arguments[k]} == *... ]] && repeated=$k
    done
    if ((repeated >= 0 && position >= repeated)); then
        if ((repeated == ${#arguments[@]} - 1)); then
            position=$repeated
        else
            arguments[repeated]=FILE_OR_DIR
            position=$repeated
        fi
    fi
    if [[ $cur == -* ]] || ((position >= ${#arguments[@]})); then
        mapfile -t COMPREPLY < <(compgen -W "${options[*]}" -- "$cur")
        return
    fi
    compopt -o filenames 2>/dev/null
    case ${arguments[position]} in
        FILE_OR_DIR) mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
        *DIR*) mapfile -t COMPREPLY < <(compgen -d -- "$cur") ;;
        FILE* | *.*) mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
        *) ;; # a name of the user's choice
    esac
}

complete -F _fabricor_cli fabricor-cli
