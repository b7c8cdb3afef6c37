#!/usr/bin/env bash
# Refreshes resources/translations/*.ts from the sources after texts changed: new texts come in
# unfinished, texts that are gone are dropped. Translate the unfinished ones (Qt Linguist, or any
# editor), then build: the check-translations target names whatever is still missing.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-$(command -v lupdate6 || command -v /usr/lib/qt6/bin/lupdate || command -v lupdate)}
for ts in resources/translations/*.ts; do
  "$lupdate" -locations none -no-obsolete src -ts "$ts"
done
