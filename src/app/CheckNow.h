#pragma once

#include "CommandTag.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>

class Bert;
class FolderList;

// "Check Now": runs the checking client that shows its progress on every enabled folder of the
// saved database, at once, and takes what it found into the folder list.
//
// The client reads the database, not the list in memory, so unsaved changes are saved first (the
// user is asked; Cancel starts nothing). While it runs the user may go on editing: when it ends,
// the database is read again under its lock and only the client's findings are taken into the
// list (FolderList::keepClientFindings), so the folders' descriptions say what it did and the
// edits made meanwhile stay. How it ended is told in a sentence (statusChanged); what went wrong
// is also told in an alert.
//
// It decides and asks through Bert and shows nothing itself; the window shows runningChanged and
// statusChanged. The program and the save are passed in, so tests start what they like.
class CheckNow : public QObject
{
    Q_OBJECT

public:
    // How a run ended.
    enum class Ending {
        Finished,    // the check ran to its end
        Cancelled,   // stopped by the user (or a signal) after the item at hand
        Busy,        // another check kept the database; nothing was done
        Failed,      // the database could not be read or written; nothing was changed
        NotRecorded, // items were acted on, but the findings could not be stored
        NotStarted,  // the client could not be started
        Crashed,     // the client ended without an exit code of its own
        Unexpected,  // an exit code the client does not give for a check
    };
    Q_ENUM(Ending)

    struct Services
    {
        FolderList *folders = nullptr;
        Bert *bert = nullptr;
        // The application's save of the folder list; true when the database was written.
        std::function<bool()> save;
        QString program;      // the checking client ("Tidewick Client")
        QString databasePath; // the database it checks
        QString home;         // the home folder the folders' references are relative to
    };

    explicit CheckNow(Services services, QObject *parent = nullptr);
    // A check still running is asked to stop after the item at hand (what it did is recorded)
    // and given a few seconds for it.
    ~CheckNow() override;

    // The window the alerts belong to.
    void setWindow(QObject *window) { m_window = window; }

    bool isRunning() const { return m_process != nullptr; }
    // The commands this class answers, and whether they are enabled: neither while a check runs.
    static bool handlesTag(CommandTag tag);
    bool validateMenuItem(CommandTag tag) const;

    // The sentence that tells how a run ended; removed counts the items the check removed.
    static QString describe(Ending ending, int exitCode, qsizetype removed);

public slots:
    // A menu item or button: Check Now starts a check, Restore Last Check asks for its dialog.
    void command(CommandTag tag);
    // Check Now.
    void start();

signals:
    void runningChanged(bool running);
    // A sentence for the window: that a check runs, or how the last one ended.
    void statusChanged(const QString &text);
    void finished(CheckNow::Ending ending);
    // Restore Last Check was chosen: the window shows its dialog.
    void restoreRequested();

private:
    void processEnded(Ending ending, int exitCode);
    // Reads the database under its lock and takes the client's findings into the list; answers
    // how many items the folders checked since the start say were removed, or -1 when the
    // database could not be read now.
    qsizetype takeFindings();
    // The last line the client logged, without its time stamp.
    QString lastLogLine() const;
    void setStatus(const QString &text);

    Services m_services;
    QPointer<QObject> m_window;
    std::unique_ptr<QProcess> m_process;
    QDateTime m_startedAt;
    QByteArray m_log; // the end of the client's log (its standard error)
};
