#pragma once

#include "Result.h"

#include <QString>

#include <functional>

// The advisory lock that keeps a check and a save of the application (or two checks) from
// writing the folder database at the same time: flock(2) on a lock file beside the database
// ("Tidewick.data.lock" beside "Tidewick.data"). The lock file itself is never removed, so that
// everybody locks the same file; the lock goes with the process, also when it is killed.
class DatabaseLock
{
public:
    static QString pathFor(const QString &databasePath);

    // Takes the lock. With wait, waits for whoever holds it, polling shouldStop (when given) so
    // that a cancelled program does not wait for ever; waiting is called once when the lock is
    // busy. Without wait a busy lock is an error at once.
    static Result<DatabaseLock> acquire(const QString &databasePath, bool wait,
                                        const std::function<bool()> &shouldStop = {},
                                        const std::function<void()> &waiting = {});

    DatabaseLock(DatabaseLock &&other) noexcept;
    DatabaseLock &operator=(DatabaseLock &&other) noexcept;
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;
    ~DatabaseLock();

    bool isHeld() const { return m_fd >= 0; }
    void release();

private:
    explicit DatabaseLock(int fd)
        : m_fd(fd)
    { }
    int m_fd = -1;
};
