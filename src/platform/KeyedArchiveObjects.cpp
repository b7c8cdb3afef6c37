/*
 * Builds a keyed archive's objects as flat lists and reads them back. appendPlace() reserves a
 * slot in m_objects, and its index is the object's UID. appendValue() and appendDate() fill that
 * slot at once. setRecord(), setArray() and setDictionary() fill a reserved slot later: they
 * append the contents to m_entries or m_uids and record where they start and how many there are.
 * Integers, reals and booleans are stored inside the Object itself, and other values go to
 * m_values. toPlist() rebuilds each object as a property list value.
 */
#include "KeyedArchiveObjects.h"

#include <cstring>

const QString KeyedArchiveObjects::ClassKey = QStringLiteral("$class");
const QString KeyedArchiveObjects::KeysKey = QStringLiteral("NS.keys");
const QString KeyedArchiveObjects::ObjectsKey = QStringLiteral("NS.objects");
const QString KeyedArchiveObjects::TimeKey = QStringLiteral("NS.time");

std::uint64_t KeyedArchiveObjects::appendValue(PlistValue value)
{
    // Kind::Value here means the value is not a number. Strings, data and other types fall through
    // the switch unchanged and are stored in m_values.
    Object scalar{0, 0, 0, Kind::Value};
    switch (value.type()) {
    case PlistValue::Type::Integer: {
        const PlistValue::Integer i = value.integerValue();
        // The width goes in the low byte and UnsignedFlag (0x100) sits above it. For example, an
        // unsigned 8-byte integer gets count 8 | 0x100 = 0x108.
        scalar = Object{i.bits, 0, quint32(i.width) | (i.isUnsigned ? UnsignedFlag : 0), Kind::Integer};
        break;
    }
    case PlistValue::Type::Real: {
        const double d = value.toDouble();
        // The double's bit pattern is copied into data, and a count of 1 marks single precision.
        std::memcpy(&scalar.data, &d, sizeof d);
        scalar.count = value.isSinglePrecision() ? 1 : 0;
        scalar.kind = Kind::Real;
        break;
    }
    case PlistValue::Type::Boolean: scalar = Object{value.toBool() ? 1u : 0u, 0, 0, Kind::Boolean}; break;
    default: break;
    }
    if (scalar.kind != Kind::Value) {
        const std::uint64_t uid = appendPlace();
        m_objects.back() = scalar;
        return uid;
    }
    // checkCount() only clears m_valid, so the value is still appended when a list is too long.
    checkCount(m_values.size() + 1);
    m_values.push_back(std::move(value));
    const std::uint64_t uid = appendPlace();
    // data is the index of the value just pushed, the last one in m_values.
    m_objects.back() = Object{std::uint64_t(m_values.size() - 1), 0, 0, Kind::Value};
    return uid;
}

std::uint64_t KeyedArchiveObjects::appendDate(double secondsSince2001)
{
    std::uint64_t bits;
    std::memcpy(&bits, &secondsSince2001, sizeof bits);
    const std::uint64_t uid = appendPlace();
    m_objects.back() = Object{bits, 0, 0, Kind::Date};
    return uid;
}

std::uint64_t KeyedArchiveObjects::appendPlace()
{
    checkCount(m_objects.size() + 1);
    m_objects.push_back(Object{});
    return std::uint64_t(m_objects.size() - 1);
}

void KeyedArchiveObjects::setRecord(std::uint64_t uid, std::vector<Entry> &entries)
{
    checkCount(m_entries.size() + entries.size());
    // first is the end of m_entries before this record's entries are appended. For example, with
    // 10 entries already stored and 3 new ones, first is 10 and count is 3.
    m_objects[size_t(uid)] = Object{0, quint32(m_entries.size()), quint32(entries.size()), Kind::Record};
    for (Entry &entry : entries)
        m_entries.push_back(std::move(entry));
}

