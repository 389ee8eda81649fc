#!/bin/sh
# tidy.sh BUILD_DIR JOBS: clang-tidy with the checks of .clang-tidy over every source file of
# src/, tests/, bench/ and desktop/, from the compile commands of BUILD_DIR; any finding fails.
# The build precompiles Qt's headers for GCC, which clang cannot read, so clang-tidy is given the
# same commands without them: each unit then reads the headers it includes itself.
set -eu
build="$1"
jobs="$2"
root=$(pwd)
mkdir -p "$build/tidy"
python3 - "$build/compile_commands.json" "$build/tidy/compile_commands.json" <<'PY'
import json, re, sys
commands = json.load(open(sys.argv[1]))
for command in commands:
    command["command"] = re.sub(r" -include \S+cmake_pch\.hxx", "", command["command"])
json.dump(commands, open(sys.argv[2], "w"), indent=1)
PY
echo "clang-tidy over every source file of src/, tests/, bench/ and desktop/ ($jobs at a time); only findings are printed..."
run-clang-tidy -p "$build/tidy" -j "$jobs" -quiet "^$root/(src|tests|bench|desktop)/.*\.cpp\$"
