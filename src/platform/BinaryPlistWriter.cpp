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
    KeySlot &slot = m_recentKeys[(quintptr(text) >> 4) & (m_recentKeys.size() - 1)];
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
    const quint32 index = addObject(value ? valueObject(value) : Object{&text, 0, 0, Source::Key});
    m_strings.insert(text, index);
    return index;
}

bool BinaryPlistWriter::tooManyObjects()
{
    return fail(QStringLiteral("The property list has too many objects for a binary property list."));
}

bool BinaryPlistWriter::tooDeep()
{
    return fail(QStringLiteral("The property list nests containers deeper than %1 levels.")
                    .arg(BinaryPlist::MaxDepth));
}

bool BinaryPlistWriter::flatten(const PlistValue &value, int depth, quint32 &index)
{
    if (!checkObjectCount())
        return false;
    switch (value.type()) {
    case PlistValue::Type::Null:
        return fail(QStringLiteral("A property list with a null value cannot be written in binary form."));
    case PlistValue::Type::String: index = addString(value.toString(), &value); return true;
    case PlistValue::Type::Boolean: index = addScalar({value.toBool(), 1}, valueObject(&value)); return true;
    case PlistValue::Type::Integer: {
        const PlistValue::Integer i = value.integerValue();
        const bool negative = !i.isUnsigned && std::int64_t(i.bits) < 0;
        index = addScalar({i.bits, quint8(negative ? 3 : 2)}, valueObject(&value));
        return true;
    }
    case PlistValue::Type::Real: {
        std::uint64_t bits;
        const double d = value.toDouble();
        std::memcpy(&bits, &d, sizeof bits);
        index = addScalar({bits, quint8(value.isSinglePrecision() ? 4 : 5)}, valueObject(&value));
        return true;
    }
    case PlistValue::Type::Date: {
        std::uint64_t bits;
        const double d = value.toDate();
        std::memcpy(&bits, &d, sizeof bits);
        index = addScalar({bits, 6}, valueObject(&value));
        return true;
    }
    case PlistValue::Type::Uid: index = addScalar({value.toUid(), 7}, valueObject(&value)); return true;
    case PlistValue::Type::Data: index = addObject(valueObject(&value)); return true;
    case PlistValue::Type::Array:
    case PlistValue::Type::Dictionary: break;
    }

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
            index = *it;
            return true;
        }
    }
    if (depth >= BinaryPlist::MaxDepth)
        return tooDeep();
    // The references get their places now; the children's own references go after them.
    size_t base = 0;
    if (isArray) {
        const PlistArray &array = value.toArray();
        index = addContainer(valueObject(&value), size_t(array.size()), base);
        for (qsizetype i = 0; i < array.size(); ++i) {
            quint32 child = 0;
            if (!flatten(array.at(i), depth + 1, child))
                return false;
            setRef(base, size_t(i), child);
        }
    } else {
        const PlistDictionary &dictionary = value.toDictionary();
        const size_t n = size_t(dictionary.size());
        index = addContainer(valueObject(&value), 2 * n, base);
        size_t i = 0;
        for (const PlistDictionary::Entry &entry : dictionary)
            setRef(base, i++, addDictionaryKey(entry.first));
        i = 0;
        for (const PlistDictionary::Entry &entry : dictionary) {
            quint32 child = 0;
            if (!flatten(entry.second, depth + 1, child))
                return false;
            setRef(base, n + i++, child);
        }
    }
    if (shared)
        m_containers.insert(identity, index);
    return true;
}

// The flat lists of a keyed archive in the place of the array they stand in for, in the same
// order and with the same sharing as flatten() gives the list of objects as values
// (KeyedArchiveObjects::toPlist()): plain values go through flatten(), the rest is taken from
// the lists as flatten() would take it from their dictionaries.
bool BinaryPlistWriter::flattenArchiveObjects(int depth, quint32 &index)
{
    if (depth >= BinaryPlist::MaxDepth)
        return tooDeep();
    const KeyedArchiveObjects &objects = *m_archiveObjects;
    const size_t count = size_t(objects.size());
    // Bounds of what the lists make, so that the lists do not grow (and move) on the way.
    const size_t bound = 4 * count + objects.entryCount() + objects.uidCount() + 64;
    if (m_direct) {
        m_offsets.reserve(m_offsets.size() + bound);
    } else {
        m_objects.reserve(m_objects.size() + bound);
        m_refs.reserve(m_refs.size() + 7 * count + 2 * objects.entryCount() + objects.uidCount() + 64);
    }
    size_t base = 0;
    index = addContainer(Object{nullptr, count, 0, Source::Array}, count, base);
    for (size_t i = 0; i < count; ++i) {
        const KeyedArchiveObjects::Object &object = objects.at(qsizetype(i));
        quint32 child = 0;
        if (object.kind != KeyedArchiveObjects::Kind::Value) {
            if (!flattenArchiveObject(object, depth + 1, child))
                return false;
        } else if (const PlistValue &value = objects.value(object);
                   i != 0 && value.isString() && !isOtherLength(value.toString().size())) {
            // What addString() would do for a text it has not met, nor will meet again.
            if (!checkObjectCount())
                return false;
            child = addObject(valueObject(&value));
        } else if (!flatten(value, depth + 1, child)) {
            return false;
        }
        setRef(base, i, child);
    }
    return true;
}

