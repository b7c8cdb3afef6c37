#include "BinaryPlistWriter.h"

#include "BinaryPlist.h"
#include "BinaryPlistFormat.h"
#include "PlistText.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

using namespace BinaryPlistFormat;

namespace {

// The fewest of 1, 2, 4 or 8 bytes in which value fits. Foundation uses only these sizes, and it
// also requires that the object count and the offset table's position fit (not just the largest
// reference and offset), so the counts are passed here rather than the largest index.
int byteCount(std::uint64_t value)
{
    if (value < (1u << 8))
        return 1;
    if (value < (1u << 16))
        return 2;
    if (value < (std::uint64_t(1) << 32))
        return 4;
    return 8;
}

} // namespace

quint32 BinaryPlistWriter::addDictionaryKey(const QString &key)
{
    const QChar *text = key.constData();
    KeySlot &slot = m_recentKeys[(quintptr(text) >> 4) % m_recentKeys.size()];
    // The same address and length is the same text: the tree is not changed while it is written.
    if (slot.text == text && slot.size == key.size())
        return slot.index;
    slot = KeySlot{text, key.size(), addString(key, nullptr)};
    return slot.index;
}

quint32 BinaryPlistWriter::addString(const QString &text, const PlistValue *value)
{
    const auto it = m_strings.constFind(text);
    if (it != m_strings.constEnd())
        return *it;
    const quint32 index = addObject(value, value ? nullptr : &text);
    m_strings.insert(text, index);
    return index;
}

quint32 BinaryPlistWriter::addScalar(const PlistValue &value, ScalarKey key)
{
    const std::uint64_t hash = (key.bits ^ (std::uint64_t(key.kind) << 56)) * 0x9E3779B97F4A7C15ull;
    ScalarSlot &slot = m_recentScalars[size_t(hash >> 52) % m_recentScalars.size()];
    if (slot.key.bits == key.bits && slot.key.kind == key.kind)
        return slot.index;
    slot = ScalarSlot{key, addObject(&value, nullptr)};
    return slot.index;
}

bool BinaryPlistWriter::flatten(const PlistValue &value, int depth, quint32 &index)
{
    if (m_objects.size() >= std::numeric_limits<quint32>::max() / 2) {
        m_error = QStringLiteral("The property list has too many objects for a binary property list.");
        return false;
    }
    switch (value.type()) {
    case PlistValue::Type::Null:
        m_error = QStringLiteral("A property list with a null value cannot be written in binary form.");
        return false;
    case PlistValue::Type::String: index = addString(value.toString(), &value); return true;
    case PlistValue::Type::Boolean: index = addScalar(value, {value.toBool(), 1}); return true;
    case PlistValue::Type::Integer: {
        const PlistValue::Integer i = value.integerValue();
        const bool negative = !i.isUnsigned && std::int64_t(i.bits) < 0;
        index = addScalar(value, {i.bits, quint8(negative ? 3 : 2)});
        return true;
    }
    case PlistValue::Type::Real: {
        std::uint64_t bits;
        const double d = value.toDouble();
        std::memcpy(&bits, &d, sizeof bits);
        index = addScalar(value, {bits, quint8(value.isSinglePrecision() ? 4 : 5)});
        return true;
    }
    case PlistValue::Type::Date: {
        std::uint64_t bits;
        const double d = value.toDate();
        std::memcpy(&bits, &d, sizeof bits);
        index = addScalar(value, {bits, 6});
        return true;
    }
    case PlistValue::Type::Uid: index = addScalar(value, {value.toUid(), 7}); return true;
    case PlistValue::Type::Data: index = addObject(&value, nullptr); return true;
    case PlistValue::Type::Array:
    case PlistValue::Type::Dictionary: break;
    }

    const bool isArray = value.isArray();
    const void *identity = isArray ? static_cast<const void *>(&value.toArray())
                                   : static_cast<const void *>(&value.toDictionary());
    if (const auto it = m_containers.constFind(identity); it != m_containers.constEnd()) {
        index = *it;
        return true;
    }
    if (depth >= BinaryPlist::MaxDepth) {
        m_error = QStringLiteral("The property list nests containers deeper than %1 levels.")
                      .arg(BinaryPlist::MaxDepth);
        return false;
    }
    // The references get their entryOfKey now; the children's own references go after them.
    const size_t firstRef = m_refs.size();
    index = addObject(&value, nullptr, quint32(firstRef));
    if (isArray) {
        const PlistArray &array = value.toArray();
        m_refs.resize(firstRef + size_t(array.size()));
        for (qsizetype i = 0; i < array.size(); ++i) {
            quint32 child = 0;
            if (!flatten(array.at(i), depth + 1, child))
                return false;
            m_refs[firstRef + size_t(i)] = child;
        }
    } else {
        const PlistDictionary &dictionary = value.toDictionary();
        const size_t n = size_t(dictionary.size());
        m_refs.resize(firstRef + 2 * n);
        size_t i = 0;
        for (const PlistDictionary::Entry &entry : dictionary)
            m_refs[firstRef + i++] = addDictionaryKey(entry.first);
        i = 0;
        for (const PlistDictionary::Entry &entry : dictionary) {
            quint32 child = 0;
            if (!flatten(entry.second, depth + 1, child))
                return false;
            m_refs[firstRef + n + i++] = child;
        }
    }
    m_containers.insert(identity, index);
    return true;
}

void BinaryPlistWriter::putMarkerAndCount(uchar marker, std::uint64_t count)
{
    ensure(10);
    if (count < 15) {
        putByte(uchar(marker | count));
        return;
    }
    putByte(uchar(marker | 0x0F));
    const int size = byteCount(count);
    putByte(uchar(MarkerInt | (size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3)));
    putUInt(count, size);
}

