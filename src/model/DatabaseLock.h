#pragma once

#include "Result.h"

#include <QString>

#include <functional>

// The advisory locks of the folder database, both in one lock file beside it
// ("Tidewick.data.lock" beside "Tidewick.data"), each on a byte of its own:
//
// - The database lock (acquire()): every writer of the database holds it from reading the file
//   to renaming the new one into place -- the application's save, a check storing what it found.
//   So no writer bases its file on one that changes underneath it. Nobody holds it while waiting
//   for a person, so nobody waits for it longer than a write takes.
// - The check lock (acquireCheck()): one check, or one restore of the last check, at a time, for
//   the whole run, so that two never act on the same items or write the journal at once. The
//   application never takes it.
//
// They are open-file-description locks (fcntl F_OFD_SETLK): they belong to the open lock file, not
// to the process, so two threads of one program exclude each other as two programs do, and they go
// with the process, also when it is killed. The lock file itself is never removed, so that
// everybody locks the same file.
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
    static Result<DatabaseLock> acquireCheck(const QString &databasePath, bool wait,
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
    enum class Kind { Database, Check };

    static Result<DatabaseLock> lock(Kind kind, const QString &databasePath, bool wait,
                                     const std::function<bool()> &shouldStop,
                                     const std::function<void()> &waiting);
    explicit DatabaseLock(int fd)
        : m_fd(fd)
    { }
    int m_fd = -1;
};
