/*
 * Wraps each FileOps call in the same pattern. before() appends the step to steps and asks hook
 * with the step and its paths. A nonzero answer is returned as the call's result without running
 * the real FileOps method, and 0 lets the real method run. The answer is kept in m_error from
 * before() until the return.
 */
#include "HookedOps.h"

#include <unistd.h>

namespace Fixtures {

int HookedOps::statAt(int fd, const QByteArray &name, FileStat *out)
{
    // The hook sees only the name, not the folder descriptor it is relative to, so a hook matching
    // paths gets the bare name here.
    return before(Stat, name) ? m_error : FileOps::statAt(fd, name, out);
}

int HookedOps::openFolder(int fd, const QByteArray &name, bool noFollow, int *out)
{
    return before(OpenFolder, name) ? m_error : FileOps::openFolder(fd, name, noFollow, out);
}

int HookedOps::renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    // Both paths go to the hook, as a and b, in the call's order. One-path steps give the hook an
    // empty b.
    return before(Rename, from, to) ? m_error : FileOps::renameNoReplace(from, to);
}

int HookedOps::makeFolder(const QByteArray &path, quint32 mode)
{
    return before(MakeFolder, path) ? m_error : FileOps::makeFolder(path, mode);
}

int HookedOps::removeFile(const QByteArray &path)
{
    return before(RemoveFile, path) ? m_error : FileOps::removeFile(path);
}

int HookedOps::removeFolder(const QByteArray &path)
{
    return before(RemoveFolder, path) ? m_error : FileOps::removeFolder(path);
}

int HookedOps::checkWritableFolder(const QByteArray &path)
{
    return before(CheckWritable, path) ? m_error : FileOps::checkWritableFolder(path);
}

int HookedOps::copyFile(const QByteArray &from, const QByteArray &to)
{
    return before(CopyFile, from, to) ? m_error : FileOps::copyFile(from, to);
}

int HookedOps::copyLink(const QByteArray &from, const QByteArray &to)
{
    return before(CopyLink, from, to) ? m_error : FileOps::copyLink(from, to);
}

int HookedOps::verifyCopy(const QByteArray &from, const QByteArray &to, const FileStat &original)
{
    return before(Verify, from, to) ? m_error : FileOps::verifyCopy(from, to, original);
}

int HookedOps::writeNewFile(const QByteArray &path, const QByteArray &content, bool flush, quint32 mode)
{
    return before(WriteNewFile, path) ? m_error : FileOps::writeNewFile(path, content, flush, mode);
}

int HookedOps::syncFolder(const QByteArray &path)
{
    return before(SyncFolder, path) ? m_error : FileOps::syncFolder(path);
}

int HookedOps::removeTree(const QByteArray &path)
{
    return before(RemoveTree, path) ? m_error : FileOps::removeTree(path);
}

int HookedOps::listFolder(int fd, const std::function<bool(const FolderEntry &)> &each, bool *begun)
{
    // The listed folder is known only by its descriptor. /proc/self/fd/N links to its path, and
    // the hook is given that path instead of a number.
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    QByteArray path(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(link.constData(), path.data(), size_t(path.size()));
    // readlink writes no terminating null, so the array is cut to the count it answers. A failure
    // (-1) gives the hook an empty path.
    path.resize(n > 0 ? n : 0);
    return before(ListFolder, path) ? m_error : FileOps::listFolder(fd, each, begun);
}

bool HookedOps::before(Step step, const QByteArray &a, const QByteArray &b)
{
    // The step is recorded even when the hook fails it, so steps shows how far an operation got,
    // the failing step included.
    steps.append(step);
    // With no hook every step runs for real. m_error is set again on each call, so an earlier
    // failure never carries over.
    m_error = hook ? hook(step, a, b) : 0;
    return m_error != 0;
}

} // namespace Fixtures
