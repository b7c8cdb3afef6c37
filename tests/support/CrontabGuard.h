#pragma once

// Keeps the crontab of the user running the tests exactly as it was, also when two test runs
// (two build trees, or two users) start at once on one machine, and when a test dies:
//
// - A lock file with a fixed name serializes every test that changes the table, machine-wide:
//   ctest's RESOURCE_LOCK only orders the tests of one ctest run. The lock is flock()'s, so the
//   kernel releases it when the holder exits or crashes; the descriptor is close-on-exec, so a
//   cron daemon or crontab command started by the test never keeps it.
// - Under the lock the guard saves the table's bytes (or that there was none) in memory and in a
//   backup file beside the lock, one per user. The table goes back on restore() and when the guard
//   is destroyed (a failing QVERIFY returns early; the test object still goes), and the backup is
//   removed only once the table is back.
// - A backup found when the lock is taken was left by a run that died holding it (a crash, a
//   ctest timeout): that run's table is put back first, before anything is saved.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QtDebug>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

class CrontabGuard
{
public:
    static constexpr const char *Command = "/usr/bin/crontab";
    // In /tmp by its literal name (not TMPDIR, which two runs may set differently).
    static constexpr const char *LockPath = "/tmp/tidewick-crontab-tests.lock";
    // Longer than the slowest of the tests takes, shorter than Qt Test's five minutes per function.
    static constexpr std::chrono::seconds LockWait{240};

    // The table as the crontab command lists it; nothing when the user has none.
    struct Table
    {
        bool readable = false;
        std::optional<QByteArray> bytes;
    };