void KeyedArchiveObjects::setArray(std::uint64_t uid, std::uint64_t classUid, const std::uint64_t *references,
                                   size_t count)
{
    checkCount(m_uids.size() + count);
    // For containers, data holds the class UID. References are narrowed to 32 bits.
    m_objects[size_t(uid)] = Object{classUid, quint32(m_uids.size()), quint32(count), Kind::Array};
    for (size_t i = 0; i < count; ++i)
        m_uids.push_back(quint32(references[i]));
}

void KeyedArchiveObjects::setDictionary(std::uint64_t uid, std::uint64_t classUid,
                                        const std::uint64_t *references, size_t count)
{
    // All keys are stored first, then all values. References k0,v0,k1,v1 are stored as
    // k0,k1,v0,v1, and count is the number of pairs.
    checkCount(m_uids.size() + 2 * count);
    m_objects[size_t(uid)] = Object{classUid, quint32(m_uids.size()), quint32(count), Kind::Dictionary};
    for (size_t i = 0; i < count; ++i)
        m_uids.push_back(quint32(references[2 * i]));
    for (size_t i = 0; i < count; ++i)
        m_uids.push_back(quint32(references[2 * i + 1]));
}

PlistValue KeyedArchiveObjects::scalar(const Object &object) const
{
    switch (object.kind) {
    case Kind::Value: return value(object);
    case Kind::Integer:
        // The std::uint8_t cast keeps only the width and drops UnsignedFlag.
        return (object.count & UnsignedFlag)
                   ? PlistValue::unsignedInteger(object.data, std::uint8_t(object.count))
                   : PlistValue::integer(std::int64_t(object.data), std::uint8_t(object.count));
    case Kind::Real: {
        double d;
        std::memcpy(&d, &object.data, sizeof d);
        return PlistValue::real(d, object.count != 0);
    }
    case Kind::Boolean: return PlistValue::boolean(object.data != 0);
    // Records, containers and dates are not scalars, so they give an empty value.
    default: return {};
    }
}

PlistArray KeyedArchiveObjects::referencesToPlist(size_t first, size_t count) const
{
    PlistArray references;
    references.reserve(qsizetype(count));
    for (size_t i = first; i < first + count; ++i)
        references.append(PlistValue::uid(m_uids[i]));
    return references;
}

PlistValue KeyedArchiveObjects::toPlist(qsizetype uid) const
{
    const Object &object = at(uid);
    PlistDictionary dictionary;
    switch (object.kind) {
    case Kind::Value:
    case Kind::Integer:
    case Kind::Real:
    case Kind::Boolean: return scalar(object);
    case Kind::Record:
        dictionary.reserve(object.count);
        for (size_t i = object.first; i < size_t(object.first) + object.count; ++i)
            dictionary.append(m_entries[i].key, m_entries[i].value);
        break;
    case Kind::Array:
        dictionary.append(ClassKey, PlistValue::uid(object.data));
        dictionary.append(ObjectsKey, PlistValue::array(referencesToPlist(object.first, object.count)));
        break;
    case Kind::Dictionary:
        dictionary.append(ClassKey, PlistValue::uid(object.data));
        dictionary.append(KeysKey, PlistValue::array(referencesToPlist(object.first, object.count)));
        // The values follow the keys, starting at first + count.
        dictionary.append(ObjectsKey, PlistValue::array(referencesToPlist(size_t(object.first) + object.count,
                                                                          object.count)));
        break;
    case Kind::Date: {
        double seconds;
        std::memcpy(&seconds, &object.data, sizeof seconds);
        // This uses the date class UID held when toPlist() is called, as set by setDateClass(),
        // not the one held when the date was appended.
        dictionary.append(ClassKey, PlistValue::uid(m_dateClass));
        dictionary.append(TimeKey, PlistValue::real(seconds));
        break;
    }
    }
    return PlistValue::dictionary(std::move(dictionary));
}

PlistArray KeyedArchiveObjects::toPlist() const
{
    PlistArray objects;
    objects.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        objects.append(toPlist(i));
    return objects;
}

void KeyedArchiveObjects::checkCount(size_t count)
{
    // Nothing sets m_valid back to true, so one overflow marks the whole list invalid for good.
    if (count > MaxCount)
        m_valid = false;
}
