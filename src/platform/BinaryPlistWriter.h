#pragma once

#include "KeyedArchiveObjects.h"
#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtEndian>

#include <bitset>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

// Writes one binary property list (see BinaryPlistFormat.h); BinaryPlist::write is the way in.
// The tree is first flattened into a list of objects (equal strings, most repeated scalars and
// shared containers once each), which fixes the reference size; then the objects, the offset
// table and the trailer go into one buffer.
class BinaryPlistWriter
{
public:
    Result<QByteArray> write(const PlistValue &value);
    // Writes a keyed archive whose "$objects" KeyedArchiver keeps as flat lists: archive is the
    // archive's dictionary with an empty array under "$objects", which stands for objects. The
    // bytes are those write() makes of the archive with objects.toPlist() in that place.
    Result<QByteArray> writeKeyedArchive(const PlistValue &archive, const KeyedArchiveObjects &objects);

private:
    // A number, date or UID as it is written; equal keys are written once.
    struct ScalarKey
    {
        std::uint64_t bits;
        quint8 kind;
    };
    // One object of the file: a value of the tree, a dictionary key (which is a QString, not a
    // value), or a part of the flat lists of a keyed archive that is no value of its own: a
    // UID, a real (a double), an array or a dictionary.
    enum class Source : quint8 { Value, Key, Uid, Real, Array, Dictionary };
    struct Object
    {
        const void *source; // the PlistValue, the QString
        std::uint64_t data; // the UID, the real's bits, the number of elements or entries
        quint32 firstRef;   // into m_refs, for containers
        Source kind;
    };

    bool fail(const QString &message)
    {
        m_error = message;
        return false;
    }
    bool checkObjectCount()
    {
        return objectCount() < std::numeric_limits<quint32>::max() / 2 || tooManyObjects();
    }
    bool tooManyObjects();
    bool tooDeep();
    bool flatten(const PlistValue &value, int depth, quint32 &index);
    bool flattenArchiveObjects(int depth, quint32 &index);
    bool flattenArchiveObject(const KeyedArchiveObjects::Object &object, int depth, quint32 &index);
    bool flattenArchiveUids(size_t first, size_t count, int depth, quint32 &index);
    // A UID or a double of the flat lists, as flatten() adds one that is a value.
    bool addArchiveScalar(ScalarKey key, Source kind, quint32 &index)
    {
        if (!checkObjectCount())
            return false;
        index = addScalar(key, Object{nullptr, key.bits, 0, kind});
        return true;
    }
    quint32 addString(const QString &text, const PlistValue *value);
    quint32 addScalar(ScalarKey key, const Object &object)
    {
        const std::uint64_t hash = (key.bits ^ (std::uint64_t(key.kind) << 56)) * 0x9E3779B97F4A7C15ull;
        ScalarSlot &slot = m_recentScalars[size_t(hash >> 52) & (m_recentScalars.size() - 1)];
        if (slot.key.bits == key.bits && slot.key.kind == key.kind)
            return slot.index;
        slot = ScalarSlot{key, addObject(object)};
        return slot.index;
    }
    quint32 addDictionaryKey(const QString &key);
    // Adds an object and answers its index. Written at once when the objects go straight into
    // the buffer (see m_direct), listed to be written afterwards otherwise.
    quint32 addObject(const Object &object)
    {
        if (m_direct) {
            m_offsets.push_back(std::uint64_t(m_pos));
            putObject(object);
            return quint32(m_offsets.size() - 1);
        }
        m_objects.push_back(object);
        return quint32(m_objects.size() - 1);
    }
    // Adds a container with refs references and answers its index; setRef(base, i, ...) puts
    // its references in place as its children get their indexes.
    quint32 addContainer(const Object &object, size_t refs, size_t &base);
    void setRef(size_t base, size_t i, quint32 child)
    {
        if (!m_direct) {
            m_refs[base + i] = child;
            return;
        }
        const qsizetype end = m_pos;
        m_pos = qsizetype(base + i * size_t(m_refSize));
        putUInt(child, m_refSize);
        m_pos = end;
    }
    size_t objectCount() const { return m_direct ? m_offsets.size() : m_objects.size(); }
    void chooseDirectWriting(const PlistValue &archive, const KeyedArchiveObjects &objects);
    static Object valueObject(const PlistValue *value, quint32 firstRef = 0)
    {
        return Object{value, 0, firstRef, Source::Value};
    }

