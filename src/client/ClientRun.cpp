#include "ClientRun.h"

#include "CheckRun.h"
#include "LogWriter.h"
#include "Paths.h"

#include <QDeadlineTimer>
#include <QThread>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString count(qsizetype n, const QString &one, const QString &many)
{
    return n == 1 ? u"1 "_s + one : u"%1 "_s.arg(n) + many;
}

} // namespace

ClientRun::ClientRun(ClientOptions options, QString programName, LogWriter &log)
    : m_options(std::move(options))
    , m_programName(std::move(programName))
    , m_log(log)
{ }

QString ClientRun::databasePath() const
{
    return m_options.databasePath.isEmpty() ? Paths::databaseFile() : m_options.databasePath;
}

int ClientRun::exec(const Hooks &hooks) const
{
    if (m_options.action == ClientOptions::Action::RestoreLast)
        return restoreLast(hooks);
    return check(hooks);
}

// The wait before a run starts, for another check or for the application's save, bounded by the
// --wait time and cut short by Cancel or a signal. When the run could not start, it tells which of
// the two ended the wait.
class ClientRun::Wait
{
public:
    Wait(const ClientRun &run, const Hooks &hooks)
        : m_run(run)
        , m_hooks(hooks)
        , m_deadline(std::chrono::seconds(run.m_options.waitSeconds))
    { }

    std::function<bool()> stop()
    {
        return [this] {
            m_stopped = m_hooks.cancelRequested && m_hooks.cancelRequested();
            m_expired = !m_stopped && m_deadline.hasExpired();
            return m_stopped || m_expired;
        };
    }

    std::function<void()> started() const
    {
        return [this] {
            m_run.m_log.write(
                u"%1: another check, or Tidewick saving, is using the folder database; waiting up to %2."_s
                    .arg(m_run.m_programName, seconds()));
            m_run.m_log.flush();
        };
    }

    // The exit code when the wait ended the run; nothing when it failed for another reason.
    std::optional<int> gaveUp() const
    {
        if (m_stopped) {
            m_run.m_log.write(u"%1: stopped while waiting for the folder database; nothing was done."_s.arg(
                m_run.m_programName));
            return CommandLine::Cancelled;
        }
        if (m_expired) {
            m_run.m_log.write(
                u"%1: the folder database was still in use after %2; nothing was done. The next "
                u"check will try again."_s.arg(m_run.m_programName, seconds()));
            return CommandLine::Busy;
        }
        return std::nullopt;
    }

private:
    QString seconds() const { return count(m_run.m_options.waitSeconds, u"second"_s, u"seconds"_s); }

    const ClientRun &m_run;
    const Hooks &m_hooks;
    QDeadlineTimer m_deadline;
    bool m_stopped = false;
    bool m_expired = false;
};

int ClientRun::check(const Hooks &hooks) const
{
    const QString database = Paths::abbreviated(databasePath());
    m_log.write(m_options.dryRun ? u"%1: dry run of the folders in %2; nothing will be changed."_s.arg(
                                       m_programName, database)
                                 : u"%1: checking the folders in %2."_s.arg(m_programName, database));
    // How long the check may wait to start. A dry run only reads (the database is replaced by a
    // rename when written), so it never waits.
    Wait wait(*this, hooks);
    CheckRun::Options options;
    options.databasePath = databasePath();
    options.home = Paths::home();
    options.dryRun = m_options.dryRun;
    // The log is written out before the program waits for an answer, and as the items go by.
    if (hooks.confirm)
        options.confirm = [&](const Folder &folder, const QStringList &items) {
            m_log.flush();
            return hooks.confirm(folder, items);
        };
    options.cancelRequested = hooks.cancelRequested;
    options.tick = [this] { m_log.flushIfStale(); };
    if (hooks.progress)
        options.progress = hooks.progress;
    options.log = [this](const QString &line) { m_log.write(line); };
    options.logUtf8 = [this](QByteArrayView line) { m_log.writeUtf8(line); };
    // "slow": the pause between items. What was done so far is in the log before it, and Cancel or
    // a signal is felt within a tenth of a second.
    options.pause = [&](double seconds) {
        m_log.flush();
        for (qint64 left = qint64(seconds * 1000); left > 0; left -= 100) {
            if (hooks.cancelRequested && hooks.cancelRequested())
                return;
            QThread::msleep(ulong(qMin<qint64>(left, 100)));
        }
    };
    options.waitForLock = true;
    options.stopWaiting = wait.stop();
    options.waiting = wait.started();
    options.waitingToStore = [this] {
        m_log.write(u"%1: Tidewick is saving the folder database; waiting to store what was found."_s.arg(
            m_programName));
        m_log.flush();
    };

    const Result<CheckRun::Summary> result = CheckRun::run(options);
    if (!result) {
        if (const std::optional<int> exitCode = wait.gaveUp())
            return *exitCode;
        m_log.write(u"%1: the check could not run: %2"_s.arg(m_programName, result.error()));
        return CommandLine::Failed;
    }
    const CheckRun::Summary &summary = *result;
    const QString folders = count(summary.foldersChecked, u"folder checked"_s, u"folders checked"_s);
    const QString items = count(summary.itemsRemoved, u"item"_s, u"items"_s);
    const QString skipped = count(summary.itemsSkipped, u"item skipped"_s, u"items skipped"_s);
    QString text;
    if (m_options.dryRun)
        text = u"%1: dry run %2 %3, %4 to remove, %5; nothing was changed."_s.arg(
            m_programName, summary.cancelled ? u"stopped after"_s : u"finished:"_s, folders, items, skipped);
    else
        text = u"%1: check %2 %3, %4 removed, %5."_s.arg(
            m_programName, summary.cancelled ? u"stopped after"_s : u"finished:"_s, folders, items, skipped);
    m_log.write(text);
    if (!summary.notRecorded.isEmpty()) {
        m_log.write(
            u"%1: what the check found was not recorded: %2"_s.arg(m_programName, summary.notRecorded));
        m_log.flush();
        return CommandLine::NotRecorded;
    }
    m_log.flush();
    return summary.cancelled ? CommandLine::Cancelled : CommandLine::Finished;
}

int ClientRun::restoreLast(const Hooks &hooks) const
{
    m_log.write(u"%1: putting back the items of the last check (%2)."_s.arg(
        m_programName, Paths::abbreviated(databasePath())));
    Wait wait(*this, hooks);
    const Result<int> restored = CheckRun::restoreLast(
        databasePath(), [this](const QString &line) { m_log.write(line); }, wait.stop(), wait.started());
    if (!restored) {
        if (const std::optional<int> exitCode = wait.gaveUp())
            return *exitCode;
        m_log.write(u"%1: nothing was put back: %2"_s.arg(m_programName, restored.error()));
        return CommandLine::Failed;
    }
    m_log.write(u"%1: %2 put back."_s.arg(m_programName, count(*restored, u"item"_s, u"items"_s)));
    return CommandLine::Finished;
}
