/*
 * Holds one property-list value in a variant: null, boolean, integer (64 bits and a signedness
 * flag), real, string, date (seconds counted from the reference point that UnixToReferenceOffset
 * separates from the Unix epoch), data, array, dictionary or uid. The readers are lenient: a value
 * of another type reads as 0, false, an empty text or a shared static empty container. Arrays and
 * dictionaries are held by shared_ptr, so copies share them until arrayRef or dictionaryRef clones
 * one that has more than one owner. PlistDictionary keeps its entries in insertion order and
 * searches them one by one.
 */
#include "PlistValue.h"

#include <QStringList>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

const PlistArray &emptyArray()
{
    // A function-local static, so toArray can answer a reference for a value that is no array.
    static const PlistArray empty;
    return empty;
}

const PlistDictionary &emptyDictionaryValue()
{
    static const PlistDictionary empty;
    return empty;
}

// QString's equality, spelled out so that it compiles to a few instructions: lookups compare
// the wanted key with every key of a record, and most differ in length or at once.
bool sameText(const QString &a, const QString &b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const QChar *x = a.constData();
    const QChar *y = b.constData();
    // The same pointer means both strings share one buffer, so their bytes need no comparing.
    return x == y || std::memcmp(x, y, size_t(n) * sizeof(QChar)) == 0;
}

} // namespace

PlistValue PlistValue::dateTime(const QDateTime &value)
{
    // The Unix epoch itself (0 ms) becomes -UnixToReferenceOffset seconds.
    return date(double(value.toMSecsSinceEpoch()) / 1000.0 - UnixToReferenceOffset);
}

PlistValue PlistValue::data(const QByteArray &value)
{
    PlistValue v;
    v.m_value = value;
    return v;
}

PlistValue PlistValue::data(QByteArray &&value)
{
    PlistValue v;
    v.m_value = std::move(value);
    return v;
}

PlistValue PlistValue::array(PlistArray value)
{
    PlistValue v;
    // Copies of the returned value share this one container until a Ref call clones it.
    v.m_value = std::make_shared<PlistArray>(std::move(value));
    return v;
}

PlistValue PlistValue::dictionary(PlistDictionary value)
{
    PlistValue v;
    v.m_value = std::make_shared<PlistDictionary>(std::move(value));
    return v;
}

PlistValue PlistValue::emptyDictionary()
{
    return dictionary(PlistDictionary());
}

bool PlistValue::toBool() const
{
    switch (type()) {
    case Type::Boolean: return std::get<bool>(m_value);
    // Any set bit is true, whether the bits are read as signed or unsigned.
    case Type::Integer: return std::get<Integer>(m_value).bits != 0;
    case Type::Real: return std::get<Real>(m_value).value != 0;
    default: return false;
    }
}

