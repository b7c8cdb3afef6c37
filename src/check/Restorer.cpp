#include "Restorer.h"

#include "DatabaseLock.h"
#include "Journal.h"
#include "LogText.h"
#include "Mover.h"

#include <cerrno>

namespace Restorer {
namespace {

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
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
    if (ops.statFollowing(folder, &st) == 0)
        return st.isDirectory();
    if (folder == "/" || folder.isEmpty())
        return false;
    if (!makeFolders(ops, parentOf(folder)))
        return false;
    const int error = ops.makeFolder(folder, 0777);
    return error == 0 || (error == EEXIST && ops.statFollowing(folder, &st) == 0 && st.isDirectory());
}

} // namespace

Result<int> restoreLast(const QString &databasePath, FileOps &ops,
                        const std::function<void(const QString &)> &log,
                        const std::function<bool()> &stopWaiting, const std::function<void()> &waiting)
{
    const auto say = [&](const QString &line) {
        if (log)
            log(line);
    };
    // Putting back while a check runs would race it: wait for it.
    const Result<DatabaseLock> lock = DatabaseLock::acquireCheck(databasePath, true, stopWaiting, [&] {
        if (waiting)
            waiting();
        else
            say(QStringLiteral("A check is running; waiting for it to end."));
    });
    if (!lock)
        return Error{lock.error()};
    const QString journalPath = Journal::pathFor(databasePath);
    const Result<Journal::Contents> contents = Journal::read(journalPath);
    if (!contents)
        return Error{contents.error()};
    if (contents->entries.empty()) {
        say(QStringLiteral("There is nothing to put back: no check has removed anything yet."));
        return 0;
    }

    Journal journal(journalPath);
    int restored = 0;
    for (auto it = contents->entries.rbegin(); it != contents->entries.rend(); ++it) {
        const Journal::Entry &entry = *it;
        const QString source = LogText::quoted(entry.source);
        if (entry.restored || entry.failed)
            continue;
        FileStat st;
        if (!entry.done) {
            // The check stopped during this action (a crash): it happened or it did not.
            if (ops.stat(entry.source, &st) != 0)
                say(QStringLiteral("%1 was being moved to %2 when the check stopped; look for it there.")
                        .arg(source, LogText::quoted(entry.destinationFolder)));
            continue;
        }
        if (entry.kind == Journal::Kind::Delete) {
            say(QStringLiteral("%1 was deleted for good and cannot be put back.").arg(source));
            continue;
        }
        const QString where = LogText::quoted(entry.where);
        if (ops.stat(entry.where, &st) != 0) {
            say(QStringLiteral("%1 cannot be put back: it is no longer at %2.").arg(source, where));
            continue;
        }
        if ((entry.inode != 0 && st.inode != entry.inode) ||
            (entry.createdNs != 0 && st.createdNs != entry.createdNs)) {
            say(QStringLiteral("%1 cannot be put back: %2 is another item now.").arg(source, where));
            continue;
        }
        const QByteArray folder = parentOf(entry.source);
        FileStat folderStat;
        if (ops.statFollowing(folder, &folderStat) != 0) {
            if (!makeFolders(ops, folder)) {
                say(QStringLiteral("%1 cannot be put back: its folder cannot be made again.").arg(source));
                continue;
            }
            say(QStringLiteral("Made the folder %1 again.").arg(LogText::quoted(folder)));
        }
        Mover mover(ops);
        const Mover::Outcome moved = mover.moveInto(entry.where, st, folder, nameOf(entry.source));
        if (!moved.ok()) {
            say(QStringLiteral("%1 could not be put back: %2.").arg(source, moved.message));
            continue;
        }
        if (entry.kind == Journal::Kind::Trash && !entry.infoPath.isEmpty())
            ops.removeFile(entry.infoPath);
        if (const Status written = journal.recordRestored(entry.number); !written)
            say(written.error());
        say(moved.path == entry.source ? QStringLiteral("Put %1 back.").arg(source)
                                       : QStringLiteral("Put %1 back as %2, because its name is taken.")
                                             .arg(source, LogText::quoted(nameOf(moved.path))));
        ++restored;
    }
    for (const QByteArray &folder : contents->madeFolders)
        ops.removeFolder(folder); // only when empty again
    return restored;
}

} // namespace Restorer
