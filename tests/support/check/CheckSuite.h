#pragma once

// The base of the checking engine's suites that run whole checks on real files: a fresh temporary
// home for every test with the folder database's place in it, a fixed "now", and checks run there
// with their log collected. A suite derives from QObject and from this.

#include "CheckFixtures.h"
#include "CheckRun.h"
#include "TestHome.h"

#include <QDateTime>
#include <QStringList>

#include <memory>

class CheckSuite
{
protected:
    // Replaces the home with a fresh one, made inside parent when given; false when it could not
    // be made.
    bool makeHome(const QString &parent = QString());

    QString path(const QString &relative) const { return m_home->filePath(relative); }
    // The date so many days before m_now, in milliseconds since 1970.
    qint64 daysAgo(double days) const;

    // A check of m_database at now (m_now when not given) whose log lines go to m_log and whose
    // "slow" folders do not wait.
    CheckRun::Options options(const QDateTime &now = {});
    // Runs the check with an empty log.
    Result<CheckRun::Summary> run(const CheckRun::Options &options);
    // The folders as the database holds them now.
    Database::Folders stored() const;

    std::unique_ptr<TestHome> m_home;
    QString m_database;
    QStringList m_log;
    const QDateTime m_now{QDate(2026, 3, 4), QTime(12, 0), Qt::LocalTime};
};
