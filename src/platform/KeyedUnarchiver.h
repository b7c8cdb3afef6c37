#pragma once

#include "ArchiveClassRegistry.h"
#include "ArchiveObject.h"
#include "BinaryPlistView.h"
#include "LargeTable.h"
#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// Reads keyed archives in Foundation's NSKeyedArchiver layout (see KeyedArchiver), binary or XML,
// with UIDs either as such or as {"CF$UID": n} dictionaries (how XML archives write them).
//
// Foundation's classes come back as ArchiveObject values (arrays and dictionaries of either
// mutability, strings and data also in their object forms "NS.string" and "NS.data", dates,
// NSNull); the program's records through the factories of an ArchiveClassRegistry. Each object of
// the archive is decoded once: an object referred to twice comes back as the same object.
//
// A damaged archive answers an error that says what is wrong, never a crash or a hang: wrong
// layout, references out of range or to objects still being decoded (reference cycles), nesting
// deeper than MaxDepth, unknown classes, values of the wrong type.
//
// Binary archives are decoded where they lie in the bytes (see UnarchiveSource), once the whole
// file has passed the binary reader's checks; XML ones from their value tree.
class UnarchiveSource;

class KeyedUnarchiver
{
public:
    // Objects may nest at most this deep.
    static constexpr int MaxDepth = 512;

    // The root object (under "root" in "$top") of an archive.
    static Result<ArchiveObject> unarchive(const PlistValue &archive, const ArchiveClassRegistry &registry);
    static Result<ArchiveObject> unarchive(const QByteArray &bytes, const ArchiveClassRegistry &registry);
    static Result<ArchiveObject> unarchiveFile(const QString &path, const ArchiveClassRegistry &registry);

    // An unarchiver positioned on the archive's "$top"; a layout error shows as hasFailed().
    // The registry is used, not copied: it must outlive the unarchiver.
    KeyedUnarchiver(const PlistValue &archive, const ArchiveClassRegistry &registry);
    // The same on a binary archive that BinaryPlistView::open() and check() passed.
    KeyedUnarchiver(const BinaryPlistView &archive, const ArchiveClassRegistry &registry);
    ~KeyedUnarchiver();
    KeyedUnarchiver(const KeyedUnarchiver &) = delete;
    KeyedUnarchiver &operator=(const KeyedUnarchiver &) = delete;

    // The decoding calls read the keys of the object being decoded (in a factory) or of "$top".
    // A key that is absent answers nil, 0, false or empty. A value of the wrong type fails the
    // whole archive (see failWithError()) and answers the same neutral values, so a factory can
    // decode all its keys and check for failure once.
    bool containsValue(const QString &key) const;
    ArchiveObject decodeObject(const QString &key);
    // An object made of plain values only (a record's data dictionary, for instance).
    PlistValue decodePlist(const QString &key);
    // A dictionary of plain values; nil answers an empty dictionary.
    PlistDictionary decodeDictionary(const QString &key);
    // An array of records of type T; nil answers an empty list.
    template <typename T>
    QList<std::shared_ptr<T>> decodeRecords(const QString &key)
    {
        const ArchiveObject object = decodeObjectReference(key);
        if (object.isNull())
            return {};
        bool ok = false;
        QList<std::shared_ptr<T>> records = object.recordsAs<T>(&ok);
        if (!object.isArray() || !ok)
            failWithError(wrongTypeMessage(key, QStringLiteral("an array of records")));
        return records;
    }
    // A record of type T; nil answers a null pointer.
    template <typename T>
    std::shared_ptr<T> decodeRecord(const QString &key)
    {
        const ArchiveObject object = decodeObjectReference(key);
        std::shared_ptr<T> record = object.recordAs<T>();
        if (!object.isNull() && !record)
            failWithError(wrongTypeMessage(key, QStringLiteral("a record")));
        return record;
    }
    // Bytes stored with KeyedArchiver::encodeBytes() (a data object is taken as well).
    QByteArray decodeBytes(const QString &key);
    int decodeInt(const QString &key);
    qint64 decodeInt64(const QString &key);
    bool decodeBool(const QString &key);
    double decodeDouble(const QString &key);

    // The class name of the object being decoded; empty at the top level.
    QString currentClassName() const { return m_className; }

