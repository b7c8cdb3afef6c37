#include "Wolf.h"

#include "Plist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Texts a person reads, in the log or on screen.
struct WolfText
{
    Q_DECLARE_TR_FUNCTIONS(Wolf)
};

} // namespace

namespace {

int clampToInt(std::int64_t value)
{
    return int(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Foundation's intValue of a string: leading white space, an optional sign, then decimal digits
// up to the first other character.
int leadingInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        if (magnitude > std::int64_t(std::numeric_limits<int>::max()) + 1)
            break; // saturated; the clamp below gives the limit
    }
    return clampToInt(negative ? -magnitude : magnitude);
}

// The texts of growl.plist, for lupdate: the file holds them in English and they are looked up
// when posted.
[[maybe_unused]] constexpr const char *NotificationTexts[] = {
    QT_TRANSLATE_NOOP("Wolf", "Folders checked"),
    QT_TRANSLATE_NOOP("Wolf", "Tidewick checked your watched folders and tidied what their rules asked for."),
    QT_TRANSLATE_NOOP("Wolf", "Items removed"),
    QT_TRANSLATE_NOOP(
        "Wolf", "Tidewick removed items from your watched folders. Open Tidewick to see what was done."),
    QT_TRANSLATE_NOOP("Wolf", "Folder missing"),
    QT_TRANSLATE_NOOP("Wolf", "A watched folder could not be found and was left out of the check. Open "
                              "Tidewick to find it again."),
    QT_TRANSLATE_NOOP("Wolf", "Checking scheduled"),
    QT_TRANSLATE_NOOP("Wolf", "Tidewick handed your schedule to cron; your folders will be checked while "
                              "Tidewick is not running."),
    QT_TRANSLATE_NOOP("Wolf", "Checking paused"),
    QT_TRANSLATE_NOOP("Wolf", "Tidewick took your schedule back from cron; your folders are not checked in "
                              "the background while Tidewick is open."),
};

QString translated(const QString &text)
{
    // The texts of the resource are looked up like every other text shown to the user, with the
    // English text as the key.
    return QCoreApplication::translate("Wolf", text.toUtf8().constData());
}

} // namespace

Wolf::Wolf(const QString &resourcesDir, DesktopNotifications service)
    : m_resourcesDir(resourcesDir)
    , m_service(std::move(service))
{
    const Result<PlistValue> list = Plist::readFile(QDir(resourcesDir).filePath(ResourceFileName));
    if (!list)
        m_loadError = WolfText::tr("The notification texts could not be read. %1").arg(list.error());
    else if (!list->isArray())
        m_loadError = WolfText::tr("The notification texts are not a list of messages.");
    else
        m_gist = list->toArray();
}

PlistValue Wolf::messageAtIndex(unsigned index) const
{
    if (qsizetype(index) >= m_gist.size())
        return {};
    return m_gist[qsizetype(index)];
}

PlistDictionary Wolf::registrationDictionaryForGrowl() const
{
    PlistArray names;
    for (qsizetype i = 0; i < m_gist.size(); i += 3)
        names.append(m_gist[i]);
    PlistDictionary dictionary;
    dictionary.insert(AllNotificationsKey, PlistValue::array(names));
    dictionary.insert(DefaultNotificationsKey, PlistValue::array(names));
    return dictionary;
}

QString Wolf::applicationNameForGrowl()
{
    return QStringLiteral("Tidewick");
}

QString Wolf::iconPath() const
{
    const QFileInfo icon(QDir(m_resourcesDir).filePath(IconFileName));
    return icon.isFile() ? icon.absoluteFilePath() : QString();
}

QByteArray Wolf::applicationIconDataForGrowl() const
{
    const QString path = iconPath();
    if (path.isEmpty())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Wolf::iconAddress() const
{
    const QString path = iconPath();
    return path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

int Wolf::priorityValue(const PlistValue &entry)
{
    switch (entry.type()) {
    case PlistValue::Type::Integer:
        if (entry.integerValue().isUnsigned)
            return clampToInt(
                std::int64_t(std::min<std::uint64_t>(entry.toUInt64(), std::uint64_t(INT64_MAX))));
        return clampToInt(entry.toInt64());
    case PlistValue::Type::Boolean: return entry.toBool() ? 1 : 0;
    case PlistValue::Type::Real: {
        const double value = entry.toDouble();
        if (std::isnan(value))
            return 0;
        return int(
            std::clamp<double>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    case PlistValue::Type::String: return leadingInteger(entry.toString());
    default: return 0;
    }
}

Wolf::Urgency Wolf::urgencyForPriority(int priority)
{
    if (priority < 0)
        return Urgency::Low;
    if (priority < 2)
        return Urgency::Normal;
    return Urgency::Critical;
}

Status Wolf::registerOnce()
{
    if (m_registered)
        return {};
    // The freedesktop.org service has no registration; asking the server who it is stands in
    // for it and tells us whether there is anyone to post to. Until a server answers, every post
    // tries again, the way the framework registers a program whenever its server comes up.
    const Result<DesktopNotifications::ServerInformation> server = m_service.serverInformation();
    if (!server)
        return Error{server.error()};
    m_server = *server;
    // A server that does not list its capabilities still shows notifications.
    const Result<QStringList> capabilities = m_service.capabilities();
    m_capabilities = capabilities ? *capabilities : QStringList();

    m_registration = registrationDictionaryForGrowl();
    m_registration.insert(ApplicationNameKey, PlistValue::string(applicationNameForGrowl()));
    if (const QString icon = iconPath(); !icon.isEmpty())
        m_registration.insert(ApplicationIconKey, PlistValue::string(icon));
    m_registered = true;
    return {};
}

Status Wolf::howl(unsigned index, const std::optional<QString> &info)
{
    if (m_gist.isEmpty())
        return Error{m_loadError.isEmpty() ? WolfText::tr("There are no notification texts.") : m_loadError};
    const auto first = qsizetype(index);
    if (index % 3 != 0 || first + 2 >= m_gist.size() || !m_gist[first].isString())
        return Error{WolfText::tr("There is no notification number %1.").arg(index)};

    if (const Status registered = registerOnce(); !registered)
        return registered;

    QString body = info ? *info : translated(m_gist[first + 1].toString());
    // A server that understands markup would read "<" and "&" in a file name as markup.
    if (m_capabilities.contains(QStringLiteral("body-markup")))
        body = body.toHtmlEscaped();

    DesktopNotifications::Notification notification;
    notification.appName = applicationNameForGrowl();
    notification.appIcon = iconAddress();
    notification.summary = translated(m_gist[first].toString());
    notification.body = body;
    notification.hints.insert(
        QStringLiteral("urgency"),
        QVariant::fromValue(quint8(urgencyForPriority(priorityValue(m_gist[first + 2])))));
    if (!notification.appIcon.isEmpty())
        notification.hints.insert(QStringLiteral("image-path"), notification.appIcon);
    notification.expireTimeout = -1; // not sticky: the server's usual time on screen

    const Result<quint32> posted = m_service.notify(notification);
    if (!posted)
        return Error{posted.error()};
    return {};
}
