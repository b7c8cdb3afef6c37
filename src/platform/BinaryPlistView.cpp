/*
 * Reads binary property list objects straight from the shared bytes, finding each one through the
 * offset table only when it is asked for. open() must succeed first. It fills the members that
 * every other method relies on: the reference and offset sizes, the object count, the top object
 * and the offset table position. It also narrows m_end to the object area. check() walks
 * everything reachable from the top object once, keeping a per-object state of unseen, in
 * progress, or checked with its subtree height. The read methods (scalar, string, textEquals,
 * container) decode one object at a time and report failures through fail(), which keeps only the
 * first message.
 */
#include "BinaryPlistView.h"

#include "BinaryPlist.h"
#include "PlistText.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

using namespace BinaryPlistFormat;

namespace {

// Texts a person reads, in an error message or the log.
struct BinaryPlistViewText
{
    // Gives tr() the context BinaryPlistView, the same context the header's
    // QCoreApplication::translate calls use, so all of the view's messages translate together.
    Q_DECLARE_TR_FUNCTIONS(BinaryPlistView)
};

} // namespace

namespace {

// Eight bytes at a time: most text in a file is in ASCII strings.
bool isAscii(const uchar *p, qsizetype n)
{
    // Every byte is ORed into one 64-bit accumulator, so a byte of 0x80 or more leaves its top bit
    // set in some lane. The final mask then tests the top bits of all eight lanes at once. An
    // empty range reads nothing and counts as ASCII.
    std::uint64_t bits = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        // memcpy reads eight possibly unaligned bytes without breaking aliasing rules. Byte order
        // does not matter here, since only the top bit of each byte lane is tested.
        std::memcpy(&word, p + i, sizeof word);
        bits |= word;
    }
    // The tail of fewer than eight bytes (for example the last 3 of an 11-byte string) is folded
    // in one byte at a time.
    for (; i < n; ++i)
        bits |= p[i];
    return (bits & 0x8080808080808080ull) == 0;
}

// Whether big-endian UTF-16 text holds a surrogate (a high byte of 0xD8 to 0xDF), four units at a
// time: most text has none, and then has no half of a pair either.
bool hasSurrogate(const uchar *p, qsizetype units)
{
    // units counts 16-bit code units, so the scan covers twice that many bytes.
    const qsizetype n = units * 2;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        // The high bytes (0, 2, 4 and 6) in the low half of each 16-bit lane, as 0 where the
        // byte is a surrogate's: a lane of 0 borrows into its top bit, any other cannot.
        const std::uint64_t lanes = (qFromLittleEndian(word) ^ 0x00D800D800D800D8ull) & 0x00F800F800F800F8ull;
        // For the unit 0xD83D the lane becomes (0xD8 ^ 0xD8) & 0xF8 = 0, and 0 minus 1 sets bit
        // 15. For 0x0041 the lane is (0x00 ^ 0xD8) & 0xF8 = 0xD8, and 0xD8 minus 1 stays below
        // 0x8000.
        if (((lanes - 0x0001000100010001ull) & 0x8000800080008000ull) != 0)
            return true;
    }
    // Each remaining unit is tested by its high byte, the first of the big-endian pair. Masking
    // with 0xF8 matches exactly the bytes 0xD8 to 0xDF.
    for (; i < n; i += 2) {
        if ((p[i] & 0xF8) == 0xD8)
            return true;
    }
    return false;
}

} // namespace

