#pragma once

#include "Result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class FileOps;
class Folder;

// One whole check, as the checking programs run it: take the database lock, read the folder
// database, check every enabled folder, carry out the actions (or only say what they would be),
// record what was found, and write the database back atomically.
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
    // One line per action and a summary per folder (the programs write them to standard error).
    std::function<void(const QString &line)> log;
    // What "now" is for age rules and the recorded dates; invalid means the current time.
    QDateTime now;
    // A second run while one holds the lock: wait for it (true) or give up at once (false).
    bool waitForLock = true;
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
};

// Runs the check. An unreadable database changes nothing and answers an error saying why.
Result<Summary> run(const Options &options);

// Puts the items of the last check back where they were, from the journal beside the database,
// never overwriting anything; what cannot be put back is logged. Answers how many were restored.
Result<int> restoreLast(const QString &databasePath, const std::function<void(const QString &)> &log);

} // namespace CheckRun