void BinaryPlistWriter::putString(const QString &text)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    // Written as ASCII in one pass that also notes whether any character is beyond it; the rare
    // text that is goes again, as UTF-16.
    const qsizetype start = m_pos;
    putMarkerAndCount(MarkerAscii, std::uint64_t(n));
    ensure(n);
    uchar *out = m_buffer + m_pos;
    char16_t beyond = 0;
    for (qsizetype i = 0; i < n; ++i) {
        out[i] = uchar(units[i]);
        beyond |= units[i];
    }
    if (beyond < 0x80) {
        m_pos += n;
        return;
    }
    // Half a surrogate pair is no text; the reader refuses it, so it is not written either.
    if (const qsizetype lone = PlistText::unpairedSurrogate(text); lone >= 0 && m_error.isEmpty())
        m_error = PlistText::unpairedSurrogateError(text, lone);
    m_pos = start;
    putMarkerAndCount(MarkerUtf16, std::uint64_t(n));
    ensure(2 * n);
    qToBigEndian<quint16>(units, n, m_buffer + m_pos);
    m_pos += 2 * n;
}

void BinaryPlistWriter::putObject(const Object &object)
{
    if (object.key) {
        putString(*object.key);
        return;
    }
    const PlistValue &value = *object.value;
    switch (value.type()) {
    case PlistValue::Type::Null: break; // refused by flatten()
    case PlistValue::Type::Boolean:
        ensure(1);
        putByte(value.toBool() ? MarkerTrue : MarkerFalse);
        break;
    case PlistValue::Type::Integer: {
        const PlistValue::Integer i = value.integerValue();
        ensure(17);
        if (i.isUnsigned && i.bits > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
            // As Foundation: 16 bytes, the high half zero, so readers see a positive number.
            putByte(MarkerInt | 4);
            putUInt(0, 8);
            putUInt(i.bits, 8);
        } else if (!i.isUnsigned && std::int64_t(i.bits) < 0) {
            putByte(MarkerInt | 3);
            putUInt(i.bits, 8);
        } else {
            const int size = byteCount(i.bits);
            putByte(uchar(MarkerInt | (size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3)));
            putUInt(i.bits, size);
        }
        break;
    }
    case PlistValue::Type::Real: {
        ensure(9);
        if (value.isSinglePrecision()) {
            const float f = float(value.toDouble());
            quint32 bits;
            std::memcpy(&bits, &f, sizeof bits);
            putByte(MarkerReal | 2);
            putUInt(bits, 4);
        } else {
            const double d = value.toDouble();
            quint64 bits;
            std::memcpy(&bits, &d, sizeof bits);
            putByte(MarkerReal | 3);
            putUInt(bits, 8);
        }
        break;
    }
    case PlistValue::Type::Date: {
        ensure(9);
        const double d = value.toDate();
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        putByte(MarkerDate);
        putUInt(bits, 8);
        break;
    }
    case PlistValue::Type::Uid: {
        ensure(9);
        const std::uint64_t uid = value.toUid();
        const int size = byteCount(uid);
        putByte(uchar(MarkerUid | (size - 1)));
        putUInt(uid, size);
        break;
    }
    case PlistValue::Type::String: putString(value.toString()); break;
    case PlistValue::Type::Data: {
        const QByteArray data = value.toData();
        putMarkerAndCount(MarkerData, std::uint64_t(data.size()));
        ensure(data.size());
        if (!data.isEmpty())
            std::memcpy(m_buffer + m_pos, data.constData(), size_t(data.size()));
        m_pos += data.size();
        break;
    }
    case PlistValue::Type::Array:
    case PlistValue::Type::Dictionary: {
        const bool isArray = value.isArray();
        const qsizetype count = isArray ? value.toArray().size() : value.toDictionary().size();
        const qsizetype refs = isArray ? count : 2 * count;
        putMarkerAndCount(isArray ? MarkerArray : MarkerDict, std::uint64_t(count));
        ensure(refs * m_refSize);
        const quint32 *ref = m_refs.data() + object.firstRef;
        for (qsizetype i = 0; i < refs; ++i)
            putUInt(ref[i], m_refSize);
        break;
    }
    }
}

Result<QByteArray> BinaryPlistWriter::write(const PlistValue &value)
{
    quint32 top = 0;
    if (!flatten(value, 0, top))
        return Error{m_error};
    m_strings.clear();
    m_containers.clear();

    const std::uint64_t count = m_objects.size();
    m_refSize = byteCount(count);
    // A first guess that most files fit without growing the buffer.
    m_out.resize(qsizetype(HeaderSize + TrailerSize + count * 12 + m_refs.size() * size_t(m_refSize)));
    m_buffer = reinterpret_cast<uchar *>(m_out.data());
    std::memcpy(m_buffer, Magic, HeaderSize);
    m_pos = HeaderSize;

    std::vector<std::uint64_t> offsets(count);
    for (size_t i = 0; i < count; ++i) {
        offsets[i] = std::uint64_t(m_pos);
        putObject(m_objects[i]);
    }

    if (!m_error.isEmpty())
        return Error{m_error};

    const std::uint64_t offsetTable = std::uint64_t(m_pos);
    const int offsetSize = byteCount(offsetTable);
    ensure(qsizetype(count) * offsetSize + TrailerSize);
    for (const std::uint64_t offset : offsets)
        putUInt(offset, offsetSize);
    for (int i = 0; i < 6; ++i)
        putByte(0); // unused, sort version
    putByte(uchar(offsetSize));
    putByte(uchar(m_refSize));
    putUInt(count, 8);
    putUInt(top, 8);
    putUInt(offsetTable, 8);
    m_out.resize(m_pos);
    return std::move(m_out);
}
