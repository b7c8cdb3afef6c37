/*
 * Gives each check suite a fresh home, the database path inside it, and ready-made run options
 * whose log lines are collected in m_log. Call makeHome before any of the other methods.
 */
#include "CheckSuite.h"

using namespace Qt::StringLiterals;

bool CheckSuite::makeHome(const QString &parent)
{
    m_home = parent.isEmpty() ? std::make_unique<TestHome>() : std::make_unique<TestHome>(parent);
    m_database = m_home->filePath(u"Library/Application Support/Tidewick/Tidewick.data"_s);
    return m_home->isValid();
}

qint64 CheckSuite::daysAgo(double days) const
{
    // 86400000 is the number of milliseconds in a day, so daysAgo(1.5) is m_now minus 129600000.
    return m_now.toMSecsSinceEpoch() - qint64(days * 86400000);
}

CheckRun::Options CheckSuite::options(const QDateTime &now)
{
    CheckRun::Options o;
    o.databasePath = m_database;
    o.home = m_home->path();
    o.now = now.isValid() ? now : m_now;
    // The lambda captures this, so the options must not be used after the suite is gone.
    o.log = [this](const QString &line) { m_log.append(line); };
    // A pause that returns at once, so waits in the check cost no time in tests.
    o.pause = [](double) {};
    return o;
}

Result<CheckRun::Summary> CheckSuite::run(const CheckRun::Options &options)
{
    // Clearing the log first leaves m_log holding only the lines of this run.
    m_log.clear();
    return CheckRun::run(options);
}

Database::Folders CheckSuite::stored() const
{
    return Fixtures::readDatabase(m_database, m_home->path());
}
