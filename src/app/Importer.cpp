/*
 * Runs the importer program under a single time bound and reports how it ended. The deadline is
 * fixed before the program starts, so the run and the later waits for the database and its
 * completion marker share it. A missing program, a failed start, a timeout and a failing exit each
 * yield their own outcome and message. Success removes the marker.
 */
#include "Importer.h"

#include "Task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <thread>

Importer::Importer(const QString &program, const QString &databasePath, const QString &markerPath)
    : m_program(program)
    , m_databasePath(databasePath)
    , m_markerPath(markerPath)
{ }

Importer::Report Importer::run() const
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + m_bound;
    // The bound is rounded up for the message, so a 1500 ms bound reads as 2 seconds.
    const int seconds = int(std::chrono::ceil<std::chrono::seconds>(m_bound).count());
    const QString late = tr("The importer did not finish within %n second(s).", nullptr, seconds);

    if (!QFileInfo(m_program).isExecutable())
        return {Outcome::NotStarted, tr("The importer “%1” is missing from the application or cannot be run.")
                                         .arg(QDir::toNativeSeparators(m_program))};

    Task::Options options;
    options.keepErrorOutput = true;
    options.timeout = m_bound;
    const Task::Outcome ran = Task::run(m_program, {}, options);
    if (!ran.started)
        return {Outcome::NotStarted,
                tr("The importer “%1” could not be started.").arg(QDir::toNativeSeparators(m_program))};
    if (ran.timedOut)
        return {Outcome::TimedOut, late};
    if (!ran.succeeded()) {
        // The importer says what went wrong on its error output; its last line is the summary.
        const QString said = QString::fromUtf8(ran.errorOutput).trimmed().split(u'\n').constLast().trimmed();
        // When the error output is empty, Task's own failure reason is used instead.
        return {Outcome::Failed, said.isEmpty() ? ran.failureReason(m_program) : said};
    }

    // The database first, then the marker that says it is complete.
    if (!waitFor(m_databasePath, deadline) || !waitFor(m_markerPath, deadline))
        return {Outcome::TimedOut, late};
    // The marker is removed once seen, so a later run waits for a fresh one.
    QFile::remove(m_markerPath);
    return {Outcome::Imported, {}};
}

bool Importer::waitFor(const QString &path, std::chrono::steady_clock::time_point deadline) const
{
    while (!QFileInfo::exists(path)) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        // A wait never sleeps past the deadline, so it ends within one poll interval of the file
        // appearing or of the bound.
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(m_pollInterval, deadline - now));
    }
    return true;
}
