#!/bin/sh
# stage.sh NAME COMMAND...: runs one stage of a make command, says when it starts and how long it
# took, so the log tells which stage is running and a slow stage shows in every run.
set -u
name="$1"
shift
echo "== stage $name: $*"
start=$(date +%s)
"$@"
status=$?
elapsed=$(($(date +%s) - start))
if [ "$status" -eq 0 ]; then
    echo "== stage $name: passed in $((elapsed / 60)) min $((elapsed % 60)) s"
else
    echo "== stage $name: FAILED after $((elapsed / 60)) min $((elapsed % 60)) s"
fi
exit "$status"
