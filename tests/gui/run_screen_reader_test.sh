#!/usr/bin/env bash
# Starts Tidewick on a private X server and session bus with accessibility on, in a temporary
# home, and lets add_folder_by_screen_reader.py use it as a screen reader would.
#   run_screen_reader_test.sh TIDEWICK_EXECUTABLE
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
app=$1
if [ -z "${TIDEWICK_IN_TEST_SESSION:-}" ]; then
  # A session bus of its own (the accessibility bus is started on it when first asked for) and
  # an X server of its own.
  exec env TIDEWICK_IN_TEST_SESSION=1 dbus-run-session -- \
    xvfb-run -a -s "-screen 0 1280x900x24" "${BASH_SOURCE[0]}" "$@"
fi

home=$(mktemp -d)
app_pid=
finish() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
    kill -KILL "$app_pid" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap finish EXIT
export HOME=$home
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
mkdir -p "$home/Down loads"
# The schedule is never handed to the real crontab.
export TIDEWICK_CRONTAB=/bin/true
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1

"$app" >"$home/app.log" 2>&1 &
app_pid=$!
status=0
timeout 100 /usr/bin/python3 "$here/add_folder_by_screen_reader.py" "$home/Down loads" \
  "$home/Library/Application Support/Tidewick/Tidewick.data" || status=$?
if [ "$status" = 0 ]; then
  # Quit was chosen: Tidewick ends by itself, and cleanly.
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then
    echo "FAIL: Tidewick is still running 10 seconds after Quit."
    status=1
  else
    wait "$app_pid" || { app_status=$?; echo "FAIL: Tidewick ended with status $app_status."; status=1; }
    app_pid=
  fi
fi
if [ "$status" != 0 ]; then
  echo "--- Tidewick's output:"
  cat "$home/app.log"
fi
exit "$status"
