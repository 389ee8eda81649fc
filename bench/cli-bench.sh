#!/bin/sh
# Times korvane-cli importing a mod that sets every text field of a 1.4 MB game file, side by
# side in one run with the tool's bare start-up (--version), and prints the ratio (target: the
# import within 1.5x of the start-up); then the import's peak resident memory (target: under
# 15 MB). Needs: hyperfine time (Debian packages).
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh hyperfine time

BUILD=build-bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target korvane-cli -j "${JOBS:-1}" >/dev/null
CLI="$PWD/$BUILD/src/cli/korvane-cli"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# A game file of the accepted edition, and a mod that gives every text field a new text.
head -c 1407137 /dev/urandom >"$WORK/pristine.exe"
"$CLI" export "$WORK/pristine.exe" -o "$WORK/exported.json"
"$CLI" fields >"$WORK/fields.tsv"
python3 - "$WORK" <<'PY'
import json, sys
work = sys.argv[1]
mod = json.load(open(f"{work}/exported.json"))
widths = {}
for line in open(f"{work}/fields.tsv"):
    screen, label, box, width = line.split("\t")[:4]
    widths[(screen, box)] = int(width)
for screen, boxes in mod["texts"].items():
    for box, entry in boxes.items():
        entry["text"] = ("Mod " + entry["label"])[: widths[(screen, box)]]
json.dump(mod, open(f"{work}/mod.json", "w"), ensure_ascii=False, indent=2)
PY
cp "$WORK/pristine.exe" "$WORK/game.exe"
"$CLI" import "$WORK/game.exe" "$WORK/mod.json" >/dev/null

hyperfine -N --warmup 3 --runs 30 --export-json "$WORK/times.json" \
    --prepare "cp $WORK/pristine.exe $WORK/game.exe" \
    -n startup "$CLI --version" \
    -n import "$CLI import $WORK/game.exe $WORK/mod.json" >/dev/null

cp "$WORK/pristine.exe" "$WORK/game.exe"
/usr/bin/time -v "$CLI" import "$WORK/game.exe" "$WORK/mod.json" 2>"$WORK/time.txt" >/dev/null

python3 - "$WORK" <<'PY'
import json, re, sys
work = sys.argv[1]
results = {r["command"]: r for r in json.load(open(f"{work}/times.json"))["results"]}
startup, imported = results["startup"]["median"], results["import"]["median"]
ratio = imported / startup
print(f"start-up (--version): {startup * 1000:7.2f} ms median")
print(f"import, every field:  {imported * 1000:7.2f} ms median")
print(f"ratio import/start-up: {ratio:.2f}x (target 1.5x or less: {'met' if ratio <= 1.5 else 'missed'})")
rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", open(f"{work}/time.txt").read()).group(1))
print(f"import peak resident memory: {rss / 1024:.1f} MB (target under 15 MB: {'met' if rss < 15 * 1024 else 'missed'})")
PY
