#pragma once

#include "ArchiveObject.h"
#include "KeyedArchiveObjects.h"
#include "Plist.h"
#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

// Writes an object graph as a keyed archive in Foundation's published NSKeyedArchiver layout, so
// the files load there and theirs load here:
//
//   "$archiver" = "NSKeyedArchiver", "$version" = 100000,
//   "$top"      = the keys encoded at the top level, "root" for archiveRootObject(),
//   "$objects"  = every object once, "$null" first; objects refer to each other by UID.
//
// Strings, numbers and data stand in "$objects" as they are. Every other object is a dictionary
// of its coder keys with "$class" referring to a shared class description ("$classname" and the
// "$classes" it descends from): arrays ("NS.objects"), dictionaries ("NS.keys", "NS.objects"),
// dates ("NS.time", seconds since 2001-01-01 UTC) and the program's records.
//
// Records encode themselves through the encode...() calls, from Archivable::encodeWithCoder().
// Called on an archiver directly, the same calls encode into "$top".
class KeyedArchiver
{
public:
    KeyedArchiver();
    ~KeyedArchiver();
    KeyedArchiver(const KeyedArchiver &) = delete;
    KeyedArchiver &operator=(const KeyedArchiver &) = delete;

    // Archives object (once, however often it is encoded) and refers to it under key. A null
    // object is stored as a reference to "$null".
    void encodeObject(const ArchiveObject &object, const QString &key);
    void encodeObject(const PlistDictionary &dictionary, const QString &key);
    template <typename T>
    void encodeRecords(const QList<std::shared_ptr<T>> &records, const QString &key)
    {
        encodeObject(ArchiveObject::records(records), key);
    }

    // Values stored in the object's own dictionary rather than as objects of their own.
    void encodeBytes(const QByteArray &bytes, const QString &key);
    void encodeInt(int value, const QString &key);
    void encodeInt64(qint64 value, const QString &key);
    void encodeBool(bool value, const QString &key);
    void encodeDouble(double value, const QString &key);

    // Makes the archive fail with message (the first failure is kept); encoding goes on
    // quietly but the archive answers the error.
    void failWithError(const QString &message);
    bool hasFailed() const { return !m_error.isEmpty(); }

    // The archive of everything encoded so far, or the first failure.
    Result<PlistValue> archive() const;

    // The archive of root under "root", as a property list, as bytes and as a file. Writing the
    // file replaces it atomically.
    static Result<PlistValue> archivedPlist(const ArchiveObject &root);
    static Result<QByteArray> archiveRootObject(const ArchiveObject &root,
                                                Plist::Format format = Plist::Format::Binary);
    static Status archiveRootObjectToFile(const ArchiveObject &root, const QString &path,
                                          Plist::Format format = Plist::Format::Binary);

private:
    // A string stored in "$objects" already, remembered by where its text lies (see encodeKey()).
    struct KeySlot
    {
        QString text; // held, so that the address cannot be reused by another text meanwhile
        std::uint64_t uid = 0;
    };
    struct RecordClass
    {
        QString name;
        std::uint64_t uid = 0;
    };

    std::uint64_t encodeReference(const ArchiveObject &object);
    std::uint64_t encodeValue(const PlistValue &value);
    std::uint64_t encodeScalar(const PlistValue &value);
    std::uint64_t encodeString(const QString &string, const PlistValue *value);
    std::uint64_t encodeKey(const QString &key);
    void encodeContainer(std::uint64_t uid, const ArchiveObject &object);
    void encodePlainArray(std::uint64_t uid, const PlistArray &array);
    void encodePlainDictionary(std::uint64_t uid, const PlistDictionary &dictionary);
    void setContainer(std::uint64_t uid, std::uint64_t classUid, size_t mark, bool isArray);
    void encodeRecord(std::uint64_t uid, const Archivable &record);
    std::uint64_t classReference(const QStringList &classes);
    std::uint64_t recordClassReference(const Archivable &record);
    std::uint64_t arrayClass();
    std::uint64_t dictionaryClass();
    std::uint64_t append(PlistValue value);
    std::uint64_t appendPlace();
    void checkObjects();
    void store(const QString &key, PlistValue &&value);
    PlistDictionary archiveDictionary(PlistValue objects) const;
    Result<QByteArray> binaryArchive() const;
    // Once everything is encoded: frees what only encoding looks things up in, before the
    // archive's bytes take their memory.
    void releaseLookups();

    KeyedArchiveObjects m_objects;
    PlistDictionary m_top;
    // The entries of the records being encoded, innermost last (m_records of them are in use;
    // the lists past those keep their memory for the next record). The encode...() calls write
    // into the innermost, or into m_top when no record is being encoded.
    std::vector<std::vector<KeyedArchiveObjects::Entry>> m_recordEntries;
    size_t m_records = 0;
    // The references of the containers being encoded, innermost last.
    std::vector<std::uint64_t> m_references;
    QHash<QString, std::uint64_t> m_strings;
    // Dictionary keys repeat in every record (the same few keys thousands of times) and mostly
    // share their text, so a small table by the text's address finds them without hashing.
    std::vector<KeySlot> m_recentKeys;
    QHash<QString, std::uint64_t> m_classes;
    // The class descriptions of the records' classes and of arrays, dictionaries and dates, so
    // that no object has to name its classes to find its description.
    std::unordered_map<std::type_index, RecordClass> m_recordClasses;
    std::uint64_t m_arrayClass = 0;
    std::uint64_t m_dictionaryClass = 0;
    std::uint64_t m_dateClass = 0;
    // Shared objects already archived. The objects are kept alive for the archiver's lifetime so
    // that their addresses cannot be reused by other objects meanwhile.
    std::unordered_map<const void *, std::uint64_t> m_archived;
    std::vector<ArchiveObject> m_keepAlive;
    QString m_error;
};