void BinaryPlistWriter::noteOtherText(const QString &text)
{
    const qsizetype n = text.size();
    if (n < qsizetype(m_otherLengths.size()))
        m_otherLengths.set(size_t(n));
    else if (std::find(m_otherLongLengths.begin(), m_otherLongLengths.end(), n) == m_otherLongLengths.end())
        m_otherLongLengths.push_back(n);
}

// The texts of value and of what it holds; a shared container is looked at once.
void BinaryPlistWriter::noteOtherTexts(const PlistValue &value, std::unordered_set<const void *> &seen)
{
    if (value.isString()) {
        noteOtherText(value.toString());
    } else if (value.isArray()) {
        if (seen.insert(&value.toArray()).second) {
            for (const PlistValue &element : value.toArray())
                noteOtherTexts(element, seen);
        }
    } else if (value.isDictionary()) {
        if (seen.insert(&value.toDictionary()).second) {
            for (const PlistDictionary::Entry &entry : value.toDictionary()) {
                noteOtherText(entry.first);
                noteOtherTexts(entry.second, seen);
            }
        }
    }
}

bool BinaryPlistWriter::isOtherLength(qsizetype n) const
{
    if (n < qsizetype(m_otherLengths.size()))
        return m_otherLengths.test(size_t(n));
    return std::find(m_otherLongLengths.begin(), m_otherLongLengths.end(), n) != m_otherLongLengths.end();
}

bool BinaryPlistWriter::flattenArchiveObject(const KeyedArchiveObjects::Object &object, int depth,
                                             quint32 &index)
{
    using Kind = KeyedArchiveObjects::Kind;
    if (!checkObjectCount())
        return false;
    if (depth >= BinaryPlist::MaxDepth)
        return tooDeep();
    const KeyedArchiveObjects &objects = *m_archiveObjects;
    size_t n = 0;
    switch (object.kind) {
    case Kind::Record: n = object.count; break;
    case Kind::Array:
    case Kind::Date: n = 2; break;
    case Kind::Dictionary: n = 3; break;
    case Kind::Value: return false; // flattened as a value
    }
    size_t base = 0;
    index = addContainer(Object{nullptr, n, 0, Source::Dictionary}, 2 * n, base);
    switch (object.kind) {
    case Kind::Record:
        for (size_t i = 0; i < n; ++i)
            setRef(base, i, addDictionaryKey(objects.entry(object.first + i).key));
        break;
    case Kind::Array:
        setRef(base, 0, addDictionaryKey(KeyedArchiveObjects::ClassKey));
        setRef(base, 1, addDictionaryKey(KeyedArchiveObjects::ObjectsKey));
        break;
    case Kind::Dictionary:
        setRef(base, 0, addDictionaryKey(KeyedArchiveObjects::ClassKey));
        setRef(base, 1, addDictionaryKey(KeyedArchiveObjects::KeysKey));
        setRef(base, 2, addDictionaryKey(KeyedArchiveObjects::ObjectsKey));
        break;
    case Kind::Date:
        setRef(base, 0, addDictionaryKey(KeyedArchiveObjects::ClassKey));
        setRef(base, 1, addDictionaryKey(KeyedArchiveObjects::TimeKey));
        break;
    case Kind::Value: break;
    }
    quint32 child = 0;
    switch (object.kind) {
    case Kind::Record:
        for (size_t i = 0; i < n; ++i) {
            if (!flatten(objects.entry(object.first + i).value, depth + 1, child))
                return false;
            setRef(base, n + i, child);
        }
        return true;
    case Kind::Array:
    case Kind::Dictionary:
        if (!addArchiveScalar({object.data, 7}, Source::Uid, child))
            return false;
        setRef(base, n, child);
        if (!flattenArchiveUids(object.first, object.count, depth + 1, child))
            return false;
        setRef(base, n + 1, child);
        if (object.kind == Kind::Dictionary) {
            if (!flattenArchiveUids(size_t(object.first) + object.count, object.count, depth + 1, child))
                return false;
            setRef(base, n + 2, child);
        }
        return true;
    case Kind::Date:
        if (!addArchiveScalar({objects.dateClass(), 7}, Source::Uid, child))
            return false;
        setRef(base, n, child);
        if (!addArchiveScalar({object.data, 5}, Source::Real, child))
            return false;
        setRef(base, n + 1, child);
        return true;
    case Kind::Value: break;
    }
    return false;
}

