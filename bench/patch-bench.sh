#!/bin/sh
# Times making and applying a patch for a 1.4 MB game file with 200 scattered field edits,
# side by side in one run with xdelta3 and bsdiff, and prints each tool's time as a ratio to
# ours and each patch's size. Then applies it as a player would, replacing the game file:
# korvane-cli beside xdelta3 and bspatch, each of those followed by a sync and a rename of its
# output over the game file, with times as ratios to xdelta3's. Needs: xdelta3 bsdiff hyperfine
# (Debian packages).
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh xdelta3 bsdiff hyperfine

BUILD=build-bench
cmake --preset bench -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target korvane-patch-bench korvane-cli -j "${JOBS:-1}" >/dev/null
TOOL="$PWD/$BUILD/bench/korvane-patch-bench"
CLI="$PWD/$BUILD/src/cli/korvane-cli"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$TOOL" pair "$WORK"
O="$WORK/original.bin"
C="$WORK/changed.bin"

hyperfine --warmup 2 --runs 15 --export-json "$WORK/make.json" \
    -n korvane-bps "$TOOL make $O $C $WORK/p.bps" \
    -n korvane-ips "$TOOL make $O $C $WORK/p.ips" \
    -n xdelta3 "xdelta3 -e -f -s $O $C $WORK/p.xd3" \
    -n bsdiff "bsdiff $O $C $WORK/p.bsdiff" >/dev/null

hyperfine --warmup 2 --runs 15 --export-json "$WORK/apply.json" \
    -n korvane-bps "$TOOL apply $O $WORK/p.bps $WORK/out.bps" \
    -n korvane-ips "$TOOL apply $O $WORK/p.ips $WORK/out.ips" \
    -n xdelta3 "xdelta3 -d -f -s $O $WORK/p.xd3 $WORK/out.xd3" \
    -n bsdiff "bspatch $O $WORK/out.bsdiff $WORK/p.bsdiff" >/dev/null

for out in out.bps out.ips out.xd3 out.bsdiff; do
    cmp -s "$C" "$WORK/$out" || { echo "$out differs from the changed file" >&2; exit 1; }
done

# Applying as a player would: each run starts from a copy of the original and ends with the
# patched file durably in its place. korvane-cli replaces the game file itself (a synced
# temporary file renamed over it, then the folder synced); the other two write their output
# beside it, and sync, rename and sync the folder as korvane-cli does. The first change of a
# game file keeps its original, once: a private data folder and one apply before the timing
# make every timed run the steady state, the copy found rather than written.
export XDG_DATA_HOME="$WORK/data"
"$CLI" patch make "$O" "$C" -o "$WORK/player.bps" >/dev/null
cp "$O" "$WORK/game-korvane.exe"
"$CLI" patch apply "$WORK/player.bps" "$WORK/game-korvane.exe" >/dev/null
# Syncs the output written beside game file $1.exe, renames it over the file, syncs the folder.
settle() {
    echo "sync --data $1.tmp && mv $1.tmp $1.exe && sync $WORK"
}
GX="$WORK/game-xdelta3"
GB="$WORK/game-bspatch"
hyperfine --warmup 2 --runs 15 --export-json "$WORK/player.json" \
    --prepare "cp $O $WORK/game-korvane.exe" \
    -n korvane-cli "$CLI patch apply $WORK/player.bps $WORK/game-korvane.exe" \
    --prepare "cp $O $GX.exe" \
    -n xdelta3 "xdelta3 -d -f -s $O $WORK/p.xd3 $GX.tmp && $(settle "$GX")" \
    --prepare "cp $O $GB.exe" \
    -n bspatch "bspatch $O $GB.tmp $WORK/p.bsdiff && $(settle "$GB")" >/dev/null

for game in game-korvane.exe game-xdelta3.exe game-bspatch.exe; do
    cmp -s "$C" "$WORK/$game" || { echo "$game differs from the changed file" >&2; exit 1; }
done

python3 - "$WORK" <<'PY'
import json, os, sys
work = sys.argv[1]
sizes = {"korvane-bps": "p.bps", "korvane-ips": "p.ips", "xdelta3": "p.xd3", "bsdiff": "p.bsdiff"}
for step in ("make", "apply"):
    results = {r["command"]: r["median"] for r in json.load(open(f"{work}/{step}.json"))["results"]}
    ours = results["korvane-bps"]
    print(f"{step}: median seconds, and ratio to korvane-bps")
    for name, median in results.items():
        print(f"  {name:12} {median:8.4f}  x{median / ours:5.2f}")
players = {r["command"]: r["median"] for r in json.load(open(f"{work}/player.json"))["results"]}
print("apply as a player would: median ms, and ratio to xdelta3")
for name, median in players.items():
    print(f"  {name:12} {median * 1000:8.2f}  x{median / players['xdelta3']:5.2f}")
print("patch size in bytes")
for name, file in sizes.items():
    print(f"  {name:12} {os.path.getsize(os.path.join(work, file)):8}")
PY
