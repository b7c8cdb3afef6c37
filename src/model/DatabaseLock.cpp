/*
 * Takes the two database locks as write locks on single bytes of a lock file beside the database,
 * byte 0 for the database lock and byte 1 for the check lock, through the one loop in lock(). The
 * returned DatabaseLock owns the lock file's descriptor, and the lock lasts until that descriptor
 * is closed by release(), by the destructor or by a move assignment over it.
 */
#include "DatabaseLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Texts a person reads, in the log or on screen.
struct DatabaseLockText
{
    Q_DECLARE_TR_FUNCTIONS(DatabaseLock)
};

} // namespace

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Locks one byte of the lock file; busy answers false with errno EAGAIN (or EACCES).
bool lockByte(int fd, off_t byte)
{
    // A one-byte exclusive range; F_OFD_SETLK never blocks, so all waiting is done by the caller's
    // loop.
    struct flock range = {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

} // namespace

QString DatabaseLock::pathFor(const QString &databasePath)
{
    return databasePath + QStringLiteral(".lock");
}

Result<DatabaseLock> DatabaseLock::acquire(const QString &databasePath, bool wait,
                                           const std::function<bool()> &shouldStop,
                                           const std::function<void()> &waiting)
{
    return lock(Kind::Database, databasePath, wait, shouldStop, waiting);
}

Result<DatabaseLock> DatabaseLock::acquireCheck(const QString &databasePath, bool wait,
                                                const std::function<bool()> &shouldStop,
                                                const std::function<void()> &waiting)
{
    return lock(Kind::Check, databasePath, wait, shouldStop, waiting);
}

Result<DatabaseLock> DatabaseLock::lock(Kind kind, const QString &databasePath, bool wait,
                                        const std::function<bool()> &shouldStop,
                                        const std::function<void()> &waiting)
{
    const QString path = pathFor(databasePath);
    // O_NOFOLLOW makes the open fail on a symbolic link at the lock path; O_CREAT makes the file
    // on first use, readable and writable only by its owner.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Error{
            DatabaseLockText::tr("The lock file “%1” cannot be opened: %2.").arg(path, systemError(errno))};
    // Wrapped at once, so that each error return below closes the descriptor through the
    // destructor.
    DatabaseLock held(fd);
    const off_t byte = kind == Kind::Database ? 0 : 1;
    bool told = false;
    for (;;) {
        if (lockByte(fd, byte))
            return held;
        // A signal interrupted the call: retry at once without counting it as a wait.
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EACCES)
            return Error{
                DatabaseLockText::tr("The folder database cannot be locked: %1.").arg(systemError(errno))};
        if (!wait) {
            return Error{kind == Kind::Database
                             ? DatabaseLockText::tr("Another check or the application is using the folder "
                                                    "database; nothing was done.")
                             : DatabaseLockText::tr("Another check is running; nothing was done.")};
        }
        // waiting runs at most once per call, on the first busy answer; later rounds only poll
        // shouldStop and sleep 50 ms.
        if (!told && waiting)
            waiting();
        told = true;
        if (shouldStop && shouldStop())
            return Error{DatabaseLockText::tr("Stopped while waiting for the folder database.")};
        QThread::msleep(50);
    }
}

// The moved-from object gets -1, so its destructor closes nothing and the lock stays with this
// one.
DatabaseLock::DatabaseLock(DatabaseLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{ }

DatabaseLock &DatabaseLock::operator=(DatabaseLock &&other) noexcept
{
    // The lock already held here is released first; self-assignment is skipped so it cannot close
    // its own descriptor.
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

DatabaseLock::~DatabaseLock()
{
    release();
}

void DatabaseLock::release()
{
    // Closing the only descriptor of the open file gives its locks back.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
