// libFuzzer target for the property list codec.
//
// Every input goes through both readers and through Plist::read, which must agree with the reader
// the header picks. Whatever a reader accepts is written back in both formats and read again: the
// binary format holds every value but null, so its round trip must give the same value exactly;
// XML cannot hold everything (no null, no UID element, text limited to the XML 1.0 character set,
// dates in whole seconds of years 1 to 9999), so its round trip is compared where it is meaningful.
// A mismatch prints where the values differ and aborts, which libFuzzer reports as a crash.

#include "BinaryPlist.h"
#include "Plist.h"
#include "PlistValue.h"
#include "XmlPlist.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Binary files can share one container between many references, so a few kilobytes can stand for
// a tree with billions of nodes. The binary reader and writer must cope with that (both share the
// containers, and so does the comparison here); XML and PlistValue::operator== walk the whole tree,
// so those checks are skipped past this size.
constexpr std::uint64_t MaxExpandedNodes = 20000;

// Seconds from 2001-01-01 to the first and the last day an XML date ("YYYY-MM-DDTHH:MM:SSZ") can
// name, with a margin of a few years for the calendar arithmetic.
constexpr double EarliestXmlDate = -63000000000.0; // about the year 4
constexpr double LatestXmlDate = 252000000000.0;   // about the year 9986

// What a value holds, for deciding which round trips are meaningful.
struct Survey
{
    std::uint64_t nodes = 0;
    bool hasNull = false;
    bool hasDuplicateKeys = false;
    bool hasNanDate = false;
    bool xmlCannotHold = false;
};

Survey combine(Survey a, const Survey &b)
{
    a.nodes = std::min<std::uint64_t>(a.nodes + b.nodes, MaxExpandedNodes + 1);
    a.hasNull = a.hasNull || b.hasNull;
    a.hasDuplicateKeys = a.hasDuplicateKeys || b.hasDuplicateKeys;
    a.hasNanDate = a.hasNanDate || b.hasNanDate;
    a.xmlCannotHold = a.xmlCannotHold || b.xmlCannotHold;
    return a;
}

