#include "CheckNow.h"

#include "Bert.h"
#include "CommandLine.h"
#include "DatabaseLock.h"
#include "FolderList.h"
#include "FolderRelocation.h"
#include "Keys.h"
#include "Values.h"

#include <QDeadlineTimer>

#include <chrono>

namespace {

// How long the findings wait for whoever holds the database (a check that cron started, say).
constexpr std::chrono::milliseconds LockWait{3000};
// How long a check still running when the program ends gets to stop after the item at hand.
constexpr int StopWaitMs = 10000;
// The end of the client's log kept for the alert: its last line says what went wrong.
constexpr qsizetype LogKept = 8192;

} // namespace

CheckNow::CheckNow(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{ }

CheckNow::~CheckNow()
{
    if (!m_process)
        return;
    // The client stops after the item at hand on SIGTERM and records what it did; destroying a
    // QProcess that still runs would kill it in the middle of a move.
    m_process->disconnect(this);
    m_process->terminate();
    if (!m_process->waitForFinished(StopWaitMs))
        m_process->kill();
    m_process->waitForFinished(1000);
}

bool CheckNow::handlesTag(CommandTag tag)
{
    return tag == CommandTag::CheckNow || tag == CommandTag::RestoreLastCheck;
}

bool CheckNow::validateMenuItem(CommandTag tag) const
{
    return handlesTag(tag) && !isRunning();
}

void CheckNow::command(CommandTag tag)
{
    if (!validateMenuItem(tag))
        return;
    if (tag == CommandTag::CheckNow)
        start();
    else
        emit restoreRequested();
}

void CheckNow::start()
{
    if (isRunning())
        return;
    FolderList &folders = *m_services.folders;
    if (folders.modified()) {
        const int answer = m_services.bert->alertMessage(
            tr("Save the changes to the folder list before checking?"),
            tr("The check works on the saved folder list. Save saves your changes and starts the check; "
               "Cancel leaves them unsaved and checks nothing."),
            tr("Save"), Bert::AlertCancelButtonTitle(), 0, m_window, QString());
        // The save tells the user itself why it did not write the database.
        if (answer != 1 || !m_services.save || !m_services.save())
            return;
    } else if (folders.countOfFolderList() == 0) {
        m_services.bert->alertMessage(tr("There is no folder to check."),
                                      tr("Add a folder with File ▸ Add Folder… first."), std::nullopt,
                                      std::nullopt, 0, m_window, QString());
        return;
    }

    m_log.clear();
    m_startedAt = QDateTime::currentDateTimeUtc();
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_services.program);
    m_process->setArguments({QStringLiteral("--database"), m_services.databasePath});
    m_process->setStandardOutputFile(QProcess::nullDevice());
    connect(m_process.get(), &QProcess::readyReadStandardError, this, [this] {
        m_log += m_process->readAllStandardError();
        if (m_log.size() > LogKept)
            m_log = m_log.right(LogKept);
    });
    connect(m_process.get(), &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        m_log += m_process->readAllStandardError();
        if (status == QProcess::CrashExit)
            return processEnded(Ending::Crashed, exitCode);
        switch (exitCode) {
        case CommandLine::Finished: return processEnded(Ending::Finished, exitCode);
        case CommandLine::Failed: return processEnded(Ending::Failed, exitCode);
        case CommandLine::Cancelled: return processEnded(Ending::Cancelled, exitCode);
        case CommandLine::Busy: return processEnded(Ending::Busy, exitCode);
        case CommandLine::NotRecorded: return processEnded(Ending::NotRecorded, exitCode);
        default: return processEnded(Ending::Unexpected, exitCode);
        }
    });
    connect(m_process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Every other error ends in finished().
        if (error == QProcess::FailedToStart)
            processEnded(Ending::NotStarted, -1);
    });
    emit runningChanged(true);
    setStatus(tr("Checking your folders…"));
    m_process->start();
}

