#!/bin/sh
# The history at the sizes a modder reaches: histories of 10, 1,000, 10,000 and 50,000 one-field
# steps (bench/history_seed.cpp), and korvane-cli's commands on each, timed in interleaved rounds:
# each round runs every command of every size once, in a new order, and each command's time is
# taken as a ratio to the bare start-up (--version) of the same round, so a noisy machine moves
# both sides of a ratio alike. Prints each ratio's median over the rounds, and the targets:
# history within 1.5x the start-up at every size (its --json too at 10,000); undo, redo and
# show --all --source within 1.5x the same command at 10 steps; one more set at 50,000 within
# 1.1x one at 10; what the history adds to set under 10%; 10,000 one-field steps under 5 MB on
# disk. Then the Fields part against the English screen at each size (bench/fields_bench.cpp).
# Needs: python3 (a Debian package). ROUNDS (default 15) sets the rounds; SIZES (default
# "10 1000 10000 50000") the histories, 10 first.
set -eu
cd "$(dirname "$0")/.."

BUILD=build/bench
cmake --preset bench -B "$BUILD" >/dev/null
echo "Building korvane-cli and the history benchmark in $BUILD..."
cmake --build "$BUILD" --target korvane-cli korvane-history-seed korvane-fields-bench \
    -j "${JOBS:-$(nproc)}" >/dev/null
CLI="$PWD/$BUILD/src/cli/korvane-cli"
SEED="$PWD/$BUILD/bench/korvane-history-seed"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
head -c 1407137 /dev/urandom >"$WORK/pristine.exe"
printf 'not a folder' >"$WORK/nodata"

SIZES="${SIZES:-10 1000 10000 50000}"
for size in $SIZES; do
    echo "Recording a history of $size steps..."
    mkdir -p "$WORK/$size"
    cp "$WORK/pristine.exe" "$WORK/$size/tc2e.exe"
    XDG_DATA_HOME="$WORK/$size/data" "$SEED" "$WORK/$size/tc2e.exe" "$size"
    cp "$WORK/pristine.exe" "$WORK/$size/bare.exe"
done

echo "Timing in ${ROUNDS:-15} interleaved rounds..."
python3 - "$WORK" "$CLI" "${ROUNDS:-15}" "$SIZES" <<'PY'
import os, random, statistics, subprocess, sys, time
work, cli, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
sizes = [int(size) for size in sys.argv[4].split()]
bare_env = dict(os.environ, XDG_DATA_HOME=f"{work}/nodata/data")

def run(args, env):
    start = time.perf_counter()
    subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=True)
    return time.perf_counter() - start

def commands(size):
    env = dict(os.environ, XDG_DATA_HOME=f"{work}/{size}/data")
    game = f"{work}/{size}/tc2e.exe"
    bare = f"{work}/{size}/bare.exe"
    text = ["english.Text5=Allsvenskan", "english.Text5=Superettan"]
    flip = [0]
    def set_one(env, path, extra=()):
        flip[0] ^= 1
        return run([cli, "set", path, text[flip[0]], "--quiet", *extra], env)
    return {
        "history": lambda: run([cli, "history", game], env),
        "history --json": lambda: run([cli, "history", game, "--json"], env),
        "show --all --source": lambda: run([cli, "show", game, "--all", "--source"], env),
        # undo then redo, so the history stands as it did; each timed on its own.
        "undo+redo": lambda: (run([cli, "undo", game, "--quiet"], env),
                              run([cli, "redo", game, "--quiet"], env)),
        "set": lambda: set_one(env, game),
        "set, no history": lambda: set_one(bare_env, bare, ("--no-backup",)),
    }

ratios = {}
for r in range(rounds):
    jobs = [("startup", None, lambda: run([cli, "--version"], None))]
    for size in sizes:
        for name, job in commands(size).items():
            jobs.append((name, size, job))
    random.shuffle(jobs)
    startup = []
    timed = {}
    for name, size, job in jobs:
        took = job()
        if name == "startup":
            startup.append(took)
        elif name == "undo+redo":
            timed[("undo", size)], timed[("redo", size)] = took
        else:
            timed[(name, size)] = took
    # Start-up measured again at the round's end too, so both ends of the round count.
    startup.append(run([cli, "--version"], None))
    base = statistics.mean(startup)
    for key, took in timed.items():
        ratios.setdefault(key, []).append(took / base)
    for key in list(timed):
        name, size = key
        if name in ("undo", "redo", "show --all --source", "set"):
            ratios.setdefault((name + " vs 10", size), []).append(timed[key] / timed[(name, 10)])
        if name == "set":
            ratios.setdefault(("set vs no history", size), []).append(timed[key] / timed[("set, no history", size)])

def med(key):
    return statistics.median(ratios[key])

def verdict(value, target):
    return f"(target {target}x: {'met' if value <= target else 'missed'})"

print("median ratio over the rounds; columns: histories of " + ", ".join(f"{s:,}" for s in sizes) + " steps")
rows = [("history", "x start-up", 1.5), ("history --json", "x start-up", None),
        ("undo", "x start-up", None), ("redo", "x start-up", None),
        ("show --all --source", "x start-up", None), ("set", "x start-up", None),
        ("undo vs 10", "x at 10 steps", 1.5), ("redo vs 10", "x at 10 steps", 1.5),
        ("show --all --source vs 10", "x at 10 steps", 1.5), ("set vs 10", "x at 10 steps", 1.1),
        ("set vs no history", "x without a history", 1.1)]
for name, unit, target in rows:
    values = [med((name, size)) for size in sizes]
    line = f"  {name:26} " + "  ".join(f"{v:6.2f}" for v in values) + f"  {unit}"
    if target:
        line += " " + verdict(max(values), target)
    print(line)
if 10000 in sizes:
    print(f"  history --json at 10,000 steps: {med(('history --json', 10000)):.2f}x the start-up "
          + verdict(med(("history --json", 10000)), 1.5))

# The 10,000 steps on disk, without the kept original: the history alone (target under 5 MB).
data = f"{work}/{10000 if 10000 in sizes else sizes[-1]}/data"
stored = sum(os.path.getsize(os.path.join(d, f)) for d, _, files in os.walk(data) for f in files)
steps = stored - 1407137
print(f"  {data.split('/')[-2]} one-field steps on disk: {steps / 1e6:.2f} MB besides the kept original "
      + f"(target under 5 MB: {'met' if steps < 5e6 else 'missed'})")
PY

for size in $SIZES; do
    echo "The Fields part beside the English screen, a history of $size steps:"
    QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.qpa.*=false" \
        XDG_DATA_HOME="$WORK/$size/data" "$BUILD/bench/korvane-fields-bench" "$WORK/$size/tc2e.exe" 9 2>/dev/null |
        sed 's/^/  /'
done
