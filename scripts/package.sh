#!/usr/bin/env bash
# Builds Tidewick in Release mode and makes the Debian package, then checks it: lintian (its errors
# fail the script; its warnings are shown), the menu entry and the AppStream metadata.
#   scripts/package.sh [BUILD_DIR]      default: build-package; the .deb is left in BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-package}
"$root/scripts/setup-debian.sh"
cd "$root" # dpkg-buildflags maps the folder it runs in out of the debugging information

# Debian's hardening flags (fortified functions, stack protector, read-only relocations, bind now),
# as dpkg-buildflags gives them to every package; CMake takes them from the environment when it
# first configures the build folder.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# No debugging information: the package strips it anyway, and it slows the build down.
CXXFLAGS=${CXXFLAGS/-g /}
export CXXFLAGS="$CPPFLAGS $CXXFLAGS" LDFLAGS
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEWICK_WERROR=ON
# The programs and files the package holds; the tests are scripts/test.sh's business.
cmake --build "$build" --target tidewick_installed -j"$(nproc)"
rm -f "$build"/tidewick_*.deb
(cd "$build" && cpack --config CPackConfig.cmake)
deb=$(ls "$build"/tidewick_*.deb)

echo "== lintian $deb"
# Errors fail; warnings and notes are shown. (Notes expected from the bundle's layout: programs
# and the help book under /usr/lib/tidewick, Mirefall's manual page without a command on the path.)
lintian --fail-on error --display-info "$deb"

echo "== The menu entry and the AppStream metadata in the package"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/se.fenlow.tidewick.desktop"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/se.fenlow.tidewick.metainfo.xml"
echo "== Package ready: $deb"
