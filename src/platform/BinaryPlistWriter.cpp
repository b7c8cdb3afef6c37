/*
 * Turns a PlistValue tree into the bytes of a binary property list. flatten() walks the tree depth
 * first and gives each object the next index of m_offsets as it is written to m_out. Equal strings
 * are found again through m_strings, and shared containers by address through m_containers, so
 * each is written once. A container reserves its reference slots before its children are written
 * and fills them as each child's index becomes known. finish() must follow a complete flatten: it
 * narrows the references, writes the offset table and trailer, and either returns the bytes or
 * completes a sink's output.
 */
#include "BinaryPlistWriter.h"

#include "BinaryPlist.h"
#include "PlistText.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>

using namespace BinaryPlistFormat;

namespace {

// Texts a person reads, in an error message or the log.
struct BinaryPlistWriterText
{
    Q_DECLARE_TR_FUNCTIONS(BinaryPlistWriter)
};

} // namespace

bool BinaryPlistWriter::tooManyObjects()
{
    return fail(
        BinaryPlistWriterText::tr("The property list has too many objects for a binary property list."));
}

bool BinaryPlistWriter::tooDeep()
{
    return fail(BinaryPlistWriterText::tr("The property list nests containers deeper than %1 levels.")
                    .arg(BinaryPlist::MaxDepth));
}

void BinaryPlistWriter::putString(const QString &text)
{
    // m_out.putString() reports text it cannot write. Only the first error is kept, built from the
    // position of the unpaired surrogate.
    if (!m_out.putString(text) && m_error.isEmpty())
        m_error = PlistText::unpairedSurrogateError(text, PlistText::unpairedSurrogate(text));
}

quint32 BinaryPlistWriter::addString(const QString &text)
{
    // The index the text would get if it is new: the next free entry of m_offsets.
    const quint32 next = quint32(m_offsets.size());
    const quint32 found = m_strings.findOrAdd(text, next);
    // Text already written returns its earlier index, so equal strings share one object.
    if (found != PlistStringTable::None)
        return found;
    return addUniqueString(text);
}

quint32 BinaryPlistWriter::addDictionaryKey(const QString &key)
{
    const QChar *text = key.constData();
    // Keys are often literals lying side by side, so all the address's bits pick the slot.
    const std::uint64_t hash =
        (std::uint64_t(quintptr(text)) ^ std::uint64_t(key.size())) * 0x9E3779B97F4A7C15ull;
    // hash >> 54 keeps the top ten bits, which the multiplication mixes best. The mask relies on
    // m_recentKeys having a power-of-two size.
    KeySlot &slot = m_recentKeys[size_t(hash >> 54) & (m_recentKeys.size() - 1)];
    // The same address and length is the same text: the tree is not changed while it is written.
    if (slot.text == text && slot.size == key.size())
        return slot.index;
    // A miss overwrites whatever key the slot held; repeated text is still found through
    // addString()'s table.
    slot = KeySlot{text, key.size(), addString(key)};
    return slot.index;
}

quint32 BinaryPlistWriter::addBoolean(bool b)
{
    // The key pairs the value's bits with a kind, and the lambda writes the object's bytes: for a
    // boolean, a single marker byte.
    return addScalar({b, Boolean}, [&] {
        m_out.ensure(1);
        m_out.putByte(b ? MarkerTrue : MarkerFalse);
    });
}

quint32 BinaryPlistWriter::addInteger(const PlistValue::Integer &i)
{
    // The kind NegativeInteger separates negative values from large unsigned ones with the same
    // bits; for example, -1 and 2^64 - 1 both have every bit set.
    const bool negative = !i.isUnsigned && std::int64_t(i.bits) < 0;
    return addScalar({i.bits, negative ? NegativeInteger : Integer}, [&] {
        // 17 bytes is the largest form: one marker byte and a 16-byte body.
        m_out.ensure(17);
        if (i.isUnsigned && i.bits > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
            // As Foundation: 16 bytes, the high half zero, so readers see a positive number.
            m_out.putByte(MarkerInt | 4);
            m_out.putUInt(0, 8);
            m_out.putUInt(i.bits, 8);
        } else if (negative) {
            // Negative values always take 8 bytes of two's complement.
            m_out.putByte(MarkerInt | 3);
            m_out.putUInt(i.bits, 8);
        } else {
            m_out.putIntegerBody(i.bits);
        }
    });
}

quint32 BinaryPlistWriter::addReal(std::uint64_t bits, bool singlePrecision)
{
    if (!singlePrecision)
        return addDouble(bits);
    return addScalar({bits, Float}, [&] {
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // A single-precision value is narrowed to float and written in 4 bytes. Its kind Float
        // keeps it apart from a double with the same bits.
        const float f = float(d);
        quint32 single;
        std::memcpy(&single, &f, sizeof single);
        m_out.ensure(5);
        m_out.putByte(MarkerReal | 2);
        m_out.putUInt(single, 4);
    });
}

