#include "AtomicFile.h"

#include "LogText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <utility>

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
    Writer file(path);
    if (const Status opened = file.open(); !opened)
        return opened;
    file.writeAt(0, bytes);
    return file.commit();
}

Writer::Writer(const QString &path)
    : m_path(path)
{
    // A link is kept: the file it leads to is the one replaced.
    const QFileInfo info(path);
    const QString resolved = info.isSymLink() ? info.canonicalFilePath() : QString();
    m_target = QFile::encodeName(resolved.isEmpty() ? info.absoluteFilePath() : resolved);
    const qsizetype slash = m_target.lastIndexOf('/');
    m_folder = slash <= 0 ? QByteArray("/") : m_target.left(slash);
    // Hidden, beside the file, on the same file system, with a name no one else picks.
    m_temporary = m_folder + "/." + m_target.mid(slash + 1) + ".XXXXXX";
}

Writer::~Writer()
{
    discard();
}

Error Writer::failed(const QString &doing, int error) const
{
    //: %2 is "written" or "saved", %3 the reason.
    return Error{AtomicFileText::tr("The file “%1” could not be %2: %3.")
                     .arg(QDir::toNativeSeparators(m_path), doing, reason(error))};
}

void Writer::discard()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_temporary.constData());
}

Status Writer::open()
{
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0)
        return failed(AtomicFileText::tr("written"), errno);
    struct stat old = {};
    const mode_t mode =
        ::stat(m_target.constData(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(m_fd, mode) != 0)
        m_error = errno;
    return {};
}

Status Writer::writeAt(qint64 offset, QByteArrayView bytes)
{
    if (m_fd < 0 && m_error == 0)
        m_error = EBADF;
    if (m_error == 0 && ::lseek(m_fd, off_t(offset), SEEK_SET) < 0)
        m_error = errno;
    if (m_error == 0)
        m_error = writeAll(m_fd, bytes.data(), bytes.size());
    if (m_error != 0)
        return failed(AtomicFileText::tr("saved"), m_error);
    return {};
}

Status Writer::commit()
{
    if (m_fd < 0)
        return failed(AtomicFileText::tr("saved"), m_error != 0 ? m_error : EBADF);
    int error = m_error;
    // A full disk may show only here, when the written pages meet the disk.
    if (error == 0 && ::fsync(m_fd) != 0)
        error = errno;
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(m_temporary.constData(), m_target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(m_temporary.constData());
        m_error = error;
        return failed(AtomicFileText::tr("saved"), error);
    }
    // The rename itself survives a crash once the folder is flushed.
    if (const int dir = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace AtomicFile
