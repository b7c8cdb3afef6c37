#pragma once

#include <QProcessEnvironment>
#include <QString>

// Whether the client can show its window: cron starts it with a bare environment, and the
// launcher adds the desktop session's variables only when the user has a session.
namespace DesktopSession {

// The platform Qt falls back to when none of the session's platforms starts. A client that ends
// up on it has no session to show a window in.
inline const QString FallbackPlatform = QStringLiteral("minimal");

// The Qt platform plugins to try for the window, in order, as a QT_QPA_PLATFORM list ending in the
// fallback ("xcb;minimal"), so that a display that cannot be reached makes the client fall back
// instead of aborting in Qt's start-up. Empty when the environment names no display at all
// (neither DISPLAY, WAYLAND_DISPLAY nor QT_QPA_PLATFORM): then no window is tried.
QString platformsToTry(const QProcessEnvironment &environment);

// A short description of the display the environment names, for the log ("display :0").
QString describe(const QProcessEnvironment &environment);

} // namespace DesktopSession