    void ensure(qsizetype n)
    {
        if (m_pos + n > m_out.size()) {
            m_out.resize(std::max(m_out.size() * 2, m_pos + n));
            m_buffer = reinterpret_cast<uchar *>(m_out.data());
        }
    }
    void putByte(uchar b) { m_buffer[m_pos++] = b; }
    void putUInt(std::uint64_t value, int size)
    {
        switch (size) {
        case 1: m_buffer[m_pos] = uchar(value); break;
        case 2: qToBigEndian(quint16(value), m_buffer + m_pos); break;
        case 4: qToBigEndian(quint32(value), m_buffer + m_pos); break;
        case 8: qToBigEndian(quint64(value), m_buffer + m_pos); break;
        default:
            for (int i = 0; i < size; ++i)
                m_buffer[m_pos + i] = uchar(value >> (8 * (size - 1 - i)));
        }
        m_pos += size;
    }
    void putMarkerAndCount(uchar marker, std::uint64_t count);
    void putString(const QString &text);
    void putUid(std::uint64_t uid);
    void putReferences(uchar marker, std::uint64_t count, qsizetype refs, quint32 firstRef);
    void putObject(const Object &object);

    std::vector<Object> m_objects;
    std::vector<quint32> m_refs;
    // Written straight into the buffer as they are added, when the size of a reference is known
    // before the objects are counted (see chooseDirectWriting()): with their offsets.
    bool m_direct = false;
    bool m_miscounted = false; // the bounds of chooseDirectWriting() did not hold
    std::vector<std::uint64_t> m_offsets;
    qsizetype m_sizeGuess = 0;
    // In writeKeyedArchive(): the flat lists, and the contents of the array they stand in for.
    const KeyedArchiveObjects *m_archiveObjects = nullptr;
    const void *m_archiveObjectsStandIn = nullptr;
    // The lengths of the texts of the archive other than the strings of the flat lists (keys,
    // class names, ...). A string of the lists whose length is none of them can equal no other
    // text of the archive (those strings are distinct among themselves), so it is added without
    // being looked up or remembered; a hundred thousand file paths need no hashing that way.
    std::bitset<256> m_otherLengths;
    std::vector<qsizetype> m_otherLongLengths;
    void noteOtherText(const QString &text);
    void noteOtherTexts(const PlistValue &value, std::unordered_set<const void *> &seen);
    bool isOtherLength(qsizetype n) const;
    // Equal strings are written once, as Foundation does. Dictionary keys repeat most (the same
    // few keys in thousands of records) and usually share their text, so a small table keyed by
    // the text's address answers them without hashing the text.
    QHash<QString, quint32> m_strings;
    struct KeySlot
    {
        const QChar *text = nullptr;
        qsizetype size = -1;
        quint32 index = 0;
    };
    // Both tables have a power of two of entries, so that a mask picks the entry.
    std::vector<KeySlot> m_recentKeys = std::vector<KeySlot>(1024); // on the heap: 24 KiB
    // Numbers, dates and UIDs repeat too (a class reference in every record, small counts). A
    // table of recent ones finds most repeats without the cost of a hash of every scalar; a
    // repeat it misses is merely written twice.
    struct ScalarSlot
    {
        ScalarKey key{~std::uint64_t(0), 0};
        quint32 index = 0;
    };
    std::vector<ScalarSlot> m_recentScalars = std::vector<ScalarSlot>(4096); // 96 KiB
    // Containers shared between several places are written once. They are registered only once
    // their children are done, so a container that (through misuse of arrayRef) holds itself
    // runs into the depth limit instead of turning into a cyclic file.
    QHash<const void *, quint32> m_containers;
    QString m_error;

    QByteArray m_out;
    uchar *m_buffer = nullptr;
    qsizetype m_pos = 0;
    int m_refSize = 1;
};