// Validates the header and trailer and stores the trailer's fields for later lookups. On failure
// it returns false with error() set, and the members may be partly filled; every other method
// relies on a successful open().
bool BinaryPlistView::open()
{
    // The whole magic of HeaderSize bytes must match. When only the first six bytes match, the
    // file is a binary list of another version, and its two version characters are quoted in the
    // message.
    if (m_size < HeaderSize || std::memcmp(m_data, Magic, HeaderSize) != 0) {
        if (m_size >= HeaderSize && std::memcmp(m_data, Magic, 6) == 0)
            return fail(
                BinaryPlistViewText::tr("The binary property list has version “%1”, which is not supported.")
                    .arg(QString::fromLatin1(reinterpret_cast<const char *>(m_data) + 6, 2)));
        return fail(BinaryPlistViewText::tr("The file is not a binary property list."));
    }
    // At least one object byte must lie between header and trailer, so the trailer cannot overlap
    // the header.
    if (m_size < HeaderSize + TrailerSize + 1)
        return fail(
            BinaryPlistViewText::tr("The property list is truncated: it is too short to hold any object "
                                    "and the trailer."));

    // The trailer's fields sit at fixed positions, big-endian: byte 6 is the offset size, byte 7
    // the reference size. Three 64-bit values follow at 8, 16 and 24: the object count, the top
    // object index and the offset table position.
    const uchar *trailer = m_data + m_size - TrailerSize;
    m_offsetSize = trailer[6];
    m_refSize = trailer[7];
    m_objectCount = qFromBigEndian<quint64>(trailer + 8);
    m_topObject = qFromBigEndian<quint64>(trailer + 16);
    m_offsetTable = qFromBigEndian<quint64>(trailer + 24);
    // m_end first marks the trailer's start, so the offset table can be bounded against it; it is
    // narrowed further below.
    m_end = m_size - TrailerSize;

    // Offsets and references are read into 64-bit values, so a size outside 1 to 8 is refused.
    if (m_offsetSize < 1 || m_offsetSize > 8)
        return fail(
            BinaryPlistViewText::tr("The property list's trailer is damaged: the offset size %1 is not "
                                    "between 1 and 8.")
                .arg(m_offsetSize));
    if (m_refSize < 1 || m_refSize > 8)
        return fail(
            BinaryPlistViewText::tr("The property list's trailer is damaged: the object reference size %1 "
                                    "is not between 1 and 8.")
                .arg(m_refSize));
    // With no objects there is no top object to read.
    if (m_objectCount == 0)
        return fail(BinaryPlistViewText::tr("The property list's trailer is damaged: it counts no objects."));
    if (m_topObject >= m_objectCount)
        return fail(
            BinaryPlistViewText::tr("The property list's trailer is damaged: the top object %1 is out of "
                                    "range (the file has %2 objects).")
                .arg(m_topObject)
                .arg(m_objectCount));
    // The offset table must fit between the header and the trailer; compared by division so a
    // huge object count cannot overflow.
    if (m_offsetTable < std::uint64_t(HeaderSize) || m_offsetTable > std::uint64_t(m_end) ||
        m_objectCount > (std::uint64_t(m_end) - m_offsetTable) / std::uint64_t(m_offsetSize))
        return fail(BinaryPlistViewText::tr(
            "The property list is truncated: the offset table lies outside the file."));
    // Objects lie between the header and the offset table, as every writer lays them out.
    m_end = qsizetype(m_offsetTable);
    // Bounded by the file size: the offset table holds at least one byte per object.
    if (m_objectCount > std::numeric_limits<quint32>::max())
        return fail(BinaryPlistViewText::tr("The property list has more objects than can be read."));
    // From here objectOffset() may read the table entry of any index below m_objectCount without
    // another bounds test, because the whole table was shown to fit before m_end.
    return true;
}

// Reports an offset-table entry that points before the header's end, or at or past m_end, quoting
// both the index and the offset.
bool BinaryPlistView::badOffset(std::uint64_t index, std::uint64_t offset)
{
    return fail(
        BinaryPlistViewText::tr("The property list is damaged: object %1 has the offset %2, which lies "
                                "outside the object area.")
            .arg(index)
            .arg(offset));
}

// Reads the count in the low nibble of the marker at pos, or the integer object after it when
// the nibble is 0xF; leaves pos on the first byte of the object's content.
bool BinaryPlistView::readLongCount(std::uint64_t index, qsizetype &pos, std::uint64_t &count)
{
    // pos starts on a marker whose low nibble is 0xF. Stepping past it reaches the integer marker
    // that holds the real count.
    ++pos;
    if (pos >= m_end)
        return truncated(index);
    const uchar intMarker = m_data[pos++];
    // Only integers of 1, 2, 4 or 8 bytes (low nibble 0 to 3) are accepted as counts, so a count
    // always fits 64 bits.
    if ((intMarker & 0xF0) != MarkerInt || (intMarker & 0x0F) > 3)
        return fail(
            BinaryPlistViewText::tr("The property list is damaged: the length of object %1 is not a valid "
                                    "integer (marker 0x%2).")
                .arg(index)
                .arg(intMarker, 2, 16, QLatin1Char('0')));
    // Example: the bytes 0x5F 0x11 0x01 0x00 give the integer marker 0x11, so size is 1 << 1 = 2.
    // The count is 0x0100 = 256, and pos is left on the first content byte.
    const int size = 1 << (intMarker & 0x0F);
    if (m_end - pos < size)
        return truncated(index);
    count = readUInt(m_data + pos, size);
    pos += size;
    return true;
}

