#!/bin/bash
# The bash completion completes commands, options, screens and SCREEN.BOX= names.
#   check_completion.sh COMPLETION_FILE FOLDER_OF_KORVANE_CLI
set -u
export PATH="$2:$PATH"
source "$1"

failed=0
expect() {  # expect "WORDS..." "candidate that must be offered"
    read -r -a COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _korvane_cli
    if ! printf '%s\n' "${COMPREPLY[@]}" | grep -qxF -- "$2"; then
        echo "completing '$1' does not offer '$2': ${COMPREPLY[*]}" >&2
        failed=1
    fi
}

expect "korvane-cli se" "set"
expect "korvane-cli patch ap" "apply"
expect "korvane-cli mod ch" "check"
expect "korvane-cli mod make a.exe b.exe --auth" "--author"
expect "korvane-cli import game.exe a.json b.json --fo" "--force"
expect "korvane-cli import game.exe --dr" "--dry-run"
expect "korvane-cli patch info --js" "--json"
expect "korvane-cli set game.exe english.Text" "english.Text5="
expect "korvane-cli set game.exe --dry-run english.Text5=x cre" "credits.Text1="
expect "korvane-cli show game.exe fan" "fanclub"
expect "korvane-cli injuries game.exe re" "restore"
expect "korvane-cli wages game.exe 10" "100k"
expect "korvane-cli hi" "history"
expect "korvane-cli history game.exe --re" "--repair"
expect "korvane-cli undo game.exe --t" "--to"
expect "korvane-cli undo game.exe --to or" "original"
expect "korvane-cli redo game.exe --fo" "--force"
exit $failed
