#pragma once

#include "PlistValue.h"

#include <QString>

#include <cstdint>
#include <vector>

// The list of objects of a keyed archive ("$objects") as KeyedArchiver builds it: flat lists
// rather than a tree of values. An archive of a large object graph holds millions of small
// objects (dictionaries and arrays with their arrays of references, dates), each of which would
// be a few containers as values; BinaryPlistWriter::writeKeyedArchive() writes them from these
// lists directly, which spares making, walking and freeing all those containers. toPlist()
// answers the same list as property list values, for everything else.
//
// The strings among the plain values are distinct from one another (KeyedArchiver adds each
// text once), except that one may repeat the text of the first object ("$null").
class KeyedArchiveObjects
{
public:
    enum class Kind : quint8 {
        Value,      // a string, data or other value: values[data]
        Integer,    // an integer: its bits are data, its width count & 0xFF, unsigned when count
                    // & UnsignedFlag
        Real,       // a real: its double's bits are data, single precision when count != 0
        Boolean,    // a boolean: data
        Record,     // a record's dictionary: entries[first, first + count), "$class" first
        Array,      // {"$class": data, "NS.objects": uids[first, first + count)}
        Dictionary, // {"$class": data, "NS.keys": uids[first, first + count),
                    //  "NS.objects": uids[first + count, first + 2 count)}
        Date,       // {"$class": dateClass(), "NS.time": the double whose bits are data}
    };
    struct Object
    {
        std::uint64_t data = 0;
        quint32 first = 0;
        quint32 count = 0;
        Kind kind = Kind::Record;
    };
    struct Entry
    {
        QString key;
        PlistValue value;
    };

    // The lists are indexed with 32 bits.
    static constexpr size_t MaxCount = 0xFFFFFFFFu;
    static constexpr quint32 UnsignedFlag = 0x100;

    // The keys of Foundation's objects.
    static const QString ClassKey;
    static const QString KeysKey;
    static const QString ObjectsKey;
    static const QString TimeKey;

    qsizetype size() const { return qsizetype(m_objects.size()); }
    const Object &at(qsizetype uid) const { return m_objects[size_t(uid)]; }
    const PlistValue &value(const Object &object) const { return m_values[size_t(object.data)]; }
    const Entry &entry(size_t index) const { return m_entries[index]; }
    std::uint64_t uid(size_t index) const { return m_uids[index]; }
    // Object as a property list value when it is a plain value of one of the kinds above.
    PlistValue scalar(const Object &object) const;
    size_t entryCount() const { return m_entries.size(); }
    size_t uidCount() const { return m_uids.size(); }
    std::uint64_t dateClass() const { return m_dateClass; }
    void setDateClass(std::uint64_t uid) { m_dateClass = uid; }
    // False once a list has outgrown MaxCount; whatever was added since is incomplete.
    bool isValid() const { return m_valid; }

    // Adds an object and answers its UID: a plain value, a date, or a place for a record or a
    // container that is set once its contents are encoded. Numbers are kept in the list of
    // objects itself, the rest of the values in a list of their own.
    std::uint64_t appendValue(PlistValue value);
    std::uint64_t appendDate(double secondsSince2001);
    std::uint64_t appendPlace();
    // Makes object uid the record of entries (moved from).
    void setRecord(std::uint64_t uid, std::vector<Entry> &entries);
    // Makes object uid an array of references, or a dictionary of the references to its keys
    // and values (keys at even, values at odd positions of references).
    void setArray(std::uint64_t uid, std::uint64_t classUid, const std::uint64_t *references, size_t count);
    void setDictionary(std::uint64_t uid, std::uint64_t classUid, const std::uint64_t *references,
                       size_t count);

    // Object uid as a property list value.
    PlistValue toPlist(qsizetype uid) const;
    PlistArray toPlist() const;

private:
    PlistArray referencesToPlist(size_t first, size_t count) const;
    void checkCount(size_t count);

    std::vector<Object> m_objects;
    std::vector<PlistValue> m_values;
    std::vector<Entry> m_entries;
    std::vector<quint32> m_uids; // UIDs are below MaxCount
    std::uint64_t m_dateClass = 0;
    bool m_valid = true;
};
