#!/bin/sh
# Times korvane-cli on a 1.4 MB game file, side by side in one hyperfine run with the tool's
# bare start-up (--version), and prints each command's median as a ratio to the start-up:
# importing a mod that sets every text field (target: within 1.5x), setting one field, setting
# the wage limit, showing the texts (target: within 1.2x), listing a history of 1,000 steps, and
# a floor, the least any safe replace of the whole file can do: every step of korvane-cli's safe
# replace, in C (bench/replace_floor.c). Every change records a step of the file's history, so
# import and set are also given as ratios to that floor, and against the same commands run with
# no history (target: the history adds under 10%; a history of 1,000 steps lists within 2x the
# start-up; 1,000 one-field steps take under 1 MB). Then the import's peak resident memory
# (target: under 15 MB) and the size of a history of 1,000 one-field steps. Last, 50 small mods
# imported at once against one (below).
# Needs: hyperfine time (Debian packages) and cc.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh hyperfine time

BUILD=build/bench
cmake --preset bench -B "$BUILD" >/dev/null
echo "Building korvane-cli in $BUILD..."
cmake --build "$BUILD" --target korvane-cli -j "${JOBS:-$(nproc)}"
CLI="$PWD/$BUILD/src/cli/korvane-cli"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cc -O2 -o "$WORK/replace-floor" bench/replace_floor.c
FLOOR="$WORK/replace-floor"

# The first change of a game file keeps a copy of its original, once. The runs keep theirs in a
# private data folder, and one import before the timing keeps it there, so every timed change
# measures the steady state (the copy found, not written) rather than the first run.
export XDG_DATA_HOME="$WORK/data"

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
for entry in mod["changes"]:
    screen, _, box = entry.get("field", "").partition(".")
    if (screen, box) in widths and screen != "injuries":
        entry["new"] = ("Mod " + entry["label"])[: widths[(screen, box)]]
json.dump(mod, open(f"{work}/mod.json", "w"), ensure_ascii=False, indent=2)
PY
cp "$WORK/pristine.exe" "$WORK/game.exe"
"$CLI" import "$WORK/game.exe" "$WORK/mod.json" >/dev/null
cp "$WORK/pristine.exe" "$WORK/floor.exe"

# A history of 1,000 steps, each setting one field, alternately to one of two texts.
echo "Recording 1,000 steps..."
cp "$WORK/pristine.exe" "$WORK/steps.exe"
i=0
while [ $i -lt 1000 ]; do
    [ $((i % 2)) -eq 0 ] && text=Allsvenskan || text=Superettan
    "$CLI" set "$WORK/steps.exe" "english.Text5=$text" --quiet
    i=$((i + 1))
done
"$CLI" history "$WORK/steps.exe" --json >"$WORK/steps.json"

cp -a "$WORK/data" "$WORK/seed"

# Every command that replaces a file starts each run from the pristine file, and from the data
# folder as it was before the timing: each timed change adds its step to the same short history,
# not to one grown by the runs before it (a file of steps is written whole with each step, so
# forty steps of every field would time the store's growth, not the change). The others need
# nothing (hyperfine takes one --prepare per command, in the order of the commands).
RESTORE="sh -c 'cp $WORK/pristine.exe $WORK/game.exe && rm -rf $WORK/data && cp -a $WORK/seed $WORK/data'"
# The same changes with no history at all: a data folder where nothing can be kept (a file stands
# where its folder would be), and --no-backup to go on without an original. Both sides run
# through env, so the difference is what the history adds.
printf 'not a folder' >"$WORK/nodata"
WITH="env XDG_DATA_HOME=$WORK/data $CLI"
BARE="env XDG_DATA_HOME=$WORK/nodata/data $CLI"
BARE_RESTORE="cp $WORK/pristine.exe $WORK/bare.exe"
echo "Timing (40 runs of each command)..."
hyperfine -N --warmup 3 --runs 40 --export-json "$WORK/times.json" \
    --prepare true -n startup "$CLI --version" \
    --prepare true -n show "$CLI show $WORK/game.exe" \
    --prepare "$RESTORE" -n import "$WITH import $WORK/game.exe $WORK/mod.json" \
    --prepare "$RESTORE" -n set "$WITH set $WORK/game.exe english.Text5=Allsvenskan" \
    --prepare "$BARE_RESTORE" -n import-bare "$BARE import $WORK/bare.exe $WORK/mod.json --no-backup --quiet" \
    --prepare "$BARE_RESTORE" -n set-bare "$BARE set $WORK/bare.exe english.Text5=Allsvenskan --no-backup --quiet" \
    --prepare "$RESTORE" -n wages "$CLI wages $WORK/game.exe 25k" \
    --prepare true -n history "$CLI history $WORK/steps.exe" \
    --prepare "cp $WORK/pristine.exe $WORK/floor.exe" -n floor "$FLOOR $WORK/floor.exe" \
    >/dev/null

cp "$WORK/pristine.exe" "$WORK/game.exe"
/usr/bin/time -v "$CLI" import "$WORK/game.exe" "$WORK/mod.json" 2>"$WORK/time.txt" >/dev/null

python3 - "$WORK" <<'PY'
import json, re, sys
work = sys.argv[1]
medians = {r["command"]: r["median"] for r in json.load(open(f"{work}/times.json"))["results"]}
startup = medians["startup"]
targets = {"import": 1.5, "show": 1.2}
titles = {
    "startup": "start-up (--version)",
    "show": "show",
    "import": "import, every field",
    "set": "set, one field",
    "wages": "wages 25k",
    "history": "history, 1,000 steps",
    "floor": "floor (C replace)",
}
print("median ms, and ratio to the start-up")
for name, title in titles.items():
    ratio = medians[name] / startup
    line = f"  {title:22} {medians[name] * 1000:7.2f} ms  {ratio:5.2f}x"
    if name in targets:
        met = "met" if ratio <= targets[name] else "missed"
        line += f"  (target {targets[name]}x or less: {met})"
    print(line)