    static Table current()
    {
        QProcess process;
        process.start(QString::fromLatin1(Command), {QStringLiteral("-l")});
        Table table;
        if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit)
            return table;
        table.readable = true;
        const QByteArray output = process.readAllStandardOutput();
        if (process.exitCode() == 0)
            table.bytes = output;
        return table;
    }

    // Replaces the table with these bytes, or removes it.
    static bool replace(const std::optional<QByteArray> &bytes)
    {
        QProcess process;
        process.start(QString::fromLatin1(Command), {bytes ? QStringLiteral("-") : QStringLiteral("-r")});
        if (!process.waitForStarted(60'000))
            return false;
        if (bytes)
            process.write(*bytes);
        process.closeWriteChannel();
        if (!process.waitForFinished(60'000))
            return false;
        const Table now = current();
        return now.readable && now.bytes == bytes;
    }

    // Where the lock and the backup are; tests of the guard itself use files of their own.
    struct Files
    {
        QString lock = QString::fromLatin1(LockPath);
        // The saved table of a run that died holding the lock: one per user, as the tables are.
        QString backup = QStringLiteral("/tmp/tidewick-crontab-tests-%1.backup").arg(::geteuid());
    };

    CrontabGuard()
        : CrontabGuard(LockWait, Files())
    { }
    explicit CrontabGuard(std::chrono::milliseconds wait)
        : CrontabGuard(wait, Files())
    { }
    CrontabGuard(std::chrono::milliseconds wait, Files files)
        : m_files(std::move(files))
    {
        if (!lock(wait) || !putBackStaleBackup())
            return;
        const Table table = current();
        if (!table.readable) {
            m_error = QStringLiteral("The current crontab could not be listed.");
            return;
        }
        if (!writeBackup(table.bytes))
            return;
        m_original = table;
    }
    ~CrontabGuard()
    {
        if (m_original.readable && restore())
            QFile::remove(m_files.backup);
        if (m_lock >= 0)
            ::close(m_lock); // releases the lock
    }
    CrontabGuard(const CrontabGuard &) = delete;
    CrontabGuard &operator=(const CrontabGuard &) = delete;

    // The lock is held and the table saved: the test may change it.
    bool saved() const { return m_original.readable; }
    // Why not, for the test's failure message.
    QString error() const { return m_error; }
    const std::optional<QByteArray> &original() const { return m_original.bytes; }

    // Puts the saved table back unless it is already there; true when it is there afterwards.
    bool restore() const
    {
        if (!m_original.readable)
            return false;
        const Table now = current();
        if (now.readable && now.bytes == m_original.bytes)
            return true;
        return replace(m_original.bytes);
    }

private:
    bool fail(const QString &message)
    {
        m_error = message;
        return false;
    }

    static QString reason() { return QString::fromLocal8Bit(std::strerror(errno)); }

    bool lock(std::chrono::milliseconds wait)
    {
        const QString &path = m_files.lock;
        const QByteArray file = QFile::encodeName(path);
        m_lock = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        // Another user's file in the sticky /tmp may be refused for writing (fs.protected_regular);
        // flock() needs only a descriptor.
        if (m_lock < 0 && (errno == EACCES || errno == EPERM))
            m_lock = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (m_lock < 0)
            return fail(QStringLiteral("The lock file %1 could not be opened: %2").arg(path, reason()));
        ::fchmod(m_lock, 0666); // past the umask, so that every user's tests can open it; owner only

        QDeadlineTimer deadline(wait);
        bool told = false;
        while (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return fail(QStringLiteral("The lock file %1 could not be locked: %2").arg(path, reason()));
            if (deadline.hasExpired()) {
                return fail(QStringLiteral("Another test run has been using the crontab for more than %1 "
                                           "seconds (it holds %2: %3). Gave up waiting for it.")
                                .arg(std::chrono::duration_cast<std::chrono::seconds>(wait).count())
                                .arg(path, holder()));
            }
            if (!told) {
                qInfo("Waiting for another test run to finish with the crontab (%s).", qPrintable(holder()));
                told = true;
            }
            // Polled often: a waiter then wins over the holder's next test, which starts a process first.
            QThread::msleep(50);
        }
        // Who holds it, for a waiting run's message; a file opened for reading only stays as it is.
        if (::ftruncate(m_lock, 0) == 0) {
            const QByteArray who = QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
                                   QFile::encodeName(QCoreApplication::applicationFilePath()) + '\n';
            if (::pwrite(m_lock, who.constData(), size_t(who.size()), 0) != who.size())
                qWarning("Could not note this run in %s: %s", file.constData(), std::strerror(errno));
        }
        return true;
    }

    QString holder() const
    {
        char bytes[512];
        const ssize_t count = ::pread(m_lock, bytes, sizeof bytes - 1, 0);
        const QString text = count > 0 ? QString::fromLocal8Bit(bytes, count).trimmed() : QString();
        return text.isEmpty() ? QStringLiteral("a process that has not said which")
                              : QStringLiteral("pid ") + text;
    }

    // The backup holds "T" and the table's bytes, or "N" when there was no table.
    bool writeBackup(const std::optional<QByteArray> &table)
    {
        const QByteArray path = QFile::encodeName(m_files.backup);
        const QByteArray temporary = path + ".new";
        ::unlink(temporary.constData());
        const int fd =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return fail(QStringLiteral("The crontab could not be backed up in %1: %2")
                            .arg(QFile::decodeName(temporary), reason()));
        QByteArray bytes(1, table ? 'T' : 'N');
        if (table)
            bytes += *table;
        const bool written =
            ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
        ::close(fd);
        if (!written || ::rename(temporary.constData(), path.constData()) != 0) {
            const QString why = reason();
            ::unlink(temporary.constData());
            return fail(QStringLiteral("The crontab could not be backed up in %1: %2")
                            .arg(QFile::decodeName(path), why));
        }
        return true;
    }

    bool putBackStaleBackup()
    {
        const QByteArray path = QFile::encodeName(m_files.backup);
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            if (errno == ENOENT)
                return true;
            return fail(
                QStringLiteral("The crontab backup %1 could not be read: %2").arg(m_files.backup, reason()));
        }
        struct stat status = {};
        QByteArray bytes;
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()) {
            QFile file;
            if (file.open(fd, QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        ::close(fd);
        if (bytes.isEmpty() || (bytes.at(0) != 'T' && bytes.at(0) != 'N'))
            return fail(
                QStringLiteral("%1 is not a crontab backup of this user's: look at it, then remove it.")
                    .arg(m_files.backup));
        const std::optional<QByteArray> saved =
            bytes.at(0) == 'T' ? std::optional<QByteArray>(bytes.mid(1)) : std::nullopt;
        const Table found = current();
        if (!found.readable || found.bytes != saved) {
            qWarning("An earlier test run ended without putting the crontab back; restoring it from %s. "
                     "The table it had left:\n%s",
                     path.constData(), found.bytes.value_or(QByteArray("(none)")).constData());
            if (!replace(saved))
                return fail(QStringLiteral("The crontab an earlier test run left could not be put back from "
                                           "%1.")
                                .arg(m_files.backup));
        }
        ::unlink(path.constData());
        return true;
    }

    Files m_files;
    int m_lock = -1;
    Table m_original;
    QString m_error;
};
