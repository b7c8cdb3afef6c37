#!/usr/bin/env bash
# Tidewick beside its peers, in one run, as one table:
#
#   check     Mirefall --dry-run on a tree of 100,000 files in 1,000 folders (three levels deep,
#             half of the files older than 30 days, one age rule, deep checking on) against
#             find TREE -type f -mtime +30 and fdfind -t f --changed-before 30d TREE
#   db        tidewick-db check on a database of 200 folders x 500 items against Python's
#             plistlib loading the same file
#   parse     our binary property list reader on a keyed archive of 100,000 items against
#             libplist (bench_plist): the reader that loads the database (checks every object
#             where it lies), with the reader that builds a value tree beside it
#   write     our binary property list writer at 5,000, 50,000 and 200,000 items (with --big
#             also 1,000,000) against libplist, in microseconds per item, and how far its time
#             per item moves from the smallest size to the largest (bench_plist)
#   findings  the peak memory of Mirefall checking a folder of 100,000 items for real and
#             writing them to its database
#   startup   Tidewick's start to its first frame, with an empty list and with a database of 200
#             folders x 500 items, against a bare Qt window with a table (bench_bare_window)
#   move      Mirefall moving 50,000 old files of a tree of 100,000 for real into a "Moved To"
#             folder on the same mount, against find -type f -mtime +30 -exec mv -n -t DEST {} +,
#             and into the Trash (reported beside the same peer)
#   growth    Mirefall --dry-run on 10,000, 100,000 (and with --big 1,000,000) files beside find,
#             and tidewick-db check on databases of 20, 200 and 2,000 folders, per file and per
#             folder
#
#   bench/compare.sh [--runs N] [--rows LIST] [--strict] [--big] [--no-build]
#
# Each process runs under /usr/bin/time -v, Tidewick and its peers in turn, one warm-up round
# first; a row reports the best of N runs (default 5) of processor time (user + system) and wall
# time, and the highest peak memory. --rows picks rows (comma-separated, default
# check,db,parse,write,findings,startup,move,growth); --strict exits with 1 when a target is
# missed (rows without a target never count); --big adds the growth row's tree of 1,000,000
# files, made the first time it is asked for, and the write of 1,000,000 items; --no-build measures the programs already built in
# the build folder (say, before and after a change). The start-up runs on an Xvfb server of its
# own when Xvfb is installed (else, or with STARTUP_PLATFORM=offscreen, on Qt's offscreen
# platform), with a crontab stand-in: the user's crontab is never touched.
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
rows=check,db,parse,write,findings,startup,move,growth
strict=0
big=0
build_first=1
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift ;;
    --rows) rows=$2; shift ;;
    --strict) strict=1 ;;
    --big) big=1 ;;
    --no-build) build_first=0 ;;
    *) echo "usage: $0 [--runs N] [--rows LIST] [--strict] [--big] [--no-build]" >&2; exit 2 ;;
  esac
  shift
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "--runs wants a positive number" >&2; exit 2; }
wants() { [[ ",$rows," == *",$1,"* ]]; }

echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg); cores: $(nproc)"
# A virtual machine whose balloon device reports free memory to the host gets that memory back
# only when it is written to again, at a cost of the order of 10 µs per 4 KB page here (a huge page
# waits for all of its 512): a run that takes much fresh memory (the database load, the large
# writes) then pays for the memory its predecessor gave up, and varies from run to run.
for device in /sys/bus/virtio/devices/*; do
  if [ "$(cat "$device/device" 2>/dev/null)" = 0x0005 ] &&
    [ "$(cut -c6 "$device/features" 2>/dev/null)" = 1 ]; then
    echo "Note: this machine hands free memory back to its host (virtio balloon free page reporting)."
  fi
done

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
                bench_client_database Tidewick bench_bare_window bench_growth_database 2>&1); then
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
  # Each writes its list to a file: Mirefall's log goes to standard error, which measure keeps
  # in a file, and the peers' standard output goes to one beside it.
  peers=("check.tidewick=HOME='$home' '$mirefall' --dry-run --database '$check_db'"
         "check.find=find '$tree' -type f -mtime +30 >'$work/list.txt'")
  if [ "$have_fd" = 1 ]; then
    fd_found=$(fdfind -u -t f --changed-before 30d . "$tree" | wc -l)
    if [ "$fd_found" != 50000 ]; then
      echo "fdfind finds $fd_found old files, not 50,000." >&2
      exit 1
    fi
    peers+=("check.fd=fdfind -u -t f --changed-before 30d . '$tree' >'$work/list.txt'")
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
  wants parse && filter+=("parse/[a-z-]+/100000")
  wants write && filter+=("write/ours/" "write/libplist/(5000|50000)/")
  echo "Timing the property list codecs (bench_plist) ..."
  write_sizes=5000,50000,200000
  [ "$big" = 1 ] && write_sizes+=,1000000
  "$build/bench/bench_plist" --data="$cache/bench_plist_data.bplist" --write-sizes="$write_sizes" \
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

# --- startup: start to first frame, against a bare window ---------------------------------------
# Each program runs with TIDEWICK_STARTUP_REPORT naming a file: it notes the monotonic clock, its
# processor time and peak memory at its first frame (Tidewick: and again once its launch is done,
# the crontab included), then ends. The clock starts just before the process is started.
startup_measure() { # LABEL ROUND HOME COMMAND...
  local label=$1 round=$2 start_home=$3
  shift 3
  python3 - "$label" "$round" "$start_home" "$work" "$@" >>"$results" <<'PY'
import os, subprocess, sys, time
label, round_, home, work = sys.argv[1:5]
command = sys.argv[5:]
report = os.path.join(work, "startup-report.txt")
if os.path.exists(report):
    os.remove(report)
env = dict(os.environ, HOME=home, TIDEWICK_STARTUP_REPORT=report, XDG_RUNTIME_DIR=os.path.join(work, "runtime"),
           TIDEWICK_CRONTAB=os.path.join(work, "crontab", "crontab"))
for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
    env.pop(name, None)
start = time.monotonic_ns()
try:
    done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
except subprocess.TimeoutExpired:
    sys.exit(f"{command[0]} did not end within two minutes (an alert waiting for an answer?)")
if done.returncode != 0:
    sys.exit(f"{command[0]} failed: {done.stderr.decode(errors='replace')}")
lines = open(report).read().split("\n")
names = [label, label + ".launched"]
for name, line in zip(names, [l for l in lines if l]):
    at, cpu, peak = line.split()
    print(f"{name}\t{round_}\t{float(cpu):.4f}\t{(int(at) - start) / 1e9:.4f}\t{peak}")
PY
}

if wants startup; then
  cmake_targets_ok=1
  [ -x "$build/bench/bench_bare_window" ] && [ -x "$resources/../MacOS/Tidewick" ] || cmake_targets_ok=0
  if [ "$cmake_targets_ok" = 0 ]; then
    echo "Tidewick or bench_bare_window is not built in $build." >&2
    exit 1
  fi
  tidewick=$resources/../MacOS/Tidewick
  mkdir -p "$work/runtime" "$work/crontab"
  chmod 700 "$work/runtime"
  cp "$root/tests/data/schedule/crontab-standin.sh" "$work/crontab/crontab"
  chmod 755 "$work/crontab/crontab"
  # A real X server when there is one (the window is mapped and exposed as on a desktop), else
  # Qt's offscreen platform. STARTUP_PLATFORM=offscreen picks the latter.
  xvfb_pid=
  if [ "${STARTUP_PLATFORM:-xcb}" = xcb ] && command -v Xvfb >/dev/null; then
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.display" 2>/dev/null &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
    display=
    for ((wait = 0; wait < 100; wait++)); do
      display=$(head -n1 "$work/xvfb.display")
      [ -n "$display" ] && break
      sleep 0.1
    done
    if [ -z "$display" ]; then
      kill "$xvfb_pid" 2>/dev/null || true
      echo "Xvfb did not start." >&2
      exit 1
    fi
    export DISPLAY=:$display QT_QPA_PLATFORM=xcb
    startup_platform="xcb on Xvfb :$display"
  else
    export QT_QPA_PLATFORM=offscreen
    startup_platform=offscreen
  fi
  echo "Start-up on $startup_platform"
  empty_home=$work/startup-empty
  full_home=$cache/startup-200
  mkdir -p "$empty_home"
  if [ ! -e "$cache/startup-200.done" ]; then
    echo "Writing a database of 200 folders x 500 items for the start-up ..."
    rm -rf "$full_home"
    HOME=$full_home "$build/bench/bench_growth_database" \
      "$full_home/Library/Application Support/Tidewick/Tidewick.data" 200 500
    touch "$cache/startup-200.done"
  fi
  # Settings kept from a run of another build would make the next start ask about the moved
  # application, and wait for an answer.
  rm -rf "$full_home/Library/Preferences"
  echo "Timing the start-up ..."
  for ((round = 0; round <= runs; round++)); do
    startup_measure startup.bare "$round" "$empty_home" "$build/bench/bench_bare_window"
    startup_measure startup.tidewick "$round" "$empty_home" "$tidewick"
    startup_measure startup.tidewick200 "$round" "$full_home" "$tidewick"
  done
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    trap 'rm -rf "$work"' EXIT
    unset DISPLAY
  fi
  unset QT_QPA_PLATFORM
fi

# --- move: a real check that moves 50,000 old files ---------------------------------------------
# The tree of the check row's shape (100,000 files, half of them 40 days old) in a folder of its
# own. Before every round, outside the timing, every file is put back in its place and its times
# set again, the destination and the Trash are emptied and the database is written anew.
if wants move; then
  move_tree=$home/move-tree
  moved=$home/moved
  trash=$home/.local/share/Trash
  move_db=$home/move.data
  trash_db=$home/move-trash.data
  if [ ! -e "$cache/move-tree.done" ]; then
    echo "Making 100,000 files in 1,000 folders under $move_tree ..."
    rm -rf "$move_tree"
  fi
  move_reset() {
    python3 - "$move_tree" "$moved" "$trash" "$cache/move-tree.done" <<'PY'
import os, shutil, sys, time
tree, moved, trash, done = sys.argv[1:]
now = time.time()
old, new = now - 40 * 86400, now - 86400
make = not os.path.exists(done)
# Files moved by the last round go back to their places (the names say where).
places = {}
for where in [moved, os.path.join(trash, "files")]:
    if os.path.isdir(where):
        for name in os.listdir(where):
            places[name] = os.path.join(where, name)
n = 0
for a in range(10):
    for b in range(10):
        for c in range(10):
            folder = os.path.join(tree, f"a{a}", f"b{b}", f"c{c}")
            if make:
                os.makedirs(folder, exist_ok=True)
            for i in range(100):
                name = f"file{n:06d}.dat"
                path = os.path.join(folder, name)
                if make:
                    open(path, "wb").close()
                elif name in places:
                    os.rename(places.pop(name), path)
                t = old if n % 2 == 0 else new
                os.utime(path, (t, t))
                n += 1
if places:
    sys.exit(f"{len(places)} files in the destination or the Trash are not the tree's")
shutil.rmtree(moved, ignore_errors=True)
shutil.rmtree(trash, ignore_errors=True)
os.makedirs(moved)
if make:
    open(done, "w").write(f"{n}\n")
PY
    HOME=$home "$build/bench/bench_client_database" "$move_db" "$move_tree" 30 "$moved"
    HOME=$home "$build/bench/bench_client_database" "$trash_db" "$move_tree" 30
  }
  # move_verify WHERE: the round moved exactly the 50,000 old files there.
  move_verify() {
    local count left
    count=$(find "$1" -type f -name 'file*.dat' | wc -l)
    left=$(find "$move_tree" -type f | wc -l)
    if [ "$count" != 50000 ] || [ "$left" != 50000 ]; then
      echo "A move round left $count files in $1 and $left in the tree, not 50,000 each." >&2
      exit 1
    fi
  }
  echo "Timing the moves (the tree is put back before each round) ..."
  for ((round = 0; round <= runs; round++)); do
    move_reset
    measure move.tidewick "$round" "env -u XDG_DATA_HOME HOME='$home' '$mirefall' --database '$move_db'"
    move_verify "$moved"
    move_reset
    measure move.find "$round" "find '$move_tree' -type f -mtime +30 -exec mv -n -t '$moved' {} +"
    move_verify "$moved"
    move_reset
    measure move.trash "$round" "env -u XDG_DATA_HOME HOME='$home' '$mirefall' --database '$trash_db'"
    move_verify "$trash/files"
  done
  move_reset
fi

# --- growth: time and memory as the work grows --------------------------------------------------
# Mirefall --dry-run over trees of 10,000, 100,000 and (with --big) 1,000,000 files of the check
# row's shape (folders of 100 files, half of them old), beside find; tidewick-db check on
# databases of 20, 200 and 2,000 folders of 500 items each. The table gives microseconds per file
# and per folder, so that growth faster than linear shows.
if wants growth; then
  sizes=(10000 100000)
  [ "$big" = 1 ] && sizes+=(1000000)
  growth_peers=()
  for n in "${sizes[@]}"; do
    gtree=$home/growth-$n
    if [ ! -e "$cache/growth-$n.done" ]; then
      echo "Making $n files under $gtree ..."
      rm -rf "$gtree"
    fi
    python3 - "$gtree" "$cache/growth-$n.done" "$n" <<'PY'
import os, sys, time
tree, done, total = sys.argv[1], sys.argv[2], int(sys.argv[3])
now = time.time()
old, new = now - 40 * 86400, now - 86400
make = not os.path.exists(done)
for f in range(total // 100):
    folder = os.path.join(tree, f"a{f // 100}", f"b{f // 10 % 10}", f"c{f % 10}")
    if make:
        os.makedirs(folder, exist_ok=True)
    for i in range(100):
        n = f * 100 + i
        path = os.path.join(folder, f"file{n:07d}.dat")
        if make:
            open(path, "wb").close()
        t = old if n % 2 == 0 else new
        os.utime(path, (t, t))
if make:
    open(done, "w").write(f"{total}\n")
PY
    HOME=$home "$build/bench/bench_client_database" "$home/growth-$n.data" "$gtree" 30
    found=$(HOME=$home "$mirefall" --dry-run --database "$home/growth-$n.data" 2>&1 | grep -c 'Would move' || true)
    if [ "$found" != $((n / 2)) ]; then
      echo "Mirefall finds $found old files among $n, not $((n / 2))." >&2
      exit 1
    fi
    growth_peers+=("growth.files.$n.tidewick=HOME='$home' '$mirefall' --dry-run --database '$home/growth-$n.data'"
                   "growth.files.$n.find=find '$gtree' -type f -mtime +30 >'$work/list.txt'")
  done
  for folders in 20 200 2000; do
    gdb=$cache/growth-db-$folders.data
    if [ ! -s "$gdb" ]; then
      echo "Writing a database of $folders folders x 500 items to $gdb ..."
      HOME=$cache/growth-db-home "$build/bench/bench_growth_database" "$gdb.new" "$folders" 500 && mv "$gdb.new" "$gdb"
    fi
    "$tidewick_db" check "$gdb" | grep -q " $folders folders and $((folders * 500)) items" || {
      echo "tidewick-db does not read $folders folders from $gdb." >&2; exit 1; }
    growth_peers+=("growth.db.$folders.tidewick=HOME='$cache/growth-db-home' '$tidewick_db' check '$gdb'")
  done
  echo "Timing the growth ..."
  rounds "${growth_peers[@]}"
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
        # The row is the reader that loads the database (checks every object, builds no tree); the
        # tree reader (BinaryPlist::read, a PlistValue of every object) is shown beside it.
        ours, theirs = bench[("parse", "in-place", 100000)], bench[("parse", "libplist", 100000)]
        tree = bench[("parse", "ours", 100000)]
        row("bplist parse 100k, in place (CPU)", ms(ours[0]), ms(theirs[0]), ours[0] / theirs[0], "≤ 0.2 × peer",
            ours[0] <= 0.2 * theirs[0])
        table.append(("bplist parse 100k, value tree (CPU)", ms(tree[0]), ms(theirs[0]),
                      f"{tree[0] / theirs[0]:.3f}", "", ""))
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
        # The writer's time per item stays the same from the smallest size to the largest.
        sizes = sorted(k[2] for k in bench if k[0] == "write" and k[1] == "ours")
        if len(sizes) > 1:
            per = [bench[("write", "ours", n)][0] / n * 1e6 for n in sizes]
            spread = max(per) / min(per)
            row(f"bplist write µs/item, {sizes[0] // 1000}k to {sizes[-1] // 1000}k (CPU)",
                f"{min(per):.2f} to {max(per):.2f} µs", "", spread, "≤ 1.2 (largest / smallest)", spread <= 1.2)

if "findings" in wanted:
    peak = best["findings.tidewick"][2]
    row("findings write 100k, peak", f"{peak:.0f} MB", "", None, "≤ 150 MB", peak <= 150)
    info("findings write 100k, time", f"{ms(best['findings.tidewick'][0])} CPU, {ms(best['findings.tidewick'][1])} wall", "")

# Start-up, moves and growth.
if "startup" in wanted:
    compare("start to first frame, empty list", "startup.tidewick", "startup.bare", "wall", 1.2)
    compare("start to first frame, empty list", "startup.tidewick", "startup.bare", "CPU", 1.2)
    full = best["startup.tidewick200"]
    row("start to first frame, 200 folders (wall)", ms(full[1]), ms(best["startup.bare"][1]), None,
        "≤ 500 ms", full[1] <= 0.5)
    for label, name in [("startup.tidewick.launched", "empty list"), ("startup.tidewick200.launched", "200 folders")]:
        if label in best:
            info(f"start to launch done, {name}", f"{ms(best[label][1])} wall, {ms(best[label][0])} CPU", "")
    info("start-up peak memory", f"{best['startup.tidewick'][2]:.0f} MB, 200 folders {full[2]:.0f} MB",
         f"{best['startup.bare'][2]:.0f} MB")

if "move" in wanted:
    compare("move 50k to a folder vs find -exec mv", "move.tidewick", "move.find", "wall", 1.5)
    compare("move 50k to a folder vs find -exec mv", "move.tidewick", "move.find", "CPU", 1.5)
    trash, peer = best["move.trash"], best["move.find"]
    info("move 50k to the Trash (wall)", ms(trash[1]), f"{ms(peer[1])} ({trash[1] / peer[1]:.3f} × mv)")
    info("move 50k to the Trash (CPU)", ms(trash[0]), f"{ms(peer[0])} ({trash[0] / peer[0]:.3f} × mv)")
    info("move peak memory", f"folder {best['move.tidewick'][2]:.0f} MB, Trash {trash[2]:.0f} MB",
         f"{peer[2]:.0f} MB")

if "growth" in wanted:
    us = lambda seconds, n: f"{seconds / n * 1e6:.2f}"
    files = sorted({int(k.split(".")[2]) for k in best if k.startswith("growth.files.")})
    for n in files:
        ours, find = best[f"growth.files.{n}.tidewick"], best[f"growth.files.{n}.find"]
        info(f"growth check {n:,} files", f"{us(ours[0], n)} µs/file CPU, {us(ours[1], n)} wall, {ours[2]:.0f} MB",
             f"find {us(find[0], n)} µs/file CPU, {find[2]:.0f} MB")
    if len(files) > 1:
        small, large = best[f"growth.files.{files[0]}.tidewick"], best[f"growth.files.{files[-1]}.tidewick"]
        table.append((f"growth check, µs/file {files[-1]:,} / {files[0]:,}", "", "",
                      f"{(large[0] / files[-1]) / (small[0] / files[0]):.3f}", "", ""))
    dbs = sorted({int(k.split(".")[2]) for k in best if k.startswith("growth.db.")})
    for n in dbs:
        ours = best[f"growth.db.{n}.tidewick"]
        info(f"growth db load {n:,} folders", f"{us(ours[0], n)} µs/folder CPU, {us(ours[1], n)} wall",
             f"peak {ours[2]:.0f} MB ({ours[2] * 1024 / n:.0f} kB/folder)")
    if len(dbs) > 1:
        small, large = best[f"growth.db.{dbs[0]}.tidewick"], best[f"growth.db.{dbs[-1]}.tidewick"]
        table.append((f"growth db, µs/folder {dbs[-1]:,} / {dbs[0]:,}", "", "",
                      f"{(large[0] / dbs[-1]) / (small[0] / dbs[0]):.3f}", "", ""))

header = ("row", "Tidewick", "peer", "ratio", "target", "result")
widths = [max(len(r[i]) for r in table + [header]) for i in range(6)]
print(f"\nBest of {runs} runs (processor time = user + system; peak memory: the highest of the runs)\n")
for r in [header] + table:
    print("  ".join(cell.ljust(widths[i]) for i, cell in enumerate(r)).rstrip())
print()
print("Targets missed: " + "; ".join(missed) if missed else "All targets met.")
sys.exit(1 if missed and strict == "1" else 0)
PY
