#pragma once

// The real cron daemon, for the end-to-end tests that let it run lines of the user's real
// crontab: the daemon that is already running, or one this fixture starts (only root can). The
// table stays under a CrontabGuard meanwhile: the machine-wide lock is held and the table is put
// back afterwards.

#include "CrontabGuard.h"

#include <QProcess>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class CronDaemon
{
public:
    static constexpr const char *Program = "/usr/sbin/cron";
    // cron reads its tables and starts the "every minute" lines at the turn of each minute: two
    // turns and a margin.
    static constexpr std::chrono::seconds Wait{130};

    // Why cron cannot be used here, for the test's skip message; nothing when it can.
    static QString unavailable();
    // The pid of a cron daemon that is already running, or 0.
    static qint64 runningPid();

    CronDaemon() = default;
    ~CronDaemon();
    CronDaemon(const CronDaemon &) = delete;
    CronDaemon &operator=(const CronDaemon &) = delete;

    // Takes the crontab lock (waiting for another run that holds it), saves the table, and starts
    // a daemon unless one is running. False, with error() saying why, when any of it fails.
    bool start();
    // Puts the table back, stops the daemon this fixture started and releases the lock. True when
    // the table is as it was.
    bool stop();

    QString error() const { return m_error; }
    // The saved table and its guard, from a successful start() until stop().
    CrontabGuard &guard() { return *m_guard; }

    // Polls done() twice a second until it answers true or Wait has passed. False only when the
    // daemon this fixture started stopped on the way (error() then holds what it printed): whether
    // done() came true the test checks itself, and says what did not happen.
    bool waitUntil(const std::function<bool()> &done);

private:
    std::unique_ptr<CrontabGuard> m_guard;
    std::unique_ptr<QProcess> m_daemon; // when this fixture started it
    QString m_error;
};
