#!/bin/sh
# launch-client: starts Tidewick's checking client from the user's crontab.
#
# Installed as Tidewick.app/Contents/Resources/launch-client. The schedule line names it with the
# client's bundle as its one argument:
#
#     launch-client /path/Tidewick.app/Contents/Resources/Tidewick\ Client.app
#
# Without an argument it starts the "Tidewick Client.app" beside itself. The bundle's executable is
# Contents/MacOS/<bundle name without ".app">; it gets no arguments.
#
# cron starts jobs with a bare environment: no display and no session bus, so the client could
# neither show its progress nor post notifications. When the user has a desktop session, the
# launcher takes DISPLAY / WAYLAND_DISPLAY, XAUTHORITY and DBUS_SESSION_BUS_ADDRESS from one of the
# user's own processes that has them (/proc/<pid>/environ is readable only for one's own
# processes), and falls back to the bus socket in the user's runtime folder. Without a session the
# client is started all the same: it checks the folders without showing anything.
#
# LAUNCH_CLIENT_PROC and LAUNCH_CLIENT_RUNTIME replace /proc and /run/user for tests.

proc_root=${LAUNCH_CLIENT_PROC:-/proc}
runtime_root=${LAUNCH_CLIENT_RUNTIME:-/run/user}

here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd -P) || exit 127
if [ $# -ge 1 ]; then
    bundle=$1
else
    bundle="$here/Tidewick Client.app"
fi
name=$(basename -- "$bundle" .app)
executable="$bundle/Contents/MacOS/$name"

uid=$(id -u)

# The value of one variable in a NUL-separated environment file; empty when it is not there.
value_in() {
    tr '\000' '\n' <"$1" 2>/dev/null | sed -n "s/^$2=//p" | sed -n 1p
}

# Copies the session variables of the first process of this user that has a display; a process
# that also knows the session bus is preferred.
adopt_session() {
    fallback=
    for dir in "$proc_root"/[0-9]*; do
        [ -O "$dir" ] || continue
        environ="$dir/environ"
        [ -r "$environ" ] || continue
        display=$(value_in "$environ" DISPLAY)
        wayland=$(value_in "$environ" WAYLAND_DISPLAY)
        [ -n "$display$wayland" ] || continue
        if [ -n "$(value_in "$environ" DBUS_SESSION_BUS_ADDRESS)" ]; then
            adopt_from "$environ"
            return 0
        fi
        [ -n "$fallback" ] || fallback=$environ
    done
    if [ -n "$fallback" ]; then
        adopt_from "$fallback"
        return 0
    fi
    return 1
}

adopt_from() {
    for variable in DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR \
        XDG_SESSION_TYPE XDG_CURRENT_DESKTOP; do
        current=$(printenv "$variable")
        [ -z "$current" ] || continue
        value=$(value_in "$1" "$variable")
        [ -z "$value" ] || export "$variable=$value"
    done
}

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    adopt_session
fi

runtime="$runtime_root/$uid"
if [ -z "${XDG_RUNTIME_DIR:-}" ] && [ -d "$runtime" ] && [ -O "$runtime" ]; then
    export XDG_RUNTIME_DIR="$runtime"
fi
# The session bus of systemd's user instance lives at a fixed place.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -S "$XDG_RUNTIME_DIR/bus" ]; then
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
fi

if [ ! -x "$executable" ]; then
    echo "launch-client: the checking client \"$executable\" is missing or cannot be run." >&2
    exit 127
fi
exec "$executable"
