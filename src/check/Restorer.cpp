/*
 * Puts back what the last check did, from its journal. restore holds the check lock, reads the
 * journal and walks the entries newest first. Each entry becomes an ItemReport: skipped,
 * explained, or put back by putBack, which checks the item is still the one recorded, remakes its
 * folder if needed, moves it with Mover and marks it restored. Afterwards it tries to remove the
 * folders the check made. restoreLast runs restore for every entry and turns each report into log
 * lines through logLine.
 */
#include "Restorer.h"

#include "DatabaseLock.h"
#include "LogText.h"
#include "Mover.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>

namespace {

// Texts a person reads, in the log or on screen.
struct RestorerText
{
    Q_DECLARE_TR_FUNCTIONS(Restorer)
};

} // namespace

namespace Restorer {
namespace {

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // "/a/b" gives "/a"; "/a" and a path without a slash both give "/".
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Makes folder and the folders above it that are missing, as bytes: a name that is not valid
// UTF-8 is made exactly as the journal recorded it.
bool makeFolders(FileOps &ops, const QByteArray &folder)
{
    FileStat st;
    // An existing path succeeds only if it is a folder; a file in its place fails.
    if (ops.statFollowing(folder, &st) == 0)
        return st.isDirectory();
    // Ends the recursion at the top: the root or an empty path was not found, so nothing can be
    // made.
    if (folder == "/" || folder.isEmpty())
        return false;
    if (!makeFolders(ops, parentOf(folder)))
        return false;
    const int error = ops.makeFolder(folder, 0777);
    // EEXIST still succeeds when something else made the folder as a folder in the meantime.
    return error == 0 || (error == EEXIST && ops.statFollowing(folder, &st) == 0 && st.isDirectory());
}

// Undoes one finished move into the Trash or a "Moved To" folder.
void putBack(FileOps &ops, Journal &journal, const Journal::Entry &entry, ItemReport &item)
{
    FileStat st;
    // Gone from the place the journal recorded, so there is nothing to move.
    if (ops.stat(entry.where, &st) != 0) {
        item.outcome = Outcome::NoLongerThere;
        return;
    }
    // A recorded zero skips that test; with inode 1234 recorded and 5678 found there, it is
    // another item.
    if ((entry.inode != 0 && st.inode != entry.inode) ||
        (entry.createdNs != 0 && st.createdNs != entry.createdNs)) {
        item.outcome = Outcome::AnotherItem;
        return;
    }
    const QByteArray folder = parentOf(entry.source);
    FileStat folderStat;
    if (ops.statFollowing(folder, &folderStat) != 0) {
        if (!makeFolders(ops, folder)) {
            item.outcome = Outcome::FolderNotMade;
            return;
        }
        // Reported so the log can say the folder was made again.
        item.madeFolder = true;
    }
    Mover mover(ops);
    // Mover may choose another name when the original is taken; moved.path tells which.
    const Mover::Outcome moved = mover.moveInto(entry.where, st, folder, nameOf(entry.source));
    if (!moved.ok()) {
        item.outcome = Outcome::MoveFailed;
        item.detail = moved.message;
        return;
    }
    // The Trash information goes only after the item is out of the Trash, and a failure to remove
    // it is ignored.
    if (entry.kind == Journal::Kind::Trash && !entry.infoPath.isEmpty())
        ops.removeFile(entry.infoPath);
    if (const Status written = journal.recordRestored(entry.number); !written)
        item.journalProblem = written.error();
    item.restoredAs = moved.path;
    item.outcome = moved.path == entry.source ? Outcome::Restored : Outcome::RestoredRenamed;
}

} // namespace

int Report::restoredCount() const
{
    return int(std::count_if(items.cbegin(), items.cend(), [](const ItemReport &i) { return i.restored(); }));
}

std::vector<Journal::Entry> restorable(const Journal::Contents &contents)
{
    std::vector<Journal::Entry> offered;
    for (const Journal::Entry &entry : contents.entries) {
        // Offers finished Trash and move actions not yet failed or put back; deletions cannot be
        // undone.
        if (entry.done && !entry.failed && !entry.restored && entry.kind != Journal::Kind::Delete)
            offered.push_back(entry);
    }
    return offered;
}

Result<Report> restore(const QString &databasePath, FileOps &ops, const std::optional<QSet<int>> &selection,
                       const std::function<bool()> &stopWaiting, const std::function<void()> &waiting)
{
    // Putting back while a check runs would race it: wait for it.
    const Result<DatabaseLock> lock = DatabaseLock::acquireCheck(databasePath, true, stopWaiting, waiting);
    if (!lock)
        return Error{lock.error()};
    const QString journalPath = Journal::pathFor(databasePath);
    const Result<Journal::Contents> contents = Journal::read(journalPath);
    if (!contents)
        return Error{contents.error()};

    Report report;
    report.journalEmpty = contents->entries.empty();
    Journal journal(journalPath);
    // Newest first, so later actions are undone before the earlier ones they may build on.
    for (auto it = contents->entries.rbegin(); it != contents->entries.rend(); ++it) {
        const Journal::Entry &entry = *it;
        // With no selection every entry is considered.
        if (selection && !selection->contains(entry.number))
            continue;
        // Failed actions, including abandoned ones, never happened and are left out of the report.
        if (entry.failed)
            continue;
        ItemReport item;
        item.number = entry.number;
        item.kind = entry.kind;
        item.source = entry.source;
        item.where = entry.where;
        if (entry.restored) {
            // Asked for by number, it was offered before an earlier restore put it back.
            if (!selection)
                continue;
            item.outcome = Outcome::AlreadyRestored;
        } else if (!entry.done) {
            // The check stopped during this action (a crash): it happened or it did not.
            FileStat st;
            // The item is still at its source, so the action never took place and there is nothing
            // to report.
            if (ops.stat(entry.source, &st) == 0)
                continue;
            item.outcome = Outcome::CutShort;
            // The item may be in its destination folder, which the log then names.
            item.where = entry.destinationFolder;
        } else if (entry.kind == Journal::Kind::Delete) {
            item.outcome = Outcome::DeletedForGood;
        } else {
            putBack(ops, journal, entry, item);
        }
        report.items.push_back(std::move(item));
    }
    for (const QByteArray &folder : contents->madeFolders)
        ops.removeFolder(folder); // only when empty again
    return report;
}

QString logLine(const ItemReport &item)
{
    const QString source = LogText::quoted(item.source);
    const QString where = LogText::quoted(item.where);
    switch (item.outcome) {
    case Outcome::Restored: return RestorerText::tr("Put %1 back.").arg(source);
    case Outcome::RestoredRenamed:
        return RestorerText::tr("Put %1 back as %2, because its name is taken.")
            .arg(source, LogText::quoted(nameOf(item.restoredAs)));
    case Outcome::AlreadyRestored: return RestorerText::tr("%1 was put back already.").arg(source);
    case Outcome::DeletedForGood:
        return RestorerText::tr("%1 was deleted for good and cannot be put back.").arg(source);
    case Outcome::NoLongerThere:
        return RestorerText::tr("%1 cannot be put back: it is no longer at %2.").arg(source, where);
    case Outcome::AnotherItem:
        return RestorerText::tr("%1 cannot be put back: %2 is another item now.").arg(source, where);
    case Outcome::FolderNotMade:
        return RestorerText::tr("%1 cannot be put back: its folder cannot be made again.").arg(source);
    case Outcome::MoveFailed:
        return RestorerText::tr("%1 could not be put back: %2.").arg(source, item.detail);
    case Outcome::CutShort:
        return RestorerText::tr("%1 was being moved to %2 when the check stopped; look for it there.")
            .arg(source, where);
    }
    // Reached only for a value outside the listed outcomes.
    return source;
}

Result<int> restoreLast(const QString &databasePath, FileOps &ops,
                        const std::function<void(const QString &)> &log,
                        const std::function<bool()> &stopWaiting, const std::function<void()> &waiting)
{
    const auto say = [&](const QString &line) {
        if (log)
            log(line);
    };
    // A given waiting callback is used; otherwise waiting is reported through the log.
    const Result<Report> report = restore(databasePath, ops, std::nullopt, stopWaiting, [&] {
        if (waiting)
            waiting();
        else
            say(RestorerText::tr("A check is running; waiting for it to end."));
    });
    if (!report)
        return Error{report.error()};
    // An empty journal gets one message and a count of zero.
    if (report->journalEmpty) {
        say(RestorerText::tr("There is nothing to put back: no check has removed anything yet."));
        return 0;
    }
    for (const ItemReport &item : report->items) {
        // The remade folder is logged before the item's own line.
        if (item.madeFolder)
            say(RestorerText::tr("Made the folder %1 again.").arg(LogText::quoted(parentOf(item.source))));
        if (!item.journalProblem.isEmpty())
            say(item.journalProblem);
        say(logLine(item));
    }
    // Counts the items whose restored() is true.
    return report->restoredCount();
}

} // namespace Restorer
