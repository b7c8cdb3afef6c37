#pragma once

#include "BinaryPlistOutput.h"
#include "KeyedArchiveObjects.h"
#include "PlistStringTable.h"
#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <bitset>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

// Writes one binary property list (see BinaryPlistFormat.h); BinaryPlist::write is the way in.
// The tree is walked once, depth first, and every object goes into the output as it is met
// (equal strings, most repeated scalars and shared containers once each); see BinaryPlistOutput
// for how references get their size.
class BinaryPlistWriter
{
public:
    Result<QByteArray> write(const PlistValue &value);
    // Writes a keyed archive whose "$objects" KeyedArchiver keeps as flat lists: archive is the
    // archive's dictionary with an empty array under "$objects", which stands for objects. The
    // bytes are those write() makes of the archive with objects.toPlist() in that place.
    Result<QByteArray> writeKeyedArchive(const PlistValue &archive, const KeyedArchiveObjects &objects);
    // The same bytes given to sink as they are made, so that a large archive is never held whole:
    // only the start of the file (down to the references of "$objects") and a piece after it.
    Status writeKeyedArchive(const PlistValue &archive, const KeyedArchiveObjects &objects,
                             BinaryPlistOutput::Sink sink);

private:
    // A number, date or UID as it is written; equal keys are written once.
    struct ScalarKey
    {
        std::uint64_t bits;
        quint8 kind;
    };
    enum ScalarKind : quint8 { Boolean = 1, Integer, NegativeInteger, Float, Double, Date, Uid };

    bool fail(const QString &message)
    {
        m_error = message;
        return false;
    }
    bool checkObjectCount()
    {
        return m_offsets.size() < std::numeric_limits<quint32>::max() / 2 || tooManyObjects();
    }
    bool tooManyObjects();
    bool tooDeep();
    Result<QByteArray> finish(quint32 top);
    // With a sink: spills what is done once the output holds SpillSize bytes past the start that
    // stays, and the references are wide for good.
    bool spillDone();
    bool prepareKeyedArchive(const PlistValue &archive, const KeyedArchiveObjects &objects,
                             BinaryPlistOutput::Sink sink);

    bool flatten(const PlistValue &value, int depth, quint32 &index);
    bool flattenContainer(const PlistValue &value, int depth, quint32 &index);
    // In writeKeyedArchive(): see BinaryPlistArchiveWriter.cpp.
    bool flattenArchiveObjects(int depth, quint32 &index);
    bool flattenArchiveObject(const KeyedArchiveObjects::Object &object, int depth, quint32 &index);
    bool flattenArchiveUids(size_t first, size_t count, int depth, quint32 &index);
    void noteOtherText(const QString &text);
    void noteOtherTexts(const PlistValue &value, std::unordered_set<const void *> &seen);
    bool isOtherLength(qsizetype n) const;

    // Starts an object at the end of the output and answers its index.
    quint32 beginObject()
    {
        m_offsets.push_back(std::uint64_t(m_out.pos()));
        return quint32(m_offsets.size() - 1);
    }
    // A number, date or UID, written by put unless a recent equal one answers for it.
    template <typename Put>
    quint32 addScalar(ScalarKey key, Put &&put)
    {
        const std::uint64_t hash = (key.bits ^ (std::uint64_t(key.kind) << 56)) * 0x9E3779B97F4A7C15ull;
        ScalarSlot &slot = m_recentScalars[size_t(hash >> 52) & (m_recentScalars.size() - 1)];
        if (slot.key.bits == key.bits && slot.key.kind == key.kind)
            return slot.index;
        const quint32 index = beginObject();
        put();
        slot = ScalarSlot{key, index};
        return index;
    }
    quint32 addUid(std::uint64_t uid)
    {
        return addScalar({uid, Uid}, [&] { m_out.putUid(uid); });
    }
    quint32 addDouble(std::uint64_t bits)
    {
        return addScalar({bits, Double}, [&] { m_out.putDouble(BinaryPlistFormat::MarkerReal | 3, bits); });
    }
    quint32 addBoolean(bool b);
    quint32 addInteger(const PlistValue::Integer &i);
    quint32 addReal(std::uint64_t bits, bool singlePrecision);
    quint32 addString(const QString &text);
    // A text that is met nowhere else: written without being looked up or remembered.
    quint32 addUniqueString(const QString &text)
    {
        const quint32 index = beginObject();
        putString(text);
        return index;
    }
    void putString(const QString &text);
    quint32 addDictionaryKey(const QString &key);
    quint32 addContainer(bool isArray, std::uint64_t count, qsizetype &base)
    {
        const quint32 index = beginObject();
        base = m_out.putContainer(isArray ? BinaryPlistFormat::MarkerArray : BinaryPlistFormat::MarkerDict,
                                  count, isArray ? count : 2 * count);
        return index;
    }

    static constexpr qsizetype SpillSize = qsizetype(1) << 20;

    BinaryPlistOutput m_out;
    // With a sink: where the references of "$objects" end, the start that stays in the output.
    qsizetype m_spillKeep = -1;
    // Where each object starts, in the order of their indexes.
    std::vector<std::uint64_t> m_offsets;

    // In writeKeyedArchive(): the flat lists, and the contents of the array they stand in for.
    const KeyedArchiveObjects *m_archiveObjects = nullptr;
    const void *m_archiveObjectsStandIn = nullptr;
    // The lengths of the texts of the archive other than the strings of the flat lists (keys,
    // class names, ...). A string of the lists whose length is none of them can equal no other
    // text of the archive (those strings are distinct among themselves), so it is added without
    // being looked up or remembered; a hundred thousand file paths need no hashing that way.
    std::bitset<256> m_otherLengths;
    std::vector<qsizetype> m_otherLongLengths;

    // Equal strings are written once, as Foundation does. Dictionary keys repeat most (the same
    // few keys in thousands of records) and usually share their text, so a small table keyed by
    // the text's address answers them without hashing the text.
    PlistStringTable m_strings;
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
};
