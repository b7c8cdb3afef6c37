#include "FileOps.h"

#include <QVarLengthArray>

#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

qint64 nanoseconds(const struct statx_timestamp &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct timespec timespecOf(qint64 ns)
{
    struct timespec t = {};
    t.tv_sec = time_t(ns / 1000000000);
    t.tv_nsec = long(ns % 1000000000);
    if (t.tv_nsec < 0) {
        t.tv_nsec += 1000000000;
        --t.tv_sec;
    }
    return t;
}

// The fields asked of statx for a FileStat.
constexpr unsigned StatFields = STATX_BASIC_STATS | STATX_BTIME | STATX_MNT_ID;

quint64 mountIdOf(const struct statx &st)
{
    return (st.stx_mask & STATX_MNT_ID) ? st.stx_mnt_id : 0;
}

bool isMountRoot(const struct statx &st)
{
    constexpr quint64 MountRoot = 0x2000; // STATX_ATTR_MOUNT_ROOT, Linux 5.8
    return (st.stx_attributes_mask & MountRoot) && (st.stx_attributes & MountRoot);
}

int fillFrom(const struct statx &st, FileStat *out)
{
    out->device = makedev(st.stx_dev_major, st.stx_dev_minor);
    out->inode = st.stx_ino;
    out->mode = st.stx_mode;
    out->owner = st.stx_uid;
    out->size = st.stx_size;
    out->modifiedNs = nanoseconds(st.stx_mtime);
    out->changedNs = nanoseconds(st.stx_ctime);
    out->accessedNs = nanoseconds(st.stx_atime);
    out->createdNs = (st.stx_mask & STATX_BTIME) ? nanoseconds(st.stx_btime) : out->changedNs;
    out->mountId = mountIdOf(st);
    out->mountRoot = isMountRoot(st);
    return 0;
}

// Closes a descriptor when it goes out of scope.
class Fd
{
public:
    explicit Fd(int fd)
        : m_fd(fd)
    { }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    // Closes now and answers the error close reports (a delayed write error shows up here).
    int close()
    {
        const int result = ::close(m_fd) == 0 ? 0 : errno;
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

int writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= size_t(n);
    }
    return 0;
}

// Reads up to size bytes; fewer only at the end of the file.
ssize_t readFull(int fd, char *data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

int readLink(const QByteArray &path, QByteArray *target)
{
    QByteArray buffer(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(path.constData(), buffer.data(), size_t(buffer.size()));
        if (n < 0)
            return errno;
        if (n < buffer.size()) {
            *target = buffer.left(n);
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The mount a tree lies on: its device, and its mount id where the kernel gives one.
struct MountOf
{
    quint64 device = 0;
    quint64 mountId = 0;
};

int removeTreeAt(FileOps &ops, int parentFd, const char *name, const MountOf &mount)
{
    struct statx st = {};
    if (::statx(parentFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MNT_ID, &st) != 0)
        return errno;
    // Another mount inside (a bind mount of the same file system included), or the tree itself a
    // mount point: never emptied from here.
    if (makedev(st.stx_dev_major, st.stx_dev_minor) != mount.device || isMountRoot(st) ||
        (mount.mountId != 0 && mountIdOf(st) != 0 && mountIdOf(st) != mount.mountId))
        return S_ISDIR(st.stx_mode) ? EXDEV : EBUSY;
    if (!S_ISDIR(st.stx_mode))
        return ::unlinkat(parentFd, name, 0) == 0 ? 0 : errno;
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Names first, removal after: removing while reading may make the listing skip entries. The
    // removal is one step of its own, so the real listing is used, not one a test replaced.
    std::vector<QByteArray> names;
    int result = ops.FileOps::listFolder(fd, [&](const FileOps::FolderEntry &entry) {
        names.emplace_back(entry.name);
        return true;
    });
    for (const QByteArray &child : names) {
        const int error = removeTreeAt(ops, fd, child.constData(), mount);
        if (error != 0 && result == 0)
            result = error;
    }
    ::close(fd);
    if (result != 0)
        return result;
    return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

} // namespace

int FileOps::statAt(int folderFd, const QByteArray &name, FileStat *out)
{
    // Asked for every entry of a walk. The kernel writes the whole structure when it answers
    // (what it was not asked for as zeros), so it is not cleared before.
    struct statx st;
    // An empty name describes the open folder itself.
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name.isEmpty() ? AT_EMPTY_PATH : 0);
    if (::statx(folderFd, name.constData(), flags, StatFields, &st) != 0)
        return errno;
    return fillFrom(st, out);
}

int FileOps::statFollowing(const QByteArray &path, FileStat *out)
{
    struct statx st = {};
    if (::statx(AT_FDCWD, path.constData(), AT_NO_AUTOMOUNT, StatFields, &st) != 0)
        return errno;
    return fillFrom(st, out);
}

int FileOps::openFolder(int parentFd, const QByteArray &name, bool noFollow, int *fdOut)
{
    const int fd = ::openat(parentFd, name.constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
    if (fd < 0)
        return errno;
    *fdOut = fd;
    return 0;
}

int FileOps::listFolder(int folderFd, const std::function<bool(const FolderEntry &)> &each, bool *begun)
{
    if (begun)
        *begun = false;
    // Read with getdents64 on the caller's descriptor itself: no stream, no duplicate, one call
    // for a folder of a few hundred entries.
    if (::lseek(folderFd, 0, SEEK_SET) < 0)
        return errno;
    alignas(struct dirent64) char buffer[32 * 1024];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, folderFd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Reading has begun once the folder answered.
        if (begun)
            *begun = true;
        if (n == 0)
            return 0;
        for (long offset = 0; offset < n;) {
            const auto *entry = reinterpret_cast<const struct dirent64 *>(buffer + offset);
            offset += entry->d_reclen;
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if (!each(FolderEntry{folderFd, name, entry->d_type}))
                return 0;
        }
    }
}

int FileOps::renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The file system cannot refuse to replace on rename. A hard link can: it fails when the name
    // exists. Folders cannot be linked; for them check, then rename.
    struct stat st = {};
    if (::lstat(from.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode)) {
        if (::link(from.constData(), to.constData()) != 0)
            return errno;
        if (::unlink(from.constData()) != 0) {
            const int error = errno;
            ::unlink(to.constData());
            return error;
        }
        return 0;
    }
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

int FileOps::makeFolder(const QByteArray &path, quint32 mode)
{
    return ::mkdir(path.constData(), mode_t(mode)) == 0 ? 0 : errno;
}

int FileOps::makePath(const QByteArray &path, quint32 mode)
{
    QByteArray folder = path;
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    FileStat st;
    if (statFollowing(folder, &st) == 0)
        return st.isDirectory() ? 0 : ENOTDIR;
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0) {
        if (const int error = makePath(folder.left(slash), mode))
            return error;
    }
    const int error = makeFolder(folder, mode);
    if (error == EEXIST && statFollowing(folder, &st) == 0 && st.isDirectory())
        return 0; // made by somebody else meanwhile
    return error;
}

int FileOps::removeFile(const QByteArray &path)
{
    return ::unlink(path.constData()) == 0 ? 0 : errno;
}

int FileOps::removeFolder(const QByteArray &path)
{
    return ::rmdir(path.constData()) == 0 ? 0 : errno;
}

int FileOps::checkWritableFolder(const QByteArray &path)
{
    struct stat st = {};
    if (::stat(path.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    // access() answers EROFS on a read-only mount even for the superuser.
    return ::access(path.constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

int FileOps::copyFile(const QByteArray &from, const QByteArray &to)
{
    Fd in(::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.get() < 0)
        return errno;
    struct stat st = {};
    if (::fstat(in.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EOPNOTSUPP;
    Fd out(::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return errno;
    QVarLengthArray<char, 1> buffer(256 * 1024);
    for (;;) {
        const ssize_t n = readFull(in.get(), buffer.data(), size_t(buffer.size()));
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        if (const int error = writeAll(out.get(), buffer.data(), size_t(n)))
            return error;
    }
    // The owner only when we may (the superuser); the permissions and dates always.
    if (::geteuid() == 0 && ::fchown(out.get(), st.st_uid, st.st_gid) != 0) {
        // An owner the target file system cannot store is not worth failing the move for.
    }
    if (::fchmod(out.get(), st.st_mode & 07777) != 0)
        return errno;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out.get(), times) != 0)
        return errno;
    if (::fsync(out.get()) != 0)
        return errno;
    return out.close();
}

int FileOps::copyLink(const QByteArray &from, const QByteArray &to)
{
    QByteArray target;
    if (const int error = readLink(from, &target))
        return error;
    if (::symlink(target.constData(), to.constData()) != 0)
        return errno;
    struct stat st = {};
    if (::lstat(from.constData(), &st) == 0) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(AT_FDCWD, to.constData(), times, AT_SYMLINK_NOFOLLOW);
    }
    return 0;
}

int FileOps::verifyCopy(const QByteArray &from, const QByteArray &to, const FileStat &original)
{
    if (original.isLink()) {
        QByteArray a;
        QByteArray b;
        if (const int error = readLink(from, &a))
            return error;
        if (const int error = readLink(to, &b))
            return error;
        return a == b ? 0 : EIO;
    }
    if (original.isDirectory())
        return 0; // its entries are verified one by one
    Fd a(::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (a.get() < 0)
        return errno;
    Fd b(::open(to.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (b.get() < 0)
        return errno;
    struct stat sa = {};
    struct stat sb = {};
    if (::fstat(a.get(), &sa) != 0 || ::fstat(b.get(), &sb) != 0)
        return errno;
    if (sa.st_size != sb.st_size || quint64(sb.st_size) != original.size)
        return EIO;
    // The copy was flushed, so its pages are clean and can be dropped: the comparison then reads
    // what reached the disk.
    ::posix_fadvise(b.get(), 0, 0, POSIX_FADV_DONTNEED);
    QVarLengthArray<char, 1> ba(128 * 1024);
    QVarLengthArray<char, 1> bb(128 * 1024);
    for (;;) {
        const ssize_t na = readFull(a.get(), ba.data(), size_t(ba.size()));
        const ssize_t nb = readFull(b.get(), bb.data(), size_t(bb.size()));
        if (na < 0 || nb < 0)
            return errno;
        if (na != nb || std::memcmp(ba.data(), bb.data(), size_t(na)) != 0)
            return EIO;
        if (na == 0)
            return 0;
    }
}

int FileOps::copyFolderAttributes(const FileStat &original, const QByteArray &to)
{
    if (::geteuid() == 0 && ::lchown(to.constData(), original.owner, gid_t(-1)) != 0) {
        // As in copyFile: an owner that cannot be stored does not fail the move.
    }
    if (::chmod(to.constData(), mode_t(original.mode & 07777)) != 0)
        return errno;
    const struct timespec times[2] = {timespecOf(original.accessedNs), timespecOf(original.modifiedNs)};
    return ::utimensat(AT_FDCWD, to.constData(), times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

int FileOps::writeNewFile(const QByteArray &path, const QByteArray &content, bool flush, quint32 mode)
{
    Fd fd(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode)));
    if (fd.get() < 0)
        return errno;
    int error = writeAll(fd.get(), content.constData(), size_t(content.size()));
    if (error == 0 && flush && ::fsync(fd.get()) != 0)
        error = errno;
    if (error == 0)
        error = fd.close();
    if (error != 0)
        ::unlink(path.constData());
    return error;
}

int FileOps::syncFolder(const QByteArray &path)
{
    Fd fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno;
    return ::fsync(fd.get()) == 0 ? 0 : errno;
}

int FileOps::removeTree(const QByteArray &path)
{
    struct statx st = {};
    if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MNT_ID,
                &st) != 0)
        return errno;
    // The mount of the folder the tree lies in: a tree that is a mount point is refused at once.
    const QByteArray parent = path.contains('/') ? path.left(qMax<qsizetype>(1, path.lastIndexOf('/'))) : ".";
    struct statx above = {};
    if (::statx(AT_FDCWD, parent.constData(), AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MNT_ID, &above) != 0)
        return errno;
    return removeTreeAt(*this, AT_FDCWD, path.constData(),
                        MountOf{makedev(st.stx_dev_major, st.stx_dev_minor), mountIdOf(above)});
}
