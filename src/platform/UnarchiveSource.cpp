/*
 * Provides the two sources the keyed unarchiver reads values from. The tree source treats a Node
 * as the address of a PlistValue and answers straight from the tree, never failing. The binary
 * source treats a Node as an object number in a BinaryPlistView and reads markers, containers and
 * references in place. Each read the view refuses goes through damaged(), which records the view's
 * error only if none is recorded yet and answers false. Its find() uses two caches: the key
 * positions of small dictionaries, keyed by their key references, and the text of key objects by
 * object number.
 */
#include "UnarchiveSource.h"

#include <cstring>

using namespace BinaryPlistFormat;

namespace {

// Key of the one-entry dictionary in which XML archives write a reference, such as {"CF$UID": 12}.
const QString UidKey = QStringLiteral("CF$UID");

std::optional<std::uint64_t> uidOfNumber(const PlistValue &number)
{
    if (!number.isInteger())
        return std::nullopt;
    const PlistValue::Integer integer = number.integerValue();
    // An unsigned integer is taken whole. A signed one counts only when non-negative, so -1 gives
    // no reference.
    if (integer.isUnsigned || std::int64_t(integer.bits) >= 0)
        return integer.bits;
    return std::nullopt;
}

} // namespace

bool TreeUnarchiveSource::useObjects(Node array)
{
    // Nodes point into m_archive, which the source holds, so they stay valid while the source
    // lives. The object list is only pointed to.
    m_objects = &at(array).toArray();
    return true;
}

bool TreeUnarchiveSource::type(Node node, PlistValue::Type &type)
{
    type = at(node).type();
    return true;
}

bool TreeUnarchiveSource::find(Node dictionary, const QString &key, Node &value, bool &found)
{
    const PlistValue *stored = at(dictionary).toDictionary().find(key);
    found = stored != nullptr;
    if (stored)
        value = node(stored);
    return true;
}

