/*
 * Builds named property list values that the codec test suites iterate over. Integers sit on both
 * sides of each width boundary, and reals include infinities, NaN and single-precision values.
 * Strings run from empty to 300 characters and include non-ASCII text, followed by booleans,
 * dates, data, UIDs, and containers from empty to wide and nested. Each group function returns a
 * fresh QList of Sample pairs, and all() joins the groups in a fixed order. everything() folds
 * that list into one dictionary keyed by sample name, and large() builds one big array to push
 * reference and offset widths up.
 */
#pragma once

#include "PlistValue.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <limits>

// Values every property list suite runs through its codec: each type, the integer limits where
// the encoded width changes, counts around the 15 that still fit in a marker, non-ASCII text.
namespace PlistSamples {

using namespace Qt::StringLiterals;

// The name serves twice: as the row label in data-driven tests, and as the dictionary key when
// everything() gathers the samples.
struct Sample
{
    QString name;
    PlistValue value;
};

// Lets non-ASCII samples be written as escaped UTF-8 bytes, so they do not depend on how the
// source file itself is encoded.
inline QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Integers at the limits of each width, as (name, value).
inline QList<Sample> integers()
{
    using I = std::int64_t;
    // Pairs each boundary from both sides, e.g. 255 and 256, 65535 and 65536. 2^63 and UINT64_MAX
    // fit no signed 64-bit value, so they need unsignedInteger. Its third unsigned row is a small
    // number that would also fit every signed width.
    return {
        {u"int 0"_s, PlistValue::integer(0)},
        {u"int 1"_s, PlistValue::integer(1)},
        {u"int 255"_s, PlistValue::integer(255)},
        {u"int 256"_s, PlistValue::integer(256)},
        {u"int 65535"_s, PlistValue::integer(65535)},
        {u"int 65536"_s, PlistValue::integer(65536)},
        {u"int 2^32-1"_s, PlistValue::integer(I(0xFFFFFFFFu))},
        {u"int 2^32"_s, PlistValue::integer(I(1) << 32)},
        {u"int INT64_MAX"_s, PlistValue::integer(std::numeric_limits<I>::max())},
        {u"int -1"_s, PlistValue::integer(-1)},
        {u"int -256"_s, PlistValue::integer(-256)},
        {u"int INT64_MIN"_s, PlistValue::integer(std::numeric_limits<I>::min())},
        {u"uint 2^63"_s, PlistValue::unsignedInteger(std::uint64_t(1) << 63)},
        {u"uint UINT64_MAX"_s, PlistValue::unsignedInteger(std::numeric_limits<std::uint64_t>::max())},
        {u"uint 7 (small unsigned)"_s, PlistValue::unsignedInteger(7)},
    };
}

inline QList<Sample> reals()
{
    // Covers values that text formatting could round or lose: 0.1, the smallest denormal, both
    // infinities and NaN. The two float rows pass true as the second argument, and 0.1f is widened
    // to double first, so the stored double is exactly the float's value.
    return {
        {u"real 0"_s, PlistValue::real(0.0)},
        {u"real -1.5"_s, PlistValue::real(-1.5)},
        {u"real 0.1"_s, PlistValue::real(0.1)},
        {u"real 1e300"_s, PlistValue::real(1e300)},
        {u"real denormal"_s, PlistValue::real(std::numeric_limits<double>::denorm_min())},
        {u"real -inf"_s, PlistValue::real(-std::numeric_limits<double>::infinity())},
        {u"real inf"_s, PlistValue::real(std::numeric_limits<double>::infinity())},
        {u"real nan"_s, PlistValue::real(std::numeric_limits<double>::quiet_NaN())},
        {u"float 0.1"_s, PlistValue::real(double(0.1f), true)},
        {u"float -3.5"_s, PlistValue::real(-3.5, true)},
    };
}

inline QList<Sample> strings()
{
    // Lengths 14, 15 and 300 straddle the largest count a marker can hold inline. The markup and
    // whitespace rows carry characters a text format would need to escape. The emoji row needs a
    // surrogate pair in UTF-16, and the Latin-1 row is non-ASCII but fits one byte per character.
    return {
        {u"string empty"_s, PlistValue::string(QString())},
        {u"string ascii"_s, PlistValue::string(u"hello, world"_s)},
        {u"string 14 chars"_s, PlistValue::string(QString(14, u'x'))},
        {u"string 15 chars"_s, PlistValue::string(QString(15, u'y'))},
        {u"string 300 chars"_s, PlistValue::string(QString(300, u'z'))},
        {u"string markup"_s, PlistValue::string(u"<a href='x'>&amp; </a>"_s)},
        {u"string whitespace"_s, PlistValue::string(u"  tab\there\nline  "_s)},
        {u"string e-acute"_s, PlistValue::string(text("caf\xc3\xa9"))},
        {u"string japanese"_s, PlistValue::string(text("\xe6\x97\xa5\xe6\x9c\xac"))},
        {u"string emoji"_s, PlistValue::string(text("smile \xf0\x9f\x98\x80 and \xf0\x9f\x8e\x89"))},
        {u"string latin1 only"_s, PlistValue::string(text("\xc3\xbf\xc3\xa0"))},
    };
}

inline QList<Sample> others()
{
    // Each byte value 0..255 exactly once, so the data encoding is checked for every possible
    // byte.
    QByteArray allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.append(char(i));
    // Date 0 and the negated UnixToReferenceOffset give a zero and a negative date. UIDs 255/256
    // and 2^32 cross the widths a UID is written in, and 15 data bytes sit at the inline-count
    // limit.
    return {
        {u"true"_s, PlistValue::boolean(true)},
        {u"false"_s, PlistValue::boolean(false)},
        {u"date reference"_s, PlistValue::date(0)},
        {u"date 1970"_s, PlistValue::date(-PlistValue::UnixToReferenceOffset)},
        {u"date 2024"_s, PlistValue::date(730000000)},
        {u"data empty"_s, PlistValue::data(QByteArray())},
        {u"data 15 bytes"_s, PlistValue::data(QByteArray(15, '\x7f'))},
        {u"data all bytes"_s, PlistValue::data(allBytes)},
        {u"uid 0"_s, PlistValue::uid(0)},
        {u"uid 255"_s, PlistValue::uid(255)},
        {u"uid 256"_s, PlistValue::uid(256)},
        {u"uid 2^32"_s, PlistValue::uid(std::uint64_t(1) << 32)},
    };
}

// The values are i*3, distinct for every i, so the writer cannot merge any of them. The array plus
// count integers gives count + 1 objects, which the reference-size tests count on.
inline PlistValue numberedArray(int count)
{
    PlistArray array;
    for (int i = 0; i < count; ++i)
        array.append(PlistValue::integer(i * 3));
    return PlistValue::array(array);
}

inline QList<Sample> containers()
{
    // Holds an empty array inside an array, so an empty container appears below the top level.
    PlistDictionary nested{{u"inner"_s, PlistValue::array({PlistValue::string(u"a"_s), PlistValue::array()})},
                           {u"flag"_s, PlistValue::boolean(false)}};
    // Forty keys, well past the 15 that fit inline, so the dictionary count needs a separate
    // integer.
    PlistDictionary wide;
    for (int i = 0; i < 40; ++i)
        wide.append(QStringLiteral("key %1").arg(i), PlistValue::integer(i));
    PlistDictionary unicodeKeys{
        {text("cl\xc3\xa9"), PlistValue::integer(1)},
        {text("\xe6\x97\xa5\xe6\x9c\xac"), PlistValue::string(text("\xf0\x9f\x98\x80"))}};
    // The 14/15/300 arrays mirror the string lengths. The repeated-strings row has equal values
    // that a writer may share as one object, yet they must read back as four elements.
    return {
        {u"array empty"_s, PlistValue::array()},
        {u"dict empty"_s, PlistValue::emptyDictionary()},
        {u"array 14"_s, numberedArray(14)},
        {u"array 15"_s, numberedArray(15)},
        {u"array 300"_s, numberedArray(300)},
        {u"array mixed"_s,
         PlistValue::array({PlistValue::boolean(true), PlistValue::integer(-5), PlistValue::real(2.25),
                            PlistValue::string(u"s"_s), PlistValue::data(QByteArrayLiteral("\x01\x02")),
                            PlistValue::date(1.0e8), PlistValue::emptyDictionary()})},
        {u"dict nested"_s, PlistValue::dictionary(nested)},
        {u"dict 40 keys"_s, PlistValue::dictionary(wide)},
        {u"dict unicode keys"_s, PlistValue::dictionary(unicodeKeys)},
        {u"array repeated strings"_s,
         PlistValue::array({PlistValue::string(u"same"_s), PlistValue::string(u"same"_s),
                            PlistValue::string(u"other"_s), PlistValue::string(u"same"_s)})},
    };
}

// Every sample above.
inline QList<Sample> all()
{
    // Order is integers, reals, strings, others, containers. Callers that index into the result
    // depend on it.
    return integers() + reals() + strings() + others() + containers();
}

// A dictionary holding one of each sample, the way a settings file mixes them.
inline PlistValue everything()
{
    // One key per sample name, added in all()'s order.
    PlistDictionary dictionary;
    for (const Sample &sample : all())
        dictionary.append(sample.name, sample.value);
    return PlistValue::dictionary(dictionary);
}

// A file of about 2 * count objects, with every string distinct: large enough that object
// references and offsets need more than two bytes once count passes 32768.
inline PlistValue large(int count)
{
    // Sizes the list once, since count can be tens of thousands.
    PlistArray records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The key text and the integer both vary with i, so no record can share a key string or
        // integer object with another record.
        records.append(PlistValue::dictionary({{QStringLiteral("name %1").arg(i), PlistValue::integer(i)}}));
    }
    return PlistValue::array(records);
}

} // namespace PlistSamples
