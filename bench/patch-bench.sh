#!/bin/sh
# Patches and mods of a 1.4 MB game file, for two pairs of an original and a changed copy: 200
# scattered field edits, and every text field given a new text as the screens write it. For
# each pair, side by side in one hyperfine run each, with every time as a ratio:
# - making: the BPS and IPS patch (our maker alone), the Korvane mod (korvane-cli mod make),
#   xdelta3 and bsdiff;
# - applying in memory: the BPS and IPS patch, xdelta3 and bspatch;
# - applying as a player would, replacing the game file: korvane-cli patch apply of the BPS,
#   korvane-cli import of the mod, and xdelta3 and bspatch each followed by a sync and a rename
#   of its output over the game file and a sync of the folder, done by one small C program
#   (bench/settle_after.c) that starts the tool, so no shell and no sync or mv processes are
#   timed. The target: the import takes no longer than the BPS.
# Then each patch's and the mod's size. Needs: xdelta3 bsdiff hyperfine (Debian packages).
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh xdelta3 bsdiff hyperfine

BUILD=build/bench
cmake --preset bench -B "$BUILD" >/dev/null
echo "Building the benchmark tools in $BUILD..."
cmake --build "$BUILD" --target korvane-patch-bench korvane-cli -j "${JOBS:-$(nproc)}"
TOOL="$PWD/$BUILD/bench/korvane-patch-bench"
CLI="$PWD/$BUILD/src/cli/korvane-cli"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cc -O2 -o "$WORK/settle-after" bench/settle_after.c
SETTLE="$WORK/settle-after"
"$TOOL" pairs "$WORK"

# The first change of a game file keeps its original, once: a private data folder and one
# apply of each kind before the timing make every timed run the steady state, the copy found
# rather than written.
export XDG_DATA_HOME="$WORK/data"

# Times pair $1 ($WORK/$1-original.bin and $WORK/$1-changed.bin) into $WORK/$1/.
bench_pair() {
    O="$WORK/$1-original.bin"
    C="$WORK/$1-changed.bin"
    D="$WORK/$1"
    mkdir -p "$D"

    echo "Timing $1: making..."
    hyperfine -N --warmup 2 --runs 15 --export-json "$D/make.json" \
        -n korvane-bps "$TOOL make $O $C $D/p.bps" \
        -n korvane-ips "$TOOL make $O $C $D/p.ips" \
        -n korvane-mod "$CLI mod make $O $C -o $D/p.json" \
        -n xdelta3 "xdelta3 -e -f -s $O $C $D/p.xd3" \
        -n bsdiff "bsdiff $O $C $D/p.bsdiff" >/dev/null

    echo "Timing $1: applying in memory..."
    hyperfine -N --warmup 2 --runs 15 --export-json "$D/apply.json" \
        -n korvane-bps "$TOOL apply $O $D/p.bps $D/out.bps" \
        -n korvane-ips "$TOOL apply $O $D/p.ips $D/out.ips" \
        -n xdelta3 "xdelta3 -d -f -s $O $D/p.xd3 $D/out.xd3" \
        -n bsdiff "bspatch $O $D/out.bsdiff $D/p.bsdiff" >/dev/null

    for out in out.bps out.ips out.xd3 out.bsdiff; do
        cmp -s "$C" "$D/$out" || { echo "$1: $out differs from the changed file" >&2; exit 1; }
    done

    # Each run starts from a copy of the original and ends with the changed file durably in its
    # place. The BPS is the one korvane-cli makes, as a player would receive it.
    "$CLI" patch make "$O" "$C" -o "$D/player.bps" >/dev/null
    cp "$O" "$D/game-bps.exe"
    "$CLI" patch apply "$D/player.bps" "$D/game-bps.exe" >/dev/null
    cp "$O" "$D/game-mod.exe"
    "$CLI" import "$D/game-mod.exe" "$D/p.json" >/dev/null
    echo "Timing $1: applying as a player would..."
    hyperfine -N --warmup 2 --runs 15 --export-json "$D/player.json" \
        --prepare "cp $O $D/game-bps.exe" \
        -n korvane-bps "$CLI patch apply $D/player.bps $D/game-bps.exe" \
        --prepare "cp $O $D/game-mod.exe" \
        -n korvane-mod "$CLI import $D/game-mod.exe $D/p.json" \
        --prepare "cp $O $D/game-xdelta3.exe" \
        -n xdelta3 "$SETTLE $D/game-xdelta3.tmp $D/game-xdelta3.exe -- xdelta3 -d -f -s $O $D/p.xd3 $D/game-xdelta3.tmp" \
        --prepare "cp $O $D/game-bspatch.exe" \
        -n bspatch "$SETTLE $D/game-bspatch.tmp $D/game-bspatch.exe -- bspatch $O $D/game-bspatch.tmp $D/p.bsdiff" \
        >/dev/null

    for game in game-bps.exe game-mod.exe game-xdelta3.exe game-bspatch.exe; do
        cmp -s "$C" "$D/$game" || { echo "$1: $game differs from the changed file" >&2; exit 1; }
    done
}

bench_pair scattered
bench_pair texts

python3 - "$WORK" <<'PY'
import json, os, sys
work = sys.argv[1]
sizes = {"korvane-mod": "p.json", "korvane-bps": "p.bps", "korvane-ips": "p.ips",
         "xdelta3": "p.xd3", "bsdiff": "p.bsdiff"}
titles = {"scattered": "200 scattered field edits", "texts": "every text field changed"}

def medians(path):
    return {r["command"]: r["median"] for r in json.load(open(path))["results"]}

for pair, title in titles.items():
    folder = os.path.join(work, pair)
    print(f"== {title}")
    for step, heading in (("make", "make"), ("apply", "apply in memory"),
                          ("player", "apply as a player would")):
        results = medians(os.path.join(folder, f"{step}.json"))
        print(f"{heading}: median ms, and ratio to korvane-bps")
        for name, median in results.items():
            print(f"  {name:12} {median * 1000:8.2f}  x{median / results['korvane-bps']:5.2f}")
    player = medians(os.path.join(folder, "player.json"))
    ratio = player["korvane-mod"] / player["korvane-bps"]
    verdict = "met" if ratio <= 1.0 else "NOT met"
    print(f"target, the mod's import no slower than the BPS's apply: x{ratio:.2f}, {verdict}")
    print("size in bytes")
    for name, file in sizes.items():
        print(f"  {name:12} {os.path.getsize(os.path.join(folder, file)):8}")
PY