// The marker decides between UTF-16 and one byte per character. readCount() gives the length in
// characters and moves pos to the text, and the length is bounded against m_end before any text
// byte is touched.
bool BinaryPlistView::readString(std::uint64_t index, qsizetype pos, QString &text)
{
    // Taken before readCount() moves pos off the marker.
    const bool utf16 = (m_data[pos] & 0xF0) == MarkerUtf16;
    std::uint64_t count = 0;
    if (!readCount(index, pos, count))
        return false;
    const std::uint64_t available = std::uint64_t(m_end - pos);
    // A UTF-16 count is in 16-bit units, so it may be at most half the bytes left; for example, 7
    // bytes left allow 3 units.
    if (count > (utf16 ? available / 2 : available))
        return truncated(index);
    const qsizetype n = qsizetype(count);
    const char *p = reinterpret_cast<const char *>(m_data + pos);
    if (utf16) {
        text = QString(n, Qt::Uninitialized);
        // Each big-endian unit is converted straight into the string's own buffer.
        qFromBigEndian<quint16>(p, n, text.data());
        // The full search for an unpaired surrogate runs only when the fast scan saw a surrogate
        // byte; otherwise lone stays -1.
        const qsizetype lone =
            hasSurrogate(m_data + pos, n) ? PlistText::unpairedSurrogate(text) : qsizetype(-1);
        if (lone >= 0)
            return fail(
                BinaryPlistViewText::tr("The property list is damaged: the text of object %1 holds half of a "
                                        "UTF-16 surrogate pair (0x%2 at character %3).")
                    .arg(index)
                    .arg(text.at(lone).unicode(), 4, 16, QLatin1Char('0'))
                    .arg(lone));
    } else if (isAscii(m_data + pos, n)) {
        // All bytes are below 0x80, and for those Latin-1 conversion gives the same characters as
        // ASCII, with no decoder needed.
        text = QString::fromLatin1(p, n);
    } else {
        // ASCII by definition; some writers put UTF-8 here, which is decoded as such. Bytes
        // that are not UTF-8 either are damage: read as replacement characters they would
        // change the text silently.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        // ConvertInitialBom keeps a leading byte order mark as U+FEFF in the text instead of
        // dropping it, so every stored character survives.
        text = utf8.decode(QByteArrayView(p, n));
        if (utf8.hasError())
            return fail(BinaryPlistViewText::tr(
                            "The property list is damaged: the ASCII text of object %1 holds bytes "
                            "that are neither ASCII nor UTF-8.")
                            .arg(index));
    }
    return true;
}

