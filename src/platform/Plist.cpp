#include "Plist.h"

#include "AtomicFile.h"
#include "BinaryPlist.h"
#include "HeapPages.h"
#include "XmlPlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Texts a person reads, in an error message or the log.
struct PlistText
{
    Q_DECLARE_TR_FUNCTIONS(Plist)
};

} // namespace

namespace {

// Files larger than this are refused before they are read: no property list of ours comes
// near it, and reading one whole would only exhaust memory.
constexpr qint64 MaxFileSize = qint64(1) << 30;

// An XML document starts with '<' after an optional byte order mark and white space; UTF-16
// documents are recognised by their byte order mark.
bool looksLikeXml(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE"))
        return true;
    // The XML reader passes over byte-order marks and white space before the first element, as
    // many as there are; so does this test, or a file the reader takes would be refused here.
    qsizetype i = 0;
    for (;;) {
        if (bytes.mid(i, 3) == "\xEF\xBB\xBF")
            i += 3;
        else if (i < bytes.size() &&
                 (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r'))
            ++i;
        else
            break;
    }
    return i < bytes.size() && bytes[i] == '<';
}

QString displayPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

Error tooLarge(const QString &path)
{
    return Error{PlistText::tr("The file “%1” is too large to be a property list (more than 1 GiB).")
                     .arg(displayPath(path))};
}

} // namespace

namespace Plist {

Result<PlistValue> read(const QByteArray &bytes)
{
    if (BinaryPlist::hasHeader(bytes) || bytes.startsWith("bplist"))
        return BinaryPlist::read(bytes);
    if (looksLikeXml(bytes))
        return XmlPlist::read(bytes);
    return Error{PlistText::tr("The data is not a property list (neither binary nor XML).")};
}

Result<QByteArray> readFileBytes(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Error{PlistText::tr("The file “%1” does not exist.").arg(displayPath(path))};
    if (info.isDir())
        return Error{PlistText::tr("“%1” is a folder, not a property list file.").arg(displayPath(path))};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{PlistText::tr("The file “%1” could not be opened: %2")
                         .arg(displayPath(path), file.errorString())};
    // Read in chunks up to one byte past the limit rather than trusting the size on disk: a
    // special file reports no size, and a file may grow while it is read.
    if (info.size() > MaxFileSize)
        return tooLarge(path);
    QByteArray bytes;
    bytes.reserve(qsizetype(info.size()) + (1 << 20));
    // A large file goes to memory the kernel may back with huge pages: faulting in a database of
    // tens of megabytes one small page at a time costs more than reading it.
    if (info.size() >= (qint64(8) << 20))
        HeapPages::advise(bytes.constData(), size_t(bytes.capacity()));
    constexpr qsizetype Chunk = 1 << 20;
    while (true) {
        const qsizetype before = bytes.size();
        bytes.resize(before + Chunk);
        const qint64 got = file.read(bytes.data() + before, Chunk);
        if (got < 0)
            return Error{PlistText::tr("The file “%1” could not be read: %2")
                             .arg(displayPath(path), file.errorString())};
        bytes.resize(before + qsizetype(got));
        if (got == 0)
            break;
        if (bytes.size() > MaxFileSize)
            return tooLarge(path);
    }

    return bytes;
}

QString unreadableFileMessage(const QString &path)
{
    return PlistText::tr("The file “%1” could not be read. ").arg(displayPath(path));
}

Result<PlistValue> readFile(const QString &path)
{
    const Result<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return Error{bytes.error()};
    Result<PlistValue> value = read(*bytes);
    if (!value)
        return Error{unreadableFileMessage(path) + value.error()};
    return value;
}

Result<QByteArray> write(const PlistValue &value, Format format)
{
    return format == Format::Binary ? BinaryPlist::write(value) : XmlPlist::write(value);
}

Status writeFile(const QString &path, const PlistValue &value, Format format)
{
    const Result<QByteArray> bytes = write(value, format);
    if (!bytes)
        return Error{bytes.error()};

    return AtomicFile::write(path, *bytes);
}

} // namespace Plist
