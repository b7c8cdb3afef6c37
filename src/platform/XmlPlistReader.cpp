/*
 * Turns the bytes of an XML property list into a PlistValue by pulling events from a
 * QXmlStreamReader one at a time. The constructor always drops a UTF-8 byte order mark. It drops
 * leading white space only when the XML declaration follows, and remembers how many lines that
 * removed. read finds the root, steps into <plist> if it is there, and hands the value element to
 * readValue. readValue recurses through readDictionary and readArray with a depth count and parses
 * scalar text with the free parse functions. Every failing step goes through fail, which keeps the
 * first message with its line in m_error and returns false so each caller unwinds; read then
 * answers m_error as its Error.
 */
#include "XmlPlistReader.h"

#include "BinaryPlist.h"
#include "PlistText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>

#include <limits>
#include <vector>

namespace {

// Texts a person reads, in an error message or the log.
struct XmlPlistReaderText
{
    Q_DECLARE_TR_FUNCTIONS(XmlPlistReader)
};

} // namespace

namespace {

// The nesting limit is the same constant the binary format uses, so both readers refuse the same
// depths.
constexpr int MaxDepth = BinaryPlist::MaxDepth;

// Reads an optional sign and then decimal or "0x" hexadecimal digits, and gives a signed integer
// when the number fits int64 and an unsigned one above INT64_MAX; anything malformed or out of
// range returns false and leaves out unchanged.
bool parseInteger(QStringView text, PlistValue &out)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    int base = 10;
    // The size must be above 2, so "0x" alone is not taken as hexadecimal; it falls to decimal and
    // fails at the 'x'.
    if (text.size() > 2 && text.front() == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty())
        return false;
    std::uint64_t magnitude = 0;
    for (const QChar c : text) {
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        else
            return false;
        // Checks for overflow before multiplying: magnitude*base+digit fits exactly when magnitude
        // <= (max-digit)/base. In decimal with last digit 6 the bound is 1844674407370955160, so
        // "18446744073709551616" (magnitude 1844674407370955161 before it) is refused, while
        // "...615" passes.
        if (magnitude >
            (std::numeric_limits<std::uint64_t>::max() - std::uint64_t(digit)) / std::uint64_t(base))
            return false;
        magnitude = magnitude * std::uint64_t(base) + std::uint64_t(digit);
    }
    if (negative) {
        // The negative range reaches one further than the positive, so "-9223372036854775808" is
        // accepted; ~magnitude+1 negates in unsigned arithmetic, which avoids the signed overflow
        // that negating that value as int64 would cause.
        if (magnitude > std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1)
            return false;
        out = PlistValue::integer(std::int64_t(~magnitude + 1));
    } else if (magnitude > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
        out = PlistValue::unsignedInteger(magnitude);
    } else {
        out = PlistValue::integer(std::int64_t(magnitude));
    }
    return true;
}

bool parseReal(QStringView text, PlistValue &out)
{
    text = text.trimmed();
    const QString lower = text.toString().toLower();
    double value = 0;
    if (lower == u"nan") {
        value = std::numeric_limits<double>::quiet_NaN();
    } else if (lower == u"inf" || lower == u"+inf" || lower == u"infinity" || lower == u"+infinity") {
        value = std::numeric_limits<double>::infinity();
    } else if (lower == u"-inf" || lower == u"-infinity") {
        value = -std::numeric_limits<double>::infinity();
    } else {
        bool ok = false;
        value = lower.toDouble(&ok);
        if (!ok)
            return false;
    }
    out = PlistValue::real(value);
    return true;
}

