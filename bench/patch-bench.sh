#!/bin/sh
# Times making and applying a patch for a 1.4 MB game file with 200 scattered field edits,
# side by side in one run with xdelta3 and bsdiff, and prints each tool's time as a ratio to
# ours and each patch's size. Needs: xdelta3 bsdiff hyperfine (Debian packages).
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh xdelta3 bsdiff hyperfine

BUILD=build-bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BENCH=ON >/dev/null
cmake --build "$BUILD" --target korvane-patch-bench >/dev/null
TOOL="$PWD/$BUILD/bench/korvane-patch-bench"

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
print("patch size in bytes")
for name, file in sizes.items():
    print(f"  {name:12} {os.path.getsize(os.path.join(work, file)):8}")
PY
