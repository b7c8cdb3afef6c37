#pragma once

#include "Result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class FileOps;
class Folder;

// One whole check, as the checking programs run it: take the check lock (one check at a time), read
// the folder database, check every enabled folder, carry out the actions (or only say what they
// would be), and store what was found.
//
// The database lock is held only to read the file and, at the end, to write it: never while a
// folder set to ask first waits for its answer, nor during a long check, so the application's save
// never waits for a check for long. The application may well have saved the user's edits in the
// meantime, so the findings are stored into the folders as they are on disk then (FolderMerge):
// under the database lock the file is read again, the folders this check looked at take their
// findings, and the file is written atomically. Every edit the user saved meanwhile stays.
namespace CheckRun {

struct Options
{
    QString databasePath; // the folder database; its journal and lock file lie beside it
    QString home;         // the home folder the folders' references are relative to
    bool dryRun = false;  // say what would happen, change nothing (not even the database)
    // Asks before acting on a folder with "conf" on; answers whether to go ahead. Without it
    // (the hidden program) such folders are left alone and the log says so.
    std::function<bool(const Folder &folder, const QStringList &itemPaths)> confirm;
    // Polled between items; true stops the run after the current item (the database still
    // records what was done).
    std::function<bool()> cancelRequested;
    // Progress through the items of all folders: done counts the items acted on (or left alone)
    // so far, total the items to act on in the folders listed so far (it grows folder by
    // folder); currentPath is the item about to be acted on, or a folder just listed.
    std::function<void(qsizetype done, qsizetype total, const QString &currentPath)> progress;
    // Called where progress would be (before each item, after each folder is listed), with
    // nothing to show: the programs write out their log there. Cheaper than progress, which
    // makes each item's path as text.
    std::function<void()> tick;
    // One line per action and a summary per folder (the programs write them to standard error).
    std::function<void(const QString &line)> log;
    // The same log for lines made as UTF-8 (a dry run's line per item), each valid and holding
    // nothing to escape; log when none.
    std::function<void(QByteArrayView line)> logUtf8;
    // What "now" is for age rules and the recorded dates; invalid means the current time.
    QDateTime now;
    // Another check running, or the application saving, when this run starts: wait for it (true)
    // or give up at once (false). Storing the findings at the end always waits for a save.
    bool waitForLock = true;
    // Polled while waiting before the check starts; true gives up, changing nothing. By default
    // cancelRequested.
    std::function<bool()> stopWaiting;
    // Called once when the run has to wait before it starts; by default a line is logged.
    std::function<void()> waiting;
    // Called once when storing the findings has to wait for the application's save; by default a
    // line is logged.
    std::function<void()> waitingToStore;
    // Waits between the items of a folder with "slow" on; by default sleeps, polling
    // cancelRequested.
    std::function<void(double seconds)> pause;
    // The file-system calls; the real ones when none (tests make single steps fail).
    FileOps *fileOps = nullptr;
};

struct Summary
{
    int foldersChecked = 0;
    int itemsRemoved = 0; // moved to the Trash, deleted or moved to the "Moved To" folder
    int itemsSkipped = 0; // changed during the check, partial downloads, errors, not confirmed
    bool cancelled = false;
    // Items were acted on, but what the check found could not be stored in the database (a full
    // disk, say): why. The journal lists what was done, so it can still be put back.
    QString notRecorded;
};

// Runs the check. An unreadable database changes nothing and answers an error saying why.
Result<Summary> run(const Options &options);

// Puts the items of the last check back where they were, from the journal beside the database,
// never overwriting anything; what cannot be put back is logged. Waits for a check that is
// running, polling stopWaiting (when given) to give up. Answers how many were restored.
Result<int> restoreLast(const QString &databasePath, const std::function<void(const QString &)> &log,
                        const std::function<bool()> &stopWaiting = {},
                        const std::function<void()> &waiting = {});

} // namespace CheckRun
