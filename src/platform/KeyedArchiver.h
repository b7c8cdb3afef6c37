#pragma once

#include "ArchiveObject.h"
#include "Plist.h"
#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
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
    std::uint64_t encodeReference(const ArchiveObject &object);
    std::uint64_t encodeScalar(const PlistValue &value);
    PlistValue encodeContainer(const ArchiveObject &object);
    PlistValue encodeRecord(const Archivable &record);
    std::uint64_t classReference(const QStringList &classes);
    std::uint64_t append(const PlistValue &value);
    void store(const QString &key, const PlistValue &value);

    PlistArray m_objects;
    PlistDictionary m_top;
    // The dictionary that encode...() calls write into: the record being encoded, or m_top.
    PlistDictionary *m_current = nullptr;
    QHash<QString, std::uint64_t> m_strings;
    QHash<QString, std::uint64_t> m_classes;
    // Shared objects already archived. The objects are kept alive for the archiver's lifetime so
    // that their addresses cannot be reused by other objects meanwhile.
    std::unordered_map<const void *, std::uint64_t> m_archived;
    std::vector<ArchiveObject> m_keepAlive;
    QString m_error;
};