bool BinaryPlistWriter::flatten(const PlistValue &value, int depth, quint32 &index)
{
    // Checked on entry for every value, container or not, so the count is tested as each object is
    // added.
    if (!checkObjectCount())
        return false;
    switch (value.type()) {
    case PlistValue::Type::Null:
        return fail(
            BinaryPlistWriterText::tr("A property list with a null value cannot be written in binary form."));
    case PlistValue::Type::String: {
        // Held here: the table refers to the text, which the value keeps alive.
        const QString text = value.toString();
        index = addString(text);
        return true;
    }
    case PlistValue::Type::Boolean: index = addBoolean(value.toBool()); return true;
    case PlistValue::Type::Integer: index = addInteger(value.integerValue()); return true;
    case PlistValue::Type::Real: {
        std::uint64_t bits;
        const double d = value.toDouble();
        std::memcpy(&bits, &d, sizeof bits);
        index = addReal(bits, value.isSinglePrecision());
        return true;
    }
    case PlistValue::Type::Date: {
        std::uint64_t bits;
        const double d = value.toDate();
        std::memcpy(&bits, &d, sizeof bits);
        index = addScalar({bits, Date}, [&] { m_out.putDouble(MarkerDate, bits); });
        return true;
    }
    case PlistValue::Type::Uid: index = addUid(value.toUid()); return true;
    case PlistValue::Type::Data:
        // Data gets a fresh object from beginObject() and is written in place.
        index = beginObject();
        m_out.putData(value.toData());
        return true;
    case PlistValue::Type::Array:
    case PlistValue::Type::Dictionary: break;
    }
    return flattenContainer(value, depth, index);
}

bool BinaryPlistWriter::flattenContainer(const PlistValue &value, int depth, quint32 &index)
{
    const bool isArray = value.isArray();
    const void *identity = isArray ? static_cast<const void *>(&value.toArray())
                                   : static_cast<const void *>(&value.toDictionary());
    if (identity == m_archiveObjectsStandIn && m_archiveObjects)
        return flattenArchiveObjects(depth, index);
    // Only a container that other values hold as well can be met again; one that only this value
    // holds is neither looked for nor remembered, which spares most of the table.
    const bool shared = value.isSharedContainer();
    if (shared) {
        if (const auto it = m_containers.constFind(identity); it != m_containers.constEnd()) {
            // A shared container already written returns its first index, so every parent refers
            // to the same object.
            index = *it;
            return true;
        }
    }
    // Depth is tested only for containers about to be written; a repeat found above is reused as
    // it is.
    if (depth >= BinaryPlist::MaxDepth)
        return tooDeep();
    // The references get their places now; the children's own objects go after them.
    qsizetype base = 0;
    quint32 child = 0;
    if (isArray) {
        const PlistArray &array = value.toArray();
        // addContainer() writes the container and reserves array.size() reference slots starting
        // at base. The children are written after it, and each child's index fills its slot.
        index = addContainer(true, std::uint64_t(array.size()), base);
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (!flatten(array.at(i), depth + 1, child))
                return false;
            m_out.setRef(base, size_t(i), child);
        }
    } else {
        const PlistDictionary &dictionary = value.toDictionary();
        const size_t n = size_t(dictionary.size());
        index = addContainer(false, n, base);
        size_t i = 0;
        // All keys take slots 0 to n - 1 before any value is written, and the values continue at
        // n; a two-entry dictionary holds key, key, value, value.
        for (const PlistDictionary::Entry &entry : dictionary)
            m_out.setRef(base, i++, addDictionaryKey(entry.first));
        for (const PlistDictionary::Entry &entry : dictionary) {
            if (!flatten(entry.second, depth + 1, child))
                return false;
            m_out.setRef(base, i++, child);
        }
    }
    // Recorded only after the whole subtree is written, keyed by address.
    if (shared)
        m_containers.insert(identity, index);
    return true;
}

Result<QByteArray> BinaryPlistWriter::write(const PlistValue &value)
{
    quint32 top = 0;
    // A failing flatten() leaves its message in m_error.
    if (!flatten(value, 0, top))
        return Error{m_error};
    return finish(top);
}

Result<QByteArray> BinaryPlistWriter::finish(quint32 top)
{
    // Catches errors recorded without a failing return, such as the ones putString() keeps.
    if (!m_error.isEmpty())
        return Error{m_error};
    // The lookup tables are no longer needed once every object is written.
    m_strings.clear();
    m_containers.clear();

    const std::uint64_t count = m_offsets.size();
    // References are written wide during flattening and narrowed now that the object count is
    // known; byteCount() picks a size that can hold count.
    const int refSize = BinaryPlistOutput::byteCount(count);
    m_out.narrowReferences(m_offsets, refSize);

    const std::uint64_t offsetTable = std::uint64_t(m_out.pos());
    // Every object offset lies below the table's own position, so sizing for offsetTable covers
    // them all.
    const int offsetSize = BinaryPlistOutput::byteCount(offsetTable);
    // Once objects were spilled, the table goes the same way, a piece at a time.
    const size_t piece = m_out.hasSpilled() ? size_t(SpillSize / offsetSize) : m_offsets.size();
    for (size_t i = 0; i < m_offsets.size(); i += piece) {
        const size_t n = std::min(piece, m_offsets.size() - i);
        m_out.ensure(qsizetype(n) * offsetSize);
        for (size_t k = i; k < i + n; ++k)
            m_out.putUInt(m_offsets[k], offsetSize);
        // After each piece spillDone() lets a spilled output pass it on; a failure ends the write
        // with its message.
        if (!spillDone())
            return Error{m_error};
    }
    // Swapping with an empty vector frees the offsets' memory before the trailer is written.
    std::vector<std::uint64_t>().swap(m_offsets);
    m_out.ensure(TrailerSize);
    for (int i = 0; i < 6; ++i)
        m_out.putByte(0); // unused, sort version
    // The trailer holds what BinaryPlistView::open() reads back: the offset size at byte 6, the
    // reference size at 7, then the count, top object and table position as 8-byte values.
    m_out.putByte(uchar(offsetSize));
    m_out.putByte(uchar(refSize));
    m_out.putUInt(count, 8);
    m_out.putUInt(top, 8);
    m_out.putUInt(offsetTable, 8);
    // Without a sink the whole file is returned; with one, the bytes went to the sink and success
    // returns an empty array.
    if (!m_out.hasSink())
        return m_out.take();
    if (const Status sent = m_out.finish(); !sent)
        return Error{sent.error()};
    return QByteArray();
}
