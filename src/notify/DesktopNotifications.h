#pragma once

#include "Result.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <optional>

// A client of the freedesktop.org desktop notification service: the object
// /org/freedesktop/Notifications of the service org.freedesktop.Notifications on the session bus
// (the freedesktop.org Desktop Notifications protocol, version 1.2).
//
// Every call waits at most timeout() for its answer, so a missing bus, a bus without a
// notification server, or a server that has hung holds the caller up for that long at most and
// answers an error instead of the result. Calls block without running the event loop; the server
// lives in another process (or, in tests, another thread).
class DesktopNotifications
{
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{2000};

    // The answer of GetServerInformation.
    struct ServerInformation
    {
        QString name;
        QString vendor;
        QString version;
        QString specVersion;
    };

    // The arguments of Notify(s app_name, u replaces_id, s app_icon, s summary, s body, as actions,
    // a{sv} hints, i expire_timeout).
    struct Notification
    {
        QString appName;
        quint32 replacesId = 0;
        QString appIcon; // a file:// address or an icon name from the theme; empty for none
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        qint32 expireTimeout = -1; // -1: the server's default
    };

    // The user's session bus, connected at the first call rather than at construction, so an
    // object that never posts never touches the bus.
    DesktopNotifications();
    // A connection of the caller's choosing (a private bus in tests).
    explicit DesktopNotifications(const QDBusConnection &connection);

    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    Result<ServerInformation> serverInformation();
    Result<QStringList> capabilities();
    // The server's id for the notification it shows.
    Result<quint32> notify(const Notification &notification);

    static QString serviceName();
    static QString objectPath();
    static QString interfaceName();

private:
    Result<QDBusMessage> call(const QString &method, const QVariantList &arguments);
    QDBusConnection connection();

    std::optional<QDBusConnection> m_connection;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
};
