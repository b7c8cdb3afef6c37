/*
 * Moves an item into the user's home trash in the freedesktop.org layout without overwriting
 * anything there. moveToTrash() makes the item's path absolute, has homeTrash() make the trash
 * folders and refuses an item on another device. It then tries names from numberedName(). Each
 * name is claimed by exclusively creating info/<name>.trashinfo with the text from trashInfo(),
 * and only then is the item renamed to files/<name> by renameNoReplace(). A failed rename deletes
 * the claim again, so info/ keeps no record for an item that did not arrive.
 */
#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Trash {
namespace {

QString dataHome()
{
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    // XDG_DATA_HOME counts only when it is an absolute path. Otherwise HOME is used, or Qt's home
    // path when HOME is empty.
    if (!xdg.isEmpty() && xdg.startsWith('/'))
        return QFile::decodeName(xdg);
    const QByteArray home = qgetenv("HOME");
    return (home.isEmpty() ? QDir::homePath() : QFile::decodeName(home)) + QStringLiteral("/.local/share");
}

bool makePrivateFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    // Missing parents are made with default permissions; only the last folder is made with mode
    // 0700 (less the umask). A folder that already exists is accepted as it is.
    return QDir().mkpath(QFileInfo(path).path()) && ::mkdir(QFile::encodeName(path).constData(), 0700) == 0;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

int renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only EINVAL and ENOSYS (the kernel or file system lacks RENAME_NOREPLACE) fall through to
    // the two-step path. Any other error, EEXIST included, is the answer.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The file system cannot refuse to replace on rename. A hard link can: it fails when the
    // name exists. Folders cannot be linked; for them check, then rename.
    struct stat st = {};
    if (::lstat(a.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode)) {
        if (::link(a.constData(), b.constData()) != 0)
            return errno;
        // After link() both names refer to the file. If the old name cannot be removed, the new
        // one is unlinked to restore the starting state, and the unlink error is reported.
        if (::unlink(a.constData()) != 0) {
            const int error = errno;
            ::unlink(b.constData());
            return error;
        }
        return 0;
    }
    // lstat, so a dangling link at the destination also counts as taken.
    if (::lstat(b.constData(), &st) == 0)
        return EEXIST;
    return ::rename(a.constData(), b.constData()) == 0 ? 0 : errno;
}

QString homeTrash()
{
    const QString trash = dataHome() + QStringLiteral("/Trash");
    if (!makePrivateFolder(trash) || !makePrivateFolder(trash + QStringLiteral("/files")) ||
        !makePrivateFolder(trash + QStringLiteral("/info")))
        return {};
    return trash;
}

QString numberedName(const QString &name, int number)
{
    if (number <= 1)
        return name;
    // For example, with 3: "photo.jpg" gives "photo 3.jpg", "a.tar.gz" splits at the last dot into
    // "a.tar 3.gz", and ".bashrc" (dot at 0) or "README" just get " 3" appended.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return QStringLiteral("%1 %2").arg(name).arg(number);
    return QStringLiteral("%1 %2%3").arg(name.left(dot)).arg(number).arg(name.mid(dot));
}

QByteArray trashInfo(const QString &originalPath, const QDateTime &when)
{
    // Path= is percent-encoded like a URL's path; DeletionDate= is local time without a zone.
    const QByteArray path = QUrl::toPercentEncoding(originalPath, "/");
    return "[Trash Info]\nPath=" + path +
           "\nDeletionDate=" + when.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
           "\n";
}

Result<QString> moveToTrash(const QString &path, const QDateTime &when)
{
    const QString source = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat st = {};
    // lstat, so a symbolic link is examined (and later moved) itself, not its target.
    if (::lstat(QFile::encodeName(source).constData(), &st) != 0)
        return Error{
            QStringLiteral("“%1” cannot be moved to the Trash: %2.").arg(source, systemError(errno))};
    const QString trash = homeTrash();
    if (trash.isEmpty())
        return Error{QStringLiteral("The Trash folder cannot be made.")};
    struct stat trashStat = {};
    // Same device only, because the rename below cannot cross file systems.
    if (::stat(QFile::encodeName(trash).constData(), &trashStat) != 0 || trashStat.st_dev != st.st_dev)
        return Error{QStringLiteral("“%1” lies on another volume than the Trash.").arg(source)};

    const QString name = QFileInfo(source).fileName();
    // Numbers 1 to 9999 are tried; number 1 is the plain name.
    for (int number = 1; number < 10000; ++number) {
        const QString candidate = numberedName(name, number);
        const QString info = trash + QStringLiteral("/info/") + candidate + QStringLiteral(".trashinfo");
        // Claim the name by creating its .trashinfo exclusively: whoever makes it first owns it.
        const int fd = ::open(QFile::encodeName(info).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Another item, or another program trashing at the same moment, already owns this
            // name, so the next number is tried.
            if (errno == EEXIST)
                continue;
            return Error{QStringLiteral("The Trash cannot record “%1”: %2.").arg(source, systemError(errno))};
        }
        const QByteArray text = trashInfo(source, when);
        // A short write counts as a failure (EIO), so no item is moved under an incomplete record.
        const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
        ::close(fd);
        const QString target = trash + QStringLiteral("/files/") + candidate;
        const int error = written ? renameNoReplace(source, target) : EIO;
        if (error == 0)
            return target;
        ::unlink(QFile::encodeName(info).constData());
        if (error == EEXIST)
            continue; // an orphan in files/ without its .trashinfo: take the next name
        return Error{
            QStringLiteral("“%1” cannot be moved to the Trash: %2.").arg(source, systemError(error))};
    }
    return Error{QStringLiteral("The Trash has no free name for “%1”.").arg(source)};
}

} // namespace Trash
