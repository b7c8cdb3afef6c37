#pragma once

#include "FileOps.h"
#include "FileStat.h"
#include "Folder.h"
#include "PlistValue.h"
#include "Scanner.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

// Checking one folder without changing anything: list its items, count their hits against the
// items of the last check, and decide which meet the rules. The checking programs carry the plan
// out (FolderActions); the application shows it as a preview.
namespace FolderCheck {

// The folder's action ("play").
enum Action { MoveToTrash = 0, DeleteForGood = 1, MoveToFolder = 2 };

// One item that meets the rules, as it was when listed.
struct PlannedAction
{
    QByteArray path; // native
    FileStat stat;
    Scanner::FileId folder; // the folder it lies in
    quint32 hits = 0;
    PlistValue firstSeen; // "idat": when a check first saw it

    QString displayPath() const;
};

struct Plan
{
    bool listed = false;   // false when the folder itself could not be listed
    QString error;         // why not
    qint64 action = 0;     // "play"; values other than Action do nothing
    QString destination;   // MoveToFolder: the "Moved To" folder, with the dated subfolder for "datf"
    QString movedToFolder; // MoveToFolder: the "Moved To" folder itself
    bool datedFolder = false;
    // A deque: a folder of many matching items grows it without copying it, nor touching twice
    // its memory.
    std::deque<PlannedAction> actions;
    // The records ("fist") of the items that stay; the items of actions join them when an action
    // does not happen.
    Folder::Items remaining;
    int leftAlone = 0;         // partial downloads that met the rules
    qsizetype listedItems = 0; // every item found
    QStringList notes;         // entries that could not be read, partial downloads left alone
};

struct Context
{
    QDateTime now;
    FileOps *ops = nullptr; // the real calls when none
    // Folders never entered nor taken as items besides the "Moved To" folder (the folder of the
    // database, the Trash).
    QStringList avoid;
    // Files and folders never taken as items at any depth, even when they lie directly in the
    // watched folder (the database, its lock file and journal; the Trash's own folders).
    QStringList neverItems;
    std::function<bool()> shouldStop;
    // Whether to make the records of the items that stay (a dry run writes none).
    bool recordItems = true;
    // Called for every listed entry as soon as it is decided, so a preview can show the plan
    // while a large folder is still being listed: matched is the entry's planned action (valid
    // during the call only) when it will be acted on, null otherwise; listedSoFar counts the
    // entries listed up to and including this one.
    std::function<void(const PlannedAction *matched, qsizetype listedSoFar)> onEntry;
};

// Lists the folder and decides. Nothing on disk changes. A folder that is one of the system's own
// (FolderPolicy) is not listed at all.
Plan plan(const Folder &folder, const Context &context);

// What a check never touches, whatever the rules say, for the database at databasePath and the
// Trash at homeTrash: avoid and neverItems of a Context.
struct Guarded
{
    QStringList avoid;
    QStringList neverItems;
};
Guarded guardedPlaces(const QString &databasePath, const QString &homeTrash);

// The Trash an item lies in: the Trash's own folder (holding "files" and "info") when the item is
// inside a Trash's "files" folder at any depth, else empty. Works for the home Trash and for the
// Trash folders at the top of other volumes.
QByteArray trashOf(const QByteArray &path);
// The ".trashinfo" file describing an item that lies directly in a Trash's "files" folder, else
// empty. The two go together: the file without its information is a stray, and the information
// without its file a ghost entry in the file manager's Trash.
QByteArray trashInfoFor(const QByteArray &path);

// The record ("fist" entry) of an item that stays: the keys Item::withPath makes, from what the
// listing read, with the first-seen date and hits carried over.
std::shared_ptr<Item> itemRecord(const QString &path, const FileStat &st, const PlistValue &firstSeen,
                                 quint32 hits);

// A date as the records keep it (seconds since 2001) from nanoseconds since 1970.
double referenceSeconds(qint64 ns);

} // namespace FolderCheck