// "YYYY-MM-DDTHH:MM:SSZ", always UTC. The format lets the smaller units be left out from the
// end ("2004-10-26T10:33Z", "2004-10-26Z", "2004Z"); a missing unit is the start of the period.
bool parseDate(QStringView text, PlistValue &out)
{
    text = text.trimmed();
    if (text.isEmpty() || text.back() != u'Z')
        return false;
    // The trailing 'Z' is required and then removed, so the remaining positions are those of
    // "YYYY-MM-DDTHH:MM:SS".
    text.chop(1);
    // Each unit's position and the separator in front of it.
    struct Unit
    {
        int from;
        char16_t separator;
    };
    // Year at 0 with no separator, month at 5 after '-', day at 8, hour at 11 after 'T', minutes
    // at 14 and seconds at 17 after ':'.
    static constexpr Unit Units[] = {{0, 0}, {5, u'-'}, {8, u'-'}, {11, u'T'}, {14, u':'}, {17, u':'}};
    // The defaults are month 1, day 1 and midnight, so a unit that is left out reads as the start
    // of its period.
    int values[] = {0, 1, 1, 0, 0, 0};
    int given = 0;
    for (const Unit &unit : Units) {
        // The loop stops cleanly when the text ends just before this unit's separator. For
        // example, "2004-10-26" has size 10 = 11-1, so it stops at the hour with three units
        // given; a bare "Z" stops at the year with none.
        if (text.size() == unit.from - (unit.separator ? 1 : 0))
            break;
        const int length = unit.from == 0 ? 4 : 2;
        if (unit.separator && text[unit.from - 1] != unit.separator)
            return false;
        // Refuses text that ends inside a unit or right after its separator, such as "2004-1".
        if (text.size() < unit.from + length)
            return false;
        int result = 0;
        for (int i = unit.from; i < unit.from + length; ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return false;
            result = result * 10 + (text[i].unicode() - u'0');
        }
        values[given++] = result;
    }
    // The text must end right after the last unit read, so extra characters such as a fraction of
    // a second are refused: six units need exactly 19 characters. The year alone is the special
    // case because its length is 4, not 2.
    if (given == 0 || text.size() != (given == 1 ? 4 : Units[given - 1].from + 2))
        return false;
    // QDate and QTime reject out-of-range fields such as month 13, February 30 or hour 24.
    const QDate date(values[0], values[1], values[2]);
    const QTime time(values[3], values[4], values[5]);
    if (!date.isValid() || !time.isValid())
        return false;
    const QDateTime dateTime(date, time, Qt::UTC);
    // Seconds since the Unix epoch are moved to PlistValue's reference point by subtracting
    // UnixToReferenceOffset.
    out = PlistValue::date(double(dateTime.toSecsSinceEpoch()) - PlistValue::UnixToReferenceOffset);
    return true;
}

bool parseData(QStringView text, PlistValue &out)
{
    QByteArray base64;
    // White space anywhere is dropped, which covers the line breaks and indentation that writers
    // put inside <data>.
    base64.reserve(text.size());
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        if (c.unicode() > 0x7F)
            return false;
        base64.append(char(c.unicode()));
    }
    // Base64 text of length 1 modulo 4 cannot come from any encoding, because a single leftover
    // character carries only 6 bits.
    if (base64.size() % 4 == 1)
        return false;
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::Base64Encoding |
                                                              QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return false;
    out = PlistValue::data(decoded.decoded);
    return true;
}

} // namespace

// XML allows nothing before its declaration, but white space there is a common slip of hand
// editing and of other writers: it is skipped (and counted, so line numbers stay right).
XmlPlistReader::XmlPlistReader(const QByteArray &bytes)
{
    // A UTF-8 byte order mark is always left out of what the XML reader sees.
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qsizetype i = start;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r'))
        ++i;
    // True when the input holds only a byte order mark and white space; read reports this before
    // parsing.
    m_empty = i == bytes.size();
    // Leading white space is removed only when the declaration follows it; otherwise it stays in,
    // and the XML reader judges it. Its line breaks are counted so that fail can report lines of
    // the input as given.
    if (i > start && bytes.mid(i, 5) == "<?xml") {
        m_skippedLines = bytes.mid(start, i - start).count('\n');
        start = i;
    }
    m_xml.addData(start == 0 ? bytes : bytes.mid(start));
}

bool XmlPlistReader::fail(const QString &message)
{
    // Only the first message is kept, so the earliest and most specific cause survives while the
    // callers unwind.
    if (m_error.isEmpty())
        m_error = XmlPlistReaderText::tr("Line %1: %2").arg(m_xml.lineNumber() + m_skippedLines).arg(message);
    return false;
}

bool XmlPlistReader::failXml()
{
    return fail(XmlPlistReaderText::tr("the XML is malformed (%1).").arg(m_xml.errorString()));
}

