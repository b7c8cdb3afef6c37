#pragma once

#include "DesktopNotifications.h"
#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The program's notification bridge: it holds the numbered notification texts of the bundle
// resource "growl.plist", registers the program with the desktop's notification service on first
// use, and posts a notification by message number. The program makes one and keeps it for the
// whole run; whether anything is posted at all is decided by the callers (the "GrowlMsg"
// setting).
//
// The message list is a flat array, three entries per message starting at a multiple of 3: the
// notification name (also the title), the default description, and the priority (an integer, or
// a string holding one), in the five levels -2 very low, -1 moderate, 0 normal, 1 high and
// 2 emergency.
//
// The desktop's service is the freedesktop.org notification service on the session bus. It has no
// registration call, so registering means asking the server who it is and what it can do, once
// per run, and keeping the registration dictionary that describes us (our name, our
// notifications, our icon); the name and the icon then go with every notification. A post never
// fails the caller and never hangs it: without a bus or a server it returns an error after at
// most the service's timeout and nothing is shown.
class Wolf
{
public:
    // Keys of the registration dictionary, as the notification framework names them.
    static constexpr QLatin1StringView ApplicationNameKey{"ApplicationName"};
    static constexpr QLatin1StringView ApplicationIconKey{"ApplicationIcon"};
    static constexpr QLatin1StringView AllNotificationsKey{"AllNotifications"};
    static constexpr QLatin1StringView DefaultNotificationsKey{"DefaultNotifications"};

    static constexpr QLatin1StringView ResourceFileName{"growl.plist"};
    static constexpr QLatin1StringView IconFileName{"tidewick.svg"};

    // The values of the "urgency" hint (freedesktop.org Desktop Notifications protocol, "Urgency Levels").
    enum class Urgency : quint8 { Low = 0, Normal = 1, Critical = 2 };

    // Reads the message list from resourcesDir/growl.plist. A missing or unreadable file, or one
    // that is not an array, leaves the list empty, and every later post does nothing.
    explicit Wolf(const QString &resourcesDir, DesktopNotifications service = DesktopNotifications());
    Wolf(const Wolf &) = delete;
    Wolf &operator=(const Wolf &) = delete;

    // Posts the message whose entries start at index, with info as its description, or the
    // list's default description when there is none. Registers first if this run has not
    // registered yet. Answers an error, and shows nothing, when the list is empty, the index does
    // not address a whole message, or the notification service cannot be reached.
    Status howl(unsigned index, const std::optional<QString> &info = std::nullopt);

    // The list entry at index; a null value beyond the end of the list.
    PlistValue messageAtIndex(unsigned index) const;
    const PlistArray &messages() const { return m_gist; }
    // Why the list is empty when the resource could not be read; empty otherwise.
    const QString &loadError() const { return m_loadError; }

    // The names of all notifications (the entries at 0, 3, 6, ...) under both
    // "AllNotifications" and "DefaultNotifications": every notification is known and enabled.
    PlistDictionary registrationDictionaryForGrowl() const;
    static QString applicationNameForGrowl();
    // The bytes of the icon file; empty when the bundle has none.
    QByteArray applicationIconDataForGrowl() const;
    // The icon file's path; empty when the bundle has none.
    QString iconPath() const;

    // True once this run has registered with a notification server that answered.
    bool isRegistered() const { return m_registered; }
    // What was registered: the registration dictionary with our name under "ApplicationName" and
    // the icon's path under "ApplicationIcon" (the service takes icons by path, not by bytes).
    // Empty before registration.
    const PlistDictionary &registration() const { return m_registration; }
    // What the server said of itself at registration.
    const DesktopNotifications::ServerInformation &server() const { return m_server; }
    const QStringList &serverCapabilities() const { return m_capabilities; }

    DesktopNotifications &service() { return m_service; }

    // A priority entry read the way Foundation's intValue reads it: integers as they are, reals
    // truncated, booleans as 0 or 1, strings by their leading decimal number (0 when there is
    // none), anything else 0; clamped to the range of int.
    static int priorityValue(const PlistValue &entry);
    // The five priority levels onto the three urgency levels: very low and moderate are low,
    // normal and high are normal, emergency is critical. Critical is kept for emergencies
    // because most servers keep critical notifications on screen until they are dismissed,
    // and our notifications are never meant to be sticky.
    static Urgency urgencyForPriority(int priority);

private:
    Status registerOnce();
    QString iconAddress() const;

    QString m_resourcesDir;
    DesktopNotifications m_service;
    PlistArray m_gist;
    QString m_loadError;
    bool m_registered = false;
    PlistDictionary m_registration;
    DesktopNotifications::ServerInformation m_server;
    QStringList m_capabilities;
};
