#!/usr/bin/env bash
# Tidewick beside its peers, in one run, as one table:
#
#   check     Mirefall --dry-run on a tree of 100,000 files in 1,000 folders (three levels deep,
#             half of the files older than 30 days, one age rule, deep checking on) against
#             find TREE -type f -mtime +30 and fdfind -t f --changed-before 30d TREE
#   db        tidewick-db check on a database of 200 folders x 500 items against Python's
#             plistlib loading the same file
#   parse     our binary property list reader on a keyed archive of 100,000 items against
#             libplist (bench_plist)
#   write     our binary property list writer at 5,000, 50,000 and 200,000 items against
#             libplist, in microseconds per item (bench_plist)
#   findings  the peak memory of Mirefall checking a folder of 100,000 items for real and
#             writing them to its database
#
#   bench/compare.sh [--runs N] [--rows LIST] [--strict] [--no-build]
#
# Each process runs under /usr/bin/time -v, Tidewick and its peers in turn, one warm-up round
# first; a row reports the best of N runs (default 5) of processor time (user + system) and wall
# time, and the highest peak memory. --rows picks rows (comma-separated, default
# check,db,parse,write,findings); --strict exits with 1 when a target is missed; --no-build
# measures the programs already built in the build folder (say, before and after a change).
# Missing peers
# (fd-find, python3, time) are installed with apt-get when run as root or with sudo; otherwise
# their rows say "peer missing".
#
# BUILD_DIR overrides the Release build folder (default: build-compare beside the sources);
# CACHE_DIR the folder of the fixtures, made once and kept (default:
# ${XDG_CACHE_HOME:-~/.cache}/tidewick-bench).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-compare}
cache=${CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tidewick-bench}
runs=5
rows=check,db,parse,write,findings
strict=0
build_first=1
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift ;;
    --rows) rows=$2; shift ;;
    --strict) strict=1 ;;
    --no-build) build_first=0 ;;
    *) echo "usage: $0 [--runs N] [--rows LIST] [--strict] [--no-build]" >&2; exit 2 ;;
  esac
  shift
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "--runs wants a positive number" >&2; exit 2; }
wants() { [[ ",$rows," == *",$1,"* ]]; }

echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg); cores: $(nproc)"

# --- Peers --------------------------------------------------------------------------------------
sudo_cmd=
if [ "$(id -u)" != 0 ] && command -v sudo >/dev/null && sudo -n true 2>/dev/null; then sudo_cmd=sudo; fi
can_install() { [ "$(id -u)" = 0 ] || [ -n "$sudo_cmd" ]; }
apt_updated=0
# have COMMAND PACKAGE: the command is there, or is installed now if we may.
have() {
  command -v "$1" >/dev/null && return 0
  if can_install; then
    echo "Installing $2 for $1 ..."
    if [ "$apt_updated" = 0 ]; then $sudo_cmd apt-get update -qq >/dev/null || true; apt_updated=1; fi
    $sudo_cmd apt-get install -y -qq "$2" >/dev/null 2>&1 || true
  fi
  command -v "$1" >/dev/null && return 0
  echo "Missing: $1 (Debian package $2); its rows are skipped." >&2
  return 1
}
have /usr/bin/time time || { echo "/usr/bin/time is needed to measure anything." >&2; exit 1; }
have_fd=0; have fdfind fd-find && have_fd=1
have python3 python3 || { echo "python3 is needed to measure anything." >&2; exit 1; }
# libplist and Google Benchmark are needed to build the benchmarks at all.
if ! pkg-config --exists libplist-2.0 2>/dev/null || [ ! -e /usr/include/benchmark/benchmark.h ]; then
  if can_install; then
    $sudo_cmd apt-get install -y -qq libplist-dev libbenchmark-dev pkg-config >/dev/null 2>&1 || true
  fi
  pkg-config --exists libplist-2.0 2>/dev/null || {
    echo "libplist-dev and libbenchmark-dev are needed to build the benchmarks." >&2; exit 1; }
