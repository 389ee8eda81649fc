#!/bin/sh
# The Patch Creator's Fields part opening with every row, and one search keystroke, beside the
# English screen opening, offscreen, in one process (bench/fields_bench.cpp). The game file has
# a text in every field, a kept original and a history of one step, so every column is filled.
# Targets: the part opens within 2x the English screen; a keystroke filters within 5 ms.
set -eu
cd "$(dirname "$0")/.."

BUILD=build/bench
cmake --preset bench -B "$BUILD" >/dev/null
echo "Building the Fields benchmark in $BUILD..."
cmake --build "$BUILD" --target korvane-fields-bench korvane-patch-bench korvane-cli \
    -j "${JOBS:-$(nproc)}"
CLI="$PWD/$BUILD/src/cli/korvane-cli"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
"$BUILD/bench/korvane-patch-bench" pairs "$WORK"
cp "$WORK/texts-original.bin" "$WORK/tc2e.exe"
"$CLI" patch make "$WORK/texts-original.bin" "$WORK/texts-changed.bin" -o "$WORK/texts.bps" \
    >/dev/null
"$CLI" patch apply "$WORK/texts.bps" "$WORK/tc2e.exe" >/dev/null

echo "Timing the Fields part beside the English screen..."
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.qpa.*=false" "$BUILD/bench/korvane-fields-bench" "$WORK/tc2e.exe" 15
