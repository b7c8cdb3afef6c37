// BinaryPlistWriter::writeKeyedArchive(): the flat lists of KeyedArchiver written as the array of
// objects they stand for, without making that array.

#include "BinaryPlist.h"
#include "BinaryPlistWriter.h"

#include <QCoreApplication>
#include <algorithm>

using namespace BinaryPlistFormat;

namespace {

// Texts a person reads, in an error message or the log.
struct BinaryPlistWriterText
{
    Q_DECLARE_TR_FUNCTIONS(BinaryPlistWriter)
};

} // namespace

Result<QByteArray> BinaryPlistWriter::writeKeyedArchive(const PlistValue &archive,
                                                        const KeyedArchiveObjects &objects)
{
    if (!prepareKeyedArchive(archive, objects, {}))
        return Error{m_error};
    return write(archive);
}

Status BinaryPlistWriter::writeKeyedArchive(const PlistValue &archive, const KeyedArchiveObjects &objects,
                                            BinaryPlistOutput::Sink sink)
{
    if (!prepareKeyedArchive(archive, objects, std::move(sink)))
        return Error{m_error};
    if (const Result<QByteArray> written = write(archive); !written)
        return Error{written.error()};
    return {};
}

bool BinaryPlistWriter::prepareKeyedArchive(const PlistValue &archive, const KeyedArchiveObjects &objects,
                                            BinaryPlistOutput::Sink sink)
{
    const PlistValue *standIn = archive.toDictionary().find(QStringLiteral("$objects"));
    if (!standIn || !standIn->isArray() || !standIn->toArray().isEmpty())
        return fail(BinaryPlistWriterText::tr("The keyed archive has no place for its objects."));
    m_archiveObjects = &objects;
    m_archiveObjectsStandIn = &standIn->toArray();

    std::unordered_set<const void *> seen;
    noteOtherTexts(archive, seen);
    for (const QString *key : {&KeyedArchiveObjects::ClassKey, &KeyedArchiveObjects::KeysKey,
                               &KeyedArchiveObjects::ObjectsKey, &KeyedArchiveObjects::TimeKey})
        noteOtherText(*key);
    size_t bound = 64;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const KeyedArchiveObjects::Object &object = objects.at(i);
        bound += 4;
        if (object.kind == KeyedArchiveObjects::Kind::Record) {
            bound += object.count;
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
    // At most this many objects come from the lists; a few bytes each, the strings aside.
    bound += objects.uidCount();
    m_offsets.reserve(bound);
    m_out = BinaryPlistOutput(qsizetype(bound) * 8, std::move(sink));
    return true;
}

bool BinaryPlistWriter::spillDone()
{
    // Past 65,535 objects the references are 4 bytes wide whatever follows, so nothing written
    // so far moves any more.
    if (m_spillKeep < 0 || m_offsets.size() <= 0xFFFF || m_out.unspilled() < SpillSize)
        return true;
    if (const Status spilled = m_out.spill(m_spillKeep); !spilled)
        return fail(spilled.error());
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

// The flat lists of a keyed archive in the place of the array they stand in for, in the same
// order and with the same sharing as flatten() gives the list of objects as values
// (KeyedArchiveObjects::toPlist()): plain values go through flatten(), the rest is taken from
// the lists as flatten() would take it from their dictionaries.
bool BinaryPlistWriter::flattenArchiveObjects(int depth, quint32 &index)
{
    using Kind = KeyedArchiveObjects::Kind;
    if (depth >= BinaryPlist::MaxDepth)
        return tooDeep();
    const KeyedArchiveObjects &objects = *m_archiveObjects;
    const size_t count = size_t(objects.size());
    qsizetype base = 0;
    index = addContainer(true, count, base);
    // Each object is written whole before the next: everything after these references is final
    // once an object is done, and can leave the output.
    if (m_out.hasSink())
        m_spillKeep = base + qsizetype(count) * BinaryPlistOutput::WideRef;
    for (size_t i = 0; i < count; ++i) {
        const KeyedArchiveObjects::Object &object = objects.at(qsizetype(i));
        quint32 child = 0;
        if (object.kind == Kind::Integer || object.kind == Kind::Real || object.kind == Kind::Boolean) {
            if (!checkObjectCount())
                return false;
            child = object.kind == Kind::Integer
                        ? addInteger({object.data, (object.count & KeyedArchiveObjects::UnsignedFlag) != 0,
                                      std::uint8_t(object.count)})
                    : object.kind == Kind::Real ? addReal(object.data, object.count != 0)
                                                : addBoolean(object.data != 0);
        } else if (object.kind != Kind::Value) {
            if (!flattenArchiveObject(object, depth + 1, child))
                return false;
        } else if (const PlistValue &value = objects.value(object); i != 0 && value.isString()) {
            const QString text = value.toString();
            if (isOtherLength(text.size())) {
                child = addString(text);
            } else {
                // What addString() would do for a text it has not met, nor will meet again.
                if (!checkObjectCount())
                    return false;
                child = addUniqueString(text);
            }
        } else if (!flatten(value, depth + 1, child)) {
            return false;
        }
        m_out.setRef(base, i, child);
        if (!spillDone())
            return false;
    }
    return true;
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
    case Kind::Value:
    case Kind::Integer:
    case Kind::Real:
    case Kind::Boolean: return false; // flattened as values
    }
    qsizetype base = 0;
    index = addContainer(false, n, base);
    switch (object.kind) {
    case Kind::Record:
        for (size_t i = 0; i < n; ++i)
            m_out.setRef(base, i, addDictionaryKey(objects.entry(object.first + i).key));
        break;
    case Kind::Array:
        m_out.setRef(base, 0, addDictionaryKey(KeyedArchiveObjects::ClassKey));
        m_out.setRef(base, 1, addDictionaryKey(KeyedArchiveObjects::ObjectsKey));
        break;
    case Kind::Dictionary:
        m_out.setRef(base, 0, addDictionaryKey(KeyedArchiveObjects::ClassKey));
        m_out.setRef(base, 1, addDictionaryKey(KeyedArchiveObjects::KeysKey));
        m_out.setRef(base, 2, addDictionaryKey(KeyedArchiveObjects::ObjectsKey));
        break;
    case Kind::Date:
        m_out.setRef(base, 0, addDictionaryKey(KeyedArchiveObjects::ClassKey));
        m_out.setRef(base, 1, addDictionaryKey(KeyedArchiveObjects::TimeKey));
        break;
    default: break;
    }
    quint32 child = 0;
    switch (object.kind) {
    case Kind::Record:
        for (size_t i = 0; i < n; ++i) {
            if (!flatten(objects.entry(object.first + i).value, depth + 1, child))
                return false;
            m_out.setRef(base, n + i, child);
        }
        return true;
    case Kind::Array:
    case Kind::Dictionary:
        if (!checkObjectCount())
            return false;
        m_out.setRef(base, n, addUid(object.data));
        if (!flattenArchiveUids(object.first, object.count, depth + 1, child))
            return false;
        m_out.setRef(base, n + 1, child);
        if (object.kind == Kind::Dictionary) {
            if (!flattenArchiveUids(size_t(object.first) + object.count, object.count, depth + 1, child))
                return false;
            m_out.setRef(base, n + 2, child);
        }
        return true;
    case Kind::Date:
        if (!checkObjectCount())
            return false;
        m_out.setRef(base, n, addUid(objects.dateClass()));
        if (!checkObjectCount())
            return false;
        m_out.setRef(base, n + 1, addDouble(object.data));
        return true;
    default: break;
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
    qsizetype base = 0;
    index = addContainer(true, count, base);
    for (size_t i = 0; i < count; ++i) {
        if (!checkObjectCount())
            return false;
        m_out.setRef(base, i, addUid(objects.uid(first + i)));
    }
    return true;
}