bool BinaryPlistWriter::flattenArchiveUids(size_t first, size_t count, int depth, quint32 &index)
{
    if (!checkObjectCount())
        return false;
    if (depth >= BinaryPlist::MaxDepth)
        return tooDeep();
    const KeyedArchiveObjects &objects = *m_archiveObjects;
    size_t base = 0;
    index = addContainer(Object{nullptr, count, 0, Source::Array}, count, base);
    for (size_t i = 0; i < count; ++i) {
        quint32 child = 0;
        if (!addArchiveScalar({objects.uid(first + i), 7}, Source::Uid, child))
            return false;
        setRef(base, i, child);
    }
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

void BinaryPlistWriter::putUid(std::uint64_t uid)
{
    ensure(9);
    const int size = byteCount(uid);
    putByte(uchar(MarkerUid | (size - 1)));
    putUInt(uid, size);
}

void BinaryPlistWriter::putReferences(uchar marker, std::uint64_t count, qsizetype refs, quint32 firstRef)
{
    putMarkerAndCount(marker, count);
    ensure(refs * m_refSize);
    const quint32 *ref = m_refs.data() + firstRef;
    for (qsizetype i = 0; i < refs; ++i)
        putUInt(ref[i], m_refSize);
}

void BinaryPlistWriter::putObject(const Object &object)
{
    switch (object.kind) {
    case Source::Value: break;
    case Source::Key: putString(*static_cast<const QString *>(object.source)); return;
    case Source::Uid: putUid(object.data); return;
    case Source::Real:
        ensure(9);
        putByte(MarkerReal | 3);
        putUInt(object.data, 8);
        return;
    case Source::Array:
        putReferences(MarkerArray, object.data, qsizetype(object.data), object.firstRef);
        return;
    case Source::Dictionary:
        putReferences(MarkerDict, object.data, 2 * qsizetype(object.data), object.firstRef);
        return;
    }
    const PlistValue &value = *static_cast<const PlistValue *>(object.source);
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
    case PlistValue::Type::Uid: putUid(value.toUid()); break;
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
        putReferences(isArray ? MarkerArray : MarkerDict, std::uint64_t(count), isArray ? count : 2 * count,
                      object.firstRef);
        break;
    }
    }
}

Result<QByteArray> BinaryPlistWriter::writeKeyedArchive(const PlistValue &archive,
                                                        const KeyedArchiveObjects &objects)
{
    const PlistValue *standIn = archive.toDictionary().find(QStringLiteral("$objects"));
    if (!standIn || !standIn->isArray() || !standIn->toArray().isEmpty())
        return Error{QStringLiteral("The keyed archive has no place for its objects.")};
    m_archiveObjects = &objects;
    m_archiveObjectsStandIn = &standIn->toArray();

    std::unordered_set<const void *> seen;
    noteOtherTexts(archive, seen);
    for (const QString *key : {&KeyedArchiveObjects::ClassKey, &KeyedArchiveObjects::KeysKey,
                               &KeyedArchiveObjects::ObjectsKey, &KeyedArchiveObjects::TimeKey})
        noteOtherText(*key);
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const KeyedArchiveObjects::Object &object = objects.at(i);
        if (object.kind == KeyedArchiveObjects::Kind::Record) {
            for (size_t e = object.first; e < size_t(object.first) + object.count; ++e) {
                noteOtherText(objects.entry(e).key);
                noteOtherTexts(objects.entry(e).value, seen);
            }
        } else if (object.kind == KeyedArchiveObjects::Kind::Value) {
            // The first object may share its text with a string after it.
            const PlistValue &value = objects.value(object);
            if (i == 0 || !value.isString())
                noteOtherTexts(value, seen);
        }
    }
    chooseDirectWriting(archive, objects);
    Result<QByteArray> bytes = write(archive);
    if (bytes || !m_miscounted)
        return bytes;
    // Not expected to happen; the list of objects as values gives the same bytes, more slowly.
    PlistDictionary generic = archive.toDictionary();
    generic.insert(QStringLiteral("$objects"), PlistValue::array(objects.toPlist()));
    return BinaryPlistWriter().write(PlistValue::dictionary(std::move(generic)));
}

