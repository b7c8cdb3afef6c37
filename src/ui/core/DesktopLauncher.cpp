/*
 * Opens a file in a named application along the freedesktop conventions, where the application is
 * the default text editor, a desktop entry id, a program on the PATH or a path to a program.
 * Desktop entries are looked up in the XDG data folders, and default applications in the
 * mimeapps.list files and then in mimeinfo.cache. The entry's Exec value is unescaped, split into
 * arguments and expanded, and QProcess starts the result detached. Every file is read by
 * readGroup(), which keeps the plain keys of one group.
 */
#include "DesktopLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>

namespace {

using Group = QHash<QString, QString>;

QString homeFolder()
{
    return QDir::homePath();
}

// An XDG base folder: the variable, or its default below the home folder.
QString baseFolder(const char *variable, const QString &underHome)
{
    const QString value = qEnvironmentVariable(variable);
    // An unset or relative value falls back: with XDG_DATA_HOME unset, the user's folder is the
    // home folder plus /.local/share.
    return QDir::isAbsolutePath(value) ? value : homeFolder() + underHome;
}

QStringList baseFolders(const char *variable, const QStringList &defaults)
{
    QStringList folders;
    // Only absolute entries count: "/opt/share::rel:/usr/share" gives /opt/share and /usr/share;
    // if none is left, the defaults are used.
    for (const QString &folder : qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders.append(folder);
    return folders.isEmpty() ? defaults : folders;
}

// The folders that hold desktop entries, the user's first.
QStringList applicationFolders()
{
    QStringList folders{baseFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"))};
    folders +=
        baseFolders("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    for (QString &folder : folders)
        folder += QStringLiteral("/applications");
    return folders;
}

// The keys of one group of a desktop file or mimeapps.list (localized keys are left out).
Group readGroup(const QString &path, QStringView name)
{
    Group group;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return group;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // The next header ends the group, so only the first group of that name is read.
            if (inGroup)
                break;
            inGroup = line == u'[' + name.toString() + u']';
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Lines without an equals sign, or with nothing before it, and all keys outside the group
        // are skipped.
        if (!inGroup || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // A key with brackets such as Name[de] is localized and skipped; of repeated keys the
        // first one wins.
        if (!key.contains(u'[') && !group.contains(key))
            group.insert(key, line.mid(equals + 1).trimmed());
    }
    return group;
}

struct DesktopEntry
{
    QString file;
    Group keys;
};

// The installed, usable desktop entry with the id ("name.desktop").
std::optional<DesktopEntry> findEntry(const QString &id)
{
    // The first folder holding the file decides, even when its entry is unusable, so a later
    // folder's copy is never tried.
    for (const QString &folder : applicationFolders()) {
        const QString file = folder + u'/' + id;
        if (!QFileInfo(file).isFile())
            continue;
        Group keys = readGroup(file, u"Desktop Entry");
        if (keys.value(QStringLiteral("Hidden")) == u"true" || keys.value(QStringLiteral("Exec")).isEmpty())
            return std::nullopt; // the user's own entry hides the system's
        const QString tryExec = keys.value(QStringLiteral("TryExec"));
        // TryExec passes when it is found on the PATH or is itself an executable file.
        if (!tryExec.isEmpty() && QStandardPaths::findExecutable(tryExec).isEmpty() &&
            !QFileInfo(tryExec).isExecutable())
            return std::nullopt;
        return DesktopEntry{file, std::move(keys)};
    }
    return std::nullopt;
}

std::optional<DesktopEntry> firstInstalled(const QString &list)
{
    // The value lists ids separated by semicolons in order of preference; the first installed one
    // wins.
    for (const QString &id : list.split(u';', Qt::SkipEmptyParts))
        if (std::optional<DesktopEntry> entry = findEntry(id.trimmed()))
            return entry;
    return std::nullopt;
}

// The default application for a type: the mimeapps.list files in their order of precedence
// (desktop-specific ones first in each folder), then the desktop database's cache.
std::optional<DesktopEntry> defaultApplicationFor(const QString &type)
{
    QStringList desktops;
    // Desktop names are lowercased: XDG_CURRENT_DESKTOP=GNOME:Unity makes each folder try
    // gnome-mimeapps.list, unity-mimeapps.list, then mimeapps.list.
    for (const QString &desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        desktops.append(desktop.toLower());
    QStringList folders{baseFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"))};
    folders += baseFolders("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
    folders += applicationFolders();
    for (const QString &folder : std::as_const(folders)) {
        QStringList names;
        for (const QString &desktop : std::as_const(desktops))
            names.append(desktop + QStringLiteral("-mimeapps.list"));
        names.append(QStringLiteral("mimeapps.list"));
        for (const QString &name : std::as_const(names)) {
            const QString list = readGroup(folder + u'/' + name, u"Default Applications").value(type);
            if (std::optional<DesktopEntry> entry = firstInstalled(list))
                return entry;
        }
    }
    // Only when no mimeapps.list names an installed entry does the cache of an application folder
    // decide.
    for (const QString &folder : applicationFolders()) {
        const QString list = readGroup(folder + QStringLiteral("/mimeinfo.cache"), u"MIME Cache").value(type);
        if (std::optional<DesktopEntry> entry = firstInstalled(list))
            return entry;
    }
    return std::nullopt;
}

// The escapes of a desktop file's string values.
QString unescapeValue(const QString &value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == value.size()) {
            result.append(c);
            continue;
        }
        switch (value.at(++i).unicode()) {
        case 's': result.append(u' '); break;
        case 'n': result.append(u'\n'); break;
        case 't': result.append(u'\t'); break;
        case 'r': result.append(u'\r'); break;
        // Other escapes, such as a doubled backslash or an escaped quote, stay whole for
        // splitExec(), which undoes them inside quotes.
        default: result.append(u'\\').append(value.at(i)); break;
        }
    }
    return result;
}

// The arguments of an Exec value: separated by blanks, double quotes around an argument with
// blanks, a backslash inside quotes taking the next character literally.
QStringList splitExec(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else if (c == u'\\' && i + 1 < exec.size())
                current.append(exec.at(++i));
            else
                current.append(c);
        } else if (c == u'"') {
            // Setting inArgument here makes a pair of empty quotes an empty argument.
            quoted = inArgument = true;
        } else if (c == u' ' || c == u'\t') {
            // Runs of blanks give no empty arguments, since only a started argument is appended.
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            current.append(c);
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.append(current);
    return arguments;
}

} // namespace

QStringList DesktopLauncher::expandExec(const QString &exec, const QString &path, const QString &entryFile,
                                        const QString &name)
{
    QStringList result;
    bool fileGiven = false;
    // Unescaping comes before splitting, and field codes are expanded in each argument after both.
    for (const QString &argument : splitExec(unescapeValue(exec))) {
        QString expanded;
        bool dropped = false;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            // A lone percent sign at the end of an argument is kept as it is.
            if (argument.at(i) != u'%' || i + 1 == argument.size()) {
                expanded.append(argument.at(i));
                continue;
            }
            switch (argument.at(++i).unicode()) {
            case 'f':
            case 'F':
                expanded.append(path);
                fileGiven = true;
                break;
            case 'u':
            case 'U':
                // %u and %U give the path as a fully encoded file URL; every file code inserts the
                // one path.
                expanded.append(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
                fileGiven = true;
                break;
            case 'c': expanded.append(name); break;
            case 'k': expanded.append(entryFile); break;
            case '%': expanded.append(u'%'); break;
            default:
                // The icon and the deprecated codes: an argument of its own goes away.
                dropped = argument.size() == 2;
                break;
            }
        }
        if (!dropped)
            result.append(expanded);
    }
    // Without a file code the path goes last, so Exec=gedit gives gedit and the path. An empty
    // command stays empty, and commandFor() then fails.
    if (!fileGiven && !result.isEmpty())
        result.append(path);
    return result;
}

std::optional<QStringList> DesktopLauncher::commandFor(const QString &path, const QString &application)
{
    std::optional<DesktopEntry> entry;
    // The default text editor is the default application for text/plain; without one there is no
    // command and no fallback to the PATH.
    if (application == defaultTextEditor()) {
        entry = defaultApplicationFor(QStringLiteral("text/plain"));
        if (!entry)
            return std::nullopt;
    } else if (!application.contains(u'/')) {
        // A name without a slash is a desktop id: "gedit" and "gedit.desktop" both look up
        // gedit.desktop.
        entry = findEntry(application.endsWith(QStringLiteral(".desktop"))
                              ? application
                              : application + QStringLiteral(".desktop"));
    }
    if (entry) {
        const QStringList command = expandExec(entry->keys.value(QStringLiteral("Exec")), path, entry->file,
                                               entry->keys.value(QStringLiteral("Name")));
        if (command.isEmpty())
            return std::nullopt;
        return command;
    }
    // With no usable entry the name is taken as a program, a path as given or else searched on the
    // PATH, and the file is its only argument.
    const QString program =
        application.contains(u'/') ? application : QStandardPaths::findExecutable(application);
    const QFileInfo info(program);
    if (program.isEmpty() || !info.isFile() || !info.isExecutable())
        return std::nullopt;
    return QStringList{program, path};
}

bool DesktopLauncher::openFileWithApplication(const QString &path, const QString &application)
{
    const std::optional<QStringList> command = commandFor(path, application);
    if (!command)
        return false;
    // The first element is the program and the rest its arguments; the process is not waited for,
    // and false means it could not be started.
    return QProcess::startDetached(command->constFirst(), command->mid(1));
}

bool DesktopLauncher::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
