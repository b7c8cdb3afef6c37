/*
 * Writes and reads the journal text. Lines are built in m_pending. The first intent or folder
 * record opens the file, replacing the old journal, and writes the magic and begin lines. endLine
 * either collects a line or writes and syncs everything, while endMark writes without waiting for
 * the disk. The restoring and cleaning-up records append to the existing file instead. read splits
 * each line at spaces and finds the entry a mark refers to by its number.
 */
#include "Journal.h"

#include "LogText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <iterator>
#include <limits>
#include <type_traits>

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

// read rejects any file whose first line is not exactly this.
const QByteArray Magic = "tidewick-journal 1";

// Lines not flushed are written out (without waiting for the disk) once this many are collected,
// or this many bytes: a check that is killed loses no more of them than this.
constexpr int MaxPendingLines = 256;
constexpr qsizetype MaxPending = 64 * 1024;

QByteArray kindName(Journal::Kind kind)
{
    switch (kind) {
    case Journal::Kind::Trash: return "trash";
    case Journal::Kind::Delete: return "delete";
    case Journal::Kind::Move: return "move";
    }
    // Only reached for a value outside the three enumerators.
    return "move";
}

// A path as a field: the bytes of a URL's unreserved characters and "/" as they are, every other
// byte as "%XX" (so spaces, line breaks and any byte survive), "-" for none. The same text as
// QByteArray::toPercentEncoding("/") gives, without its temporary copies: a field is made for every
// item a check acts on.
void appendField(QByteArray *out, QByteArrayView path)
{
    // decodePath turns "-" back into an empty path.
    if (path.isEmpty()) {
        out->append('-');
        return;
    }
    // Built at compile time: letters, digits, "-", ".", "_", "~" and "/" count as plain.
    static constexpr auto Plain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0; c < 256; ++c)
            plain[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        return plain;
    }();
    static constexpr char Hex[] = "0123456789ABCDEF";
    const auto *bytes = reinterpret_cast<const uchar *>(path.data());
    const qsizetype size = path.size();
    qsizetype at = 0;
    while (at < size) {
        // A run of bytes that stand for themselves (the whole path, as a rule) in one copy.
        qsizetype end = at;
        while (end < size && Plain[bytes[end]])
            ++end;
        out->append(path.data() + at, end - at);
        // Each byte becomes its high and low nibble in hex; for "b c.pdf" the run "b" is copied,
        // the space 0x20 becomes "%20", then "c.pdf" is copied.
        for (at = end; at < size && !Plain[bytes[at]]; ++at) {
            const char escaped[3] = {'%', Hex[bytes[at] >> 4], Hex[bytes[at] & 15]};
            out->append(escaped, 3);
        }
    }
}

// A record's number: up to 19 digits, the common case, read directly; anything else as
// QByteArrayView reads it.
template <typename Number>
Number numberIn(QByteArrayView field, bool *ok)
{
    // Nineteen decimal digits stay below 10^19, which is under the quint64 limit of about
    // 1.8·10^19. For int, "3000000000" is over the maximum, so it drops to toInt, which answers ok
    // false; a sign or other character also goes to the Qt parse.
    if (field.size() > 0 && field.size() <= 19 &&
        std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        quint64 n = 0; // 19 digits always fit
        for (const char c : field)
            n = n * 10 + quint64(c - '0');
        if (n <= quint64(std::numeric_limits<Number>::max())) {
            *ok = true;
            return Number(n);
        }
    }
    if constexpr (std::is_same_v<Number, int>)
        return field.toInt(ok);
    else if constexpr (std::is_same_v<Number, qint64>)
        return field.toLongLong(ok);
    else
        return field.toULongLong(ok);
}

template <typename Number>
void appendNumber(QByteArray *out, Number n)
{
    // Any 64-bit value, sign included, takes at most 20 characters.
    char text[24];
    const std::to_chars_result end = std::to_chars(std::begin(text), std::end(text), n);
    out->append(text, end.ptr - text);
}

} // namespace

// "/a/Tidewick.data" gives "/a/Tidewick.journal"; completeBaseName stops at the last dot, so
// "x.tar.gz" gives "x.tar.journal".
QString Journal::pathFor(const QString &databasePath)
{
    const QFileInfo info(databasePath);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".journal");
}

Journal::~Journal()
{
    // Collected lines, such as abandoned marks, are written and synced before closing; errors here
    // go unreported.
    if (m_fd >= 0) {
        writePending();
        ::fdatasync(m_fd);
        ::close(m_fd);
    }
}

QByteArray Journal::encodePath(const QByteArray &path)
{
    QByteArray field;
    appendField(&field, path);
    return field;
}

QByteArray Journal::decodePath(QByteArrayView field)
{
    // A field without "%" has nothing to decode and is copied as it is.
    if (field == "-")
        return {};
    if (!field.contains('%'))
        return field.toByteArray();
    return QByteArray::fromPercentEncoding(field.toByteArray());
}

Status Journal::failure(int error) const
{
    return Error{JournalText::tr("The journal %1 cannot be written: %2.")
                     .arg(LogText::quoted(m_path), LogText::systemError(error))};
}

