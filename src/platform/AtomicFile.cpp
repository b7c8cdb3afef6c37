#include "AtomicFile.h"

#include "LogText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Texts a person reads, in an error message or the log.
struct AtomicFileText
{
    Q_DECLARE_TR_FUNCTIONS(AtomicFile)
};

} // namespace

namespace AtomicFile {
namespace {

int writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= n;
    }
    return 0;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The words for an errno value in an error message: the common causes in plain words.
QString reason(int error)
{
    switch (error) {
    case ENOSPC: return AtomicFileText::tr("the disk is full");
    case EDQUOT: return AtomicFileText::tr("the disk quota is used up");
    case EROFS: return AtomicFileText::tr("the disk is read-only");
    case EACCES:
    case EPERM: return AtomicFileText::tr("permission denied");
    case ENOENT: return AtomicFileText::tr("its folder does not exist");
    case EIO: return AtomicFileText::tr("the disk reported an input/output error");
    default: return LogText::systemError(error);
    }
}

} // namespace

Status write(const QString &path, const QByteArray &bytes)
{
    // A link is kept: the file it leads to is the one replaced.
    const QFileInfo info(path);
    const QString resolved = info.isSymLink() ? info.canonicalFilePath() : QString();
    const QByteArray target = QFile::encodeName(resolved.isEmpty() ? info.absoluteFilePath() : resolved);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : target.left(slash);
    // Hidden, beside the file, on the same file system, with a name no one else picks.
    QByteArray temporary = folder + "/." + target.mid(slash + 1) + ".XXXXXX";
    const auto failed = [&](const QString &doing, int error) {
        //: %2 is "written" or "saved", %3 the reason.
        return Error{AtomicFileText::tr("The file “%1” could not be %2: %3.")
                         .arg(QDir::toNativeSeparators(path), doing, reason(error))};
    };

    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(AtomicFileText::tr("written"), errno);
    struct stat old = {};
    const mode_t mode =
        ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
    if (error == 0)
        error = writeAll(fd, bytes.constData(), bytes.size());
    // A full disk may show only here, when the written pages meet the disk.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return failed(AtomicFileText::tr("saved"), error);
    }
    // The rename itself survives a crash once the folder is flushed.
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace AtomicFile