fi

# --- Build --------------------------------------------------------------------------------------
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ "$build_first" = 0 ]; then
  echo "Measuring the programs built in $build as they are."
elif echo "Building (Release) in $build ..." &&
  ! output=$(cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEWICK_BENCHMARKS=ON \
                "${launcher[@]}" 2>&1 &&
              cmake --build "$build" -j2 --target Mirefall tidewick-db bench_plist bench_database \
                bench_client_database 2>&1); then
  echo "$output" >&2
  echo "The build failed." >&2
  exit 1
fi
resources=$build/Tidewick.app/Contents/Resources
mirefall=$resources/Mirefall
tidewick_db=$resources/tidewick-db

# --- Measuring ----------------------------------------------------------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/tidewick-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
results=$work/results.tsv
: >"$results"

# measure LABEL ROUND COMMAND: runs COMMAND (a bash command line) under /usr/bin/time -v and
# appends label, round, processor seconds, wall seconds and peak kilobytes to the results.
measure() {
  local label=$1 round=$2 command=$3 report=$work/time.txt
  if ! /usr/bin/time -v -o "$report" bash -c "$command" >/dev/null 2>"$work/stderr.txt"; then
    echo "This failed: $command" >&2
    cat "$work/stderr.txt" >&2
    exit 1
  fi
  python3 - "$report" "$label" "$round" >>"$results" <<'PY'
import sys
fields = {}
for line in open(sys.argv[1]):
    key, _, value = line.strip().rpartition(": ")
    fields[key] = value
wall = 0.0
for part in fields["Elapsed (wall clock) time (h:mm:ss or m:ss)"].split(":"):
    wall = wall * 60 + float(part)
cpu = float(fields["User time (seconds)"]) + float(fields["System time (seconds)"])
print(f'{sys.argv[2]}\t{sys.argv[3]}\t{cpu:.4f}\t{wall:.4f}\t{fields["Maximum resident set size (kbytes)"]}')
PY
}

# rounds LABEL=COMMAND...: a warm-up round (round 0, not counted), then $runs rounds, each
# running every command once in turn, so that all of them see the same conditions.
rounds() {
  local round pair
  for ((round = 0; round <= runs; round++)); do
    for pair in "$@"; do measure "${pair%%=*}" "$round" "${pair#*=}"; done
  done
}

home=$cache/home
mkdir -p "$home"

# --- check: the tree ----------------------------------------------------------------------------
if wants check; then
  tree=$home/tree
  if [ ! -e "$cache/tree.done" ]; then
    echo "Making 100,000 files in 1,000 folders under $tree ..."
    rm -rf "$tree"
  fi
  # The times are set on every run, so that a kept tree is still half old and half new.
  python3 - "$tree" "$cache/tree.done" <<'PY'
import os, sys, time
tree, done = sys.argv[1], sys.argv[2]
now = time.time()
old, new = now - 40 * 86400, now - 86400
make = not os.path.exists(done)
n = 0
for a in range(10):
    for b in range(10):
        for c in range(10):
            folder = os.path.join(tree, f"a{a}", f"b{b}", f"c{c}")
            if make:
                os.makedirs(folder, exist_ok=True)
            for i in range(100):
                path = os.path.join(folder, f"file{n:06d}.dat")
                if make:
                    open(path, "wb").close()
                t = old if n % 2 == 0 else new
                os.utime(path, (t, t))
                n += 1
if make:
    open(done, "w").write(f"{n}\n")
