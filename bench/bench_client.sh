#!/usr/bin/env bash
# Times the checking client on a large tree against two peer tools, in one run and with warm
# caches: a tree of 100,000 files in 100 folders, half of them older than the rule's limit, checked
#
#   - by Mirefall --dry-run, with a database of one watched folder (deep checking on, one age
#     rule "not modified for 10 days"),
#   - by find TREE -type f -mtime +10,
#   - by Debian's tmpreaper --test --mtime 10d TREE.
#
# Each tool must report the same 50,000 files; then each is timed (hyperfine when installed, else
# bash's clock), warm-up runs first, and the best of the runs is reported with the ratio of the
# client to find. Target: at most 1.2.
#
#   bench/bench_client.sh [--files N] [--runs N] [--strict] [--keep]
#
# --strict exits with 1 when the target is missed; --keep leaves the tree in place. BUILD_DIR
# overrides the Release build folder (default: build-bench-client beside the sources); the tree
# goes into a fresh folder under TMPDIR (default /tmp).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench-client}
files=100000
runs=5
strict=0
keep=0
limit_days=10
old_days=20
while [ $# -gt 0 ]; do
  case $1 in
    --files) files=$2; shift ;;
    --runs) runs=$2; shift ;;
    --strict) strict=1 ;;
    --keep) keep=1 ;;
    *) echo "usage: $0 [--files N] [--runs N] [--strict] [--keep]" >&2; exit 2 ;;
  esac
  shift
done
per_folder=1000
if [ "$files" -lt "$per_folder" ]; then per_folder=$files; fi
folders=$(( (files + per_folder - 1) / per_folder ))

for tool in find tmpreaper; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || {
    echo "$tool is missing: run scripts/setup-debian.sh" >&2; exit 1; }
done
tmpreaper=$(command -v tmpreaper || echo /usr/sbin/tmpreaper)

echo "Building Mirefall (Release) in $build ..."
if ! output=$(cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEWICK_BENCHMARKS=ON 2>&1 &&
               cmake --build "$build" --target Mirefall bench_client_database -j2 2>&1); then
  echo "$output" >&2
  echo "The build failed." >&2
  exit 1
fi
mirefall=$build/Tidewick.app/Contents/Resources/Mirefall

work=$(mktemp -d "${TMPDIR:-/tmp}/tidewick-bench-client.XXXXXX")
if [ "$keep" = 0 ]; then trap 'rm -rf "$work"' EXIT; fi
home=$work/home
tree=$home/tree
database=$home/Tidewick.data
mkdir -p "$tree"

echo "Making $files files in $folders folders under $tree ..."
made=0
expected=0
for ((f = 0; f < folders; f++)); do
  printf -v dir '%s/folder%03d' "$tree" "$f"
  mkdir "$dir"
  count=$(( files - made < per_folder ? files - made : per_folder ))
  names=()
  old=()
  for ((i = 0; i < count; i++)); do
    printf -v name '%s/file%06d.dat' "$dir" $((made + i))
    names+=("$name")
    if (( i % 2 == 0 )); then old+=("$name"); fi
  done
  touch "${names[@]}"
  touch -d "$old_days days ago" "${old[@]}"
  made=$((made + count))
  expected=$((expected + ${#old[@]}))
done
HOME=$home "$build/bench/bench_client_database" "$database" "$tree" "$limit_days"

client_cmd="HOME='$home' '$mirefall' --dry-run --database '$database' 2>/dev/null"
find_cmd="find '$tree' -type f -mtime +$limit_days >/dev/null"
reaper_cmd="'$tmpreaper' --test --mtime ${limit_days}d '$tree' >/dev/null 2>&1"

# All three must find the same files before their times mean anything.
client_found=$(HOME=$home "$mirefall" --dry-run --database "$database" 2>&1 | grep -c 'Would move' || true)
find_found=$(find "$tree" -type f -mtime +$limit_days | wc -l)
reaper_found=$("$tmpreaper" --test --mtime ${limit_days}d "$tree" 2>&1 | grep -c 'Pretending to remove file' || true)
echo "Matches: client $client_found, find $find_found, tmpreaper $reaper_found"
if [ "$client_found" != "$expected" ] || [ "$find_found" != "$expected" ] || [ "$reaper_found" != "$expected" ]; then
  echo "The tools disagree about the files to remove; the timing would compare different work." >&2
  exit 1
fi

best_ms() { # command...: the fastest of $runs runs after two warm-up runs, in milliseconds
  local best= start end ms
  for ((r = 0; r < runs + 2; r++)); do
    start=$(date +%s%N)
    bash -c "$1"
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if (( r >= 2 )) && { [ -z "$best" ] || (( ms < best )); }; then best=$ms; fi
  done
  echo "$best"
}

if command -v hyperfine >/dev/null; then
  json=$work/hyperfine.json
  hyperfine --style basic --warmup 2 --runs "$runs" --export-json "$json" \
    -n client "$client_cmd" -n find "$find_cmd" -n tmpreaper "$reaper_cmd" >&2
  read -r client_ms find_ms reaper_ms client_cpu find_cpu reaper_cpu < <(python3 - "$json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
names = ("client", "find", "tmpreaper")
best = [round(min(results[n]["times"]) * 1000, 1) for n in names]
cpu = [round((results[n]["user"] + results[n]["system"]) * 1000, 1) for n in names]
print(" ".join(str(x) for x in best + cpu))
PY
)
else
  client_ms=$(best_ms "$client_cmd")
  find_ms=$(best_ms "$find_cmd")
  reaper_ms=$(best_ms "$reaper_cmd")
fi

ratio=$(python3 -c "print(f'{$client_ms / $find_ms:.2f}')")
echo
echo "Best of $runs runs on $files files ($find_found older than $limit_days days), caches warm:"
printf '  %-34s %10s ms\n' "Mirefall --dry-run" "$client_ms" "find -type f -mtime +$limit_days" "$find_ms" \
  "tmpreaper --test --mtime ${limit_days}d" "$reaper_ms"
echo "  client / find: $ratio (target: at most 1.2)"
if [ -n "${client_cpu:-}" ]; then
  # On a busy machine the wall-clock figures swing; the processor time each tool used does less.
  echo "Processor time (user + system, mean): client $client_cpu ms, find $find_cpu ms," \
    "tmpreaper $reaper_cpu ms; client / find: $(python3 -c "print(f'{$client_cpu / $find_cpu:.2f}')")"
fi
if [ "$keep" = 1 ]; then echo "The tree was kept in $work."; fi
if [ "$strict" = 1 ] && python3 -c "import sys; sys.exit(0 if $client_ms / $find_ms <= 1.2 else 1)"; then
  exit 0
elif [ "$strict" = 1 ]; then
  exit 1
fi