namespace {

// An upper bound of the objects value makes, counting a shared container once (as it is
// written once) and the rest as if nothing were written once for several places.
std::uint64_t objectsAtMost(const PlistValue &value, std::unordered_set<const void *> &seen)
{
    std::uint64_t n = 1;
    if (value.isArray()) {
        if (seen.insert(&value.toArray()).second) {
            for (const PlistValue &element : value.toArray())
                n += objectsAtMost(element, seen);
        }
    } else if (value.isDictionary()) {
        if (seen.insert(&value.toDictionary()).second) {
            for (const PlistDictionary::Entry &entry : value.toDictionary())
                n += 1 + objectsAtMost(entry.second, seen);
        }
    }
    return n;
}

} // namespace

// The size of a reference follows from the number of objects, which is known once they are all
// added. A large archive's objects are bounded closely enough to know it before: those that
// are certainly objects of their own (the dictionaries and arrays of the flat lists) and all
// the objects there could be at most. When both need references of the same size, the objects
// go straight into the buffer as they are added, which spares listing them first.
void BinaryPlistWriter::chooseDirectWriting(const PlistValue &archive, const KeyedArchiveObjects &objects)
{
    using Kind = KeyedArchiveObjects::Kind;
    std::unordered_set<const void *> seen;
    std::uint64_t atLeast = 2; // the archive's dictionary and its array of objects
    std::uint64_t atMost = objectsAtMost(archive, seen);
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const KeyedArchiveObjects::Object &object = objects.at(i);
        switch (object.kind) {
        case Kind::Value: atMost += objectsAtMost(objects.value(object), seen); break;
        case Kind::Record:
            atLeast += 1;
            atMost += 1 + object.count;
            for (size_t e = object.first; e < size_t(object.first) + object.count; ++e)
                atMost += objectsAtMost(objects.entry(e).value, seen);
            break;
        case Kind::Array:
            atLeast += 2;
            atMost += 5 + std::uint64_t(object.count);
            break;
        case Kind::Dictionary:
            atLeast += 3;
            atMost += 7 + 2 * std::uint64_t(object.count);
            break;
        case Kind::Date:
            atLeast += 1;
            atMost += 5;
            break;
        }
    }
    if (byteCount(atLeast) != byteCount(atMost) || atMost >= std::numeric_limits<quint32>::max() / 2)
        return;
    m_direct = true;
    m_refSize = byteCount(atMost);
    m_sizeGuess = qsizetype(atMost) * 12;
}

quint32 BinaryPlistWriter::addContainer(const Object &object, size_t refs, size_t &base)
{
    if (!m_direct) {
        base = m_refs.size();
        Object listed = object;
        listed.firstRef = quint32(base);
        const quint32 index = addObject(listed);
        m_refs.resize(base + refs);
        return index;
    }
    m_offsets.push_back(std::uint64_t(m_pos));
    bool isArray = object.kind == Source::Array;
    std::uint64_t count = object.data;
    if (object.kind == Source::Value) {
        const PlistValue &value = *static_cast<const PlistValue *>(object.source);
        isArray = value.isArray();
        count = std::uint64_t(isArray ? value.toArray().size() : value.toDictionary().size());
    }
    putMarkerAndCount(isArray ? MarkerArray : MarkerDict, count);
    // The references are put in their places as the children are added.
    ensure(qsizetype(refs) * m_refSize);
    base = size_t(m_pos);
    m_pos += qsizetype(refs) * m_refSize;
    return quint32(m_offsets.size() - 1);
}

Result<QByteArray> BinaryPlistWriter::write(const PlistValue &value)
{
    if (m_direct) {
        m_out.resize(qsizetype(HeaderSize + TrailerSize) + m_sizeGuess);
        m_buffer = reinterpret_cast<uchar *>(m_out.data());
        std::memcpy(m_buffer, Magic, HeaderSize);
        m_pos = HeaderSize;
    }
    quint32 top = 0;
    if (!flatten(value, 0, top))
        return Error{m_error};
    m_strings.clear();
    m_containers.clear();

    const std::uint64_t count = objectCount();
    std::vector<std::uint64_t> offsets;
    if (m_direct) {
        // The references were written with the size the bounds gave; should the count not
        // match them, some were cut short, and the bytes must not be used.
        if (byteCount(count) != m_refSize) {
            m_miscounted = true;
            return Error{QStringLiteral("The keyed archive's objects were miscounted.")};
        }
        offsets = std::move(m_offsets);
    } else {
        m_refSize = byteCount(count);
        // A first guess that most files fit without growing the buffer.
        m_out.resize(qsizetype(HeaderSize + TrailerSize + count * 12 + m_refs.size() * size_t(m_refSize)));
        m_buffer = reinterpret_cast<uchar *>(m_out.data());
        std::memcpy(m_buffer, Magic, HeaderSize);
        m_pos = HeaderSize;
        offsets.resize(count);
        for (size_t i = 0; i < count; ++i) {
            offsets[i] = std::uint64_t(m_pos);
            putObject(m_objects[i]);
        }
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
