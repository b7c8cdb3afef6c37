/*
 * Turns a binary property list into a PlistValue tree by recursing depth-first from the top
 * object. read() sizes the per-object tables, then readObject() dispatches on the type nibble of
 * each marker. readArray() and readDictionary() go back through readChild() for each reference,
 * passing the depth down and collecting subtree heights. Dictionary keys go through readKey() and
 * keyId(), which give each distinct text one id. Any failure returns false up the chain, and
 * read() answers an Error carrying m_error.
 */
#include "BinaryPlistReader.h"

#include "BinaryPlist.h"
#include "BinaryPlistFormat.h"
#include "PlistText.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

using namespace BinaryPlistFormat;

namespace {

// Texts a person reads, in an error message or the log.
struct BinaryPlistReaderText
{
    Q_DECLARE_TR_FUNCTIONS(BinaryPlistReader)
};

} // namespace

Result<PlistValue> BinaryPlistReader::read()
{
    if (!open())
        return Error{m_error};
    // Both tables are indexed by object number and must exist before any readObject() call, since
    // the lookups below check only index < m_objectCount.
    m_state.assign(size_t(m_objectCount), Unvisited);
    m_keptIndex.resize(size_t(m_objectCount));

    PlistValue top;
    int height = 0;
    if (!readObject(m_topObject, 0, top, height))
        return Error{m_error};
    return top;
}

bool BinaryPlistReader::readObject(std::uint64_t index, int depth, PlistValue &out, int &height)
{
    if (index >= m_objectCount)
        return badReference(index);
    const quint16 state = m_state[index];
    // A kept state carries the subtree height. An array holding a dictionary of strings is stored
    // as Kept + 2, so reaching it again at depth 30 is checked as 30 + 2 against MaxDepth without
    // reading it again.
    if (state >= Kept) {
        height = state - Kept;
        if (depth + height > BinaryPlist::MaxDepth)
            return tooDeep();
        // Copies from the place the value was first read to, which must still exist; that is why
        // superseded dictionary values live in a deque.
        out = *m_kept[m_keptIndex[index]];
        return true;
    }
    // A string first read as a dictionary key has its text in m_keys, not in m_kept.
    if (state == KeptKey) {
        out = PlistValue::string(m_keys[m_keptIndex[index]]);
        return true;
    }
    // Reached only when a container's children lead back to it before keep() has run.
    if (state == InProgress)
        return fail(BinaryPlistReaderText::tr("Object %1 refers to itself (a reference cycle).").arg(index));

    qsizetype pos = 0;
    if (!objectOffset(index, pos))
        return false;
    height = 0;
    switch (m_data[pos] & 0xF0) {
    case MarkerArray:
    case MarkerSet:
    case MarkerOrderedSet:
    case MarkerDict: {
        if (depth >= BinaryPlist::MaxDepth)
            return tooDeep();
        // Set before the children are read, so a reference back to this object is caught as a
        // cycle above.
        m_state[index] = InProgress;
        const bool ok = (m_data[pos] & 0xF0) == MarkerDict ? readDictionary(index, pos, depth, out, height)
                                                           : readArray(index, pos, depth, out, height);
        if (!ok)
            return false;
        keep(index, height, out);
        return true;
    }
    case MarkerAscii:
    case MarkerUtf16: {
        QString text;
        if (!readString(index, pos, text))
            return false;
        out = PlistValue::string(std::move(text));
        break;
    }
    case MarkerData: {
        std::uint64_t count = 0;
        if (!readCount(index, pos, count))
            return false;
        // readCount leaves pos past the count, so only the bytes from pos to m_end are available;
        // a larger count means the data is cut short.
        if (count > std::uint64_t(m_end - pos))
            return truncated(index);
        out = PlistValue::data(QByteArray(reinterpret_cast<const char *>(m_data + pos), qsizetype(count)));
        break;
    }
    default: return readScalar(index, pos, out);
    }
    // state is the value found on entry. A first meeting only marks SeenOnce; a second one keeps
    // out, so every later meeting copies it.
    if (state == SeenOnce)
        keep(index, 0, out);
    else
        m_state[index] = SeenOnce;
    return true;
}

quint32 BinaryPlistReader::keyId(const QString &key)
{
    const auto it = m_keyIds.constFind(key);
    if (it != m_keyIds.constEnd())
        return *it;
    // Ids are handed out in order, so an id also indexes m_keys and the stamp vectors, which grow
    // with it. A new stamp of 0 never matches a serial, because serials are pre-incremented from
    // 0.
    const quint32 id = quint32(m_keys.size());
    m_keyIds.insert(key, id);
    m_keys.push_back(key);
    m_keyStamp.push_back(0);
    m_keyEntry.push_back(0);
    return id;
}

