#include "Journal.h"

#include "LogText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Texts a person reads, in the log or on screen.
struct JournalText
{
    Q_DECLARE_TR_FUNCTIONS(Journal)
};

} // namespace

namespace {

const QByteArray Magic = "tidewick-journal 1";

QByteArray kindName(Journal::Kind kind)
{
    switch (kind) {
    case Journal::Kind::Trash: return "trash";
    case Journal::Kind::Delete: return "delete";
    case Journal::Kind::Move: return "move";
    }
    return "move";
}

} // namespace

QString Journal::pathFor(const QString &databasePath)
{
    const QFileInfo info(databasePath);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".journal");
}

Journal::~Journal()
{
    if (m_fd >= 0) {
        ::fdatasync(m_fd);
        ::close(m_fd);
    }
}

QByteArray Journal::encodePath(const QByteArray &path)
{
    return path.isEmpty() ? QByteArray("-") : path.toPercentEncoding("/");
}

QByteArray Journal::decodePath(const QByteArray &field)
{
    return field == "-" ? QByteArray() : QByteArray::fromPercentEncoding(field);
}

Status Journal::begin(const QDateTime &began)
{
    if (m_fd >= 0)
        return {};
    const QByteArray native = QFile::encodeName(m_path);
    m_fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return Error{JournalText::tr("The journal %1 cannot be written: %2.")
                         .arg(LogText::quoted(m_path), LogText::systemError(errno))};
    return append(Magic + "\nbegin " + began.toUTC().toString(Qt::ISODate).toLatin1(), true);
}

Status Journal::append(const QByteArray &line, bool flush)
{
    const QByteArray text = line + '\n';
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(m_fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Error{JournalText::tr("The journal %1 cannot be written: %2.")
                             .arg(LogText::quoted(m_path), LogText::systemError(n < 0 ? errno : EIO))};
        done += n;
    }
    if (flush && ::fdatasync(m_fd) != 0)
        return Error{JournalText::tr("The journal %1 cannot be written: %2.")
                         .arg(LogText::quoted(m_path), LogText::systemError(errno))};
    return {};
}

Status Journal::flush()
{
    if (m_fd >= 0 && ::fdatasync(m_fd) != 0)
        return Error{QStringLiteral("The journal %1 cannot be written: %2.")
                         .arg(LogText::quoted(m_path), LogText::systemError(errno))};
    return {};
}

Result<int> Journal::recordIntent(Kind kind, const QByteArray &source, const QByteArray &destinationFolder,
                                  const QDateTime &began, bool flush)
{
    if (const Status started = begin(began); !started)
        return Error{started.error()};
    const int number = m_next++;
    const Status written = append("intent " + QByteArray::number(number) + ' ' + kindName(kind) + ' ' +
                                      encodePath(source) + ' ' + encodePath(destinationFolder),
                                  flush);
    if (!written)
        return Error{written.error()};
    return number;
}

Status Journal::recordDone(int number, const QByteArray &where, const FileStat &placed,
                           const QByteArray &infoPath)
{
    // Not flushed: a lost "done" only makes putting back look for the item (the next intent's
    // flush carries it to the disk anyway).
    return append("done " + QByteArray::number(number) + ' ' + encodePath(where) + ' ' +
                      QByteArray::number(placed.inode) + ' ' + QByteArray::number(placed.createdNs) + ' ' +
                      encodePath(infoPath),
                  false);
}

Status Journal::recordFailed(int number)
{
    return append("failed " + QByteArray::number(number), false);
}

Status Journal::recordMadeFolder(const QByteArray &folder, const QDateTime &began)
{
    if (const Status started = begin(began); !started)
        return started;
    return append("folder " + encodePath(folder), true);
}

Status Journal::recordStaging(int number, const QByteArray &copyPath)
{
    // Flushed before the copy exists, so that no copy is ever left that the journal does not name.
    return append("staging " + QByteArray::number(number) + ' ' + encodePath(copyPath), true);
}

Status Journal::recordStaged(int number)
{
    return append("staged " + QByteArray::number(number), true);
}