void CheckNow::processEnded(Ending ending, int exitCode)
{
    if (!m_process)
        return;
    const QString startError = m_process->errorString();
    // Deleted later: this runs inside one of its signals.
    m_process.release()->deleteLater();

    const qsizetype removed = ending == Ending::NotStarted ? 0 : takeFindings();
    const QString sentence = describe(ending, exitCode, qMax<qsizetype>(removed, 0));
    QString status = sentence;
    if (removed < 0)
        status += u' ' + tr("What it found shows after the next save.");
    emit runningChanged(false);
    setStatus(status);

    if (ending != Ending::Finished && ending != Ending::Cancelled) {
        QString info;
        if (ending == Ending::NotStarted)
            info = tr("“%1” could not be started: %2").arg(m_services.program, startError);
        else if (const QString line = lastLogLine(); !line.isEmpty())
            info = tr("The checking client said: %1").arg(line);
        if (ending == Ending::NotRecorded)
            info += u"\n\n" + tr("Restore Last Check… can put back what it removed.");
        m_services.bert->alertMessage(sentence, info.trimmed(), std::nullopt, std::nullopt, 0, m_window,
                                      QString());
    }
    emit finished(ending);
}

qsizetype CheckNow::takeFindings()
{
    const QDeadlineTimer deadline(LockWait);
    const Result<DatabaseLock> lock =
        DatabaseLock::acquire(m_services.databasePath, true, [&] { return deadline.hasExpired(); });
    if (!lock)
        return -1;
    const Result<Database::Contents> onDisk = Database::readFile(m_services.databasePath);
    if (!onDisk)
        return -1;
    // Folders are paired by path: the file's folders are found again as the list's were.
    FolderRelocation::relocate(onDisk->folders, m_services.home);
    qsizetype removed = 0;
    // "last" is stored in whole seconds, in the client's clock.
    const QDateTime since = m_startedAt.addSecs(-2);
    for (const std::shared_ptr<Folder> &folder : onDisk->folders) {
        const std::optional<QDateTime> last = folder->dateForKey(TheLastTouchedKey);
        if (last && *last >= since)
            removed += Values::toInt(folder->data().value(TheLastOutCountKey));
    }
    FolderList &folders = *m_services.folders;
    // The findings are no edit of the user's: a list without changes stays without.
    const bool hadChanges = folders.modified();
    folders.keepClientFindings(onDisk->folders);
    if (!hadChanges)
        folders.makeCopy();
    return removed;
}

QString CheckNow::describe(Ending ending, int exitCode, qsizetype removed)
{
    switch (ending) {
    case Ending::Finished:
        if (removed == 0)
            return tr("The check has finished: nothing was removed.");
        return removed == 1 ? tr("The check has finished: 1 item was removed.")
                            : tr("The check has finished: %1 items were removed.").arg(removed);
    case Ending::Cancelled: return tr("The check was stopped before its end; what it did is recorded.");
    case Ending::Busy:
        return tr("The check did not run: another check kept the folder settings busy. Nothing was "
                  "changed; try again in a moment.");
    case Ending::Failed:
        return tr("The check could not read or write the folder settings; nothing was changed.");
    case Ending::NotRecorded: return tr("The check removed items but could not record what it found.");
    case Ending::NotStarted: return tr("The check could not be started.");
    case Ending::Crashed: return tr("The checking client stopped unexpectedly.");
    case Ending::Unexpected: return tr("The check ended with an unexpected error (code %1).").arg(exitCode);
    }
    return {};
}

QString CheckNow::lastLogLine() const
{
    const QList<QByteArray> lines = m_log.trimmed().split('\n');
    QString line = QString::fromUtf8(lines.constLast()).trimmed();
    // "2026-12-07 21:40:03  Tidewick Client: …": the time stamp says nothing here.
    if (const qsizetype gap = line.indexOf(QStringLiteral("  ")); gap == 19)
        line = line.mid(gap + 2);
    return line;
}

void CheckNow::setStatus(const QString &text)
{
    emit statusChanged(text);
}
