#!/usr/bin/env bash
# Installs the Debian packages Tidewick needs to build, run and test.
# Idempotent: packages already present are left alone. Uses apt-get only.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang clang-format libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-l10n-tools qt6-tools-dev-tools qt6-translations-l10n
  libgl-dev libxkbcommon-dev
  python3 libplist-utils libplist-dev libbenchmark-dev
  cron dbus dbus-x11 xvfb xauth
  # the window driven through the accessibility bus, as a screen reader does (tests/gui)
  at-spi2-core python3-pyatspi
  # peer tools the checking client's benchmark compares with (bench/bench_client.sh)
  tmpreaper hyperfine
  # the Debian package and its checks (scripts/package.sh, scripts/check-install.sh)
  dpkg-dev lintian desktop-file-utils appstream groff-base
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
