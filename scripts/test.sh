#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in a normal build and in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors in both.
#   scripts/test.sh            both builds
#   scripts/test.sh --quick    the normal build only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh"

jobs=$(nproc)

echo "== Checking the formatting"
find "$root/src" "$root/tests" "$root/bench" "$root/fuzz" -name '*.cpp' -o -name '*.h' \
  | xargs clang-format --dry-run --Werror

echo "== Normal build"
CMAKE_BUILD_TYPE=Debug "$root/scripts/build.sh" "$root/build-test" -DTIDEWICK_WERROR=ON
ctest --test-dir "$root/build-test" --output-on-failure -j"$jobs"

# The installed tree is checked by the install_tree test above; here the Debian package of the same
# build (a quarter of a minute for cpack, as much for lintian). scripts/package.sh makes the
# Release package.
echo "== Debian package of the normal build, checked by lintian"
rm -rf "$root/build-test/package"
cpack --config "$root/build-test/CPackConfig.cmake" -B "$root/build-test/package" >/dev/null
lintian --fail-on error "$root"/build-test/package/tidewick_*.deb

if [ "${1:-}" != "--quick" ]; then
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
  CMAKE_BUILD_TYPE=Debug "$root/scripts/build.sh" "$root/build-asan" -DTIDEWICK_WERROR=ON -DTIDEWICK_SANITIZE=ON
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs"
fi
echo "== All tests passed"
