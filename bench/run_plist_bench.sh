#!/usr/bin/env bash
# Builds bench_plist in Release, runs it and prints how our binary property list codec compares
# with libplist: parse and write times, their ratios against the targets, and our write time per
# item across sizes (it should stay flat: the writer must be linear).
#
#   bench/run_plist_bench.sh [--strict] [--benchmark_* options...]
#
# Each benchmark runs three times (--benchmark_repetitions=N overrides) and the table takes the
# fastest run by CPU time, which is the least disturbed by whatever else the machine is doing.
# --strict exits with 1 when a target is missed. BUILD_DIR overrides the build folder
# (default: build-bench beside the sources). The raw results are kept in
# $BUILD_DIR/bench_plist.json, the generated archive in $BUILD_DIR/bench_plist_data.bplist.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
strict=0
repetitions=--benchmark_repetitions=3
args=()
for arg in "$@"; do
  case $arg in
    --strict) strict=1 ;;
    --benchmark_repetitions=*) repetitions=$arg ;;
    *) args+=("$arg") ;;
  esac
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEWICK_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target bench_plist -j2

json=$build/bench_plist.json
"$build/bench/bench_plist" --data="$build/bench_plist_data.bplist" \
  --benchmark_out="$json" --benchmark_out_format=json "$repetitions" \
  --benchmark_display_aggregates_only=true "${args[@]}"

python3 - "$json" "$strict" <<'PY'
import json
import sys

path, strict = sys.argv[1], sys.argv[2] == "1"
runs = {}
for b in json.load(open(path))["benchmarks"]:
    if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
        continue
    # "write/ours/20000" or "write/libplist/20000/min_time:0.100"
    op, codec, items = b["name"].split("/")[:3]
    name = op + "/" + codec
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    # CPU time (user and system) rather than wall time: on a busy machine it leaves out the
    # time the process waited for a core.
    ms = b["cpu_time"] * scale
    key = (name, int(items))
    if key not in runs or ms < runs[key][0]:
        runs[key] = (ms, b.get("MB", 0.0))

missed = []

def compare(title, op, target):
    sizes = sorted({n for (name, n) in runs if name == op + "/libplist" and (op + "/ours", n) in runs})
    if not sizes:
        return
    print(f"\n{title} (target: ours at least {target}x faster)")
    print(f"  {'items':>8} {'MB':>7} {'ours ms':>10} {'libplist ms':>12} {'ratio':>7}")
    for n in sizes:
        ours, mb = runs[(op + "/ours", n)]
        theirs, _ = runs[(op + "/libplist", n)]
        ratio = theirs / ours
        verdict = "ok" if ratio >= target else "MISSED"
        if ratio < target:
            missed.append(f"{op} at {n} items: {ratio:.1f}x < {target}x")
        print(f"  {n:>8} {mb:>7.1f} {ours:>10.1f} {theirs:>12.1f} {ratio:>6.1f}x  {verdict}")

compare("Parse", "parse", 3)
compare("Write", "write", 10)

sizes = sorted(n for (name, n) in runs if name == "write/ours")
if sizes:
    print("\nOur write time per item (linear when flat)")
    print(f"  {'items':>8} {'MB':>7} {'ms':>10} {'ns/item':>9} {'vs smallest':>12}")
    base = runs[("write/ours", sizes[0])][0] / sizes[0]
    worst = 0.0
    for n in sizes:
        ms, mb = runs[("write/ours", n)]
        per = ms / n
        worst = max(worst, per / base)
        print(f"  {n:>8} {mb:>7.1f} {ms:>10.1f} {per * 1e6:>9.0f} {per / base:>11.2f}x")
    # Allow for cache effects on the larger sizes; a quadratic writer is far past this.
    if worst > 1.6:
        missed.append(f"write per item grows {worst:.2f}x from {sizes[0]} to {sizes[-1]} items")

print()
if missed:
    print("Targets missed: " + "; ".join(missed))
else:
    print("All targets met.")
sys.exit(1 if missed and strict else 0)
PY
