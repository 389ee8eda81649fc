# bash completion for korvane-cli: commands, their options (read from each command's --help),
# screens and SCREEN.BOX= names (read from 'korvane-cli fields'), and files elsewhere.

# The screens 'show' takes: those of the game file, not the saved games' names.
_korvane_cli_screens() {
    korvane-cli fields 2>/dev/null | cut -f1 | grep -v -e '^SaveGame$' | uniq
}

# The injury slots' keys, as mods name them: injuries.Command3 ...
_korvane_cli_slots() {
    korvane-cli fields 2>/dev/null | awk -F '\t' '$1 == "injuries" { print $1 "." $3 }'
}

# A command's options, each once, from the start of its --help lines (their descriptions may
# name other options).
_korvane_cli_options() {
    korvane-cli $1 --help 2>/dev/null | sed -n -E 's/^ +(-[a-zA-Z], )?(--[a-z-]+).*/\1\2/p' | tr -d ','
}

_korvane_cli_boxes() {
    korvane-cli fields 2>/dev/null | awk -F '\t' '$1 != "injuries" && $1 != "wages" && $1 != "SaveGame" { print $1 "." $3 "=" }'
}

_korvane_cli() {
    local current=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "fields show export import set mod injuries wages savegames patch original restore history undo redo --help --help-all --version" -- "$current"))
        return
    fi
    local command=${COMP_WORDS[1]}
    local first=2
    case $command in
        patch | savegames | mod)
            if [ "$COMP_CWORD" -eq 2 ]; then
                local family="make apply info changes"
                [ "$command" = savegames ] && family="list rename"
                [ "$command" = mod ] && family="make info check"
                COMPREPLY=($(compgen -W "$family --help" -- "$current"))
                return
            fi
            command="$command ${COMP_WORDS[2]}"
            first=3
            ;;
    esac
    if [ "${COMP_WORDS[COMP_CWORD-1]}" = --to ]; then
        COMPREPLY=($(compgen -W "original" -- "$current"))
        return
    fi
    if [ "${COMP_WORDS[COMP_CWORD-1]}" = --format ]; then
        COMPREPLY=($(compgen -W "bps ips" -- "$current"))
        return
    fi
    if [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W "$(_korvane_cli_options "$command")" -- "$current"))
        return
    fi
    # The position among the command's arguments, options and their values left out.
    local argument=0 word value=
    for word in "${COMP_WORDS[@]:first:COMP_CWORD-first}"; do
        if [ -n "$value" ]; then
            value=
        elif [[ $word == -* ]]; then
            case $word in
                -o | --output | --name | --author | --description | --dir | --to | --from-patch | --format) value=yes ;;
            esac
        else
            argument=$((argument + 1))
        fi
    done
    if [ -n "$value" ]; then
        COMPREPLY=($(compgen -f -- "$current"))
        return
    fi
    case "$command:$argument" in
        set:[1-9]*)
            compopt -o nospace 2>/dev/null
            COMPREPLY=($(compgen -W "$(_korvane_cli_boxes)" -- "$current"))
            ;;
        show:1) COMPREPLY=($(compgen -W "$(_korvane_cli_screens)" -- "$current")) ;;
        injuries:1) COMPREPLY=($(compgen -W "remove restore" -- "$current")) ;;
        injuries:2) COMPREPLY=($(compgen -W "all $(seq 1 20) $(_korvane_cli_slots)" -- "$current")) ;;
        wages:1) COMPREPLY=($(compgen -W "25k 50k 100k" -- "$current")) ;;
        "savegames rename:0") COMPREPLY=($(compgen -W "16 8" -- "$current")) ;;
        "savegames rename:1") COMPREPLY=($(compgen -W "1 2 3 4 5 6 7" -- "$current")) ;;
        *) COMPREPLY=($(compgen -f -- "$current")) ;;
    esac
}

complete -o filenames -F _korvane_cli korvane-cli
