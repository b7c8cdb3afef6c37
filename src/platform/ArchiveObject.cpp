/*
 * Implements the archive node as one variant whose alternative index is the Kind, so kind() is
 * just that index. Plain values stay a single PlistValue, while containers of objects are
 * immutable lists behind shared const pointers; copies share them, and identity() hands out their
 * address. isArray, toList, toEntries, count and objectForKey accept either container form,
 * wrapping a plain container's elements in ArchiveObjects on demand. dictionary() keeps keys
 * unique, with a later value replacing an earlier one in the earlier key's slot, and equality
 * compares across the two container forms.
 */
#include "ArchiveObject.h"

#include <QHash>

#include <algorithm>

ArchiveObject::ArchiveObject(const PlistValue &value)
{
    // A null PlistValue leaves the variant at monostate, so the object reports Kind::Null rather
    // than Value.
    if (!value.isNull())
        m_value = value;
}

ArchiveObject::ArchiveObject(const QString &string)
    : m_value(PlistValue::string(string))
{ }

ArchiveObject ArchiveObject::array(List items)
{
    ArchiveObject object;
    // The list is frozen behind a shared const pointer; every copy of the object shares it, and
    // identity() answers its address.
    object.m_value = std::make_shared<const List>(std::move(items));
    return object;
}

ArchiveObject ArchiveObject::dictionary(const Entries &entries)
{
    // Copies the entries and goes through the moving overload, so both overloads share one
    // de-duplication path.
    return dictionary(Entries(entries));
}

ArchiveObject ArchiveObject::dictionary(Entries &&entries)
{
    // Dictionaries are small as a rule, and a walk over the keys kept so far finds a duplicate
    // sooner than hashing them would. Large ones are indexed, so that a damaged archive with a
    // huge dictionary cannot make this quadratic.
    constexpr size_t MaxScanned = 16;
    Entries unique;
    unique.reserve(entries.size());
    QHash<QString, size_t> positions;
    // Above 16 entries a hash maps each key to its slot in unique; at 16 or fewer a linear scan
    // over unique finds it.
    const bool indexed = entries.size() > MaxScanned;
    if (indexed)
        positions.reserve(qsizetype(entries.size()));
    for (Entry &entry : entries) {
        // Starting at unique.size() means a new key; a match lowers it to the earlier entry's
        // slot.
        size_t position = unique.size();
        if (indexed) {
            const auto found = positions.constFind(entry.first);
            if (found != positions.cend())
                position = found.value();
            else
                positions.insert(entry.first, position);
        } else {
            for (size_t i = 0; i < unique.size(); ++i) {
                if (unique[i].first == entry.first) {
                    position = i;
                    break;
                }
            }
        }
        // Example: entries a=1, b=2, a=3 give a=3, b=2, because the repeated key only overwrites
        // the value and keeps a's first position.
        if (position < unique.size())
            unique[position].second = std::move(entry.second);
        else
            unique.push_back(std::move(entry));
    }
    ArchiveObject object;
    object.m_value = std::make_shared<const Entries>(std::move(unique));
    return object;
}

PlistValue ArchiveObject::takeValue()
{
    PlistValue value;
    // Only a plain value is moved out; for records and object containers the answer is a null
    // value, yet the object is still cleared.
    if (PlistValue *plain = std::get_if<PlistValue>(&m_value))
        value = std::move(*plain);
    m_value = std::monostate();
    return value;
}

bool ArchiveObject::isArray() const
{
    // A plain value counts as an array when its PlistValue is one, so both container forms answer
    // true.
    if (kind() == Kind::Value)
        return std::get<PlistValue>(m_value).isArray();
    return kind() == Kind::Array;
}

bool ArchiveObject::isDictionary() const
{
    if (kind() == Kind::Value)
        return std::get<PlistValue>(m_value).isDictionary();
    return kind() == Kind::Dictionary;
}

bool ArchiveObject::isPlain() const
{
    // Recurses through object containers; a single record anywhere inside makes the whole tree not
    // plain.
    switch (kind()) {
    case Kind::Null:
    case Kind::Value: return true;
    case Kind::Array:
        // Alternative 2 is the List pointer and 3 the Entries pointer, following the order of
        // Kind.
        return std::all_of(std::get<2>(m_value)->cbegin(), std::get<2>(m_value)->cend(),
                           [](const ArchiveObject &item) { return item.isPlain(); });
    case Kind::Dictionary:
        return std::all_of(std::get<3>(m_value)->cbegin(), std::get<3>(m_value)->cend(),
                           [](const Entry &entry) { return entry.second.isPlain(); });
    case Kind::Record: return false;
    }
    return false;
}

