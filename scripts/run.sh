#!/usr/bin/env bash
# Installs what is missing, builds Tidewick and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/Tidewick.app/Contents/MacOS/Tidewick" "$@"