// Moves to the next start or end element, skipping white space, comments and processing
// instructions. Text between elements is an error.
bool XmlPlistReader::nextChild(bool &isEnd)
{
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement: isEnd = false; return true;
        case QXmlStreamReader::EndElement: isEnd = true; return true;
        case QXmlStreamReader::Characters:
            if (!m_xml.isWhitespace())
                return fail(
                    XmlPlistReaderText::tr("unexpected text “%1”.").arg(m_xml.text().trimmed().left(40)));
            break;
        case QXmlStreamReader::Invalid: return failXml();
        default: break;
        }
    }
    // Tells an error reported by the XML reader apart from input that runs out while an element is
    // still expected.
    return m_xml.hasError() ? failXml() : fail(XmlPlistReaderText::tr("the document ends too early."));
}

bool XmlPlistReader::readText(QString &text)
{
    // With ErrorOnUnexpectedElement, a child element inside a scalar (such as
    // <string><b/></string>) becomes an XML error instead of being read as text.
    text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    // Returns true on success; otherwise it records the XML error and returns false.
    return !m_xml.hasError() || failXml();
}

// A document in UTF-16 can hold half of a surrogate pair, which is no text; the binary format
// refuses it too.
bool XmlPlistReader::checkText(const QString &text)
{
    // The message gives the lone code unit as four hexadecimal digits and its index in the text.
    const qsizetype lone = PlistText::unpairedSurrogate(text);
    return lone < 0 ||
           fail(XmlPlistReaderText::tr(
                    "the text “%1” holds half of a UTF-16 surrogate pair (U+%2 at character %3).")
                    .arg(text.left(40),
                         QStringLiteral("%1").arg(text.at(lone).unicode(), 4, 16, QLatin1Char('0')),
                         QString::number(lone)));
}

bool XmlPlistReader::readEmpty()
{
    QString text;
    if (!readText(text))
        return false;
    // Used for <true/> and <false/>; white space between a start and end tag is also accepted.
    return text.trimmed().isEmpty() || fail(XmlPlistReaderText::tr("<%1> must be empty.").arg(m_xml.name()));
}

Result<PlistValue> XmlPlistReader::read()
{
    // Answered before parsing, so an empty file gets this plain message rather than an XML error.
    if (m_empty)
        return Error{XmlPlistReaderText::tr("Line 1: the document is empty.")};

    // Up to the root element: the XML declaration, the DOCTYPE, comments.
    bool isEnd = false;
    if (!nextChild(isEnd))
        return Error{m_error};

    PlistValue value;
    // The first element is the root: either <plist> around one value or a value on its own.
    if (m_xml.name() == u"plist") {
        if (!nextChild(isEnd))
            return Error{m_error};
        // An empty <plist></plist> is refused.
        if (isEnd) {
            fail(XmlPlistReaderText::tr("the property list holds no value."));
            return Error{m_error};
        }
        if (!readValue(0, value))
            return Error{m_error};
        if (!nextChild(isEnd))
            return Error{m_error};
        // A second value inside <plist> is refused.
        if (!isEnd) {
            fail(XmlPlistReaderText::tr("<plist> holds more than one value."));
            return Error{m_error};
        }
    } else if (!readValue(0, value)) {
        // Foundation also reads a bare value without the <plist> element around it.
        return Error{m_error};
    }
    // Nothing but comments and white space may follow; the XML reader itself refuses the rest.
    while (!m_xml.atEnd())
        m_xml.readNext();
    // Draining the rest of the input lets the XML reader refuse trailing elements or text after
    // the root.
    if (m_xml.hasError()) {
        failXml();
        return Error{m_error};
    }
    return value;
}