// Decodes any object that is not a container, string or data, by the high nibble of its marker
// and, where a size is given, the low nibble. Every payload is bounds-checked against m_end before
// it is read. Unknown markers all reach the single error at the end.
bool BinaryPlistView::readScalar(std::uint64_t index, qsizetype pos, PlistValue &out)
{
    const uchar marker = m_data[pos];
    const uchar low = marker & 0x0F;
    switch (marker & 0xF0) {
    // The 0x0 group is told apart by the whole marker; any other marker in it breaks out to the
    // unknown-marker error.
    case 0x00:
        switch (marker) {
        case MarkerFalse: out = PlistValue::boolean(false); return true;
        case MarkerTrue: out = PlistValue::boolean(true); return true;
        // Null and fill both read as an empty PlistValue.
        case MarkerNull:
        case MarkerFill: out = PlistValue(); return true;
        default: break;
        }
        break;
    case MarkerInt: {
        // Low nibble n means 1 << n bytes, so n above 4 would mean more than 16 bytes.
        if (low > 4)
            return fail(
                BinaryPlistViewText::tr("The property list is damaged: object %1 is an integer of %2 bytes.")
                    .arg(index)
                    .arg(1u << low));
        const int size = 1 << low;
        // m_end - pos - 1 is the room after the marker byte.
        if (m_end - pos - 1 < size)
            return truncated(index);
        const uchar *p = m_data + pos + 1;
        if (size < 16) {
            // 1, 2 and 4 bytes are unsigned, 8 bytes are two's complement; either way the
            // 64-bit pattern is the value.
            out = PlistValue::integer(std::int64_t(readUInt(p, size)));
            return true;
        }
        // Foundation writes unsigned 64-bit values above INT64_MAX as 16 bytes with the high
        // half zero; a negative 16-byte value must be a sign extension of a 64-bit one.
        const std::uint64_t high = qFromBigEndian<quint64>(p);
        const std::uint64_t lowHalf = qFromBigEndian<quint64>(p + 8);
        // Example: 2^64 - 1 stored in 16 bytes has a high half of 0 and is read as unsigned. -1
        // has a high half of all ones and a low half with its top bit set, and is read back as the
        // int64 -1.
        if (high == 0) {
            out = PlistValue::unsignedInteger(lowHalf);
            return true;
        }
        // A high half of all ones with a clear top bit in the low half, or any other nonzero high
        // half, is a value beyond 64 bits.
        if (high == ~std::uint64_t(0) && (lowHalf >> 63) != 0) {
            out = PlistValue::integer(std::int64_t(lowHalf));
            return true;
        }
        return fail(
            BinaryPlistViewText::tr("The property list holds an integer too large for 64 bits (object %1).")
                .arg(index));
    }
    case MarkerReal: {
        // Only 4-byte floats (n = 2) and 8-byte doubles (n = 3) are accepted.
        if (low != 2 && low != 3)
            return fail(
                BinaryPlistViewText::tr("The property list is damaged: object %1 is a real of %2 bytes.")
                    .arg(index)
                    .arg(1u << low));
        const int size = 1 << low;
        if (m_end - pos - 1 < size)
            return truncated(index);
        if (size == 4) {
            const quint32 bits = qFromBigEndian<quint32>(m_data + pos + 1);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            // The float is widened to double; the second argument marks the value as read from 4
            // bytes.
            out = PlistValue::real(double(f), true);
        } else {
            const quint64 bits = qFromBigEndian<quint64>(m_data + pos + 1);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            out = PlistValue::real(d);
        }
        return true;
    }
    // In the 0x3 group only the exact date marker is valid; it carries an 8-byte big-endian
    // double.
    case 0x30: {
        if (marker != MarkerDate)
            break;
        if (m_end - pos - 1 < 8)
            return truncated(index);
        const quint64 bits = qFromBigEndian<quint64>(m_data + pos + 1);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        out = PlistValue::date(d);
        return true;
    }
    case MarkerUid: {
        // A UID stores low + 1 bytes, 1 to 16, unlike integers, whose size is a power of two.
        const int size = low + 1;
        if (m_end - pos - 1 < size)
            return truncated(index);
        const uchar *p = m_data + pos + 1;
        // Only the last eight bytes may be set.
        for (int i = 0; i < size - 8; ++i) {
            if (p[i] != 0)
                return fail(BinaryPlistViewText::tr(
                                "The property list holds a UID too large for 64 bits (object %1).")
                                .arg(index));
        }
        // Example: a 10-byte UID must start with two zero bytes and is read from its last eight,
        // while a 3-byte UID is read whole.
        const int used = std::min(size, 8);
        out = PlistValue::uid(readUInt(p + size - used, used));
        return true;
    }
    default: break;
    }
    return fail(
        BinaryPlistViewText::tr("The property list is damaged: object %1 has the unknown type marker 0x%2.")
            .arg(index)
            .arg(marker, 2, 16, QLatin1Char('0')));
}

// The count is bounded against the bytes left before QByteArray copies them out of the shared
// buffer.
bool BinaryPlistView::readData(std::uint64_t index, qsizetype pos, QByteArray &bytes)
{
    std::uint64_t count = 0;
    if (!readCount(index, pos, count))
        return false;
    if (count > std::uint64_t(m_end - pos))
        return truncated(index);
    bytes = QByteArray(reinterpret_cast<const char *>(m_data + pos), qsizetype(count));
    return true;
}

