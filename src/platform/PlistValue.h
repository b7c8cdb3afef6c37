#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

class PlistValue;
class PlistDictionary;
using PlistArray = QList<PlistValue>;

// One value of a property list, keeping what Foundation keeps: booleans stay booleans, integers
// keep their signedness and width (so an unsigned 64-bit value above 2^63 survives a round trip),
// reals keep whether they were single or double precision, dates are seconds since
// 2001-01-01 00:00:00 UTC (the reference date of the binary format), and UIDs are the object
// references of keyed archives.
//
// Containers are shared between copies and detach on the first write (copy on write), so
// passing values around is cheap.
class PlistValue
{
public:
    enum class Type { Null, Boolean, Integer, Real, String, Date, Data, Array, Dictionary, Uid };

    // The width of an integer in bytes as its C type had it (int = 4, long long = 8, ...).
    // Binary files store integers in the fewest bytes that hold them; the width tells what the
    // value was made from and decides how it is read back.
    struct Integer
    {
        std::uint64_t bits = 0; // two's complement when signed
        bool isUnsigned = false;
        std::uint8_t width = 8; // 1, 2, 4 or 8
    };

    PlistValue() = default;

    // The scalar factories are defined inline: readers and the archiver make millions of values.
    static PlistValue boolean(bool value) { return PlistValue(std::in_place_type<bool>, value); }
    static PlistValue integer(std::int64_t value, std::uint8_t width = 8)
    {
        return PlistValue(std::in_place_type<Integer>, Integer{std::uint64_t(value), false, width});
    }
    static PlistValue unsignedInteger(std::uint64_t value, std::uint8_t width = 8)
    {
        return PlistValue(std::in_place_type<Integer>, Integer{value, true, width});
    }
    static PlistValue real(double value, bool singlePrecision = false)
    {
        return PlistValue(std::in_place_type<Real>, Real{value, singlePrecision});
    }
    static PlistValue string(const QString &value) { return PlistValue(std::in_place_type<QString>, value); }
    static PlistValue string(QString &&value)
    {
        return PlistValue(std::in_place_type<QString>, std::move(value));
    }
    static PlistValue date(double secondsSince2001)
    {
        return PlistValue(std::in_place_type<Date>, Date{secondsSince2001});
    }
    static PlistValue dateTime(const QDateTime &value);
    static PlistValue data(const QByteArray &value);
    static PlistValue data(QByteArray &&value);
    static PlistValue array(PlistArray value = {});
    static PlistValue dictionary(PlistDictionary value);
    static PlistValue emptyDictionary();
    static PlistValue uid(std::uint64_t value) { return PlistValue(std::in_place_type<Uid>, Uid{value}); }

    // The order of the alternatives in Storage follows the order of Type.
    Type type() const { return Type(m_value.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isInteger() || isReal() || isBoolean(); }
    bool isString() const { return type() == Type::String; }
    bool isDate() const { return type() == Type::Date; }
    bool isData() const { return type() == Type::Data; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isUid() const { return type() == Type::Uid; }

    // Typed access. Each answers the stored value of its own type and a neutral value
    // (false, 0, empty) for any other type; the number accessors convert between numbers.
    bool toBool() const;
    std::int64_t toInt64() const;   // unsigned values above INT64_MAX answer INT64_MAX
    std::uint64_t toUInt64() const; // negative values answer 0
    double toDouble() const;
    Integer integerValue() const;   // zero unless an integer (or boolean)
    bool isSinglePrecision() const; // a real read from or made as a 4-byte float
    QString toString() const;
    double toDate() const; // seconds since 2001-01-01 UTC
    QDateTime toDateTime() const;
    QByteArray toData() const;
    std::uint64_t toUid() const { return isUid() ? std::get<Uid>(m_value).value : 0; }

    const PlistArray &toArray() const;
    const PlistDictionary &toDictionary() const;
    PlistArray &arrayRef();           // detaches; the value must be an array
    PlistDictionary &dictionaryRef(); // detaches; the value must be a dictionary
    // True for an array or dictionary whose contents other values (copies of this one) hold as
    // well; false for one that only this value holds, and for scalars. Writers use it to skip
    // looking for a second reference to a container that has none.
    bool isSharedContainer() const;
    // The dictionary (empty for any other type), moved out when this value is the only one that
    // holds it and copied otherwise; the value is null afterwards.
    PlistDictionary takeDictionary();

    // Deep, type-aware equality. Integers compare by value and signedness (not by width),
    // reals by value, strings by their UTF-16 text.
    bool operator==(const PlistValue &other) const;
    bool operator!=(const PlistValue &other) const { return !(*this == other); }

    static const char *typeName(Type type);

    // Seconds between 1970-01-01 and 2001-01-01 (UTC).
    static constexpr double UnixToReferenceOffset = 978307200.0;

private:
    struct Real
    {
        double value = 0;
        bool single = false;
    };
    struct Date
    {
        double seconds = 0;
    };
    struct Uid
    {
        std::uint64_t value = 0;
    };
    template <typename T, typename... Args>
    explicit PlistValue(std::in_place_type_t<T> type, Args &&...args)
        : m_value(type, std::forward<Args>(args)...)
    { }

    using Storage = std::variant<std::monostate, bool, Integer, Real, QString, Date, QByteArray,
                                 std::shared_ptr<PlistArray>, std::shared_ptr<PlistDictionary>, Uid>;
    Storage m_value;
};

// A dictionary with string keys that keeps its keys in the order they were added, so a file we
// write comes out the same every time. Small dictionaries are the common case (a record's handful
// of keys), so lookups walk the list.
class PlistDictionary
{
public:
    using Entry = std::pair<QString, PlistValue>;

    PlistDictionary() = default;
    PlistDictionary(std::initializer_list<Entry> entries);
    // Takes the entries as they are, for readers that build them in place; the keys must be
    // distinct.
    explicit PlistDictionary(std::vector<Entry> &&entries)
        : m_entries(std::move(entries))
    { }

    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    bool contains(const QString &key) const { return find(key) != nullptr; }

    // The value under key, or a null value when there is none.
    PlistValue value(const QString &key) const;
    const PlistValue *find(const QString &key) const;
    PlistValue *find(const QString &key);

    // Sets key to value, replacing an earlier value in its place.
    void insert(const QString &key, const PlistValue &value);
    // Adds an entry without looking for an earlier one with the same key (for readers that
    // check for duplicates themselves, or know there are none).
    void append(const QString &key, const PlistValue &value) { m_entries.emplace_back(key, value); }
    void append(QString &&key, PlistValue &&value)
    {
        m_entries.emplace_back(std::move(key), std::move(value));
    }
    bool remove(const QString &key);
    void reserve(qsizetype n) { m_entries.reserve(size_t(n)); }

    QStringList keys() const;
    const std::vector<Entry> &entries() const { return m_entries; }
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

    // Equal when both hold the same keys with equal values, in any order.
    bool operator==(const PlistDictionary &other) const;
    bool operator!=(const PlistDictionary &other) const { return !(*this == other); }

private:
    std::vector<Entry> m_entries;
};