bool TreeUnarchiveSource::elements(Node array, Nodes &out)
{
    const PlistArray &values = at(array).toArray();
    out.resize(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        out[i] = node(&values.at(i));
    return true;
}

bool TreeUnarchiveSource::value(Node node, PlistValue &out)
{
    out = at(node);
    return true;
}

bool TreeUnarchiveSource::reference(Node node, std::optional<std::uint64_t> &uid)
{
    const PlistValue &value = at(node);
    uid.reset();
    if (value.isUid()) {
        uid = value.toUid();
    } else if (value.isDictionary() && value.toDictionary().size() == 1) {
        if (const PlistValue *number = value.toDictionary().find(UidKey))
            uid = uidOfNumber(*number);
    }
    return true;
}

bool BinaryUnarchiveSource::useObjects(Node array)
{
    // "|| damaged()" records the view's error and still answers false; the same pattern recurs
    // below.
    return m_view.container(array, m_objects) || damaged();
}

bool BinaryUnarchiveSource::type(Node node, PlistValue::Type &type)
{
    uchar marker = 0;
    if (!m_view.typeOf(node, marker))
        return damaged();
    // Common markers map straight to a type without decoding the value; several markers share a
    // type, such as sets and ordered sets, which read as arrays.
    switch (marker) {
    case MarkerFalse:
    case MarkerTrue: type = PlistValue::Type::Boolean; return true;
    case MarkerInt: type = PlistValue::Type::Integer; return true;
    case MarkerReal: type = PlistValue::Type::Real; return true;
    case 0x30: type = PlistValue::Type::Date; return true;
    case MarkerData: type = PlistValue::Type::Data; return true;
    case MarkerAscii:
    case MarkerUtf16: type = PlistValue::Type::String; return true;
    case MarkerUid: type = PlistValue::Type::Uid; return true;
    case MarkerArray:
    case MarkerSet:
    case MarkerOrderedSet: type = PlistValue::Type::Array; return true;
    case MarkerDict: type = PlistValue::Type::Dictionary; return true;
    default: break;
    }
    // Null and fill, or a marker the reader refuses (with its message).
    PlistValue value;
    if (!m_view.scalar(node, value))
        return damaged();
    type = value.type();
    return true;
}

bool BinaryUnarchiveSource::find(Node dictionary, const QString &key, Node &value, bool &found)
{
    BinaryPlistView::Container c;
    if (!m_view.container(dictionary, c))
        return damaged();
    const int size = m_view.refSize();
    qint64 at = -1;
    // Dictionaries with more than MaxLayoutKeys keys are searched directly each time; smaller ones
    // go through the layout cache.
    if (c.count > MaxLayoutKeys) {
        if (!position(c, key, at))
            return false;
    } else {
        // The key references as whole words, the unused bytes zero.
        const size_t bytes = size_t(c.count) * size_t(size);
        std::array<std::uint64_t, LayoutWords> words{};
        std::memcpy(words.data(), c.refs, bytes);
        std::uint64_t hash = c.count;
        for (size_t i = 0; i < (bytes + 7) / 8; ++i)
            hash = (hash ^ words[i]) * 0x9E3779B97F4A7C15ull;
        // Shifting right by 58 leaves 6 bits, 0 to 63: one of the 64 entries of m_layouts.
        Layout &layout = m_layouts[size_t(hash >> 58)];
        // A slot holds one layout. Another layout hashing to the same slot replaces it and clears
        // its positions, so a collision costs only a new search.
        if (layout.count != c.count || layout.words != words) {
            layout.count = c.count;
            layout.words = words;
            layout.positions.fill({});
            layout.nextPosition = 0;
        }
        bool known = false;
        for (const Layout::Position &p : layout.positions) {
            // A key held in one QString and reused for every record finds its position here. A
            // string built anew for each lookup never matches and takes a new position.
            if (p.size == key.size() && p.text.constData() == key.constData() && !p.text.isNull()) {
                at = p.at;
                known = true;
                break;
            }
        }
        if (!known) {
            if (!position(c, key, at))
                return false;
            // Four positions per layout are filled in turn, so a fifth key asked of the same
            // layout overwrites the first.
            layout.positions[layout.nextPosition++ % layout.positions.size()] = {key, key.size(), at};
        }
    }
    found = at >= 0;
    if (found)
        value = m_view.ref(c.refs + (c.count + std::uint64_t(at)) * size);
    return true;
}

bool BinaryUnarchiveSource::position(const BinaryPlistView::Container &c, const QString &key,
                                     qint64 &position)
{
    position = -1;
    const int size = m_view.refSize();
    // Runs to the end instead of stopping at the first match, so with duplicate keys the last one
    // wins.
    for (std::uint64_t i = 0; i < c.count; ++i) {
        bool equal = false;
        if (!keyIs(m_view.ref(c.refs + i * size), key, equal))
            return false;
        if (equal)
            position = qint64(i);
    }
    return true;
}

bool BinaryUnarchiveSource::keyIs(Node key, const QString &text, bool &equal)
{
    const size_t mask = m_keys.size() - 1;
    // m_keys always has a power-of-two size (64, then doubled), so the mask turns the
    // multiplicative hash into a slot. Linear probing stops at the key or at an empty slot, marked
    // ~0.
    size_t slot = size_t(key * 0x9E3779B97F4A7C15ull >> 32) & mask;
    while (m_keys[slot].first != key && m_keys[slot].first != ~Node(0))
        slot = (slot + 1) & mask;
    if (m_keys[slot].first == key) {
        const QString &known = m_keys[slot].second;
        // Identical text pointers skip the comparison; otherwise the UTF-16 units are compared
        // byte for byte.
        equal = known.size() == text.size() &&
                (known.constData() == text.constData() ||
                 std::memcmp(known.constData(), text.constData(), size_t(text.size()) * sizeof(QChar)) == 0);
        return true;
    }
    PlistValue::Type t;
    // Beyond MaxKeys cached keys, or for a key object that is not a string, the view compares the
    // text in place and nothing is cached.
    if (m_keyCount >= MaxKeys || !type(key, t) || t != PlistValue::Type::String)
        return m_view.textEquals(key, text, equal) || damaged();
    QString known;
    if (!m_view.string(key, known))
        return damaged();
    equal = known == text;
    m_keys[slot] = {key, std::move(known)};
    // Doubles once more than half full, for example at the 33rd key of 64 slots, to keep probes
    // short. Entries are reinserted because the wider mask moves their slots.
    if (++m_keyCount * 2 > m_keys.size()) {
        std::vector<std::pair<Node, QString>> old(m_keys.size() * 2, {~Node(0), {}});
        old.swap(m_keys);
        const size_t wider = m_keys.size() - 1;
        for (auto &entry : old) {
            if (entry.first == ~Node(0))
                continue;
            size_t to = size_t(entry.first * 0x9E3779B97F4A7C15ull >> 32) & wider;
            while (m_keys[to].first != ~Node(0))
                to = (to + 1) & wider;
            m_keys[to] = std::move(entry);
        }
    }
    return true;
}

bool BinaryUnarchiveSource::elements(Node array, Nodes &out)
{
    BinaryPlistView::Container c;
    if (!m_view.container(array, c))
        return damaged();
    // Only the element references are read; no element is decoded here.
    out.resize(qsizetype(c.count));
    const int size = m_view.refSize();
    for (std::uint64_t i = 0; i < c.count; ++i)
        out[qsizetype(i)] = m_view.ref(c.refs + i * size);
    return true;
}

bool BinaryUnarchiveSource::referencedObjects(Node array, Nodes &out)
{
    BinaryPlistView::Container c;
    // Answers false without damaged() so the error stays untouched and the caller falls back to
    // elements() and reference(). This happens for a dictionary or for any element smallUid()
    // cannot read.
    if (!m_view.container(array, c) || c.isDictionary)
        return false;
    out.resize(qsizetype(c.count));
    const int size = m_view.refSize();
    for (std::uint64_t i = 0; i < c.count; ++i) {
        std::optional<std::uint64_t> uid;
        if (!m_view.smallUid(m_view.ref(c.refs + i * size), uid))
            return false;
        out[qsizetype(i)] = *uid;
    }
    return true;
}

bool BinaryUnarchiveSource::value(Node node, PlistValue &out)
{
    PlistValue::Type t;
    if (!type(node, t))
        return false;
    // Containers are not decoded; an empty value of the same type serves the caller, which only
    // looks at its type.
    if (t == PlistValue::Type::Array) {
        out = PlistValue::array();
        return true;
    }
    if (t == PlistValue::Type::Dictionary) {
        out = PlistValue::emptyDictionary();
        return true;
    }
    return m_view.scalar(node, out) || damaged();
}

bool BinaryUnarchiveSource::reference(Node node, std::optional<std::uint64_t> &uid)
{
    uid.reset();
    // The quick path reads a UID in place; otherwise the type decides. A node that is neither a
    // UID nor a dictionary answers true with uid empty.
    if (m_view.smallUid(node, uid))
        return true;
    PlistValue::Type t;
    if (!type(node, t))
        return false;
    if (t == PlistValue::Type::Uid) {
        PlistValue value;
        if (!m_view.scalar(node, value))
            return damaged();
        uid = value.toUid();
        return true;
    }
    if (t != PlistValue::Type::Dictionary)
        return true;
    BinaryPlistView::Container c;
    if (!m_view.container(node, c))
        return damaged();
    Node number = 0;
    bool found = false;
    // A dictionary other than a single CF$UID entry is simply not a reference. The answer is false
    // only when an error has been recorded.
    if (c.count != 1 || !find(node, UidKey, number, found) || !found)
        return !m_error.has_value();
    PlistValue::Type numberType;
    if (!type(number, numberType))
        return false;
    // A CF$UID holding something other than an integer is not a reference, but it is not damage
    // either.
    if (numberType != PlistValue::Type::Integer)
        return true;
    PlistValue value;
    if (!m_view.scalar(number, value))
        return damaged();
    uid = uidOfNumber(value);
    return true;
}
