/*
 * Converts paths between the "~" form the settings keep and the absolute form, and builds the
 * locations of the shared files under the home folder.
 */
#include "Paths.h"

#include <QDir>
#include <QFileInfo>

namespace Paths {

QString home()
{
    // HOME takes precedence over Qt's answer; cleaning drops a trailing "/" so that comparisons
    // with cleaned paths match.
    const QByteArray env = qgetenv("HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(QFile::decodeName(env));
    return QDir::homePath();
}

QString standardized(const QString &path)
{
    if (path.isEmpty())
        return path;
    QString expanded = path;
    // Only "~" and "~/…" expand; "~name" is left to cleanPath as an ordinary component.
    if (expanded == QStringLiteral("~"))
        expanded = home();
    else if (expanded.startsWith(QStringLiteral("~/")))
        expanded = home() + expanded.mid(1);
    return QDir::cleanPath(expanded);
}

QString abbreviated(const QString &path)
{
    const QString h = home();
    if (path == h)
        return QStringLiteral("~");
    // The added slash keeps "/Users/ab" from matching the home "/Users/a", while "/Users/a/x"
    // gives "~/x".
    if (h != QStringLiteral("/") && path.startsWith(h + u'/'))
        return u'~' + path.mid(h.size());
    return path;
}

QString displayName(const QString &path)
{
    const QString standard = standardized(path);
    if (standard == QStringLiteral("/"))
        return standard;
    return QFileInfo(standard).fileName();
}

QString programFolder()
{
    return home() + QStringLiteral("/Library/Application Support/Tidewick");
}

QString databaseFile()
{
    return programFolder() + QStringLiteral("/Tidewick.data");
}

QString defaultLogFile()
{
    return home() + QStringLiteral("/Library/Logs/Tidewick.log");
}

QString preferencesFile()
{
    return home() + QStringLiteral("/Library/Preferences/se.fenlow.tidewick.plist");
}

} // namespace Paths
