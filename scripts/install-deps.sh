#!/bin/sh
# Installs the Debian packages the build and the tests need, or the packages named as
# arguments (the benchmarks name theirs), and nothing when all are present.
set -eu

# clang and its runtime build the fuzz targets; fonts-symbola draws the pictures of control
# bytes; appstream, desktop-file-utils, dpkg-dev and file check the installed desktop files and
# build the .deb (dpkg-shlibdeps finds its library dependencies; CPack uses file to find
# programs). zlib1g-dev gives the patches their CRC-32.
PACKAGES="cmake ninja-build g++ make clang libclang-rt-14-dev qt6-base-dev qt6-svg-dev zlib1g-dev fonts-liberation2 fonts-symbola appstream desktop-file-utils dpkg-dev file"
# groff-base renders the manual pages for their check; lintian checks the .deb; xvfb, xauth (for
# xvfb-run) and x11-utils show the editor's window on a virtual X display and read its class.
PACKAGES="$PACKAGES groff-base lintian xvfb xauth x11-utils"
if [ "$#" -gt 0 ]; then
    PACKAGES="$*"
fi

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
$SUDO apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