PY
  check_db=$home/check.data
  HOME=$home "$build/bench/bench_client_database" "$check_db" "$tree" 30

  client_found=$(HOME=$home "$mirefall" --dry-run --database "$check_db" 2>&1 | grep -c 'Would move' || true)
  find_found=$(find "$tree" -type f -mtime +30 | wc -l)
  echo "Files to remove: Mirefall $client_found, find $find_found"
  if [ "$client_found" != 50000 ] || [ "$find_found" != 50000 ]; then
    echo "The tools disagree about the 50,000 old files; their times would compare different work." >&2
    exit 1
  fi
  peers=("check.tidewick=HOME='$home' '$mirefall' --dry-run --database '$check_db'"
         "check.find=find '$tree' -type f -mtime +30")
  if [ "$have_fd" = 1 ]; then
    fd_found=$(fdfind -u -t f --changed-before 30d . "$tree" | wc -l)
    if [ "$fd_found" != 50000 ]; then
      echo "fdfind finds $fd_found old files, not 50,000." >&2
      exit 1
    fi
    peers+=("check.fd=fdfind -u -t f --changed-before 30d . '$tree'")
  fi
  echo "Timing the check ..."
  rounds "${peers[@]}"
fi

# --- db: the 200 x 500 database -----------------------------------------------------------------
if wants db; then
  database=$cache/database-200x500.data
  if [ ! -s "$database" ]; then
    echo "Writing the database of 200 folders x 500 items to $database ..."
    "$build/bench/bench_database" --write "$database.new" && mv "$database.new" "$database"
  fi
  "$tidewick_db" check "$database" | grep -q ' 200 folders and 100000 items' || {
    echo "tidewick-db does not read 200 folders and 100,000 items from $database." >&2; exit 1; }
  echo "Timing the load of the database ..."
  rounds "db.tidewick='$tidewick_db' check '$database'" \
    "db.plistlib=python3 -c 'import plistlib, sys; plistlib.load(open(sys.argv[1], \"rb\"))' '$database'"
  stat -c '%s' "$database" >"$work/db.size"
fi

# --- parse and write: bench_plist ---------------------------------------------------------------
# libplist's writer is quadratic (about 45 s for 50,000 items, more than ten minutes for 200,000),
# so at 200,000 items it runs once, and is stopped after PEER_LIMIT processor seconds; the row
# then compares with that lower bound.
peer_limit=${PEER_LIMIT:-120}
if wants parse || wants write; then
  filter=()
  wants parse && filter+=("parse/[a-z]+/100000")
  wants write && filter+=("write/ours/" "write/libplist/(5000|50000)/")
  echo "Timing the property list codecs (bench_plist) ..."
  "$build/bench/bench_plist" --data="$cache/bench_plist_data.bplist" --write-sizes=5000,50000,200000 \
    --benchmark_filter="$(IFS='|'; echo "${filter[*]}")" --benchmark_repetitions="$runs" \
    --benchmark_enable_random_interleaving=true --benchmark_out="$work/plist.json" \
    --benchmark_out_format=json >/dev/null 2>"$work/plist.log" || {
    cat "$work/plist.log" >&2; echo "bench_plist failed." >&2; exit 1; }
  if wants write; then
    echo "Timing libplist's write of 200,000 items (at most $peer_limit s) ..."
    status=0
    "$build/bench/bench_plist" --data="$cache/bench_plist_data.bplist" --write-sizes=200000 \
      --peer-limit="$peer_limit" --benchmark_filter='write/libplist/' --benchmark_out="$work/plist-peer.json" \
      --benchmark_out_format=json >"$work/plist-peer.out" 2>"$work/plist.log" || status=$?
    if [ "$status" = 3 ]; then
      rm -f "$work/plist-peer.json" # cut short
      echo "$peer_limit" >"$work/plist-peer.limit"
    elif [ "$status" != 0 ]; then
      cat "$work/plist.log" >&2; echo "bench_plist failed." >&2; exit 1
    fi
  fi
fi

# --- findings: a real check of a folder of 100,000 items ----------------------------------------
if wants findings; then
  folder=$home/findings
  if [ ! -e "$cache/findings.done" ]; then
    echo "Making a folder of 100,000 items at $folder ..."
    rm -rf "$folder"
  fi
  # New files, and a rule no item meets: the check acts on nothing and records every item.
  python3 - "$folder" "$cache/findings.done" <<'PY'