PlistValue ArchiveObject::toPlist() const
{
    switch (kind()) {
    case Kind::Null:
    case Kind::Record: return {};
    case Kind::Value: return std::get<PlistValue>(m_value);
    case Kind::Array: {
        // One record inside makes the whole conversion a null value rather than a partial array.
        if (!isPlain())
            return {};
        PlistArray items;
        items.reserve(std::get<2>(m_value)->size());
        for (const ArchiveObject &item : *std::get<2>(m_value))
            items.append(item.toPlist());
        return PlistValue::array(std::move(items));
    }
    case Kind::Dictionary: {
        if (!isPlain())
            return {};
        PlistDictionary entries;
        entries.reserve(qsizetype(std::get<3>(m_value)->size()));
        for (const Entry &entry : *std::get<3>(m_value))
            entries.append(entry.first, entry.second.toPlist());
        return PlistValue::dictionary(std::move(entries));
    }
    }
    return {};
}

ArchiveObject::List ArchiveObject::toList() const
{
    if (kind() == Kind::Array)
        return *std::get<2>(m_value);
    List items;
    if (kind() == Kind::Value) {
        const PlistArray &plain = std::get<PlistValue>(m_value).toArray();
        items.reserve(plain.size());
        for (const PlistValue &item : plain)
            items.append(ArchiveObject(item));
    }
    return items;
}

ArchiveObject::Entries ArchiveObject::toEntries() const
{
    if (kind() == Kind::Dictionary)
        return *std::get<3>(m_value);
    Entries entries;
    if (kind() == Kind::Value) {
        const PlistDictionary &plain = std::get<PlistValue>(m_value).toDictionary();
        entries.reserve(size_t(plain.size()));
        for (const PlistDictionary::Entry &entry : plain)
            entries.emplace_back(entry.first, ArchiveObject(entry.second));
    }
    return entries;
}

qsizetype ArchiveObject::count() const
{
    // Counts either container form; scalars, nil and records count 0.
    switch (kind()) {
    case Kind::Array: return std::get<2>(m_value)->size();
    case Kind::Dictionary: return qsizetype(std::get<3>(m_value)->size());
    case Kind::Value: {
        const PlistValue &value = std::get<PlistValue>(m_value);
        if (value.isArray())
            return value.toArray().size();
        if (value.isDictionary())
            return value.toDictionary().size();
        return 0;
    }
    default: return 0;
    }
}

ArchiveObject ArchiveObject::objectForKey(const QString &key) const
{
    if (kind() == Kind::Dictionary) {
        // A linear scan; dictionary() made the keys unique, so the first match is the only one.
        for (const Entry &entry : *std::get<3>(m_value)) {
            if (entry.first == key)
                return entry.second;
        }
        return {};
    }
    if (kind() == Kind::Value)
        return ArchiveObject(std::get<PlistValue>(m_value).toDictionary().value(key));
    return {};
}

std::shared_ptr<Archivable> ArchiveObject::toRecord() const
{
    // Answers the shared record pointer itself, so callers see the same object the archive node
    // holds.
    return kind() == Kind::Record ? std::get<4>(m_value) : nullptr;
}

const void *ArchiveObject::identity() const
{
    switch (kind()) {
    // Nil and scalars answer null, so they never count as shared with anything.
    case Kind::Null: return nullptr;
    case Kind::Value: {
        // A PlistValue's containers are shared between its copies, so the address of the
        // contents is the same for every copy of one container.
        const PlistValue &value = std::get<PlistValue>(m_value);
        if (value.isArray())
            return &value.toArray();
        if (value.isDictionary())
            return &value.toDictionary();
        return nullptr;
    }
    case Kind::Array: return std::get<2>(m_value).get();
    case Kind::Dictionary: return std::get<3>(m_value).get();
    case Kind::Record: return std::get<4>(m_value).get();
    }
    return nullptr;
}

bool ArchiveObject::operator==(const ArchiveObject &other) const
{
    // Two plain values compare as PlistValue does, so plain containers with equal contents are
    // equal whether or not they share storage.
    if (kind() == Kind::Value && other.kind() == Kind::Value)
        return std::get<PlistValue>(m_value) == std::get<PlistValue>(other.m_value);
    // A mixed pair, such as an object list against a plain array, is compared as lists of
    // ArchiveObject: an element "a" on each side ends up as two Value nodes compared by
    // PlistValue.
    if (isArray() && other.isArray())
        return toList() == other.toList();
    if (isDictionary() && other.isDictionary()) {
        // Entries are matched by key, not position: {a:1, b:2} equals {b:2, a:1}.
        const Entries mine = toEntries();
        const Entries theirs = other.toEntries();
        if (mine.size() != theirs.size())
            return false;
        for (const Entry &entry : mine) {
            if (other.objectForKey(entry.first) != entry.second)
                return false;
            // objectForKey answers null for a missing key, which would equal a null entry.
            if (std::none_of(theirs.begin(), theirs.end(),
                             [&](const Entry &e) { return e.first == entry.first; }))
                return false;
        }
        return true;
    }
    // Left here are pairs outside the container cases, such as nil against a value or a record
    // against an array.
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::Null: return true;
    // Records are equal only when they are the same object, not when their fields match.
    case Kind::Record: return std::get<4>(m_value) == std::get<4>(other.m_value);
    default: return false;
    }
}
