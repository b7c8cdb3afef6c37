#!/usr/bin/env bash
# Makes the pictures of the help book and the README from the real windows, on a private X server.
#   scripts/screenshots.sh [BUILD_DIR]
# Builds the window tests, runs them under xvfb-run with TIDEWICK_SCREENSHOT_DIR set (they then save
# the windows they open as PNGs), and copies the pictures the help uses into resources/help/images,
# reduced to a 256-colour palette by pngquant. Run it again whenever a window changes, look at the
# pictures, and commit them. Installs xvfb and pngquant when they are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$root/resources/help/images

need=()
command -v xvfb-run >/dev/null || need+=(xvfb xauth)
command -v pngquant >/dev/null || need+=(pngquant)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -q >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${need[@]}" >/dev/null
fi

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" --target tst_mainwindow tst_editor tst_restoredialog tst_helpwindow

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
# Each run gets its own X server; the same screen size and fonts make the same pictures each time.
run() {
  TIDEWICK_SCREENSHOT_DIR=$shots QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8 \
    xvfb-run -a -s "-screen 0 1280x900x24" "$@" >"$shots/run.log" 2>&1 ||
    { cat "$shots/run.log" >&2; exit 1; }
}
test_binary() { find "$build/tests" -type f -name "$1" -perm -u+x | head -n1; }
run "$(test_binary tst_mainwindow)" screenshots
run "$(test_binary tst_editor)"
run "$(test_binary tst_restoredialog)"
run "$(test_binary tst_helpwindow)" screenshot

# The picture's name in the help book, and the test's name for it.
pictures=(
  "empty-window:empty-window"
  "main-folders:three-folders"
  "main-schedule:main-1"
  "main-options:main-2"
  "rule-sheet:rule-sheet-age"
  "rule-sheet-name:rule-sheet-name"
  "folder-settings:info-settings"
  "folder-preview:info-preview"
  "folder-last-check:info-findings"
  "restore:restore-last-check"
  "help-window:help-window"
)
mkdir -p "$out"
for picture in "${pictures[@]}"; do
  name=${picture%%:*} source=$shots/${picture#*:}.png
  [ -f "$source" ] || { echo "no picture $source was made" >&2; exit 1; }
  pngquant --force --strip --quality=70-95 --speed 1 --output "$out/$name.png" -- "$source"
done
ls -l "$out"