// Checks that the object at pos is an array, set, ordered set or dictionary, reads its count, and
// checks that all its references fit before m_end. refs is left on the first reference, which for
// a dictionary is the first key.
bool BinaryPlistView::containerAt(std::uint64_t index, qsizetype pos, Container &out)
{
    const uchar type = m_data[pos] & 0xF0;
    if (type != MarkerArray && type != MarkerSet && type != MarkerOrderedSet && type != MarkerDict)
        return fail(
            BinaryPlistViewText::tr("The property list is damaged: object %1 is not a container where one "
                                    "belongs.")
                .arg(index));
    if (!readCount(index, pos, out.count))
        return false;
    out.isDictionary = type == MarkerDict;
    // A count that passes the first test is less than the bytes in memory, so the second cannot
    // overflow.
    const std::uint64_t room = std::uint64_t(m_end - pos);
    // A dictionary holds count keys and then count values, so it needs twice the bytes. For
    // example, 3 entries with 2-byte references need 12 bytes after the count.
    if (out.count > room || out.count * std::uint64_t(m_refSize) * (out.isDictionary ? 2 : 1) > room)
        return truncated(index);
    out.refs = m_data + pos;
    return true;
}

// Locates the object and dispatches on its type. Strings and data have their own readers,
// containers are refused, and everything else goes to readScalar().
bool BinaryPlistView::scalar(std::uint64_t index, PlistValue &out)
{
    qsizetype pos = 0;
    if (!locate(index, pos))
        return false;
    switch (m_data[pos] & 0xF0) {
    case MarkerAscii:
    case MarkerUtf16: {
        QString text;
        if (!readString(index, pos, text))
            return false;
        out = PlistValue::string(std::move(text));
        return true;
    }
    case MarkerData: {
        QByteArray bytes;
        if (!readData(index, pos, bytes))
            return false;
        out = PlistValue::data(std::move(bytes));
        return true;
    }
    case MarkerArray:
    case MarkerSet:
    case MarkerOrderedSet:
    case MarkerDict:
        return fail(
            BinaryPlistViewText::tr("The property list is damaged: object %1 is a container where a single "
                                    "value belongs.")
                .arg(index));
    default: return readScalar(index, pos, out);
    }
}

// Runs the tests readString() makes without building text in the common case. The count and bounds
// are checked here, and readString() runs only when the bytes hold something questionable; it then
// either accepts the text or reports the exact fault.
bool BinaryPlistView::checkString(std::uint64_t index, qsizetype pos)
{
    // Kept because readCount() moves pos, while readString() must start on the marker.
    const qsizetype start = pos;
    const bool utf16 = (m_data[pos] & 0xF0) == MarkerUtf16;
    std::uint64_t count = 0;
    if (!readCount(index, pos, count))
        return false;
    const std::uint64_t available = std::uint64_t(m_end - pos);
    if (count > (utf16 ? available / 2 : available))
        return truncated(index);
    const qsizetype n = qsizetype(count);
    bool suspect = false;
    if (utf16) {
        // Half of a surrogate pair is refused: readString() says where.
        const uchar *p = m_data + pos;
        // Starting at n skips the loop entirely when no surrogate byte was seen. A high surrogate
        // followed by a low one is a valid pair, and both units are stepped over; any other
        // surrogate marks the text suspect and stops the scan.
        for (qsizetype i = hasSurrogate(p, n) ? 0 : n; i < n && !suspect; ++i) {
            const char16_t c = char16_t((p[2 * i] << 8) | p[2 * i + 1]);
            if (!QChar::isSurrogate(c))
                continue;
            if (QChar::isHighSurrogate(c) && i + 1 < n &&
                QChar::isLowSurrogate(char16_t((p[2 * i + 2] << 8) | p[2 * i + 3])))
                ++i;
            else
                suspect = true;
        }
    } else {
        // Non-ASCII bytes may still be valid UTF-8, which readString() accepts.
        suspect = !isAscii(m_data + pos, n);
    }
    QString text;
    return !suspect || readString(index, start, text);
}

bool BinaryPlistView::tooDeep()
{
    return fail(BinaryPlistViewText::tr("The property list nests containers deeper than %1 levels.")
                    .arg(BinaryPlist::MaxDepth));
}