bool XmlPlistReader::readValue(int depth, PlistValue &out)
{
    const QStringView name = m_xml.name();
    if (name == u"dict" || name == u"array") {
        // Depth counts enclosing containers, starting at 0 for the outermost, so at most MaxDepth
        // containers nest.
        if (depth >= MaxDepth)
            return fail(XmlPlistReaderText::tr("the property list nests containers deeper than %1 levels.")
                            .arg(MaxDepth));
        return name == u"dict" ? readDictionary(depth, out) : readArray(depth, out);
    }
    if (name == u"true" || name == u"false") {
        out = PlistValue::boolean(name == u"true");
        return readEmpty();
    }
    if (name == u"key")
        return fail(XmlPlistReaderText::tr("<key> is allowed only in a <dict>."));

    // The kind is chosen from the name before the text is read, so an unknown element is refused
    // without reading its content.
    enum Kind { String, Integer, Real, Date, Data } kind;
    if (name == u"string")
        kind = String;
    else if (name == u"integer")
        kind = Integer;
    else if (name == u"real")
        kind = Real;
    else if (name == u"date")
        kind = Date;
    else if (name == u"data")
        kind = Data;
    else
        return fail(XmlPlistReaderText::tr("<%1> is not a property list element.").arg(name));

    QString text;
    if (!readText(text))
        return false;
    switch (kind) {
    // out is set even when checkText fails; the false return makes every caller discard it.
    case String: out = PlistValue::string(text); return checkText(text);
    case Integer:
        return parseInteger(text, out) ||
               fail(XmlPlistReaderText::tr("“%1” is not a valid integer.").arg(text.trimmed().left(40)));
    case Real:
        return parseReal(text, out) ||
               fail(XmlPlistReaderText::tr("“%1” is not a valid real.").arg(text.trimmed().left(40)));
    case Date:
        return parseDate(text, out) ||
               fail(XmlPlistReaderText::tr(
                        "“%1” is not a valid date (YYYY-MM-DDTHH:MM:SSZ, or shorter from the end).")
                        .arg(text.trimmed().left(40)));
    case Data:
        return parseData(text, out) ||
               fail(XmlPlistReaderText::tr("the <data> element is not valid base64."));
    }
    // Every kind returns inside the switch; this line only ends the function for the compiler.
    return false;
}

bool XmlPlistReader::readDictionary(int depth, PlistValue &out)
{
    // Entries stay in document order, the first time each key appears.
    std::vector<PlistDictionary::Entry> entries;
    // Later duplicates replace earlier ones in their place. Small dictionaries look for one by
    // walking the entries; from 16 keys on, an index finds it.
    constexpr size_t LinearLimit = 16;
    QHash<QString, size_t> positions;
    bool isEnd = false;
    while (true) {
        if (!nextChild(isEnd))
            return false;
        if (isEnd)
            break;
        if (m_xml.name() != u"key")
            return fail(XmlPlistReaderText::tr("expected <key> in a <dict>, found <%1>.").arg(m_xml.name()));
        QString key;
        if (!readText(key) || !checkText(key))
            return false;
        if (!nextChild(isEnd))
            return false;
        if (isEnd)
            return fail(XmlPlistReaderText::tr("the key “%1” has no value.").arg(key.left(40)));
        PlistValue value;
        if (!readValue(depth + 1, value))
            return false;

        // position equal to entries.size() means the key is new.
        size_t position = entries.size();
        // The index is built only when a 17th distinct key arrives, so with up to 16 entries the
        // linear search still covers them all. For example, at size 16 a new key misses, the index
        // is filled with those 16, the key goes in at 16, and from size 17 on the hash is used.
        if (entries.size() <= LinearLimit) {
            for (size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].first == key) {
                    position = i;
                    break;
                }
            }
        } else if (const auto it = positions.constFind(key); it != positions.constEnd()) {
            position = *it;
        }
        // A repeated key keeps its first position and takes the later value.
        if (position < entries.size()) {
            entries[position].second = std::move(value);
            continue;
        }
        if (entries.size() == LinearLimit) {
            for (size_t i = 0; i < entries.size(); ++i)
                positions.insert(entries[i].first, i);
        }
        if (entries.size() >= LinearLimit)
            positions.insert(key, entries.size());
        entries.emplace_back(std::move(key), std::move(value));
    }
    out = PlistValue::dictionary(PlistDictionary(std::move(entries)));
    return true;
}

bool XmlPlistReader::readArray(int depth, PlistValue &out)
{
    // Depth is checked by readValue before it calls here, so this function only passes depth + 1
    // down to each item.
    PlistArray array;
    bool isEnd = false;
    while (true) {
        if (!nextChild(isEnd))
            return false;
        if (isEnd)
            break;
        PlistValue value;
        if (!readValue(depth + 1, value))
            return false;
        array.append(std::move(value));
    }
    out = PlistValue::array(std::move(array));
    return true;
}
