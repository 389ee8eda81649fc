#!/bin/sh
# Installs the Debian packages one make command needs, once, and nothing when all are present.
#   install-deps.sh build    what building and running the editor needs (make run, install)
#   install-deps.sh test     that, and what the tests use (make test)
#   install-deps.sh check    that, and clang for clang-tidy and the sanitizer and fuzz builds
#   install-deps.sh screenshots  what building the editor needs, and what make screenshots
#                            drives it with
#   install-deps.sh PKG...   the packages named (the benchmarks name theirs)
# Another program holding the package manager's lock (a desktop's unattended upgrades, say) is
# waited for, with a line saying so, for up to LOCK_WAIT_SECONDS (default 600).
set -eu

# zlib1g-dev gives the patches their CRC-32; libsqlite3-dev the history's store;
# nlohmann-json3-dev finds a key given twice in a mod; fonts-liberation2 is the screens' font.
BUILD="cmake ninja-build g++ make qt6-base-dev qt6-svg-dev zlib1g-dev libsqlite3-dev libxxhash-dev nlohmann-json3-dev fonts-liberation2"
# fonts-symbola draws the pictures of control bytes; appstream, desktop-file-utils, dpkg-dev and
# file check the installed desktop files and build the .deb (dpkg-shlibdeps finds its library
# dependencies; CPack uses file to find programs); groff-base renders the manual pages for their
# check; lintian checks the .deb; xvfb, xauth (for xvfb-run) and x11-utils show the editor's
# window on a virtual X display and read its class.
TEST="$BUILD fonts-symbola appstream desktop-file-utils dpkg-dev file groff-base lintian xvfb xauth x11-utils"
# clang and its runtime build the fuzz targets; clang-tidy reads every source file.
CHECK="$TEST clang libclang-rt-14-dev clang-tidy"

# Xvfb is the display the screenshots are taken on, xdotool types and clicks in the editor's
# windows, ImageMagick's import takes each picture; fonts-symbola as for the tests.
SCREENSHOTS="$BUILD fonts-symbola xvfb xdotool imagemagick"

case "${1:-build}" in
build) PACKAGES="$BUILD" ;;
test) PACKAGES="$TEST" ;;
check) PACKAGES="$CHECK" ;;
screenshots) PACKAGES="$SCREENSHOTS" ;;
*) PACKAGES="$*" ;;
esac

# A package counts as installed once it is unpacked and configured, also while its triggers (a
# manual page index, a font cache) wait for the package manager to run them.
installed() {
    case "$(dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null)" in
    ii* | it* | iW*) return 0 ;;
    *) return 1 ;;
    esac
}

missing=""
for package in $PACKAGES; do
    if ! installed "$package"; then
        missing="$missing $package"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

# Runs apt-get with the arguments given; while another program holds the package manager's lock,
# says so once and tries again every five seconds, up to LOCK_WAIT_SECONDS.
apt_get() {
    start=$(date +%s)
    told=""
    limit="${LOCK_WAIT_SECONDS:-600}"
    errors=$(mktemp)
    while :; do
        if DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=5 "$@" 2>"$errors"; then
            rm -f "$errors"
            return 0
        fi
        if ! grep -q "Could not get lock\|Unable to acquire the dpkg frontend lock" "$errors" ||
            [ $(($(date +%s) - start)) -ge "$limit" ]; then
            cat "$errors" >&2
            rm -f "$errors"
            return 1
        fi
        if [ -z "$told" ]; then
            echo "Another program is using the package manager; waiting up to $limit seconds for it to finish..."
            told=yes
        fi
        sleep 5
    done
}

echo "Installing:$missing"
apt_get update
# shellcheck disable=SC2086
apt_get install -y --no-install-recommends $missing