import os, sys, time
folder, done = sys.argv[1], sys.argv[2]
make = not os.path.exists(done)
os.makedirs(folder, exist_ok=True)
now = time.time()
for n in range(100000):
    path = os.path.join(folder, f"item {n:06d}.txt")
    if make:
        open(path, "wb").close()
    os.utime(path, (now, now))
if make:
    open(done, "w").write("100000\n")
PY
  findings_db=$home/findings.data
  # A rule that counts checks (36,500 of them) matches nothing and, unlike one of 100 years, does
  # not make the folder one that is checked once a day: every round checks it and writes.
  HOME=$home "$build/bench/bench_client_database" "$findings_db" "$folder" 36500 --every-check
  echo "Measuring the findings write ..."
  # The warm-up round records the items; the counted rounds read them back, count one more hit
  # for each and write them again.
  rounds "findings.tidewick=HOME='$home' '$mirefall' --database '$findings_db'"
  if ! HOME=$home "$mirefall" --database "$findings_db" 2>&1 | grep -q ' 1 folder checked'; then
    echo "Mirefall no longer checks the folder at every run; the rounds did not measure a write." >&2
    exit 1
  fi
  items=$(HOME=$home "$tidewick_db" check "$findings_db" | sed -n 's/.* and \([0-9]*\) items.*/\1/p')
  if [ "$items" != 100000 ]; then
    echo "The database holds $items items after the check, not 100,000." >&2
    exit 1
  fi
fi

# --- The table ----------------------------------------------------------------------------------
python3 - "$results" "$work/plist.json" "$work/db.size" "$runs" "$strict" "$rows" "$have_fd" <<'PY'
import json, os, sys

results_path, plist_path, size_path, runs, strict, rows, have_fd = sys.argv[1:]
wanted = rows.split(",")
best = {}
for line in open(results_path):
    label, round_, cpu, wall, peak = line.split("\t")
    if round_ == "0":
        continue  # warm-up
    cpu, wall, peak = float(cpu), float(wall), int(peak) / 1024
    b = best.setdefault(label, [cpu, wall, peak])
    b[0], b[1], b[2] = min(b[0], cpu), min(b[1], wall), max(b[2], peak)

table = []
missed = []

def row(name, ours, peer, ratio, target, ok):
    verdict = "peer missing" if ok is None else ("pass" if ok else "MISS")
    if ok is False:
        missed.append(name)
    table.append((name, ours, peer, "" if ratio is None else f"{ratio:.3f}", target, verdict))

def ms(seconds):
    return f"{seconds * 1000:.0f} ms"

def compare(name, ours, peer, measure, limit, strictly_less=False):
    index = {"CPU": 0, "wall": 1}[measure]
    target = f"{'<' if strictly_less else '≤'} {limit} × peer"
    if peer not in best:
        row(f"{name} ({measure})", ms(best[ours][index]), "", None, target, None)
        return
    a, b = best[ours][index], best[peer][index]
    ratio = a / b
    ok = ratio < limit if strictly_less else ratio <= limit
    row(f"{name} ({measure})", ms(a), ms(b), ratio, target, ok)

def info(name, ours, peer):
    table.append((name, ours, peer, "", "", ""))

if "check" in wanted:
    compare("check 100k vs find", "check.tidewick", "check.find", "CPU", 1.0)
    compare("check 100k vs find", "check.tidewick", "check.find", "wall", 1.0)
    if have_fd == "1":
        compare("check 100k vs fd", "check.tidewick", "check.fd", "wall", 1.0, True)
        compare("check 100k vs fd", "check.tidewick", "check.fd", "CPU", 1.0, True)
    else:
        row("check 100k vs fd", ms(best["check.tidewick"][1]), "", None, "< 1.0 × peer", None)
    info("check 100k peak memory", f"{best['check.tidewick'][2]:.0f} MB",
         f"find {best['check.find'][2]:.0f} MB" + (f", fd {best['check.fd'][2]:.0f} MB" if "check.fd" in best else ""))

