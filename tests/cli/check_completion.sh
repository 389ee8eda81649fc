#!/bin/bash
# The bash completion completes commands, options, screens and SCREEN.BOX= names.
#   check_completion.sh COMPLETION_FILE FOLDER_OF_KORVANE_CLI
set -u
export PATH="$2:$PATH"
source "$1"

failed=0
complete_words() {  # complete_words "WORDS...": fills COMPREPLY
    read -r -a COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _korvane_cli
}
offered() {  # how many times the last completion offered $1
    printf '%s\n' "${COMPREPLY[@]}" | grep -cxF -- "$1"
}
expect() {  # expect "WORDS..." "candidate that must be offered, once"
    complete_words "$1"
    if [ "$(offered "$2")" != 1 ]; then
        echo "completing '$1' does not offer '$2' once: ${COMPREPLY[*]}" >&2
        failed=1
    fi
}
refuse() {  # refuse "WORDS..." "candidate that must not be offered"
    complete_words "$1"
    if [ "$(offered "$2")" != 0 ]; then
        echo "completing '$1' offers '$2': ${COMPREPLY[*]}" >&2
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
expect "korvane-cli show game.exe inj" "injuries"
expect "korvane-cli show game.exe --a" "--all"
expect "korvane-cli show game.exe --all --no" "--no-header"
expect "korvane-cli mod make --fr" "--from-patch"
expect "korvane-cli mod make --si" "--since-original"
expect "korvane-cli injuries game.exe remove injuries.Command" "injuries.Command6"
expect "korvane-cli injuries game.exe re" "restore"
expect "korvane-cli wages game.exe 10" "100k"
# An option's value is no argument: the edition still comes first.
expect "korvane-cli savegames rename --dir games " "16"
refuse "korvane-cli savegames rename --dir games " "1"
expect "korvane-cli savegames rename --dir games 16 " "7"
expect "korvane-cli import game.exe --" "--force"
expect "korvane-cli import game.exe --" "--dry-run"
expect "korvane-cli import game.exe a.json --sk" "--skip-conflicts"
expect "korvane-cli patch make a.exe b.exe -" "-o"
expect "korvane-cli patch make a.exe b.exe -o - --form" "--format"
expect "korvane-cli patch make a.exe b.exe -o - --format " "ips"
expect "korvane-cli mod make a.exe b.exe --pad" "--padding"
expect "korvane-cli patch changes a.bps game.exe --pad" "--padding"
expect "korvane-cli original game.exe --pad" "--padding"
# 'show' refuses the saved games' names, which are no part of the game file.
refuse "korvane-cli show game.exe " "SaveGame"
refuse "korvane-cli set game.exe Save" "SaveGame.Text1="
expect "korvane-cli hi" "history"
expect "korvane-cli history game.exe --re" "--repair"
expect "korvane-cli history game.exe --a" "--all"
expect "korvane-cli undo game.exe --t" "--to"
expect "korvane-cli undo game.exe --to or" "original"
expect "korvane-cli redo game.exe --fo" "--force"
exit $failed
