/*
 * A blocking client for the desktop notification service on a D-Bus session bus. Each public
 * request builds its arguments and hands them to call(). call() fetches the connection, sends one
 * method call to the fixed service, object path and interface, and waits at most m_timeout for the
 * answer. It turns every failed answer into an Error with readable text. The requests then check
 * the number and types of the returned arguments and answer badReply rather than a partial result.
 */
#include "DesktopNotifications.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QMetaType>

#include <limits>

namespace {

// Texts a person reads, in the log or on screen.
struct DesktopNotificationsText
{
    Q_DECLARE_TR_FUNCTIONS(DesktopNotifications)
};

} // namespace

namespace {

QString seconds(std::chrono::milliseconds timeout)
{
    // At most three significant digits: 2000 ms gives "2", 1500 ms gives "1.5", 12345 ms gives
    // "12.3".
    return QString::number(double(timeout.count()) / 1000.0, 'g', 3);
}

bool isNoServer(QDBusError::ErrorType type)
{
    // Both mean no one answers at the notification path, so both are reported as no running
    // server.
    return type == QDBusError::ServiceUnknown || type == QDBusError::UnknownObject;
}

bool isTimeout(QDBusError::ErrorType type)
{
    // The three error kinds are treated alike, so the message always quotes the configured wait.
    return type == QDBusError::NoReply || type == QDBusError::Timeout || type == QDBusError::TimedOut;
}

Error noBus()
{
    return Error{
        DesktopNotificationsText::tr("Desktop notifications cannot be shown because there is no session "
                                     "message bus (D-Bus).")};
}

Error badReply(const QString &method)
{
    return Error{DesktopNotificationsText::tr(
                     "The desktop notification service gave an answer of the wrong kind to %1.")
                     .arg(method)};
}

} // namespace

DesktopNotifications::DesktopNotifications() = default;

DesktopNotifications::DesktopNotifications(const QDBusConnection &connection)
    : m_connection(connection)
{ }

QString DesktopNotifications::serviceName()
{
    return QStringLiteral("org.freedesktop.Notifications");
}

QString DesktopNotifications::objectPath()
{
    return QStringLiteral("/org/freedesktop/Notifications");
}

QString DesktopNotifications::interfaceName()
{
    return QStringLiteral("org.freedesktop.Notifications");
}

QDBusConnection DesktopNotifications::connection()
{
    // The default constructor leaves the optional empty, so the session bus is fetched at the
    // first call and kept; a connection passed to the constructor is used as given.
    if (!m_connection)
        m_connection = QDBusConnection::sessionBus();
    return *m_connection;
}

Result<QDBusMessage> DesktopNotifications::call(const QString &method, const QVariantList &arguments)
{
    const QDBusConnection bus = connection();
    // Without a connection, no message is built or sent.
    if (!bus.isConnected())
        return noBus();

    QDBusMessage message =
        QDBusMessage::createMethodCall(serviceName(), objectPath(), interfaceName(), method);
    message.setArguments(arguments);
    // QtDBus waits 25 seconds by default; a notification is not worth holding the program up for
    // that long, least of all at quit.
    const auto timeout =
        int(std::min<std::chrono::milliseconds::rep>(m_timeout.count(), std::numeric_limits<int>::max()));
    // QtDBus takes the wait as an int of milliseconds, so a longer timeout is cut to the int
    // maximum; the default 2000 ms passes unchanged.
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeout);

    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply;
    // An answer that is neither a reply nor an error counts as a wrong kind of answer.
    if (reply.type() != QDBusMessage::ErrorMessage)
        return badReply(method);

    const QDBusError error(reply);
    // A bus lost during the call is reported like a bus that was never there.
    if (error.type() == QDBusError::Disconnected)
        return noBus();
    if (isNoServer(error.type()))
        return Error{
            DesktopNotificationsText::tr("No desktop notification service is running on the session bus.")};
    if (isTimeout(error.type()))
        return Error{
            DesktopNotificationsText::tr("The desktop notification service did not answer within %1 seconds.")
                .arg(seconds(m_timeout))};
    // Any other error passes on the server's own message, after the method name.
    return Error{DesktopNotificationsText::tr("The desktop notification service refused %1: %2")
                     .arg(method, error.message())};
}

Result<DesktopNotifications::ServerInformation> DesktopNotifications::serverInformation()
{
    const QString method = QStringLiteral("GetServerInformation");
    const Result<QDBusMessage> reply = call(method, {});
    if (!reply)
        return Error{reply.error()};
    const QVariantList answer = reply->arguments();
    // Exactly four strings, in the order name, vendor, version, spec version; another count or
    // type gives no result at all.
    if (answer.size() != 4)
        return badReply(method);
    for (const QVariant &value : answer) {
        if (value.metaType().id() != QMetaType::QString)
            return badReply(method);
    }
    return ServerInformation{answer[0].toString(), answer[1].toString(), answer[2].toString(),
                             answer[3].toString()};
}

Result<QStringList> DesktopNotifications::capabilities()
{
    const QString method = QStringLiteral("GetCapabilities");
    const Result<QDBusMessage> reply = call(method, {});
    if (!reply)
        return Error{reply.error()};
    const QVariantList answer = reply->arguments();
    if (answer.size() != 1 || answer[0].metaType().id() != QMetaType::QStringList)
        return badReply(method);
    return answer[0].toStringList();
}

Result<quint32> DesktopNotifications::notify(const Notification &notification)
{
    const QString method = QStringLiteral("Notify");
    // QtDBus takes each D-Bus type from the QVariant's type, so the field types fix the signature:
    // quint32 gives u, qint32 gives i, QStringList gives as, QVariantMap gives a{sv}.
    const Result<QDBusMessage> reply = call(
        method, {notification.appName, notification.replacesId, notification.appIcon, notification.summary,
                 notification.body, notification.actions, notification.hints, notification.expireTimeout});
    if (!reply)
        return Error{reply.error()};
    const QVariantList answer = reply->arguments();
    // The id must come back as a D-Bus u; any other type is rejected rather than converted.
    if (answer.size() != 1 || answer[0].metaType().id() != QMetaType::UInt)
        return badReply(method);
    return answer[0].toUInt();
}
