#!/usr/bin/env bash
# Builds the property list fuzzer with clang (libFuzzer + ASan + UBSan) and runs it.
#
#   scripts/fuzz.sh [SECONDS] [--merge] [--keep-going]
#
# SECONDS defaults to 60. The committed seeds in fuzz/corpus/plist are read but never written:
# new inputs go to a scratch corpus in the build folder, which is kept between runs. With --merge,
# a run that found no crash then adds the scratch inputs that reach new code to the committed
# corpus. A crash, leak, timeout or out-of-memory stops the run; the script says where the input
# was saved and exits with 1 (so does a committed crash-* fixture that still fails: fix it, or
# use --keep-going). With --keep-going the fuzzer runs in a child process that is
# restarted after each crash, so one known failure does not hide the next; every input is saved
# and the script still exits with 1 at the end. Turn such an input into a named fixture:
#   cp <file> fuzz/corpus/plist/crash-<what>.bin
# BUILD_DIR overrides the build folder (default: build-fuzz beside the sources).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
seconds=60
merge=0
keep_going=()
for arg in "$@"; do
  case $arg in
    --merge) merge=1 ;;
    --keep-going) keep_going=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1) ;;
    ''|*[!0-9]*) echo "usage: $0 [SECONDS] [--merge] [--keep-going]" >&2; exit 2 ;;
    *) seconds=$arg ;;
  esac
done

seeds=$root/fuzz/corpus/plist
work=$build/fuzz-plist
mkdir -p "$work/corpus" "$work/crashes"

# RelWithDebInfo without NDEBUG: optimised enough to fuzz fast, assertions still on.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DTIDEWICK_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_plist -j2

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The readers promise to allocate no more than a small multiple of the input (at most a few
# tens of kilobytes here) and never to hang, so a large allocation or a slow input is a finding.
before=$(ls "$work/crashes" | wc -l)
status=0
"$build/fuzz/fuzz_plist" "$work/corpus" "$seeds" \
  -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=256 -rss_limit_mb=2048 \
  -artifact_prefix="$work/crashes/" -print_final_stats=1 "${keep_going[@]}" || status=$?

found=$(ls -t "$work/crashes" | head -n $(( $(ls "$work/crashes" | wc -l) - before )) || true)
if [ "$status" -ne 0 ] || [ -n "$found" ]; then
  echo >&2
  echo "fuzz.sh: the fuzzer failed (exit status $status). Inputs saved:" >&2
  for f in $found; do echo "  $work/crashes/$f" >&2; done
  echo "Replay one with: $build/fuzz/fuzz_plist <file>" >&2
  exit 1
fi

if [ "$merge" -eq 1 ]; then
  "$build/fuzz/fuzz_plist" -merge=1 "$seeds" "$work/corpus"
  echo "fuzz.sh: merged new inputs into $seeds"
fi
echo "fuzz.sh: no crash in $seconds seconds."
