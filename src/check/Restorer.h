#pragma once

#include "FileOps.h"
#include "Journal.h"
#include "Result.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Puts the items of the last check back where they were, from its journal: items in the Trash
// (their .trashinfo removed afterwards) and items in a "Moved To" folder. Nothing is overwritten:
// when the original place is taken the item gets the next free name there ("name 2.ext"), and
// a missing original folder is made again. Items deleted for good are reported as lost to
// restoring, and so is an item that is no longer where the journal says (or is another file
// now). Folders the check made (dated folders) are removed when they are empty again.
//
// It takes the check lock, as a check does: putting back while a check runs would race it. It does
// not write the database.
namespace Restorer {

// What became of one action of the journal that was to be undone.
enum class Outcome {
    Restored,        // back at its old place under its own name
    RestoredRenamed, // back in its old folder under the next free name: its own was taken
    AlreadyRestored, // put back by an earlier restore
    DeletedForGood,
    NoLongerThere, // not where the journal says any more (the Trash was emptied, say)
    AnotherItem,   // that place holds another item now
    FolderNotMade, // its old folder is gone and could not be made again
    MoveFailed,    // the move back failed; detail says why
    CutShort,      // the check stopped during this action: the item may be where it was going
};

struct ItemReport
{
    int number = 0; // the action's number in the journal
    Journal::Kind kind = Journal::Kind::Trash;
    QByteArray source;     // where the item was before the check
    QByteArray where;      // where the check put it (for CutShort: the folder it was going to)
    QByteArray restoredAs; // where it is now, when it was put back
    Outcome outcome = Outcome::Restored;
    QString detail;          // MoveFailed: the mover's reason, as a sentence part
    bool madeFolder = false; // its old folder was gone and was made again
    QString journalProblem;  // put back, but the journal could not record it
    bool restored() const { return outcome == Outcome::Restored || outcome == Outcome::RestoredRenamed; }
};

struct Report
{
    std::vector<ItemReport> items; // latest action first, the order they were undone in
    bool journalEmpty = false;     // no check has acted on anything yet
    int restoredCount() const;
};

// The actions of a journal whose items can be offered for putting back: moved to the Trash or
// into a "Moved To" folder, finished, and not put back since; in the order they happened.
std::vector<Journal::Entry> restorable(const Journal::Contents &contents);

// Puts back the actions whose numbers are in selection (every action when there is none); the
// others stay as they are. Waits for a running check, polling stopWaiting (when given) to give
// up; waiting is called once when it has to wait. An action that was not done is reported only
// when its item is gone from its old place (the check may have moved it).
Result<Report> restore(const QString &databasePath, FileOps &ops, const std::optional<QSet<int>> &selection,
                       const std::function<bool()> &stopWaiting = {},
                       const std::function<void()> &waiting = {});

// One line for the log about an item, in the checking programs' words.
QString logLine(const ItemReport &item);

// Everything back, every item logged (by default a line is logged when it has to wait). Answers
// how many were put back.
Result<int> restoreLast(const QString &databasePath, FileOps &ops,
                        const std::function<void(const QString &)> &log,
                        const std::function<bool()> &stopWaiting = {},
                        const std::function<void()> &waiting = {});

} // namespace Restorer
