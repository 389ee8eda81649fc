#!/bin/sh
# screenshots.sh: retakes the README's pictures, docs/*.png. It builds the release editor and the
# tests' game file writer (the screenshots preset), then, on a virtual X display of its own
# (Xvfb), starts the editor on the tests' game file and drives it with xdotool to each screen the
# README shows, and takes each window's picture with ImageMagick's import.
#
# The editor runs as a player's would: HOME is /home/player, with the game in
# "/home/player/Games/Touchline Chief 97" and the mods in /home/player/Mods, its data and settings
# under that HOME. That /home is a temporary folder mounted over /home in a mount namespace of this
# script alone (unshare; as a normal user, in a user namespace of its own), so no folder of the
# machine's own users shows, and nothing outside the temporary folder and docs/ is written.
# It needs no display of the caller's: `make screenshots` runs it.
set -eu
cd "$(dirname "$0")/.."

if [ "${KORVANE_SCREENSHOTS_INSIDE:-}" != yes ]; then
    ./scripts/install-deps.sh screenshots
    echo "Building the editor and the game file writer in build/screenshots..."
    cmake --preset screenshots >/dev/null
    cmake --build build/screenshots -j "${JOBS:-$(nproc)}" \
        --target korvane korvane-cli korvane_write_fixture
    if [ "$(id -u)" -eq 0 ]; then
        isolate="unshare --mount"
    else
        isolate="unshare --user --map-root-user --mount"
    fi
    # shellcheck disable=SC2086
    if ! $isolate true; then
        echo "screenshots.sh: '$isolate' failed, so the pictures cannot be taken in a /home of" \
            "their own; on Debian 12 a normal user may make one unless" \
            "kernel.unprivileged_userns_clone is 0." >&2
        exit 1
    fi
    # shellcheck disable=SC2086
    exec $isolate env KORVANE_SCREENSHOTS_INSIDE=yes sh "$0"
fi