    // Makes the whole archive fail with message; the first failure is kept.
    void failWithError(const QString &message);
    bool hasFailed() const { return m_error.has_value(); }
    QString error() const { return m_error.value_or(QString()); }

private:
    // What decodes the objects of one class description: the registry's factory for the first
    // of its classes that has one, or the first of Foundation's classes among them. Worked out
    // once per description, which thousands of objects share.
    struct ClassDecoder
    {
        enum class Kind : std::uint8_t {
            Unnamed,
            Unknown,
            Record,
            Array,
            Dictionary,
            String,
            Data,
            Date,
            Null
        };
        Kind kind = Kind::Unknown;
        // The registered class (for a record), or the class as named (for an unknown one).
        QString name;
        const ArchiveClassRegistry::Factory *factory = nullptr;
    };

    using Node = std::uint64_t;
    using Uids = QVarLengthArray<std::uint64_t, 16>;

    void open();
    // The node under key in the keys being decoded; false when there is none (or on failure).
    bool stored(const QString &key, Node &node) const;
    std::optional<std::uint64_t> referenceOf(Node node) const;
    PlistValue valueOf(Node node) const;
    PlistValue::Type typeOf(Node node) const;
    ArchiveObject decodeObjectReference(const QString &key);
    ArchiveObject decodeReference(std::uint64_t uid);
    // The object as kept, without a copy; null when it is not kept (yet).
    const ArchiveObject *keptObject(std::uint64_t uid) const
    {
        return uid < m_state.size() && m_state[uid] == State::Done ? &m_decoded[m_slot[uid] - 1] : nullptr;
    }
    // A number, boolean, date or data object not decoded yet, read at once as decoding it would
    // (such objects are not kept). False for anything else, which decodeReference() then decodes.
    bool plainScalar(std::uint64_t uid, PlistValue &value);
    // Decodes an object not decoded yet (or taken), within the limit of depth.
    ArchiveObject decodeFresh(std::uint64_t uid);
    // Keeps what decodeFresh() gave where later references find it.
    ArchiveObject keep(std::uint64_t uid, ArchiveObject object);
    ArchiveObject decodeStoredObject(std::uint64_t uid);
    const ClassDecoder *classDecoder(std::uint64_t uid, Node keys);
    ClassDecoder makeClassDecoder(Node description) const;
    ArchiveObject decodeInstance(std::uint64_t uid, Node keys, const ClassDecoder &decoder);
    ArchiveObject decodeRecordInstance(std::uint64_t uid, Node keys, const QString &className,
                                       const ArchiveClassRegistry::Factory &factory);
    ArchiveObject decodeArrayInstance(std::uint64_t uid, Node keys);
    ArchiveObject decodeDictionaryInstance(std::uint64_t uid, Node keys);
    std::optional<PlistValue> memberValue(std::uint64_t uid, Node keys,
                                          std::initializer_list<const QString *> names);
    bool references(std::uint64_t uid, Node keys, const QString &key, Uids &uids);
    // The type as a sentence names it ("an integer").
    static QString typeName(PlistValue::Type type);
    QString where() const;
    QString wrongTypeMessage(const QString &key, const QString &expected) const;
    void failInObject(std::uint64_t uid, const QString &what);

    const ArchiveClassRegistry &m_registry;
    std::unique_ptr<UnarchiveSource> m_source;
    // The keys the decoding calls read: those of the record being decoded, or "$top" (UID 0).
    Node m_keys = 0;
    bool m_hasKeys = false;
    std::uint64_t m_uid = 0;
    QString m_className;
    // Fresh: not decoded (or a plain scalar decoded once and not kept: most text and numbers
    // are referred to once, and a second decoding gives an equal value). Seen: such a scalar
    // decoded once; met again it is kept, so that text used everywhere (dictionary keys) is
    // shared. Taken: decoded, and the plain dictionary it came to was handed over to the
    // decoding call that asked for it (see decodeDictionary()).
    enum class State : std::uint8_t { Fresh, Seen, Decoding, Done, Taken };
    LargeTable<State> m_state;
    // The objects kept (records, containers, scalars met twice), at m_slot[uid] - 1 (0: none). Its
    // elements stay where they are while others are added.
    LargeTable<quint32> m_slot;
    std::deque<ArchiveObject> m_decoded;
    // By the UID of the class description; the last few found are looked at first, since the
    // objects of a few classes alternate.
    std::unordered_map<std::uint64_t, ClassDecoder> m_classDecoders;
    std::array<std::pair<std::uint64_t, const ClassDecoder *>, 4> m_recentClasses{};
    unsigned m_nextRecentClass = 0;
    int m_depth = 0;
    std::optional<QString> m_error;
};