// Makes one quint16 per object, all 0 (unseen), and checks from the top object at depth 0. open()
// capping the count at 2^32 - 1 bounds this table; the top object's height is not needed
// afterwards.
bool BinaryPlistView::check()
{
    LargeTable<quint16> state(size_t(m_objectCount), 0);
    int height = 0;
    return checkObject(m_topObject, 0, state, height);
}

// Checks one object reached at depth and returns its subtree height: 0 for anything but a
// container, and one more than the deepest child for a container. The state table lets an object
// shared by several parents be read once, while its stored height is still tested under each new
// parent.
bool BinaryPlistView::checkObject(std::uint64_t index, int depth, LargeTable<quint16> &state, int &height)
{
    // A checked object is stored as 2 + height, so one entry records both that the object passed
    // and how deep it reaches.
    enum : quint16 { Unseen = 0, InProgress = 1, Checked = 2 };
    if (index >= m_objectCount)
        return badReference(index);
    height = 0;
    const quint16 seen = state[index];
    // Example: an array of strings has height 1 and is stored as 3. When met again at depth d, it
    // passes only if d + 1 does not exceed MaxDepth.
    if (seen >= Checked) {
        height = seen - Checked;
        return depth + height <= BinaryPlist::MaxDepth || tooDeep();
    }
    // An object still in progress is an ancestor of this one, so reaching it again means a cycle.
    if (seen == InProgress)
        return fail(BinaryPlistViewText::tr("Object %1 refers to itself (a reference cycle).").arg(index));
    qsizetype pos = 0;
    if (!objectOffset(index, pos))
        return false;
    const uchar marker = m_data[pos];
    switch (marker & 0xF0) {
    case MarkerUid: {
        // The references of a keyed archive, most of its objects: read at once.
        const int size = (marker & 0x0F) + 1;
        // A UID of at most 8 bytes that fits before m_end needs no more work. It is left unmarked,
        // which costs only this same test if it is met again. Larger or truncated UIDs go through
        // readScalar() for the exact error.
        if (size <= 8 && m_end - pos - 1 >= size)
            return true;
        PlistValue value;
        return readScalar(index, pos, value);
    }
    case MarkerArray:
    case MarkerSet:
    case MarkerOrderedSet:
    case MarkerDict: {
        // The depth is tested before the container is read, so a container at MaxDepth is refused
        // even when it is empty.
        if (depth >= BinaryPlist::MaxDepth)
            return tooDeep();
        Container c;
        if (!containerAt(index, pos, c))
            return false;
        // Marked in progress before any child is visited, so a child that leads back here is
        // caught as a cycle.
        state[index] = InProgress;
        const std::uint64_t size = std::uint64_t(m_refSize);
        const uchar *values = c.refs;
        if (c.isDictionary) {
            // The keys first, as the reader reads them: strings, and only looked at as such.
            for (std::uint64_t i = 0; i < c.count; ++i) {
                // Keys are not recursed into; a key that passes as a string is marked Checked with
                // height 0 right away.
                const std::uint64_t key = ref(c.refs + i * size);
                if (key >= m_objectCount)
                    return badReference(key);
                if (state[key] >= Checked)
                    continue;
                qsizetype keyPos = 0;
                if (!objectOffset(key, keyPos))
                    return false;
                const uchar type = m_data[keyPos] & 0xF0;
                if (type != MarkerAscii && type != MarkerUtf16)
                    return fail(BinaryPlistViewText::tr(
                                    "The property list is damaged: a dictionary key (object %1) is "
                                    "not a string.")
                                    .arg(key));
                if (!checkString(key, keyPos))
                    return false;
                state[key] = Checked;
            }
            // values now points past the keys, at the first of the count values.
            values += c.count * size;
        }
        int deepest = 0;
        for (std::uint64_t i = 0; i < c.count; ++i) {
            // A child index out of range is left to the recursive call, which reports it through
            // badReference().
            const std::uint64_t child = ref(values + i * size);
            // Children checked before, and the UIDs that most children of an archive are, without
            // a call.
            if (child < m_objectCount && state[child] >= Checked) {
                const int childHeight = state[child] - Checked;
                if (depth + 1 + childHeight > BinaryPlist::MaxDepth)
                    return tooDeep();
                deepest = std::max(deepest, childHeight);
                continue;
            }
            if (child < m_objectCount && state[child] == Unseen) {
                // An unseen child that is a UID of at most 8 bytes fitting before m_end is marked
                // Checked without a call, by the same test smallUid() makes. A low nibble below 8
                // means at most 8 bytes, and more than low bytes after the marker means the
                // payload fits.
                const std::uint64_t at =
                    readUInt(m_data + m_offsetTable + child * std::uint64_t(m_offsetSize), m_offsetSize);
                if (at >= std::uint64_t(HeaderSize) && at < std::uint64_t(m_end) &&
                    (m_data[at] & 0xF0) == MarkerUid && (m_data[at] & 0x0F) < 8 &&
                    std::uint64_t(m_end) - at - 1 > (m_data[at] & 0x0F)) {
                    state[child] = Checked;
                    continue;
                }
            }
            int childHeight = 0;
            if (!checkObject(child, depth + 1, state, childHeight))
                return false;
            deepest = std::max(deepest, childHeight);
        }
        // A container is one level above its deepest child, so an empty container or one holding
        // only scalars has height 1.
        height = deepest + 1;
        // Replaces InProgress, so later references to this container take the fast path for
        // checked children.
        state[index] = quint16(Checked + height);
        return true;
    }
    case MarkerAscii:
        // Short ASCII text, most text of a file, at once.
        if ((marker & 0x0F) != 0x0F && m_end - pos - 1 >= (marker & 0x0F) &&
            isAscii(m_data + pos + 1, marker & 0x0F))
            break;
        // Long counts, truncated text and non-ASCII bytes go through the full string check.
        if (!checkString(index, pos))
            return false;
        break;
    case MarkerUtf16:
        if (!checkString(index, pos))
            return false;
        break;
    case MarkerInt:
    case MarkerReal:
        // The sizes the reader reads (integers of 1 to 16 bytes are looked at by readScalar()).
        if ((marker & 0x0F) <= 3 && m_end - pos - 1 >= (1 << (marker & 0x0F)) &&
            ((marker & 0xF0) == MarkerInt || (marker & 0x0F) >= 2))
            break;
        {
            // Reached only for sizes the fast test refuses; readScalar() decides whether the
            // object is valid or reports why not.
            PlistValue value;
            if (!readScalar(index, pos, value))
                return false;
        }
        break;
    case MarkerData: {
        // Data needs no decoding: only its count and that its bytes fit are checked.
        std::uint64_t count = 0;
        if (!readCount(index, pos, count))
            return false;
        if (count > std::uint64_t(m_end - pos))
            return truncated(index);
        break;
    }
    default: {
        // Null, booleans, fill, dates and unknown markers are all settled by readScalar().
        PlistValue value;
        if (!readScalar(index, pos, value))
            return false;
    }
    }
    // Non-containers are stored as Checked with height 0, so they are never read again during this
    // check.
    state[index] = Checked;
    return true;
}