// XML 1.0 allows tab, line feed, carriage return and the characters from U+0020 on, except
// surrogates that do not form a pair and U+FFFE/U+FFFF.
bool xmlCanHoldText(const QString &text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= n || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// Containers are shared, so the survey of each is remembered by its address: a shared subtree is
// looked at once however often it is referenced.
using SurveyMemo = std::unordered_map<const void *, Survey>;

Survey survey(const PlistValue &value, SurveyMemo &memo)
{
    Survey s;
    s.nodes = 1;
    switch (value.type()) {
    case PlistValue::Type::Null: s.hasNull = true; break;
    case PlistValue::Type::String: s.xmlCannotHold = !xmlCanHoldText(value.toString()); break;
    case PlistValue::Type::Date: {
        const double d = value.toDate();
        s.xmlCannotHold = !(d >= EarliestXmlDate && d <= LatestXmlDate);
        s.hasNanDate = std::isnan(d);
        break;
    }
    case PlistValue::Type::Array: {
        const PlistArray &array = value.toArray();
        if (auto it = memo.find(&array); it != memo.end())
            return it->second;
        Survey children;
        for (const PlistValue &child : array)
            children = combine(children, survey(child, memo));
        s = combine(s, children);
        memo.emplace(&array, s);
        break;
    }
    case PlistValue::Type::Dictionary: {
        const PlistDictionary &dict = value.toDictionary();
        if (auto it = memo.find(&dict); it != memo.end())
            return it->second;
        Survey children;
        for (const PlistDictionary::Entry &entry : dict) {
            children = combine(children, survey(entry.second, memo));
            if (!xmlCanHoldText(entry.first))
                children.xmlCannotHold = true;
            if (dict.find(entry.first) != &entry.second)
                children.hasDuplicateKeys = true;
        }
        s = combine(s, children);
        memo.emplace(&dict, s);
        break;
    }
    default: break;
    }
    return s;
}

Survey survey(const PlistValue &value)
{
    SurveyMemo memo;
    return survey(value, memo);
}

QString describe(const PlistValue &value)
{
    const QString type = QString::fromLatin1(PlistValue::typeName(value.type()));
    switch (value.type()) {
    case PlistValue::Type::Boolean: return type + u' ' + (value.toBool() ? u"true"_s : u"false"_s);
    case PlistValue::Type::Integer: {
        const PlistValue::Integer i = value.integerValue();
        return type + u' ' +
               (i.isUnsigned ? QString::number(i.bits) : QString::number(std::int64_t(i.bits))) +
               (i.isUnsigned ? u" (unsigned)"_s : QString());
    }
    case PlistValue::Type::Real:
        return type + u' ' + QString::number(value.toDouble(), 'g', 17) +
               (value.isSinglePrecision() ? u" (single)"_s : QString());
    case PlistValue::Type::Date: return type + u' ' + QString::number(value.toDate(), 'g', 17);
    case PlistValue::Type::String: {
        QString text = value.toString();
        if (text.size() > 40)
            text = text.left(40) + u"..."_s;
        return type + u" \""_s + text + u"\" ("_s + QString::number(value.toString().size()) + u" units)"_s;
    }
    case PlistValue::Type::Data:
        return type + u" of "_s + QString::number(value.toData().size()) + u" bytes"_s;
    case PlistValue::Type::Array:
        return type + u" of "_s + QString::number(value.toArray().size()) + u" elements"_s;
    case PlistValue::Type::Dictionary:
        return type + u" of "_s + QString::number(value.toDictionary().size()) + u" entries"_s;
    case PlistValue::Type::Uid: return type + u' ' + QString::number(value.toUid());
    case PlistValue::Type::Null: break;
    }
    return type;
}

enum class Fidelity {
    Exact, // the binary format: the same value, reals keeping their precision
    Xml    // what XML can carry: UIDs as CF$UID dictionaries, dates in whole seconds
};

// Finds the first place where b differs from a, as a path and both values. Dictionaries are
// compared in order: the writers keep the order of the entries and the readers keep the order of
// the file. Pairs of containers found equal are remembered, so shared subtrees are compared once.
class Comparison
{
public:
    explicit Comparison(Fidelity fidelity)
        : m_fidelity(fidelity)
    { }

    // The path is built on the way back up, only when there is a difference.
    std::optional<QString> firstDifference(const PlistValue &a, const PlistValue &b);

private:
    std::optional<QString> compareReals(const PlistValue &a, const PlistValue &b);
    std::optional<QString> compareContainers(const PlistValue &a, const PlistValue &b);

    static QString differ(const PlistValue &a, const PlistValue &b)
    {
        return u": "_s + describe(a) + u" became "_s + describe(b);
    }

    Fidelity m_fidelity;
    std::set<std::pair<const void *, const void *>> m_equal;
};

std::optional<QString> Comparison::firstDifference(const PlistValue &a, const PlistValue &b)
{
    if (m_fidelity == Fidelity::Xml && a.isUid()) {
        if (b.isUid())
            return a.toUid() == b.toUid() ? std::nullopt : std::optional(differ(a, b));
        const PlistDictionary &dict = b.toDictionary();
        const PlistValue *n = dict.find(u"CF$UID"_s);
        if (b.isDictionary() && dict.size() == 1 && n && n->isInteger() && n->toUInt64() == a.toUid() &&
            (a.toUid() > 0 || n->toInt64() == 0))
            return std::nullopt;
        return differ(a, b);
    }
    if (a.type() != b.type())
        return differ(a, b);

    switch (a.type()) {
    case PlistValue::Type::Real: return compareReals(a, b);
    case PlistValue::Type::Date:
        // XML dates have whole seconds, so a date may move back by up to a second (a hair before
        // a second boundary comes out a whole second earlier). A NaN date is kept as NaN.
        if (std::isnan(a.toDate()) && std::isnan(b.toDate()))
            return std::nullopt;
        if (m_fidelity == Fidelity::Xml ? !(std::fabs(a.toDate() - b.toDate()) <= 1.0) : a != b)
            return differ(a, b);
        return std::nullopt;
    case PlistValue::Type::Array:
    case PlistValue::Type::Dictionary: return compareContainers(a, b);
    default: return a == b ? std::nullopt : std::optional(differ(a, b));
    }
}

std::optional<QString> Comparison::compareReals(const PlistValue &a, const PlistValue &b)
{
    if (m_fidelity == Fidelity::Exact) {
        // The binary format keeps the bits, so -0.0 stays negative.
        if (a != b || a.isSinglePrecision() != b.isSinglePrecision() ||
            std::signbit(a.toDouble()) != std::signbit(b.toDouble()))
            return differ(a, b);
    } else if (a.isSinglePrecision()) {
        // XML text has no precision; a float written as text may read back as the nearest double.
        const float fa = float(a.toDouble());
        const float fb = float(b.toDouble());
        if (!(fa == fb || (std::isnan(fa) && std::isnan(fb))))
            return differ(a, b);
    } else if (a != b) {
        return differ(a, b);
    }
    return std::nullopt;
}

std::optional<QString> Comparison::compareContainers(const PlistValue &a, const PlistValue &b)
{
    const bool isArray = a.isArray();
    const auto identity = [isArray](const PlistValue &v) {
        return isArray ? static_cast<const void *>(&v.toArray())
                       : static_cast<const void *>(&v.toDictionary());
    };
    const std::pair key(identity(a), identity(b));
    if (key.first == key.second || m_equal.count(key))
        return std::nullopt;

    if (isArray) {
        const PlistArray &x = a.toArray();
        const PlistArray &y = b.toArray();
        if (x.size() != y.size())
            return differ(a, b);
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (auto d = firstDifference(x.at(i), y.at(i)))
                return QString(u'/' + QString::number(i) + *d);
        }
    } else {
        const auto &x = a.toDictionary().entries();
        const auto &y = b.toDictionary().entries();
        if (x.size() != y.size())
            return differ(a, b);
        for (size_t i = 0; i < x.size(); ++i) {
            if (x[i].first != y[i].first)
                return QString(u": key \""_s + x[i].first + u"\" became \""_s + y[i].first + u'"');
            if (auto d = firstDifference(x[i].second, y[i].second))
                return QString(u'/' + x[i].first + *d);
        }
    }
    m_equal.insert(key);
    return std::nullopt;
}