// Dictionary keys must be strings; the marker is looked at first so a container used as a key
// is not read at all.
bool BinaryPlistReader::readKey(std::uint64_t index, quint32 &id)
{
    if (index >= m_objectCount)
        return badReference(index);
    const quint16 state = m_state[index];
    if (state == KeptKey) {
        id = m_keptIndex[index];
        return true;
    }
    // A string already kept as a value gets an id, but its state stays Kept, because readObject()
    // still copies it from m_kept.
    if (state >= Kept && m_kept[m_keptIndex[index]]->isString()) {
        id = keyId(m_kept[m_keptIndex[index]]->toString());
        return true;
    }
    qsizetype pos = 0;
    if (!objectOffset(index, pos))
        return false;
    const uchar type = m_data[pos] & 0xF0;
    if (type != MarkerAscii && type != MarkerUtf16)
        return fail(BinaryPlistReaderText::tr(
                        "The property list is damaged: a dictionary key (object %1) is not a string.")
                        .arg(index));
    QString key;
    if (!readString(index, pos, key))
        return false;
    id = keyId(key);
    m_state[index] = KeptKey;
    m_keptIndex[index] = id;
    return true;
}

// Arrays, and sets, which have no type of their own here: they are read as arrays.
bool BinaryPlistReader::readArray(std::uint64_t index, qsizetype pos, int depth, PlistValue &out, int &height)
{
    std::uint64_t count = 0;
    if (!readCount(index, pos, count))
        return false;
    // Dividing instead of multiplying keeps count * m_refSize from overflowing. With 10 bytes left
    // and 2-byte references, at most 5 elements fit.
    if (count > std::uint64_t(m_end - pos) / std::uint64_t(m_refSize))
        return truncated(index);
    // Sized up front so that slot addresses stay put while children, which may be kept by pointer,
    // are read into them.
    PlistArray array(static_cast<qsizetype>(count));
    PlistValue *slot = array.data();
    const uchar *p = m_data + pos;
    for (std::uint64_t i = 0; i < count; ++i, p += m_refSize) {
        int childHeight = 0;
        if (!readChild(ref(p), depth + 1, slot[i], childHeight))
            return false;
        height = std::max(height, childHeight);
    }
    ++height;
    out = PlistValue::array(std::move(array));
    return true;
}

bool BinaryPlistReader::readDictionary(std::uint64_t index, qsizetype pos, int depth, PlistValue &out,
                                       int &height)
{
    std::uint64_t count = 0;
    if (!readCount(index, pos, count))
        return false;
    // Keys and values are two runs of count references each, so twice the count must fit.
    if (count > std::uint64_t(m_end - pos) / std::uint64_t(m_refSize) / 2)
        return truncated(index);
    const qsizetype n = qsizetype(count);
    const uchar *keys = m_data + pos;
    const uchar *values = keys + n * m_refSize;

    // The keys first, so that duplicates are known before any value is read (reading a value
    // may read other dictionaries, which use the key stamps too). A later duplicate replaces the
    // earlier value in its place, as Foundation does.
    std::vector<PlistDictionary::Entry> entries;
    entries.reserve(size_t(n));
    std::vector<quint32> entryOfKey; // entry of each key, made only when there are duplicates
    const quint32 serial = ++m_dictionarySerial;
    for (qsizetype i = 0; i < n; ++i) {
        quint32 id = 0;
        if (!readKey(ref(keys + i * m_refSize), id))
            return false;
        if (m_keyStamp[id] == serial) {
            // Until the first duplicate each key made its own entry, so key j is entry j and the
            // map starts as the identity. For keys a, b, a, at i = 2 entryOfKey becomes 0, 1, 0.
            if (entryOfKey.empty()) {
                entryOfKey.resize(size_t(n));
                for (size_t j = 0; j < size_t(i); ++j)
                    entryOfKey[j] = quint32(j);
            }
            entryOfKey[size_t(i)] = m_keyEntry[id];
            continue;
        }
        m_keyStamp[id] = serial;
        m_keyEntry[id] = quint32(entries.size());
        if (!entryOfKey.empty())
            entryOfKey[size_t(i)] = quint32(entries.size());
        entries.emplace_back(m_keys[id], PlistValue());
    }
    // The entry of each key that is read last; the values of the others are replaced.
    std::vector<qsizetype> lastOfEntry;
    if (!entryOfKey.empty()) {
        // In that example lastOfEntry is 2, 1: entry 0 takes its value from key 2, and entry 1
        // from key 1.
        lastOfEntry.resize(entries.size());
        for (qsizetype i = 0; i < n; ++i)
            lastOfEntry[entryOfKey[size_t(i)]] = i;
    }
    for (qsizetype i = 0; i < n; ++i) {
        PlistValue *place = &entries[size_t(i)].second;
        if (!entryOfKey.empty()) {
            const quint32 entry = entryOfKey[size_t(i)];
            // Value 0 of the example goes to m_superseded. It is still read in full, so its errors
            // are reported and anything it keeps has a place that does not move.
            place = lastOfEntry[entry] == i ? &entries[entry].second : &m_superseded.emplace_back();
        }
        PlistValue &slot = *place;
        int childHeight = 0;
        if (!readChild(ref(values + i * m_refSize), depth + 1, slot, childHeight))
            return false;
        height = std::max(height, childHeight);
    }
    ++height;
    out = PlistValue::dictionary(PlistDictionary(std::move(entries)));
    return true;
}
