#pragma once

#include "BinaryPlist.h"
#include "BinaryPlistFormat.h"
#include "BinaryPlistView.h"
#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <deque>
#include <vector>

// Reads one binary property list (see BinaryPlistFormat.h); BinaryPlist::read is the way in.
// Every offset, count and reference is checked against the data before it is used, so damaged
// or hostile input answers an error and never reads outside the data or allocates more than the
// data could justify.
//
// Integers read back carry width 8: the file stores the fewest bytes that hold the value, so the
// C type the value was made from is lost, and Foundation too reads every integer as a 64-bit one.
class BinaryPlistReader : private BinaryPlistView
{
public:
    explicit BinaryPlistReader(const QByteArray &bytes)
        : BinaryPlistView(bytes)
    { }

    Result<PlistValue> read();

private:
    // Per object: not read yet; being read (a container whose children are being read); read
    // once and not kept (a string or data); a dictionary key, whose text is in m_keys; or kept
    // in m_kept, with the height of its subtree (containers along the deepest path, itself
    // included) added to Kept.
    enum State : quint16 { Unvisited = 0, InProgress = 1, SeenOnce = 2, KeptKey = 3, Kept = 4 };

    // Remembers where value was read to; it stays there until reading ends (see m_kept).
    void keep(std::uint64_t index, int height, const PlistValue &value)
    {
        m_state[index] = quint16(Kept + height);
        m_keptIndex[index] = quint32(m_kept.size());
        m_kept.push_back(&value);
    }
    quint32 keyId(const QString &key);

    // An element of a container. Most are UIDs (the references of a keyed archive), which are
    // never kept: those are read here, as readScalar() reads them, and the rest by readObject().
    bool readChild(std::uint64_t index, int depth, PlistValue &out, int &height)
    {
        if (index < m_objectCount && m_state[index] == Unvisited) {
            qsizetype pos = 0;
            if (!objectOffset(index, pos))
                return false;
            const uchar marker = m_data[pos];
            const int size = (marker & 0x0F) + 1;
            if ((marker & 0xF0) == BinaryPlistFormat::MarkerUid && size <= 8 && m_end - pos - 1 >= size) {
                out = PlistValue::uid(BinaryPlistFormat::readUInt(m_data + pos + 1, size));
                height = 0;
                return true;
            }
        }
        return readObject(index, depth, out, height);
    }
    bool readObject(std::uint64_t index, int depth, PlistValue &out, int &height);
    bool readKey(std::uint64_t index, quint32 &id);
    bool readArray(std::uint64_t index, qsizetype pos, int depth, PlistValue &out, int &height);
    bool readDictionary(std::uint64_t index, qsizetype pos, int depth, PlistValue &out, int &height);

    // Objects may be shared: a dictionary key used a thousand times, two arrays holding the same
    // child. Containers are kept once read, so a shared one is read once and stays shared, and
    // a cycle is seen; strings and data are kept once they are met a second time (most are met
    // once); numbers are cheaper to read again than to keep. The height stored with the state
    // keeps a shared subtree from exceeding MaxDepth when it is reached again from deeper down.
    //
    // A kept object is remembered by the place it was read to (an element of an array or a
    // dictionary, or the top value): the containers do not move their elements while the file is
    // read, and keep them after it. A value that a later duplicate key replaces in its dictionary
    // is read to a place of its own in m_superseded instead.
    std::vector<quint16> m_state;
    std::vector<quint32> m_keptIndex; // into m_kept, or into m_keys for a key
    std::vector<const PlistValue *> m_kept;
    std::deque<PlistValue> m_superseded;

    // Every distinct key text gets an id, however many string objects hold it. A dictionary
    // finds a duplicate key by its id: m_keyStamp[id] is the serial number of the dictionary
    // that last used the key, and m_keyEntry[id] its entry there.
    QHash<QString, quint32> m_keyIds;
    std::vector<QString> m_keys;
    std::vector<quint32> m_keyStamp;
    std::vector<quint32> m_keyEntry;
    quint32 m_dictionarySerial = 0;
};