ROOT=$PWD
BUILD="$ROOT/build/screenshots"
KORVANE="$BUILD/src/app/korvane"
CLI="$BUILD/src/cli/korvane-cli"
WORK=$(mktemp -d)
XVFB=""
EDITOR=""
cleanup() {
    [ -z "$EDITOR" ] || kill "$EDITOR" 2>/dev/null || true
    [ -z "$XVFB" ] || kill "$XVFB" 2>/dev/null || true
    umount /home 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mkdir -p "$WORK/home/player" "$WORK/runtime" "$WORK/scratch"
chmod 700 "$WORK/runtime"
mount --bind "$WORK/home" /home

export HOME=/home/player
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$WORK/runtime"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_STYLE_OVERRIDE
GAMES="$HOME/Games/Touchline Chief 97"
MODS="$HOME/Mods"
mkdir -p "$GAMES" "$MODS"

# The game and the mods. Files made on the way are changed with a data folder of their own, so
# the player's history holds only what each picture shows.
scratch() {
    XDG_DATA_HOME="$WORK/scratch/data" "$CLI" "$@" --quiet
}
"$BUILD/tests/support/korvane_write_fixture" "$WORK/scratch"
GAME="$WORK/scratch/game.exe"
cp "$WORK/scratch/tc2e.exe" "$GAME"
scratch set "$GAME" english.Text2=England english.Text3=League english.Text5="Premier League" \
    english.Text6=Premier english.Text7="Division One" english.Text8="Div One" \
    english.Text9="Division Two" english.Text10="Div Two" english.Text11="Division Three" \
    english.Text12="Div Three" english.Text13="FA Cup" english.Text14="FA Cup" \
    english.Text15="League Cup" english.Text16="Minor Cups" english.Text17="Shield" \
    english.Text18="Charity Shield"

# makemod NAME AUTHOR DESCRIPTION FILE ASSIGNMENT...: $MODS/FILE, the mod of what the
# assignments (as korvane-cli set takes them) change in the game.
makemod() {
    name="$1" author="$2" description="$3" file="$4"
    shift 4
    cp "$GAME" "$WORK/scratch/changed.exe"
    scratch set "$WORK/scratch/changed.exe" "$@"
    scratch mod make "$GAME" "$WORK/scratch/changed.exe" -o "$MODS/$file" --name "$name" \
        --author "$author" --description "$description"
}
makemod "Swedish league" "Anna Lindqvist" \
    "Renames the English leagues to the Swedish ones, for a season in Allsvenskan." swedish.json \
    english.Text5=Allsvenskan english.Text6=Allsvenskan english.Text7=Superettan \
    english.Text13="Svenska Cupen"
makemod "Norwegian league" "Ola Nordmann" "The English leagues as Norway's, for Eliteserien." \
    norwegian.json \
    english.Text1=Norsk english.Text5=Eliteserien
makemod "Cup names" "Anna Lindqvist" "The Swedish cups." cups.json \
    english.Text13="Riksmästerskap" english.Text15=Ligacupen
scratch patch make "$GAME" "$WORK/scratch/changed.exe" -o "$MODS/cups.bps"

# The virtual display, on the first free number; -displayfd says which once it accepts clients.
mkfifo "$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB=$!
read -r number <"$WORK/display"
export DISPLAY=":$number"

# window TITLE: the id of the editor's visible window of that title, once it shows (at most
# 60 s). A search can fail while a window closes under it, so it is asked again.
window() {
    tries=0
    while [ "$tries" -lt 600 ]; do
        id=$(xdotool search --onlyvisible --all --pid "$EDITOR" --name "^$1\$" 2>/dev/null |
            head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
        tries=$((tries + 1))
    done
    echo "screenshots.sh: the window \"$1\" did not open; the editor said:" >&2
    cat "$WORK/editor.log" >&2
    exit 1
}
# focus WINDOW: gives the window the keyboard (there is no window manager to do it).
focus() {
    xdotool windowfocus --sync "$1"
}
# keys KEY...: presses each key in the focused window, then lets the window draw.
keys() {
    xdotool key --delay 80 "$@"
    sleep 0.5
}
# type_text TEXT: types text in the focused window.
type_text() {
    xdotool type --delay 20 "$1"
    sleep 0.3
}
# dismiss: answers with Enter each window of the editor's that opened beside the main menu and
# the Patch Creator (a message saying what was done), and gives the Patch Creator the keyboard.
dismiss() {
    sleep 1
    for id in $(xdotool search --onlyvisible --pid "$EDITOR" --name '.*' 2>/dev/null); do
        if [ "$id" != "$menu" ] && [ "$id" != "$creator" ]; then
            focus "$id"
            keys Return
        fi
    done
    focus "$creator"
}
# shoot WINDOW NAME: docs/NAME.png, the window's picture, with no pointer over it.
shoot() {
    xdotool mousemove 1279 1023
    sleep 1
    import -window "$1" "png:$ROOT/docs/$2.png"
    echo "docs/$2.png: $(identify -format '%wx%h' "$ROOT/docs/$2.png")"
}
# start FILE: the editor on FILE, started in the mods' folder (where its open dialogs start), past
# its splash screens and the message that accepts the file, on its main menu.
start() {
    (cd "$MODS" && exec "$KORVANE" "$1") 2>>"$WORK/editor.log" &
    EDITOR=$!
    until xdotool search --onlyvisible --all --pid "$EDITOR" \
        --name "^Touchline Chief 97/98 Game file editor\$" >/dev/null 2>&1; do
        # The splash screens share the message's title, and take no keys.
        accepted=$(window "Korvane")
        if focus "$accepted" 2>/dev/null; then
            xdotool key Return 2>/dev/null || true
        fi
        sleep 0.5
    done
    menu=$(window "Touchline Chief 97/98 Game file editor")
}
stop() {
    kill "$EDITOR" 2>/dev/null || true
    wait "$EDITOR" 2>/dev/null || true
    EDITOR=""
}
# patch_creator: opens the Patch Creator from the main menu (a double click on its icon).
patch_creator() {
    xdotool mousemove --window "$menu" 175 140 click --repeat 2 --delay 100 1
    creator=$(window "Patch Creator")
    focus "$creator"
}
# fresh_game: the player's game as it came, with no history and no settings yet.
fresh_game() {
    rm -rf "$XDG_DATA_HOME/korvane" "$XDG_CONFIG_HOME"
    cp "$GAME" "$GAMES/tc2e.exe"
}

echo "The welcome screen and the file selection..."
fresh_game
(cd "$GAMES" && exec "$KORVANE") 2>>"$WORK/editor.log" &
EDITOR=$!
welcome=$(window "Welcome")
shoot "$welcome" welcome
focus "$welcome"
keys alt+l
selection=$(window "Open your tc2e game file")
xdotool mousemove --window "$selection" 60 63 click 1
shoot "$selection" file-selection
stop

echo "The main menu..."
start "$GAMES/tc2e.exe"
shoot "$menu" main-menu
stop

echo "The Patch Creator's Fields..."
fresh_game
(cd "$GAMES" && "$CLI" import tc2e.exe "$MODS/swedish.json" >/dev/null)
start "$GAMES/tc2e.exe"
patch_creator
# Wide enough for the column of the mod, as a player would make it.
xdotool windowsize --sync "$creator" 1120 620
keys alt+n
type_text "English leagues"
keys Return ctrl+f
type_text "english.Text6"
keys alt+l Home Right Right Right Right Right
type_text "Superettan"
# The edit is kept, its row no longer selected, the search emptied.
keys Return ctrl+space ctrl+f ctrl+a BackSpace alt+d
focus "$(window "Open a mod")"
type_text "cups.json"
keys Return
focus "$creator"
shoot "$creator" patch-creator-fields
stop

echo "The Patch Creator's Apply..."
fresh_game
start "$GAMES/tc2e.exe"
patch_creator
keys alt+p alt+i
focus "$(window "Add patches and mods")"
type_text '"cups.bps" "swedish.json" "norwegian.json"'
keys Return
focus "$creator"
keys alt+k
shoot "$creator" patch-creator-apply
stop

echo "The Patch Creator's History..."
fresh_game
(
    cd "$GAMES"
    "$CLI" import tc2e.exe "$MODS/swedish.json"
    "$CLI" wages tc2e.exe 25k
    "$CLI" injuries tc2e.exe remove 1
) >/dev/null
start "$GAMES/tc2e.exe"
patch_creator
keys alt+y alt+u
dismiss
keys alt+w Down
shoot "$creator" patch-creator-history
stop

echo "Retaken: docs/*.png. Look at each beside what the README says of it."