if "db" in wanted:
    size = int(open(size_path).read()) / 1048576
    compare("db load 200x500 vs plistlib", "db.tidewick", "db.plistlib", "CPU", 0.05)
    compare("db load 200x500 vs plistlib", "db.tidewick", "db.plistlib", "wall", 0.05)
    peak = best["db.tidewick"][2]
    row("db load peak / file size", f"{peak:.0f} MB", f"file {size:.1f} MB", peak / size, "≤ 3", peak <= 3 * size)
    info("db load peak, plistlib", "", f"{best['db.plistlib'][2]:.0f} MB")

if os.path.exists(plist_path) and ("parse" in wanted or "write" in wanted):
    bench = {}
    peer_json = plist_path.replace("plist.json", "plist-peer.json")
    for path in [plist_path] + ([peer_json] if os.path.exists(peer_json) else []):
        for b in json.load(open(path))["benchmarks"]:
            if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
                continue
            op, codec, items = b["name"].split("/")[:3]
            scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
            key = (op, codec, int(items))
            cpu, wall = b["cpu_time"] * scale, b["real_time"] * scale
            old = bench.get(key, (cpu, wall))
            bench[key] = (min(old[0], cpu), min(old[1], wall))
    limit_path = plist_path.replace("plist.json", "plist-peer.limit")
    if "parse" in wanted:
        ours, theirs = bench[("parse", "ours", 100000)], bench[("parse", "libplist", 100000)]
        row("bplist parse 100k (CPU)", ms(ours[0]), ms(theirs[0]), ours[0] / theirs[0], "≤ 0.2 × peer",
            ours[0] <= 0.2 * theirs[0])
    if "write" in wanted:
        for n in sorted({k[2] for k in bench if k[0] == "write"}):
            ours = bench[("write", "ours", n)]
            us = lambda t: f"{t / n * 1e6:.2f} µs/item"
            if ("write", "libplist", n) in bench:
                theirs = bench[("write", "libplist", n)]
                row(f"bplist write {n // 1000}k (CPU)", us(ours[0]), us(theirs[0]), ours[0] / theirs[0],
                    "≤ 0.1 × peer", ours[0] <= 0.1 * theirs[0])
            elif os.path.exists(limit_path):
                # Stopped: libplist took longer than the limit, so the ratio is at most this.
                limit = float(open(limit_path).read())
                ratio = ours[0] / limit
                table.append((f"bplist write {n // 1000}k (CPU)", us(ours[0]),
                              f"> {us(limit)} (stopped at {limit:g} s)", f"< {ratio:.3f}", "≤ 0.1 × peer",
                              "pass" if ratio <= 0.1 else "MISS"))
                if ratio > 0.1:
                    missed.append(f"bplist write {n // 1000}k")

if "findings" in wanted:
    peak = best["findings.tidewick"][2]
    row("findings write 100k, peak", f"{peak:.0f} MB", "", None, "≤ 150 MB", peak <= 150)
    info("findings write 100k, time", f"{ms(best['findings.tidewick'][0])} CPU, {ms(best['findings.tidewick'][1])} wall", "")

header = ("row", "Tidewick", "peer", "ratio", "target", "result")
widths = [max(len(r[i]) for r in table + [header]) for i in range(6)]
print(f"\nBest of {runs} runs (processor time = user + system; peak memory: the highest of the runs)\n")
for r in [header] + table:
    print("  ".join(cell.ljust(widths[i]) for i, cell in enumerate(r)).rstrip())
print()
print("Targets missed: " + "; ".join(missed) if missed else "All targets met.")
sys.exit(1 if missed and strict == "1" else 0)
PY
