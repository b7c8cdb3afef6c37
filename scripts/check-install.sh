#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks the installed tree as a user would meet it:
# every file in its place, the commands' links relative and resolving, the manual pages, menu entry
# and metadata valid, nothing pointing back into the build tree, and the programs running from
# there -- also after the whole prefix was moved, since the bundle is relocatable.
#   scripts/check-install.sh BUILD_DIR
# As root the programs run with the build and source trees out of sight (an empty file system
# mounted over each, in a mount namespace of their own), so that they cannot lean on them.
# The validators (desktop-file-validate, appstreamcli) are used when installed; scripts/test.sh
# installs them. Exits 1 at the first fault, saying what it was.
set -euo pipefail
id=se.fenlow.tidewick
fail() { echo "check-install: $*" >&2; exit 1; }

# The programs run from the installed prefix $p, with a home of their own in $work.
run_programs() {
  local bundle=$p/lib/tidewick/Tidewick.app
  home=$work/home
  mkdir -p "$home" "$work/runtime"
  chmod 700 "$work/runtime"
  # A crontab command that keeps the table in a file: the real one belongs to the user, not to HOME.
  cat >"$work/crontab" <<'EOS'
#!/bin/sh
table=${0%/*}/crontab.table
case "$1" in
  -l) if [ -f "$table" ]; then cat "$table"; else echo "no crontab for $(id -un)" >&2; exit 1; fi ;;
  -r) rm -f "$table" ;;
  -) cat >"$table" ;;
  *) cat "$1" >"$table" ;;
esac
EOS
  chmod +x "$work/crontab"
  # A bare environment, as from a menu, but a sanitizer build keeps its settings.
  bare=(env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
        TIDEWICK_CRONTAB="$work/crontab")
  [ -z "${ASAN_OPTIONS:-}" ] || bare+=(ASAN_OPTIONS="$ASAN_OPTIONS")
  [ -z "${UBSAN_OPTIONS:-}" ] || bare+=(UBSAN_OPTIONS="$UBSAN_OPTIONS")
  run() { "${bare[@]}" "$@"; }
  [ "$(run "$p/bin/tidewick" --version)" = "Tidewick $version" ] || fail "tidewick --version"
  [ "$(run "$p/bin/tidewick-db" --version)" = "tidewick-db $version" ] || fail "tidewick-db --version"
  run "$bundle/Contents/Resources/Mirefall" --help | grep -q '^Usage: ' || fail "Mirefall --help"
  run "$bundle/Contents/Resources/Tidewick Client.app/Contents/MacOS/Tidewick Client" --version \
    | grep -q "$version" || fail "Tidewick Client --version"
  # A whole check (read only) of a real database.
  run "$bundle/Contents/Resources/Mirefall" --dry-run --database "$work/legacy.data" 2>"$work/check.log" \
    || { cat "$work/check.log"; fail "Mirefall --dry-run failed"; }
  run "$p/bin/tidewick-db" check "$work/legacy.data" | grep -q "a sound folder database" || fail "tidewick-db check"

  # The application starts from the link and from the bundle, and ends in order on SIGTERM as at the
  # end of a session. "Home" in the settings is what the next start compares with to tell whether
  # the application was moved; so it must be the bundle's real place, whichever way it was started.
  home_of_last_run() {
    run "$p/bin/tidewick-db" dump "$home/Library/Preferences/$id.plist" | sed -n 's/^ *"Home": string "\(.*\)"$/\1/p'
  }
  real_bundle=$(cd "$bundle" && pwd -P)
  for start in "$p/bin/tidewick" "$bundle/Contents/MacOS/Tidewick"; do
    "${bare[@]}" "$start" >"$work/app.log" 2>&1 &
    pid=$!
    for _ in $(seq 50); do
      # The single-instance socket appears once the application is up.
      [ -S "$(ls "$work"/runtime/tidewick-*.socket 2>/dev/null | head -1)" ] && break
      sleep 0.2
    done
    sleep 1
    kill -0 "$pid" 2>/dev/null || { cat "$work/app.log"; fail "$start ended by itself"; }
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { cat "$work/app.log"; fail "$start ended with status $status"; }
    [ "$(home_of_last_run)" = "$real_bundle" ] || fail "$start recorded \"$(home_of_last_run)\" as its place"
  done
}

# Called again by itself inside a new mount namespace: hide the trees, run the programs.
if [ "${1:-}" = --run-hidden ]; then
  build=$2 root=$3 work=$4 version=$5 p=$4/p
  mount -t tmpfs -o size=1m,mode=0755 tidewick-hidden "$build"
  mount -t tmpfs -o size=1m,mode=0755 tidewick-hidden "$root"
  [ ! -e "$build/CMakeCache.txt" ] || fail "the build tree is still in sight"
  run_programs
  exit 0
fi

build=$(cd "${1:?usage: check-install.sh BUILD_DIR}" && pwd -P)
root=$(cd "$(dirname "$0")/.." && pwd -P)
version=$(sed -n 's/^project(Tidewick VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
work=$(mktemp -d /tmp/tidewick-install.XXXXXX)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/first" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }
# Checked where it ends up, not where it was installed: moving the prefix must not matter.
mv "$work/first" "$work/p"
p=$work/p
bundle=$p/lib/tidewick/Tidewick.app

for file in \
    "$bundle/Contents/Info.plist" "$bundle/Contents/MacOS/Tidewick" \
    "$bundle/Contents/Resources/Mirefall" "$bundle/Contents/Resources/launch-client" \
    "$bundle/Contents/Resources/Tidewick Client.app/Contents/MacOS/Tidewick Client" \
    "$bundle/Contents/Resources/tidewick-db" "$bundle/Contents/Resources/help/index.html" \
    "$bundle/Contents/PlugIns/libtidewick_network.so" \
    "$p/share/applications/$id.desktop" "$p/share/metainfo/$id.metainfo.xml" \
    "$p/share/icons/hicolor/scalable/apps/$id.svg" \
    "$p/share/doc/tidewick/copyright" "$p/share/doc/tidewick/changelog.gz"; do
  [ -f "$file" ] || fail "missing: ${file#"$p"/}"
done

# The commands: relative links that resolve to the bundle's executables.
for link in tidewick:MacOS/Tidewick tidewick-db:Resources/tidewick-db; do
  name=${link%%:*}
  [ -L "$p/bin/$name" ] || fail "bin/$name is not a link"
  case $(readlink "$p/bin/$name") in /*) fail "bin/$name is an absolute link" ;; esac
  [ "$(readlink -f "$p/bin/$name")" = "$(readlink -f "$bundle/Contents/${link#*:}")" ] \
    || fail "bin/$name does not lead to the bundle's ${link#*:}"
done

# Each PNG icon has the size its folder names (width and height from the PNG header).
for dir in "$p"/share/icons/hicolor/*x*; do
  size=${dir##*/}
  png=$dir/apps/$id.png
  [ -f "$png" ] || fail "missing icon $size"
  actual=$(od -An -tu1 -j16 -N8 "$png" | awk '{printf "%dx%d", $3*256+$4, $7*256+$8}')
  [ "$actual" = "$size" ] || fail "icon $size is $actual pixels"
done
[ "$(ls -d "$p"/share/icons/hicolor/*x* | wc -l)" -ge 5 ] || fail "too few icon sizes"

# The manual pages: gzipped roff that formats without a warning.
for page in tidewick tidewick-db Mirefall; do
  gz=$p/share/man/man1/$page.1.gz
  gzip -t "$gz" || fail "$page.1.gz is not gzip"
  warnings=$(zcat "$gz" | LC_ALL=C.UTF-8 groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
  zcat "$gz" | grep -q '^\.TH' || fail "$page.1 has no title line"
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$p/share/applications/$id.desktop" || fail "the desktop entry is not valid"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 \
    || { cat "$work/appstream.log"; fail "the AppStream metadata is not valid"; }
fi
grep -q "^Exec=tidewick$" "$p/share/applications/$id.desktop" || fail "the menu entry does not start tidewick"

# Nothing installed may lead back into the build tree: no run path, no link, no file naming it.
# (Programs name their sources' folders in debugging and sanitizer data; what counts for them is
# the run path, and running them with the build tree out of sight, below.)
find "$p" -type f ! -name '*.gz' ! -name '*.png' -print0 | while IFS= read -r -d '' file; do
  if [ "$(head -c4 "$file")" = $'\x7fELF' ]; then
    ! readelf -d "$file" | grep -E 'RUNPATH|RPATH' | grep -qF "$build" || fail "${file#"$p"/} has a run path into the build tree"
  elif grep -qF "$build" "$file"; then
    fail "${file#"$p"/} names the build tree"
  fi
done
find "$p" -type l | while read -r l; do [ -e "$l" ] || fail "dangling link ${l#"$p"/}"; done

cp "$root/tests/data/database/legacy.data" "$work/legacy.data"
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && unshare -m true 2>/dev/null; then
  unshare -m "$0" --run-hidden "$build" "$root" "$work" "$version"
  echo "installed tree checked, its programs run with the build tree out of sight"
else
  run_programs
  echo "installed tree checked (the build tree stayed in sight: not root, or no unshare)"
fi