floor = medians["floor"]
print("with the history, as a ratio to the floor, and what the history adds to the same command")
for name in ("import", "set"):
    added = medians[name] / medians[name + "-bare"] - 1
    print(f"  {titles[name]:22} {medians[name] / floor:5.2f}x the floor; the history adds "
          f"{added * 100:4.1f}% (target under 10%: {'met' if added < 0.10 else 'missed'})")
print(f"  history of 1,000 steps: {medians['history'] / startup:5.2f}x the start-up "
      f"(target within 2x: {'met' if medians['history'] <= 2 * startup else 'missed'})")
history = json.load(open(f"{work}/steps.json"))
steps = len(history["steps"])
kept = history["original"]["size"] if history["original"] else 0
store = history["storeBytes"] - kept
print(f"history of {steps} one-field steps: {store} bytes besides the kept original, "
      f"{store / steps:.0f} bytes a step (target under 1 MB: {'met' if store < 1024 * 1024 else 'missed'})")
rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", open(f"{work}/time.txt").read()).group(1))
print(f"import peak resident memory: {rss / 1024:.1f} MB (target under 15 MB: {'met' if rss < 15 * 1024 else 'missed'})")
PY

# Stacks: 50 small mods (two fields each, no two of them on the same bytes) imported in one
# command, against the import of the first of them alone, side by side; then the peak resident
# memory of both. Targets: the 50 within 2x the one's time and within 1.5x its memory.
python3 - "$WORK" <<'PY'
import json, sys
work = sys.argv[1]
exported = {e["field"]: e["new"] for e in json.load(open(f"{work}/exported.json"))["changes"] if "field" in e}
taken, chosen = set(), []
for line in open(f"{work}/fields.tsv"):
    screen, label, box, width, read, writes = line.rstrip("\n").split("\t")[:6]
    key, width = f"{screen}.{box}", int(width)
    if screen in ("injuries", "wages", "SaveGame") or key not in exported or not writes:
        continue
    reach = {int(p, 16) + i for p in writes.split(",") for i in range(width)}
    if reach & taken:
        continue
    taken |= reach
    chosen.append((key, exported[key], f"M{len(chosen)}"[:width]))
for number in range(50):
    entries = [{"field": k, "old": old, "new": new} for k, old, new in chosen[2 * number:2 * number + 2]]
    mod = {"format": "korvane-mod", "version": 2, "name": f"Small {number}", "changes": entries}
    json.dump(mod, open(f"{work}/small{number}.json", "w"))
PY
SMALL=$(for n in $(seq 0 49); do printf '%s ' "$WORK/small$n.json"; done)
echo "Timing 50 small mods against one (40 runs of each)..."
hyperfine -N --warmup 3 --runs 40 --export-json "$WORK/stacks.json" \
    --prepare "$RESTORE" -n one "$WITH import $WORK/game.exe $WORK/small0.json --quiet" \
    --prepare "$RESTORE" -n fifty "$WITH import $WORK/game.exe $SMALL --quiet" \
    >/dev/null
for run in one fifty; do
    sh -c "$RESTORE"
    [ $run = one ] && mods="$WORK/small0.json" || mods=$SMALL
    # shellcheck disable=SC2086 # one word a mod
    /usr/bin/time -v "$CLI" import "$WORK/game.exe" $mods --quiet 2>"$WORK/stacks-$run.txt"
done
python3 - "$WORK" <<'PY'
import json, re, sys
work = sys.argv[1]
medians = {r["command"]: r["median"] for r in json.load(open(f"{work}/stacks.json"))["results"]}
rss = {run: int(re.search(r"Maximum resident set size \(kbytes\): (\d+)",
                          open(f"{work}/stacks-{run}.txt").read()).group(1)) for run in ("one", "fifty")}
time_ratio = medians["fifty"] / medians["one"]
rss_ratio = rss["fifty"] / rss["one"]
print("stacks: 50 small mods in one import, against one")
print(f"  one mod   {medians['one'] * 1000:7.2f} ms  {rss['one'] / 1024:5.1f} MB")
print(f"  50 mods   {medians['fifty'] * 1000:7.2f} ms  {rss['fifty'] / 1024:5.1f} MB")
print(f"  time {time_ratio:4.2f}x (target within 2x: {'met' if time_ratio <= 2 else 'missed'}), "
      f"memory {rss_ratio:4.2f}x (target within 1.5x: {'met' if rss_ratio <= 1.5 else 'missed'})")
PY

# show --all, every field of the catalogue in one table (the game file read once, the saved
# games' index files beside it), against the bare start-up in a run of its own (target: within
# 1.2x).
echo "Timing show --all (40 runs)..."
hyperfine -N --warmup 3 --runs 40 --export-json "$WORK/table.json" \
    -n startup "$CLI --version" \
    -n show-all "$CLI show $WORK/game.exe --all" \
    >/dev/null
python3 - "$WORK" <<'PY'
import json, sys
medians = {r["command"]: r["median"] for r in json.load(open(f"{sys.argv[1]}/table.json"))["results"]}
ratio = medians["show-all"] / medians["startup"]
print(f"show --all: {medians['show-all'] * 1000:.2f} ms, {ratio:.2f}x the start-up "
      f"(target 1.2x or less: {'met' if ratio <= 1.2 else 'missed'})")
PY