Status Journal::begin(const QDateTime &began)
{
    // Only the first record of a Journal object truncates the file; later calls find it open.
    if (m_fd >= 0)
        return {};
    const QByteArray native = QFile::encodeName(m_path);
    // O_TRUNC replaces the last check's journal, O_NOFOLLOW refuses a symbolic link as the journal
    // itself, and the file is readable by its owner only.
    m_fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return failure(errno);
    // The extra 4096 bytes leave room for the line that crosses the limit, so the buffer need not
    // grow.
    m_pending.reserve(MaxPending + 4096);
    m_pending.append(Magic + "\nbegin " + began.toUTC().toString(Qt::ISODate).toLatin1());
    // The header lines are flushed to the disk at once.
    return endLine(true);
}

Status Journal::writePending()
{
    qsizetype done = 0;
    int error = 0;
    // Loops until all is written: a short write continues from where it stopped, EINTR retries,
    // and a write of zero bytes counts as EIO.
    while (done < m_pending.size()) {
        const ssize_t n = ::write(m_fd, m_pending.constData() + done, size_t(m_pending.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += n;
    }
    // Cleared even after a failure, so lines that were not written are dropped, not retried.
    m_pending.truncate(0); // keeps its room
    m_pendingLines = 0;
    return error != 0 ? failure(error) : Status();
}

Status Journal::endLine(bool flush)
{
    m_pending.append('\n');
    // Without an open file the line is thrown away and the call fails with EBADF.
    if (m_fd < 0) {
        m_pending.truncate(0);
        return failure(EBADF);
    }
    if (!flush)
        return ++m_pendingLines < MaxPendingLines && m_pending.size() < MaxPending ? Status()
                                                                                   : writePending();
    return this->flush();
}

Status Journal::endMark()
{
    m_pending.append('\n');
    if (m_fd < 0) {
        m_pending.truncate(0);
        return failure(EBADF);
    }
    return writePending();
}

Status Journal::flush()
{
    // Nothing was ever opened, so there is nothing to flush, which counts as success.
    if (m_fd < 0)
        return {};
    if (const Status written = writePending(); !written)
        return written;
    return ::fdatasync(m_fd) == 0 ? Status() : failure(errno);
}

Result<int> Journal::recordIntent(Kind kind, const QByteArray &source, const QByteArray &destinationFolder,
                                  const QDateTime &began, bool flush)
{
    if (const Status started = begin(began); !started)
        return Error{started.error()};
    // Numbers start at 1 for each Journal object and follow the order of intents, which read
    // relies on to find entries by place.
    const int number = m_next++;
    // m_folderField is empty only before the first intent, since an encoded field is never empty
    // ("-" at least).
    if (destinationFolder != m_folder || m_folderField.isEmpty()) {
        m_folder = destinationFolder;
        m_folderField = encodePath(destinationFolder);
    }
    m_pending.append("intent ");
    appendNumber(&m_pending, number);
    m_pending.append(' ').append(kindName(kind)).append(' ');
    appendField(&m_pending, source);
    m_pending.append(' ').append(m_folderField);
    if (const Status written = endLine(flush); !written)
        return Error{written.error()};
    return number;
}

// Does not open the file: it relies on an earlier intent, or fails with EBADF. Six fields: number,
// place, inode, birth time, info path.
Status Journal::recordDone(int number, const QByteArray &where, const FileStat &placed,
                           const QByteArray &infoPath)
{
    m_pending.append("done ");
    appendNumber(&m_pending, number);
    m_pending.append(' ');
    appendField(&m_pending, where);
    m_pending.append(' ');
    appendNumber(&m_pending, placed.inode);
    m_pending.append(' ');
    appendNumber(&m_pending, placed.createdNs);
    m_pending.append(' ');
    appendField(&m_pending, infoPath);
    return endMark();
}

Status Journal::recordFailed(int number)
{
    m_pending.append("failed ");
    appendNumber(&m_pending, number);
    return endMark();
}

// May be the first record of a check, so it opens the journal itself.
Status Journal::recordMadeFolder(const QByteArray &folder, const QDateTime &began)
{
    if (const Status started = begin(began); !started)
        return started;
    m_pending.append("folder ");
    appendField(&m_pending, folder);
    return endLine(true);
}

// Like recordDone, this needs the file opened by an earlier intent.
Status Journal::recordStaging(int number, const QByteArray &copyPath)
{
    // Flushed before the copy exists, so that no copy is ever left that the journal does not name.
    m_pending.append("staging ");
    appendNumber(&m_pending, number);
    m_pending.append(' ');
    appendField(&m_pending, copyPath);
    return endLine(true);
}

Status Journal::recordStaged(int number)
{
    m_pending.append("staged ");
    appendNumber(&m_pending, number);
    return endLine(true);
}

Status Journal::openToAppend()
{
    if (m_fd >= 0)
        return {};
    const QByteArray native = QFile::encodeName(m_path);
    // No O_CREAT: appending to a journal that does not exist fails instead of making an empty one.
    m_fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0)
        return failure(errno);
    return {};
}

Status Journal::recordRestored(int number)
{
    if (const Status opened = openToAppend(); !opened)
        return opened;
    m_pending.append("restored ");
    appendNumber(&m_pending, number);
    return endLine(true);
}

Status Journal::recordAbandoned(int number)
{
    if (const Status opened = openToAppend(); !opened)
        return opened;
    // Written as "failed", so read marks the entry failed and restoring skips it.
    m_pending.append("failed ");
    appendNumber(&m_pending, number);
    return endLine(false);
}

Result<Journal::Contents> Journal::read(const QString &path)
{
    Contents contents;
    QFile file(path);
    // No journal yet is an empty journal, not an error.
    if (!file.exists())
        return contents;
    if (!file.open(QIODevice::ReadOnly))
        return Error{JournalText::tr("The journal %1 cannot be read: %2.")
                         .arg(LogText::quoted(path), file.errorString())};
    const auto damaged = [&](int line) {
        return Error{
            JournalText::tr("The journal %1 is damaged at line %2.").arg(LogText::quoted(path)).arg(line)};
    };
    // Actions are numbered 1, 2, 3, ... in the order of their intents, so an action's entry is
    // nearly always at its number's place; the table holds the others.
    QHash<int, size_t> positions;
    // With entries numbered 1, 2, 3, number 2 is found at index 1; numbers out of that order come
    // from positions.
    const auto entry = [&](QByteArrayView field) -> Entry * {
        bool ok = false;
        const int number = numberIn<int>(field, &ok);
        if (!ok)
            return nullptr;
        if (const auto found = positions.constFind(number); found != positions.cend())
            return &contents.entries[*found];
        if (number > 0 && size_t(number) <= contents.entries.size() &&
            contents.entries[size_t(number) - 1].number == number)
            return &contents.entries[size_t(number) - 1];
        return nullptr;
    };
    const QByteArray text = file.readAll();
    // The fields of a line (split at each space); more than a record has make count too large.
    constexpr qsizetype MaxFields = 7;
    // Fields past the seventh are counted but not stored, so the count then fits no record and the
    // line is damaged.
    QByteArrayView f[MaxFields];
    qsizetype count = 0;
    int lineNumber = 0;
    qsizetype at = 0;
    // What follows the last line break is empty, or a line a crash cut short, which is left out.
    for (qsizetype end = text.indexOf('\n'); end >= 0; at = end + 1, end = text.indexOf('\n', at)) {
        ++lineNumber;
        const QByteArrayView line(text.constData() + at, end - at);
        if (line.isEmpty())
            continue;
        // The magic line is checked and skipped; it is not a record.
        if (lineNumber == 1) {
            if (line != Magic)
                return Error{
                    JournalText::tr("%1 is not a journal of this program.").arg(LogText::quoted(path))};
            continue;
        }
        count = 0;
        // Splits at every space: two spaces in a row give an empty field, which counts.
        for (qsizetype from = 0;;) {
            const qsizetype space = line.indexOf(' ', from);
            const qsizetype to = space < 0 ? line.size() : space;
            if (count < MaxFields)
                f[count] = line.sliced(from, to - from);
            ++count;
            if (space < 0)
                break;
            from = space + 1;
        }
        const QByteArrayView kind = f[0];
        // A date that does not parse leaves began invalid, without an error.
        if (kind == "begin" && count == 2) {
            contents.began = QDateTime::fromString(QString::fromLatin1(f[1]), Qt::ISODate);
        } else if (kind == "intent" && count == 5) {
            Entry e;
            bool ok = false;
            e.number = numberIn<int>(f[1], &ok);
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
            // The last intent of a number is the one its other records refer to.
            if (e.number != int(contents.entries.size()) + 1)
                positions.insert(e.number, contents.entries.size());
            else if (!positions.isEmpty())
                positions.remove(e.number);
            contents.entries.push_back(std::move(e));
        } else if (kind == "done" && count == 6) {
            Entry *e = entry(f[1]);
            if (!e)
                return damaged(lineNumber);
            e->done = true;
            e->where = decodePath(f[2]);
            bool ok = false;
            e->inode = numberIn<quint64>(f[3], &ok);
            e->createdNs = numberIn<qint64>(f[4], &ok);
            e->infoPath = decodePath(f[5]);
        } else if ((kind == "failed" || kind == "restored") && count == 2) {
            Entry *e = entry(f[1]);
            if (!e)
                return damaged(lineNumber);
            (kind == "failed" ? e->failed : e->restored) = true;
        } else if (kind == "staging" && count == 3) {
            Entry *e = entry(f[1]);
            if (!e)
                return damaged(lineNumber);
            e->staging = decodePath(f[2]);
        } else if (kind == "staged" && count == 2) {
            Entry *e = entry(f[1]);
            if (!e)
                return damaged(lineNumber);
            e->staged = true;
        } else if (kind == "folder" && count == 2) {
            // Folders are kept in the order they were made.
            contents.madeFolders.push_back(decodePath(f[1]));
        } else {
            return damaged(lineNumber);
        }
    }
    return contents;
}