Status Journal::openToAppend()
{
    if (m_fd >= 0)
        return {};
    const QByteArray native = QFile::encodeName(m_path);
    m_fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0)
        return Error{JournalText::tr("The journal %1 cannot be written: %2.")
                         .arg(LogText::quoted(m_path), LogText::systemError(errno))};
    return {};
}

Status Journal::recordRestored(int number)
{
    if (const Status opened = openToAppend(); !opened)
        return opened;
    return append("restored " + QByteArray::number(number), true);
}

Status Journal::recordAbandoned(int number)
{
    if (const Status opened = openToAppend(); !opened)
        return opened;
    return append("failed " + QByteArray::number(number), true);
}

Result<Journal::Contents> Journal::read(const QString &path)
{
    Contents contents;
    QFile file(path);
    if (!file.exists())
        return contents;
    if (!file.open(QIODevice::ReadOnly))
        return Error{JournalText::tr("The journal %1 cannot be read: %2.")
                         .arg(LogText::quoted(path), file.errorString())};
    const auto damaged = [&](int line) {
        return Error{
            JournalText::tr("The journal %1 is damaged at line %2.").arg(LogText::quoted(path)).arg(line)};
    };
    QHash<int, size_t> positions;
    const auto entry = [&](const QByteArray &field) -> Entry * {
        bool ok = false;
        const auto found = positions.constFind(field.toInt(&ok));
        return ok && found != positions.cend() ? &contents.entries[*found] : nullptr;
    };
    QList<QByteArray> lines = file.readAll().split('\n');
    // The last element is what follows the last line break: empty, or a line a crash cut short,
    // which is left out.
    lines.removeLast();
    int lineNumber = 0;
    for (const QByteArray &line : std::as_const(lines)) {
        ++lineNumber;
        if (line.isEmpty())
            continue;
        const QList<QByteArray> f = line.split(' ');
        if (lineNumber == 1) {
            if (line != Magic)
                return Error{
                    JournalText::tr("%1 is not a journal of this program.").arg(LogText::quoted(path))};
            continue;
        }
        if (f[0] == "begin" && f.size() == 2) {
            contents.began = QDateTime::fromString(QString::fromLatin1(f[1]), Qt::ISODate);
        } else if (f[0] == "intent" && f.size() == 5) {
            Entry e;
            bool ok = false;
            e.number = f[1].toInt(&ok);
            if (!ok)
                return damaged(lineNumber);
            if (f[2] == "trash")
                e.kind = Kind::Trash;
            else if (f[2] == "delete")
                e.kind = Kind::Delete;
            else if (f[2] == "move")
                e.kind = Kind::Move;
            else
                return damaged(lineNumber);
            e.source = decodePath(f[3]);
            e.destinationFolder = decodePath(f[4]);
            positions.insert(e.number, contents.entries.size());
            contents.entries.push_back(std::move(e));
        } else if (f[0] == "done" && f.size() == 6) {
            Entry *e = entry(f[1]);
            if (!e)
                return damaged(lineNumber);
            e->done = true;
            e->where = decodePath(f[2]);
            e->inode = f[3].toULongLong();
            e->createdNs = f[4].toLongLong();
            e->infoPath = decodePath(f[5]);
        } else if ((f[0] == "failed" || f[0] == "restored") && f.size() == 2) {
            Entry *e = entry(f[1]);
            if (!e)
                return damaged(lineNumber);
            (f[0] == "failed" ? e->failed : e->restored) = true;
        } else if (f[0] == "staging" && f.size() == 3) {
            Entry *e = entry(f[1]);
            if (!e)
                return damaged(lineNumber);
            e->staging = decodePath(f[2]);
        } else if (f[0] == "staged" && f.size() == 2) {
            Entry *e = entry(f[1]);
            if (!e)
                return damaged(lineNumber);
            e->staged = true;
        } else if (f[0] == "folder" && f.size() == 2) {
            contents.madeFolders.push_back(decodePath(f[1]));
        } else {
            return damaged(lineNumber);
        }
    }
    return contents;
}