std::optional<QString> firstDifference(const PlistValue &a, const PlistValue &b, Fidelity fidelity)
{
    return Comparison(fidelity).firstDifference(a, b);
}

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "fuzz_plist: %s%s%s\n", what, detail.isEmpty() ? "" : ": ", qUtf8Printable(detail));
    std::fflush(stderr);
    std::abort();
}

// A failed result must say what is wrong.
template <typename T>
void checkMessage(const Result<T> &result, const char *who)
{
    if (!result.ok() && result.error().trimmed().isEmpty())
        fail(who, u"failed without a message"_s);
}

void checkBinaryRoundTrip(const PlistValue &value, const Survey &s)
{
    const Result<QByteArray> bytes = BinaryPlist::write(value);
    checkMessage(bytes, "BinaryPlist::write");
    if (s.hasNull) {
        if (bytes.ok())
            fail("BinaryPlist::write accepted a null value, which the format cannot hold");
        return;
    }
    if (!bytes.ok())
        fail("BinaryPlist::write failed", bytes.error());

    const Result<PlistValue> back = BinaryPlist::read(*bytes);
    if (!back.ok())
        fail("BinaryPlist::read refused what BinaryPlist::write wrote", back.error());
    if (auto d = firstDifference(value, *back, Fidelity::Exact))
        fail("the binary round trip changed the value", *d);
    // With a key twice, PlistDictionary's operator== finds only the first of them on both sides;
    // and unlike a NaN real, a NaN date is not equal to itself.
    if (s.nodes <= MaxExpandedNodes && !s.hasDuplicateKeys && !s.hasNanDate && !(*back == value))
        fail("PlistValue::operator== says the binary round trip changed the value");

    const Result<QByteArray> again = Plist::write(value, Plist::Format::Binary);
    if (!again.ok() || *again != *bytes)
        fail("Plist::write(Binary) did not write the same bytes as BinaryPlist::write");
}

void checkXmlRoundTrip(const PlistValue &value, const Survey &s)
{
    const Result<QByteArray> bytes = XmlPlist::write(value);
    checkMessage(bytes, "XmlPlist::write");
    if (s.hasNull) {
        if (bytes.ok())
            fail("XmlPlist::write accepted a null value, which XML cannot hold");
        return;
    }
    if (s.xmlCannotHold)
        return; // whether it refuses or writes what it can, there is nothing to compare
    if (!bytes.ok())
        fail("XmlPlist::write failed", bytes.error());

    const Result<PlistValue> back = XmlPlist::read(*bytes);
    if (!back.ok())
        fail("XmlPlist::read refused what XmlPlist::write wrote", back.error());
    if (auto d = firstDifference(value, *back, Fidelity::Xml))
        fail("the XML round trip changed the value", *d);

    const Result<PlistValue> viaPlist = Plist::read(*bytes);
    if (!viaPlist.ok() || firstDifference(*back, *viaPlist, Fidelity::Exact))
        fail("Plist::read did not read XmlPlist::write's output as XmlPlist::read does");
}

void checkRoundTrips(const PlistValue &value)
{
    const Survey s = survey(value);
    checkBinaryRoundTrip(value, s);
    if (s.nodes <= MaxExpandedNodes)
        checkXmlRoundTrip(value, s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    // No copy and no terminating zero: a reader that runs past the end shows up under ASan.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    const Result<PlistValue> binary = BinaryPlist::read(bytes);
    checkMessage(binary, "BinaryPlist::read");
    const Result<PlistValue> xml = XmlPlist::read(bytes);
    checkMessage(xml, "XmlPlist::read");
    const Result<PlistValue> either = Plist::read(bytes);
    checkMessage(either, "Plist::read");

    const Result<PlistValue> &chosen = BinaryPlist::hasHeader(bytes) ? binary : xml;
    if (either.ok() != chosen.ok())
        fail("Plist::read and the reader the header picks disagree on whether the input is valid",
             either.ok() ? chosen.error() : either.error());
    if (either.ok()) {
        if (auto d = firstDifference(*chosen, *either, Fidelity::Exact))
            fail("Plist::read read another value than the reader the header picks", *d);
    }

    if (binary.ok())
        checkRoundTrips(*binary);
    if (xml.ok())
        checkRoundTrips(*xml);
    return 0;
}
