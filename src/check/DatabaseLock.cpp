/*
 * Guards the folder database with an advisory flock on the lock file beside it, kept in a
 * move-only object that unlocks and closes the descriptor when it is released, reassigned or
 * destroyed. acquire opens the lock file, creating it when needed, then tries a non-blocking
 * exclusive lock every 100 ms until it is taken, fails for another reason, is not to be waited
 * for, or shouldStop says to give up.
 */
#include "DatabaseLock.h"

#include "LogText.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString DatabaseLock::pathFor(const QString &databasePath)
{
    return databasePath + QStringLiteral(".lock");
}

Result<DatabaseLock> DatabaseLock::acquire(const QString &databasePath, bool wait,
                                           const std::function<bool()> &shouldStop,
                                           const std::function<void()> &waiting)
{
    const QString path = pathFor(databasePath);
    // O_NOFOLLOW refuses a symbolic link at the lock path, and O_CLOEXEC keeps programs started
    // later from inheriting the descriptor and with it the lock.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Error{QStringLiteral("The lock file %1 cannot be opened: %2.")
                         .arg(LogText::quoted(path), LogText::systemError(errno))};
    // From here the descriptor belongs to lock, so every error return below closes it through the
    // destructor.
    DatabaseLock lock(fd);
    bool told = false;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return lock;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return Error{
                QStringLiteral("The folder database cannot be locked: %1.").arg(LogText::systemError(errno))};
        if (!wait)
            return Error{QStringLiteral("Another check or the application is using the folder database; "
                                        "nothing was done.")};
        // told makes waiting run only on the first busy try, however long the wait lasts.
        if (!told && waiting)
            waiting();
        told = true;
        if (shouldStop && shouldStop())
            return Error{QStringLiteral("Stopped while waiting for the folder database.")};
        QThread::msleep(100);
    }
}

// The moved-from object is left holding -1, so its destructor and release do nothing.
DatabaseLock::DatabaseLock(DatabaseLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{ }

DatabaseLock &DatabaseLock::operator=(DatabaseLock &&other) noexcept
{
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
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}
