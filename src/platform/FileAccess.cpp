#include "FileAccess.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileAccess {
namespace {

// The folder that holds path: "/a/b" for "/a/b/c", "/" for "/a", "." for a bare name.
QByteArray containingFolder(QByteArray native)
{
    while (native.size() > 1 && native.endsWith('/'))
        native.chop(1);
    const qsizetype slash = native.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : native.left(slash);
}

} // namespace

bool isDeletable(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    const QByteArray parent = containingFolder(native);
    // The root folder has no folder to be removed from.
    if (native == "/" || native == parent)
        return false;
    // The effective ids decide, as they do when the item is really removed.
    if (::faccessat(AT_FDCWD, parent.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    struct stat folder;
    if (::stat(parent.constData(), &folder) != 0)
        return false;
    if (!(folder.st_mode & S_ISVTX))
        return true;
    const uid_t me = ::geteuid();
    if (folder.st_uid == me)
        return true;
    struct stat item;
    return ::lstat(native.constData(), &item) == 0 && item.st_uid == me;
}

bool isWritableFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return ::faccessat(AT_FDCWD, native.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

} // namespace FileAccess
