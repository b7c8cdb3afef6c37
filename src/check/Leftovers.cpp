#include "Leftovers.h"

#include "Journal.h"
#include "LogText.h"
#include "Mover.h"

#include <QCoreApplication>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Texts a person reads, in the log or on screen.
struct LeftoversText
{
    Q_DECLARE_TR_FUNCTIONS(Leftovers)
};

} // namespace

namespace Leftovers {
namespace {

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray readSmallFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    const ssize_t n = ::read(fd, bytes.data(), size_t(bytes.size()));
    ::close(fd);
    bytes.resize(n > 0 ? n : 0);
    return bytes;
}

// Whether the .trashinfo text describes source: its Path is the whole path (the home Trash) or the
// part below the volume's top folder (a Trash at the top of another volume).
bool describes(const QByteArray &info, const QByteArray &source)
{
    for (const QByteArray &line : info.split('\n')) {
        if (!line.startsWith("Path="))
            continue;
        const QByteArray path = QByteArray::fromPercentEncoding(line.mid(5));
        return !path.isEmpty() && (path == source || source.endsWith(QByteArray("/" + path)));
    }
    return false;
}

// The information written for an item that never reached the Trash: under one of the names the
// item would have taken there, describing the item, with no trashed item of that name beside it.
int removeGhostInformation(FileOps &ops, const Journal::Entry &entry,
                           const std::function<void(const QString &)> &say)
{
    const qsizetype room = Mover::NameMax - qsizetype(sizeof(".trashinfo") - 1);
    int removed = 0;
    for (int number = 1; number <= Mover::MaxNumber; ++number) {
        const QByteArray name = Mover::numberedName(nameOf(entry.source), number, room);
        const QByteArray info = entry.destinationFolder + "/info/" + name + ".trashinfo";
        FileStat st;
        if (ops.stat(info, &st) != 0)
            break; // names are claimed in turn: none further on was this check's
        if (!st.isFile() || ops.stat(entry.destinationFolder + "/files/" + name, &st) == 0)
            continue;
        if (!describes(readSmallFile(info), entry.source))
            continue;
        if (ops.removeFile(info) == 0) {
            say(LeftoversText::tr("Removed the Trash information %1 that a stopped check wrote for %2.")
                    .arg(LogText::quoted(info), LogText::quoted(entry.source)));
            ++removed;
        }
    }
    return removed;
}

} // namespace

int cleanUp(const QString &journalPath, FileOps &ops, const std::function<void(const QString &)> &log)
{
    const auto say = [&](const QString &line) {
        if (log)
            log(line);
    };
    const Result<Journal::Contents> contents = Journal::read(journalPath);
    if (!contents)
        return 0; // the check says so when it writes its own journal
    Journal journal(journalPath);
    int removed = 0;
    for (const Journal::Entry &entry : contents->entries) {
        if (entry.done || entry.failed || entry.restored || entry.kind == Journal::Kind::Delete)
            continue;
        FileStat st;
        const bool itemStayed = ops.stat(entry.source, &st) == 0;
        const QString item = LogText::quoted(entry.source);
        if (!entry.staging.isEmpty() && Mover::isStagingName(nameOf(entry.staging)) &&
            ops.stat(entry.staging, &st) == 0) {
            const QString copy = LogText::quoted(entry.staging);
            if (!itemStayed) {
                say(entry.staged
                        ? LeftoversText::tr("The complete copy of %1 that a stopped check made is at %2; "
                                            "the item itself is gone, so the copy was left there.")
                              .arg(item, copy)
                        : LeftoversText::tr("An unfinished copy of %1 that a stopped check made is at %2; "
                                            "the item itself is gone, so the copy was left there.")
                              .arg(item, copy));
                continue;
            }
            if (const int error = ops.removeTree(entry.staging); error != 0) {
                say(LeftoversText::tr("The unfinished copy %1 of %2 could not be removed: %3.")
                        .arg(copy, item, LogText::systemError(error)));
                continue;
            }
            say((entry.staged
                     ? LeftoversText::tr("Removed the complete copy %1 that a stopped check made of %2.")
                     : LeftoversText::tr("Removed the unfinished copy %1 that a stopped check made of %2."))
                    .arg(copy, item));
            ++removed;
        }
        if (!itemStayed)
            continue;
        if (entry.kind == Journal::Kind::Trash && !entry.destinationFolder.isEmpty())
            removed += removeGhostInformation(ops, entry, say);
        journal.recordAbandoned(entry.number);
    }
    // One wait for the disk for all the marks: after a check killed in the middle of a large
    // folder there may be thousands.
    journal.flush();
    return removed;
}

} // namespace Leftovers
