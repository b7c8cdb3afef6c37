/*
 * Runs the real cron daemon for end-to-end tests. start() first takes a CrontabGuard, which holds
 * the lock and the saved table. It then either uses the daemon that /run/crond.pid names or starts
 * /usr/sbin/cron under a QProcess. waitUntil() polls the test's condition while watching that
 * process. stop() restores the table, ends the process this fixture started and drops the guard
 * last; the destructor also runs it. runningPid() serves both unavailable() and start(), so both
 * see the same daemon.
 */
#include "CronDaemon.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString CronDaemon::unavailable()
{
    if (!QFileInfo(QString::fromLatin1(Program)).isExecutable() ||
        !QFileInfo(QString::fromLatin1(CrontabGuard::Command)).isExecutable())
        return u"cron is not installed (Debian package \"cron\", see scripts/setup-debian.sh)"_s;
    // A user other than root can only use a daemon that is already running, so without one the
    // test is skipped.
    if (::geteuid() != 0 && runningPid() == 0)
        return u"No cron daemon is running, and only root can start one (CI runs this test as root)."_s;
    return {};
}

qint64 CronDaemon::runningPid()
{
    bool ok = false;
    // A missing or unreadable pid file reads as an empty array, which fails toLongLong and answers
    // 0.
    const qint64 pid = readFile(u"/run/crond.pid"_s).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0)
        return 0;
    // The pid must still belong to a process named cron. A stale pid file, or a pid now used by
    // another program, answers 0.
    return readFile(u"/proc/%1/comm"_s.arg(pid)).trimmed() == "cron" ? pid : 0;
}

CronDaemon::~CronDaemon()
{
    stop();
}

bool CronDaemon::start()
{
    m_guard = std::make_unique<CrontabGuard>();
    if (!m_guard->saved()) {
        m_error = m_guard->error();
        // Dropping the failed guard makes stop() treat the table as having nothing to restore,
        // instead of calling restore() on a table that was never saved.
        m_guard.reset();
        return false;
    }
    if (const qint64 pid = runningPid()) {
        qInfo("Using the cron daemon that is already running (pid %lld).", pid);
        return true;
    }
    m_daemon = std::make_unique<QProcess>();
    m_daemon->setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cron in the foreground, so the QProcess is the daemon itself and stop() can
    // terminate it.
    m_daemon->start(QString::fromLatin1(Program), {u"-f"_s});
    if (!m_daemon->waitForStarted(10'000)) {
        m_error = m_daemon->errorString();
        return false;
    }
    // A daemon that cannot run (another one holds its lock) ends at once and says why.
    if (m_daemon->waitForFinished(1'500)) {
        m_error = QString::fromLocal8Bit(m_daemon->readAll());
        return false;
    }
    return true;
}

bool CronDaemon::stop()
{
    // With no guard, because start() was never called or failed, there is nothing to restore, and
    // that counts as restored.
    const bool restored = !m_guard || m_guard->restore();
    if (m_daemon) {
        m_daemon->terminate();
        if (!m_daemon->waitForFinished(10'000))
            m_daemon->kill();
        m_daemon->waitForFinished(5'000);
        m_daemon.reset();
    }
    // The lock goes last: a run waiting for it may start a cron daemon of its own.
    m_guard.reset();
    return restored;
}

bool CronDaemon::waitUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(Wait);
    while (!done() && !deadline.hasExpired()) {
        // Only a daemon this fixture started is watched. A daemon that was already running is
        // never checked here.
        if (m_daemon && m_daemon->state() == QProcess::NotRunning) {
            m_error = u"The cron daemon stopped: "_s + QString::fromUtf8(m_daemon->readAll());
            return false;
        }
        QThread::msleep(500);
    }
    return true;
}