// Compares without building a QString when the stored text is pure ASCII. A non-string object is
// not an error: equal is set to false and the call succeeds.
bool BinaryPlistView::textEquals(std::uint64_t index, const QString &text, bool &equal)
{
    qsizetype pos = 0;
    if (!locate(index, pos))
        return false;
    // Saved because readCount() moves pos off the marker, while readString() must start on it.
    const qsizetype start = pos;
    const uchar type = m_data[pos] & 0xF0;
    if (type != MarkerAscii && type != MarkerUtf16) {
        equal = false;
        return true;
    }
    if (type == MarkerAscii) {
        std::uint64_t count = 0;
        if (!readCount(index, pos, count))
            return false;
        if (count > std::uint64_t(m_end - pos))
            return truncated(index);
        const qsizetype n = qsizetype(count);
        if (isAscii(m_data + pos, n)) {
            // The length test skips the byte comparison when the sizes differ; QLatin1StringView
            // compares each stored byte as one character.
            equal = n == text.size() &&
                    QLatin1StringView(reinterpret_cast<const char *>(m_data + pos), n) == text;
            return true;
        }
    }
    // UTF-16 and non-ASCII text is decoded in full, with all of readString()'s checks, and then
    // compared.
    QString stored;
    if (!readString(index, start, stored))
        return false;
    equal = stored == text;
    return true;
}
