#!/bin/sh
# Starts the editor on the X display it is given (xvfb-run gives a virtual one) and checks that
# its window carries the X11 class that the menu entry's StartupWMClass names: the desktop ties
# a window to its menu entry, icon and start-up notice by that class.
#   xvfb-run -a sh check_window_class.sh PROGRAM DESKTOP_ENTRY
set -eu
program=$1
entry=$2

expected=$(sed -n 's/^StartupWMClass=//p' "$entry")
if [ -z "$expected" ]; then
    echo "$entry names no StartupWMClass"
    exit 1
fi

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# The start-up screen shows within a moment; a loaded machine gets twenty seconds.
tries=0
while [ "$tries" -lt 200 ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "$program ended before it showed a window"
        exit 1
    fi
    for window in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        # WM_CLASS(STRING) = "instance", "class"
        class=$(xprop -id "$window" WM_CLASS 2>/dev/null |
            sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
        if [ -n "$class" ]; then
            if [ "$class" != "$expected" ]; then
                echo "the window's class is '$class'; the menu entry's StartupWMClass is '$expected'"
                exit 1
            fi
            echo "the window's class is '$class', as the menu entry says"
            exit 0
        fi
    done
    tries=$((tries + 1))
    sleep 0.1
done
echo "$program showed no window with a class"
exit 1