std::int64_t PlistValue::toInt64() const
{
    switch (type()) {
    case Type::Boolean: return std::get<bool>(m_value) ? 1 : 0;
    case Type::Integer: {
        const Integer &i = std::get<Integer>(m_value);
        // Unsigned bits above the signed maximum clamp: 2^63 gives 2^63 - 1. Signed bits are read
        // as they are, so all ones is -1.
        if (i.isUnsigned && i.bits > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::numeric_limits<std::int64_t>::max();
        return std::int64_t(i.bits);
    }
    case Type::Real: {
        const double d = std::get<Real>(m_value).value;
        if (std::isnan(d))
            return 0;
        // This constant rounds to 2^63 as a double, so every value from 2^63 up clamps. Values in
        // range are truncated toward 0: -2.7 gives -2.
        if (d >= 9223372036854775807.0)
            return std::numeric_limits<std::int64_t>::max();
        if (d <= -9223372036854775808.0)
            return std::numeric_limits<std::int64_t>::min();
        return std::int64_t(d);
    }
    default: return 0;
    }
}

std::uint64_t PlistValue::toUInt64() const
{
    switch (type()) {
    case Type::Boolean: return std::get<bool>(m_value) ? 1 : 0;
    case Type::Integer: {
        const Integer &i = std::get<Integer>(m_value);
        // A negative signed integer reads as 0 rather than wrapping to a huge unsigned value.
        if (!i.isUnsigned && std::int64_t(i.bits) < 0)
            return 0;
        return i.bits;
    }
    case Type::Real: {
        const double d = std::get<Real>(m_value).value;
        // NaN, 0 and every negative value, -0.5 included, give 0.
        if (std::isnan(d) || d <= 0)
            return 0;
        if (d >= 18446744073709551615.0)
            return std::numeric_limits<std::uint64_t>::max();
        return std::uint64_t(d);
    }
    default: return 0;
    }
}

double PlistValue::toDouble() const
{
    switch (type()) {
    case Type::Boolean: return std::get<bool>(m_value) ? 1.0 : 0.0;
    case Type::Integer: {
        const Integer &i = std::get<Integer>(m_value);
        // A value above 2^53 may not be exact as a double.
        return i.isUnsigned ? double(i.bits) : double(std::int64_t(i.bits));
    }
    case Type::Real: return std::get<Real>(m_value).value;
    // A date reads as its raw seconds from the reference point.
    case Type::Date: return std::get<Date>(m_value).seconds;
    default: return 0;
    }
}

PlistValue::Integer PlistValue::integerValue() const
{
    if (type() == Type::Integer)
        return std::get<Integer>(m_value);
    if (type() == Type::Boolean)
        return Integer{std::get<bool>(m_value) ? 1u : 0u, false, 1};
    // Every other type gives a default Integer.
    return Integer{};
}

bool PlistValue::isSinglePrecision() const
{
    return type() == Type::Real && std::get<Real>(m_value).single;
}

QString PlistValue::toString() const
{
    return type() == Type::String ? std::get<QString>(m_value) : QString();
}

double PlistValue::toDate() const
{
    return type() == Type::Date ? std::get<Date>(m_value).seconds : 0.0;
}

QDateTime PlistValue::toDateTime() const
{
    if (type() != Type::Date)
        return {};
    // Adds the offset back to count from the Unix epoch, then rounds to whole milliseconds.
    const double ms = std::round((std::get<Date>(m_value).seconds + UnixToReferenceOffset) * 1000.0);
    // NaN, infinity and values beyond 8.0e15 ms in either direction give a null QDateTime instead
    // of being converted.
    if (!std::isfinite(ms) || std::fabs(ms) > 8.0e15)
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
}

QByteArray PlistValue::toData() const
{
    return type() == Type::Data ? std::get<QByteArray>(m_value) : QByteArray();
}

const PlistArray &PlistValue::toArray() const
{
    if (type() != Type::Array)
        return emptyArray();
    return *std::get<std::shared_ptr<PlistArray>>(m_value);
}

const PlistDictionary &PlistValue::toDictionary() const
{
    if (type() != Type::Dictionary)
        return emptyDictionaryValue();
    return *std::get<std::shared_ptr<PlistDictionary>>(m_value);
}

PlistArray &PlistValue::arrayRef()
{
    // A value of another type is replaced by a new empty array, and what it held is dropped.
    if (type() != Type::Array)
        m_value = std::make_shared<PlistArray>();
    auto &ptr = std::get<std::shared_ptr<PlistArray>>(m_value);
    // Copy on write: after b = a, b.arrayRef() clones the shared array, so changes made through b
    // leave a as it was.
    if (ptr.use_count() > 1)
        ptr = std::make_shared<PlistArray>(*ptr);
    return *ptr;
}

PlistDictionary &PlistValue::dictionaryRef()
{
    if (type() != Type::Dictionary)
        m_value = std::make_shared<PlistDictionary>();
    auto &ptr = std::get<std::shared_ptr<PlistDictionary>>(m_value);
    if (ptr.use_count() > 1)
        ptr = std::make_shared<PlistDictionary>(*ptr);
    return *ptr;
}

// True exactly when arrayRef or dictionaryRef would clone before handing out the container.
bool PlistValue::isSharedContainer() const
{
    switch (type()) {
    case Type::Array: return std::get<std::shared_ptr<PlistArray>>(m_value).use_count() > 1;
    case Type::Dictionary: return std::get<std::shared_ptr<PlistDictionary>>(m_value).use_count() > 1;
    default: return false;
    }
}

PlistDictionary PlistValue::takeDictionary()
{
    PlistDictionary taken;
    if (type() == Type::Dictionary) {
        auto &contents = std::get<std::shared_ptr<PlistDictionary>>(m_value);
        // Moves the entries out when this is the only owner; otherwise copies them, so the other
        // owners keep theirs.
        taken = contents.use_count() == 1 ? std::move(*contents) : *contents;
    }
    // The value is Null afterwards, whether or not it was a dictionary.
    m_value = std::monostate();
    return taken;
}

bool PlistValue::operator==(const PlistValue &other) const
{
    if (type() != other.type())
        return false;
    switch (type()) {
    case Type::Null: return true;
    case Type::Boolean: return std::get<bool>(m_value) == std::get<bool>(other.m_value);
    case Type::Integer: {
        const Integer &a = std::get<Integer>(m_value);
        const Integer &b = std::get<Integer>(other.m_value);
        if (a.bits != b.bits)
            return false;
        // Equal bits are the same number unless one side reads them as negative.
        const bool aNegative = !a.isUnsigned && std::int64_t(a.bits) < 0;
        const bool bNegative = !b.isUnsigned && std::int64_t(b.bits) < 0;
        // All ones read as signed (-1) and as unsigned (2^64 - 1) have equal bits but are unequal
        // here.
        return aNegative == bNegative;
    }
    case Type::Real: {
        const double a = std::get<Real>(m_value).value;
        const double b = std::get<Real>(other.m_value).value;
        // NaNs count as equal, so a value compares equal to its own copy.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case Type::String: return std::get<QString>(m_value) == std::get<QString>(other.m_value);
    case Type::Date: {
        const double a = std::get<Date>(m_value).seconds;
        const double b = std::get<Date>(other.m_value).seconds;
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case Type::Data: return std::get<QByteArray>(m_value) == std::get<QByteArray>(other.m_value);
    // Compares element by element, down through nested values.
    case Type::Array: return toArray() == other.toArray();
    case Type::Dictionary: return toDictionary() == other.toDictionary();
    case Type::Uid: return std::get<Uid>(m_value).value == std::get<Uid>(other.m_value).value;
    }
    return false;
}

const char *PlistValue::typeName(Type type)
{
    switch (type) {
    case Type::Null: return "null";
    case Type::Boolean: return "boolean";
    case Type::Integer: return "integer";
    case Type::Real: return "real";
    case Type::String: return "string";
    case Type::Date: return "date";
    case Type::Data: return "data";
    case Type::Array: return "array";
    case Type::Dictionary: return "dictionary";
    case Type::Uid: return "uid";
    }
    // Reached only for a value outside the enum.
    return "unknown";
}

PlistDictionary::PlistDictionary(std::initializer_list<Entry> entries)
{
    // Going through insert folds duplicate keys in the list: a later value replaces the earlier
    // one in the first one's place.
    m_entries.reserve(entries.size());
    for (const Entry &e : entries)
        insert(e.first, e.second);
}

PlistValue PlistDictionary::value(const QString &key) const
{
    const PlistValue *v = find(key);
    // A missing key answers a Null value.
    return v ? *v : PlistValue();
}

const PlistValue *PlistDictionary::find(const QString &key) const
{
    // A linear scan that answers the first match, so each lookup costs one comparison per entry.
    for (const Entry &e : m_entries) {
        if (sameText(e.first, key))
            return &e.second;
    }
    return nullptr;
}

PlistValue *PlistDictionary::find(const QString &key)
{
    for (Entry &e : m_entries) {
        if (sameText(e.first, key))
            return &e.second;
    }
    return nullptr;
}

void PlistDictionary::insert(const QString &key, const PlistValue &value)
{
    // Replacing keeps the key where it was in the order.
    if (PlistValue *existing = find(key))
        *existing = value;
    else
        m_entries.emplace_back(key, value);
}

bool PlistDictionary::remove(const QString &key)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // Removes the first entry with this key and reports whether there was one.
        if (it->first == key) {
            m_entries.erase(it);
            return true;
        }
    }
    return false;
}

QStringList PlistDictionary::keys() const
{
    QStringList result;
    result.reserve(size());
    // Keys come out in insertion order.
    for (const Entry &e : m_entries)
        result.append(e.first);
    return result;
}

bool PlistDictionary::operator==(const PlistDictionary &other) const
{
    if (size() != other.size())
        return false;
    // Order does not matter: {a, b} equals {b, a} when the sizes and each key's value match.
    for (const Entry &e : m_entries) {
        const PlistValue *v = other.find(e.first);
        if (!v || *v != e.second)
            return false;
    }
    return true;
}
