/*
 * Turns the process environment into the list of Qt platforms the client tries, and into a short
 * phrase naming the display for the log. Both read only WAYLAND_DISPLAY, DISPLAY and
 * QT_QPA_PLATFORM, and neither changes the environment.
 */
#include "DesktopSession.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Texts a person reads, in the log or on screen.
struct DesktopSessionText
{
    Q_DECLARE_TR_FUNCTIONS(DesktopSession)
};

} // namespace

using namespace Qt::StringLiterals;

namespace DesktopSession {

QString platformsToTry(const QProcessEnvironment &environment)
{
    QStringList platforms;
    // An explicit choice (offscreen in tests, or a user's own) comes first and alone.
    const QString chosen = environment.value(u"QT_QPA_PLATFORM"_s).trimmed();
    if (!chosen.isEmpty()) {
        platforms << chosen;
    } else {
        // With both displays set, Wayland comes first: WAYLAND_DISPLAY=wayland-0 and DISPLAY=:0
        // give "wayland;xcb;minimal".
        if (!environment.value(u"WAYLAND_DISPLAY"_s).isEmpty())
            platforms << u"wayland"_s;
        if (!environment.value(u"DISPLAY"_s).isEmpty())
            platforms << u"xcb"_s;
    }
    // No fallback is added to an empty list, so the caller can tell that no window is to be tried.
    if (platforms.isEmpty())
        return {};
    platforms << FallbackPlatform;
    return platforms.join(u';');
}

QString describe(const QProcessEnvironment &environment)
{
    QStringList parts;
    const QString wayland = environment.value(u"WAYLAND_DISPLAY"_s);
    const QString x11 = environment.value(u"DISPLAY"_s);
    const QString chosen = environment.value(u"QT_QPA_PLATFORM"_s);
    if (!wayland.isEmpty())
        parts << DesktopSessionText::tr("Wayland display %1").arg(wayland);
    if (!x11.isEmpty())
        parts << DesktopSessionText::tr("display %1").arg(x11);
    if (!chosen.isEmpty())
        parts << DesktopSessionText::tr("platform %1").arg(chosen);
    // The parts keep a fixed order: DISPLAY=:0 with QT_QPA_PLATFORM=xcb gives "display :0,
    // platform xcb".
    return parts.isEmpty() ? DesktopSessionText::tr("no display") : parts.join(u", "_s);
}

} // namespace DesktopSession
