#include "ClientRun.h"

#include "CheckRun.h"
#include "LogWriter.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <optional>

namespace {

// Texts a person reads, in the log or on screen.
struct ClientRunText
{
    Q_DECLARE_TR_FUNCTIONS(ClientRun)
};

} // namespace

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
                ClientRunText::tr(
                    "%1: another check, or Tidewick saving, is using the folder database; waiting up to %2.")
                    .arg(m_run.m_programName, seconds()));
            m_run.m_log.flush();
        };
    }

    // The exit code when the wait ended the run; nothing when it failed for another reason.
    std::optional<int> gaveUp() const
    {
        if (m_stopped) {
            m_run.m_log.write(
                ClientRunText::tr("%1: stopped while waiting for the folder database; nothing was done.")
                    .arg(m_run.m_programName));
            return CommandLine::Cancelled;
        }
        if (m_expired) {
            m_run.m_log.write(
                ClientRunText::tr(
                    "%1: the folder database was still in use after %2; nothing was done. The next "
                    "check will try again.")
                    .arg(m_run.m_programName, seconds()));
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
    m_log.write(m_options.dryRun
                    ? ClientRunText::tr("%1: dry run of the folders in %2; nothing will be changed.")
                          .arg(m_programName, database)
                    : ClientRunText::tr("%1: checking the folders in %2.").arg(m_programName, database));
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
    options.logUtf8 = [this](QByteArrayView line) { m_log.writePlainUtf8(line); };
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
        m_log.write(
            ClientRunText::tr("%1: Tidewick is saving the folder database; waiting to store what was found.")
                .arg(m_programName));
        m_log.flush();
    };

    const Result<CheckRun::Summary> result = CheckRun::run(options);
    if (!result) {
        if (const std::optional<int> exitCode = wait.gaveUp())
            return *exitCode;
        m_log.write(ClientRunText::tr("%1: the check could not run: %2").arg(m_programName, result.error()));
        return CommandLine::Failed;
    }
    const CheckRun::Summary &summary = *result;
    const QString folders = count(summary.foldersChecked, ClientRunText::tr("folder checked"),
                                  ClientRunText::tr("folders checked"));
    const QString items = count(summary.itemsRemoved, ClientRunText::tr("item"), ClientRunText::tr("items"));
    const QString skipped =
        count(summary.itemsSkipped, ClientRunText::tr("item skipped"), ClientRunText::tr("items skipped"));
    QString text;
    if (m_options.dryRun)
        text =
            ClientRunText::tr("%1: dry run %2 %3, %4 to remove, %5; nothing was changed.")
                .arg(m_programName,
                     summary.cancelled ? ClientRunText::tr("stopped after") : ClientRunText::tr("finished:"),
                     folders, items, skipped);
    else
        text =
            ClientRunText::tr("%1: check %2 %3, %4 removed, %5.")
                .arg(m_programName,
                     summary.cancelled ? ClientRunText::tr("stopped after") : ClientRunText::tr("finished:"),
                     folders, items, skipped);
    m_log.write(text);
    if (!summary.notRecorded.isEmpty()) {
        m_log.write(ClientRunText::tr("%1: what the check found was not recorded: %2")
                        .arg(m_programName, summary.notRecorded));
        m_log.flush();
        return CommandLine::NotRecorded;
    }
    m_log.flush();
    return summary.cancelled ? CommandLine::Cancelled : CommandLine::Finished;
}

int ClientRun::restoreLast(const Hooks &hooks) const
{
    m_log.write(ClientRunText::tr("%1: putting back the items of the last check (%2).")
                    .arg(m_programName, Paths::abbreviated(databasePath())));
    Wait wait(*this, hooks);
    const Result<int> restored = CheckRun::restoreLast(
        databasePath(), [this](const QString &line) { m_log.write(line); }, wait.stop(), wait.started());
    if (!restored) {
        if (const std::optional<int> exitCode = wait.gaveUp())
            return *exitCode;
        m_log.write(ClientRunText::tr("%1: nothing was put back: %2").arg(m_programName, restored.error()));
        return CommandLine::Failed;
    }
    m_log.write(
        ClientRunText::tr("%1: %2 put back.")
            .arg(m_programName, count(*restored, ClientRunText::tr("item"), ClientRunText::tr("items"))));
    return CommandLine::Finished;
}
