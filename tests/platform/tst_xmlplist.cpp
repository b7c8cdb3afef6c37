/*
 * Tests the XML property list reader and writer with Qt Test. Most cases go through
 * XmlPlist::write and XmlPlist::read and compare PlistValue trees, or compare written bytes with
 * stored sample files. The helpers in the anonymous namespace load fixtures, wrap element text in
 * a full document, and build UID dictionaries and nested arrays. Data-driven slots pair each
 * *_data function with the test of the same name, which fetches one row at a time. The malformed
 * cases check both the error wording and the "Line N: " prefix the reader puts on its errors.
 */
#include "BinaryPlist.h"
#include "PlistSamples.h"
#include "XmlPlist.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Loads a fixture from the plist folder under the test data directory; qFatal stops the whole run
// when the file is missing, so no test goes on with empty input.
QByteArray readData(const QString &name)
{
    // The directory macro is a string literal, so it joins the folder suffix at compile time
    // before the name is appended.
    QFile file(QStringLiteral(TIDEWICK_TEST_DATA "/plist/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(name));
    return file.readAll();
}

QByteArray document(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// A UID, once read back from XML, is a one-entry dictionary whose key is CF$UID and whose value is
// an integer; this builds that shape for comparisons.
PlistValue uidDictionary(qint64 value)
{
    return PlistValue::dictionary({{u"CF$UID"_s, PlistValue::integer(value)}});
}

// Returns depth arrays in total: depth 1 gives one empty array, and each pass of the loop wraps
// one more level, so nested(3) is [[[]]].
PlistValue nested(int depth)
{
    PlistValue value = PlistValue::array();
    for (int i = 1; i < depth; ++i)
        value = PlistValue::array({value});
    return value;
}

} // namespace

// Each private slot is run by QTEST_GUILESS_MAIN; a slot named X_data supplies the rows for X.
class TestXmlPlist : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void keepsKeyOrder();
    void foundationStyleDocument();
    void keyedArchiveKeepsUidDictionaries();
    void uidIsWrittenAsFoundationDoes();
    void lenientDocument();
    void duplicateKeysLaterWins_data();
    void duplicateKeysLaterWins();
    void scalarText_data();
    void scalarText();
    void dataLinesFollowIndentation_data();
    void dataLinesFollowIndentation();
    void textThatXmlCannotHold();
    void writesWhatBinaryFilesHold();
    void malformed_data();
    void malformed();
    void nestingLimit();
};

void TestXmlPlist::roundTrip_data()
{
    QTest::addColumn<PlistValue>("value");
    for (const PlistSamples::Sample &sample : PlistSamples::all()) {
        // UID samples are skipped because XML writes them as CF$UID dictionaries, which read back
        // as dictionaries and so would not compare equal.
        if (!sample.value.isUid()) // no XML element; see keyedArchive tests
            QTest::newRow(qPrintable(sample.name)) << sample.value;
    }
    QTest::newRow("text with carriage return") << PlistValue::string(u"line\r\nnext\rlast"_s);
    QTest::newRow("text like markup") << PlistValue::string(u"]]> <![CDATA[ &lt;"_s);
    // -86400 * 365 is -31536000 seconds, a whole number before the reference date, so it survives
    // the text form exactly.
    QTest::newRow("negative date with fraction dropped")
        << PlistValue::date(-86400.0 * 365); // whole seconds survive, before 2001 too
}

void TestXmlPlist::roundTrip()
{
    QFETCH(PlistValue, value);
    const Result<QByteArray> xml = XmlPlist::write(value);
    QVERIFY2(xml.ok(), qPrintable(xml.error()));
    // The writer must emit the declaration and a DOCTYPE before the plist element; only the start
    // is checked.
    QVERIFY(xml->startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC "));
    const Result<PlistValue> read = XmlPlist::read(*xml);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(*read, value);
}

void TestXmlPlist::keepsKeyOrder()
{
    const PlistValue value = PlistSamples::everything();
    const Result<PlistValue> read = XmlPlist::read(*XmlPlist::write(value));
    QVERIFY(read.ok());
    // Dictionaries keep insertion order, and the written document must keep it too; a plain
    // equality test of the values may not notice a change in order.
    QCOMPARE(read->toDictionary().keys(), value.toDictionary().keys());
}

void TestXmlPlist::foundationStyleDocument()
{
    QByteArray blob;
    // Bytes 0 through 99 fill several base64 lines, which tests how data lines are wrapped and
    // indented.
    for (int i = 0; i < 100; ++i)
        blob.append(char(i));
    const PlistValue expected = PlistValue::dictionary({
        {u"Array"_s,
         PlistValue::array({PlistValue::string(u"one"_s), PlistValue::integer(2), PlistValue::real(3.5),
                            PlistValue::boolean(true), PlistValue::boolean(false)})},
        {u"Data"_s, PlistValue::data(blob)},
        {u"Nested"_s,
         PlistValue::dictionary(
             {{u"Deep"_s, PlistValue::array({PlistValue::data(blob), PlistValue::data(QByteArray())})}})},
        {u"Date"_s, PlistValue::dateTime(QDateTime(QDate(2024, 3, 1), QTime(12, 34, 56), Qt::UTC))},
        {u"Empty Array"_s, PlistValue::array()},
        {u"Empty Dict"_s, PlistValue::emptyDictionary()},
        {u"Escapes"_s, PlistValue::string(u"a < b & c > d"_s)},
        {u"Unicode"_s,
         PlistValue::string(QString::fromUtf8("caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80"))},
        {u"Negative"_s, PlistValue::integer(-42)},
        {u"Big"_s, PlistValue::unsignedInteger(18446744073709551615ull)},
        {u"Real"_s, PlistValue::real(0.1)},
    });
    const QByteArray file = readData(u"foundation-style.plist"_s);
    const Result<PlistValue> read = XmlPlist::read(file);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(*read, expected);
    // Key order is compared on its own, after the value comparison, so a reordering is caught.
    QCOMPARE(read->toDictionary().keys(), expected.toDictionary().keys());
    // Written back byte for byte: tabs, the data lines and their widths, empty containers.
    const Result<QByteArray> written = XmlPlist::write(expected);
    QVERIFY(written.ok());
    // Comparing as QString shows a readable diff on failure; the bytes must match the fixture
    // exactly.
    QCOMPARE(QString::fromUtf8(*written), QString::fromUtf8(file));
}

void TestXmlPlist::keyedArchiveKeepsUidDictionaries()
{
    const Result<PlistValue> read = XmlPlist::read(readData(u"keyed-archive.plist"_s));
    QVERIFY2(read.ok(), qPrintable(read.error()));
    const PlistDictionary &top = read->toDictionary();
    // The archive's UIDs are kept as CF$UID dictionaries, so index references such as root = 1 can
    // be checked.
    QCOMPARE(top.value(u"$top"_s).toDictionary().value(u"root"_s), uidDictionary(1));
    const PlistArray &objects = top.value(u"$objects"_s).toArray();
    QCOMPARE(objects.size(), 4);
    QCOMPARE(objects.at(1).toDictionary().value(u"$class"_s), uidDictionary(3));
    QCOMPARE(objects.at(1).toDictionary().value(u"NS.objects"_s), PlistValue::array({uidDictionary(2)}));
    QCOMPARE(objects.at(2), PlistValue::string(u"Downloads"_s));
}

void TestXmlPlist::uidIsWrittenAsFoundationDoes()
{
    const Result<QByteArray> xml = XmlPlist::write(PlistValue::array({PlistValue::uid(7)}));
    QVERIFY(xml.ok());
    // Tabs indent each level; the uid becomes a dictionary with one CF$UID key one level deeper
    // than the array.
    QVERIFY2(xml->contains(
                 "<array>\n\t<dict>\n\t\t<key>CF$UID</key>\n\t\t<integer>7</integer>\n\t</dict>\n</array>"),
             xml->constData());
    const Result<PlistValue> read = XmlPlist::read(*xml);
    QVERIFY(read.ok());
    // Reading back gives the dictionary form, not PlistValue::uid, so a uid does not round-trip to
    // itself.
    QCOMPARE(*read, PlistValue::array({uidDictionary(7)}));
}

void TestXmlPlist::lenientDocument()
{
    const Result<PlistValue> read = XmlPlist::read(readData(u"lenient.plist"_s));
    QVERIFY2(read.ok(), qPrintable(read.error()));
    const PlistDictionary &d = read->toDictionary();
    // The fixture holds spellings the writer never produces: hex and signed integers, entities,
    // CDATA, data split over lines, an open-form true, nan and inf words, exponents and CRLF text.
    QCOMPARE(d.value(u"hex"_s), PlistValue::integer(31));
    QCOMPARE(d.value(u"negative hex"_s), PlistValue::integer(-16));
    QCOMPARE(d.value(u"plus"_s), PlistValue::integer(7));
    QCOMPARE(d.value(u"entity"_s).toString(), QString::fromUtf8("caf\xc3\xa9 & \xe6\x97\xa5\xe6\x9c\xac"));
    QCOMPARE(d.value(u"cdata"_s).toString(), u"<not markup> & raw"_s);
    QCOMPARE(d.value(u"split data"_s).toData(), QByteArrayLiteral("\x00\x01\x02\x03\x04\x05"));
    QCOMPARE(d.value(u"open true"_s), PlistValue::boolean(true));
    QVERIFY(std::isnan(d.value(u"nan"_s).toDouble()));
    QCOMPARE(d.value(u"minus inf"_s).toDouble(), -std::numeric_limits<double>::infinity());
    QCOMPARE(d.value(u"exponent"_s), PlistValue::real(1500));
    QCOMPARE(d.value(u"empty string"_s), PlistValue::string(QString()));
    QCOMPARE(d.value(u"crlf"_s).toString(), u"a\r\nb"_s);
    // Twelve entries in all, so no extra or dropped key goes unnoticed.
    QCOMPARE(d.size(), 12);
}

void TestXmlPlist::duplicateKeysLaterWins_data()
{
    QTest::addColumn<int>("keys");
    // Two sizes, so the duplicate rule is checked both for a small dictionary and for a larger
    // one.
    QTest::newRow("small dictionary") << 3;
    QTest::newRow("indexed dictionary") << 40;
}

void TestXmlPlist::duplicateKeysLaterWins()
{
    QFETCH(int, keys);
    QByteArray body = "<dict>";
    for (int i = 0; i < keys; ++i)
        body += "<key>k" + QByteArray::number(i) + "</key><integer>" + QByteArray::number(i) + "</integer>";
    // k1 and k0 come again after all the keys, so each replaces an earlier entry and the count
    // stays at keys.
    body += "<key>k1</key><string>again</string><key>k0</key><true/></dict>";
    const Result<PlistValue> read = XmlPlist::read(document(body));
    QVERIFY2(read.ok(), qPrintable(read.error()));
    const PlistDictionary &d = read->toDictionary();
    QCOMPARE(d.size(), keys);
    // A replaced key keeps its first position rather than moving to the end.
    QCOMPARE(d.keys().first(), u"k0"_s); // replaced in place
    QCOMPARE(d.value(u"k0"_s), PlistValue::boolean(true));
    QCOMPARE(d.value(u"k1"_s), PlistValue::string(u"again"_s));
    QCOMPARE(d.value(u"k2"_s), PlistValue::integer(2));
}

void TestXmlPlist::scalarText_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<PlistValue>("expected");
    QTest::newRow("zero") << QByteArray("<integer>0</integer>") << PlistValue::integer(0);
    QTest::newRow("int64 max") << QByteArray("<integer>9223372036854775807</integer>")
                               << PlistValue::integer(std::numeric_limits<qint64>::max());
    QTest::newRow("int64 min") << QByteArray("<integer>-9223372036854775808</integer>")
                               << PlistValue::integer(std::numeric_limits<qint64>::min());
    QTest::newRow("2^63 is unsigned")
        << QByteArray("<integer>9223372036854775808</integer>") << PlistValue::unsignedInteger(1ull << 63);
    QTest::newRow("uint64 max") << QByteArray("<integer>18446744073709551615</integer>")
                                << PlistValue::unsignedInteger(~0ull);
    QTest::newRow("hex max") << QByteArray("<integer>0xFFFFFFFFFFFFFFFF</integer>")
                             << PlistValue::unsignedInteger(~0ull);
    // Leading zeros are read as decimal, giving 7.
    QTest::newRow("leading zeros") << QByteArray("<integer>007</integer>") << PlistValue::integer(7);
    QTest::newRow("real inf") << QByteArray("<real>inf</real>")
                              << PlistValue::real(std::numeric_limits<double>::infinity());
    QTest::newRow("real +infinity") << QByteArray("<real>+Infinity</real>")
                                    << PlistValue::real(std::numeric_limits<double>::infinity());
    QTest::newRow("real -inf") << QByteArray("<real>-inf</real>")
                               << PlistValue::real(-std::numeric_limits<double>::infinity());
    QTest::newRow("real integer text") << QByteArray("<real>42</real>") << PlistValue::real(42);
    QTest::newRow("real small") << QByteArray("<real>-2.5e-10</real>") << PlistValue::real(-2.5e-10);
    QTest::newRow("date epoch") << QByteArray("<date>2001-01-01T00:00:00Z</date>") << PlistValue::date(0);
    // 1970 lies before the 2001 reference date, so its value is minus the Unix-to-reference
    // offset.
    QTest::newRow("date 1970") << QByteArray("<date>1970-01-01T00:00:00Z</date>")
                               << PlistValue::date(-PlistValue::UnixToReferenceOffset);
    // 2001-01-01 to 2024-03-01 is 23*365 + 5 leap days + 31 + 29 = 8460 days, 730944000 seconds,
    // and one second earlier gives 730943999.
    QTest::newRow("date leap day") << QByteArray("<date>2024-02-29T23:59:59Z</date>")
                                   << PlistValue::date(730943999);
    QTest::newRow("data empty") << QByteArray("<data></data>") << PlistValue::data(QByteArray());
    // Line breaks and tabs inside data are ignored, and "AAEC" plus "Aw==" decode to the bytes 0
    // to 3.
    QTest::newRow("data unpadded lines") << QByteArray("<data>\n\tAAEC\n\tAw==\n</data>")
                                         << PlistValue::data(QByteArrayLiteral("\x00\x01\x02\x03"));
    QTest::newRow("bare value without plist")
        << QByteArray("<string>x</string>") << PlistValue::string(u"x"_s);
}

void TestXmlPlist::scalarText()
{
    QFETCH(QByteArray, element);
    QFETCH(PlistValue, expected);
    // Only the bare <string> row is passed without a wrapper, to show that a plist root element is
    // not required.
    const QByteArray xml = element.startsWith("<string>") ? element : document(element);
    const Result<PlistValue> read = XmlPlist::read(xml);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(*read, expected);
    // The isUnsigned flag is compared on its own, so 2^63 must come back unsigned and 7 signed.
    QCOMPARE(read->integerValue().isUnsigned, expected.integerValue().isUnsigned);
}

void TestXmlPlist::dataLinesFollowIndentation_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("lineLength");
    // 76 columns less 8 for each tab of indentation, at least 16.
    QTest::newRow("top level") << 0 << 76;
    QTest::newRow("in a dictionary") << 1 << 68;
    QTest::newRow("three deep") << 3 << 52;
    QTest::newRow("eight deep") << 8 << 16;
    QTest::newRow("twelve deep") << 12 << 16;
}

void TestXmlPlist::dataLinesFollowIndentation()
{
    QFETCH(int, depth);
    QFETCH(int, lineLength);
    // 300 bytes encode to 400 base64 characters, so at 76 per line there are five full lines and a
    // last line of 20.
    PlistValue value = PlistValue::data(QByteArray(300, 'x'));
    for (int i = 0; i < depth; ++i)
        value = PlistValue::array({value});
    const Result<QByteArray> xml = XmlPlist::write(value);
    QVERIFY(xml.ok());
    const QByteArray indent(depth, '\t');
    const QByteArray expectedBase64 = QByteArray(300, 'x').toBase64();
    QByteArray base64;
    const QList<QByteArray> lines = xml->split('\n');
    // The data element sits at the same indentation as its nesting depth, one tab per enclosing
    // array.
    const qsizetype start = lines.indexOf(indent + "<data>");
    QVERIFY(start >= 0);
    for (qsizetype i = start + 1; lines.at(i) != indent + "</data>"; ++i) {
        QVERIFY(lines.at(i).startsWith(indent));
        const QByteArray text = lines.at(i).mid(depth);
        // Every line but the last must be exactly lineLength long after the indentation is
        // removed.
        QVERIFY(text.size() == lineLength || lines.at(i + 1) == indent + "</data>");
        base64 += text;
    }
    // The lines joined together must give back the whole encoding, so no character is lost or
    // repeated at a break.
    QCOMPARE(base64, expectedBase64);
}

void TestXmlPlist::textThatXmlCannotHold()
{
    // U+0007 is not an XML character, so writing fails and the error names the code point.
    const Result<QByteArray> control = XmlPlist::write(PlistValue::string(u"bell \a"_s));
    QVERIFY(!control.ok());
    QVERIFY2(control.error().contains(u"U+0007, which an XML property list cannot hold"_s),
             qPrintable(control.error()));
    QVERIFY(!XmlPlist::write(PlistValue::string(QString(QChar(0xFFFF)))).ok());
    const Result<QByteArray> key =
        XmlPlist::write(PlistValue::dictionary({{u"esc\x1b"_s, PlistValue::integer(1)}}));
    QVERIFY(!key.ok());
    // A default PlistValue is null and has no XML form, and the error says so.
    const Result<QByteArray> null = XmlPlist::write(PlistValue::array({PlistValue()}));
    QVERIFY(!null.ok());
    QVERIFY2(null.error().contains(u"null"_s), qPrintable(null.error()));

    // Half a surrogate pair is no text either way: not written, and not read from a UTF-16
    // document, which can hold it.
    const Result<QByteArray> half = XmlPlist::write(PlistValue::string(u"a"_s + QChar(0xDC00)));
    QVERIFY(!half.ok());
    // A lone low surrogate at index 1 is refused, and the error gives its position.
    QVERIFY2(half.error().contains(u"U+dc00 at character 1"_s), qPrintable(half.error()));
    // FE FF marks big-endian UTF-16, so each code unit is appended high byte first, and the '?'
    // becomes a lone 0xD800.
    QByteArray utf16("\xFE\xFF");
    for (const QChar c : u"<plist><array><string>x?</string></array></plist>"_s) {
        const char16_t unit = c == u'?' ? char16_t(0xD800) : c.unicode();
        utf16 += char(unit >> 8);
        utf16 += char(unit & 0xFF);
    }
    const Result<PlistValue> read = XmlPlist::read(utf16);
    QVERIFY(!read.ok());
    QVERIFY2(read.error().contains(u"surrogate pair (U+d800 at character 1)"_s), qPrintable(read.error()));
}

void TestXmlPlist::writesWhatBinaryFilesHold()
{
    // The sign of zero is kept.
    const Result<QByteArray> zero =
        XmlPlist::write(PlistValue::array({PlistValue::real(-0.0), PlistValue::real(0.0)}));
    QVERIFY(zero.ok());
    // Negative zero is written as -0, and reading it back keeps its sign bit.
    QVERIFY2(zero->contains("<real>-0</real>") && zero->contains("<real>0</real>"), zero->constData());
    const Result<PlistValue> back = XmlPlist::read(*zero);
    QVERIFY(back.ok());
    QVERIFY(std::signbit(back->toArray().at(0).toDouble()));
    QVERIFY(!std::signbit(back->toArray().at(1).toDouble()));

    // A container shared 2^40 times over, as a binary file may hold it, is refused at once
    // rather than spelled out; one shared a few times is written out in full.
    PlistValue doubling = PlistValue::string(u"leaf"_s);
    // Forty doublings share one array at every level, so spelling it out would need 2^40 leaves;
    // the writer refuses it with a size error and does not try.
    for (int i = 0; i < 40; ++i)
        doubling = PlistValue::array({doubling, doubling});
    const Result<QByteArray> huge = XmlPlist::write(doubling);
    QVERIFY(!huge.ok());
    QVERIFY2(huge.error().contains(u"more than 256 MiB"_s), qPrintable(huge.error()));
    PlistValue few = PlistValue::string(u"leaf"_s);
    for (int i = 0; i < 4; ++i)
        few = PlistValue::array({few, few});
    const Result<QByteArray> small = XmlPlist::write(few);
    QVERIFY(small.ok());
    // Four doublings give 2^4 = 16 copies of the leaf, each written out.
    QCOMPARE(small->count("<string>leaf</string>"), 16);
}

void TestXmlPlist::malformed_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("line");
    // Each row gives the input, a phrase the error must contain, and the line its "Line N: "
    // prefix must name.
    QTest::newRow("empty") << QByteArray() << u"empty"_s << 1;
    QTest::newRow("white space") << QByteArray("  \n\n ") << u"empty"_s << 1;
    QTest::newRow("not xml") << QByteArray("{ a = b; }") << u"malformed"_s << 1;
    QTest::newRow("no value") << document("") << u"holds no value"_s << 4;
    QTest::newRow("two values") << document("<true/>\n<false/>") << u"more than one value"_s << 4;
    QTest::newRow("key without value")
        << document("<dict>\n<key>a</key>\n</dict>") << u"“a” has no value"_s << 5;
    QTest::newRow("value without key")
        << document("<dict>\n<string>x</string>\n</dict>") << u"expected <key>"_s << 4;
    QTest::newRow("key outside dict")
        << document("<array>\n<key>a</key>\n</array>") << u"only in a <dict>"_s << 4;
    QTest::newRow("unknown element") << document("<array>\n\n<number>1</number>\n</array>")
                                     << u"<number> is not a property list element"_s << 5;
    QTest::newRow("text in array") << document("<array>\nhello\n<true/></array>") << u"unexpected text"_s
                                   << 5;
    QTest::newRow("element in string") << document("<string>a<b/></string>") << u"malformed"_s << 3;
    QTest::newRow("text in true") << document("<true>yes</true>") << u"must be empty"_s << 3;
    QTest::newRow("integer letters") << document("<integer>12a</integer>")
                                     << u"“12a” is not a valid integer"_s << 3;
    QTest::newRow("integer empty") << document("<integer></integer>") << u"not a valid integer"_s << 3;
    QTest::newRow("integer sign only") << document("<integer>-</integer>") << u"not a valid integer"_s << 3;
    QTest::newRow("integer real") << document("<integer>1.5</integer>") << u"not a valid integer"_s << 3;
    QTest::newRow("integer over uint64")
        << document("<integer>18446744073709551616</integer>") << u"not a valid integer"_s << 3;
    QTest::newRow("integer under int64")
        << document("<integer>-9223372036854775809</integer>") << u"not a valid integer"_s << 3;
    QTest::newRow("hex without digits") << document("<integer>0x</integer>") << u"not a valid integer"_s << 3;
    QTest::newRow("real word") << document("<real>pi</real>") << u"not a valid real"_s << 3;
    QTest::newRow("date month 13") << document("<date>2024-13-01T00:00:00Z</date>") << u"not a valid date"_s
                                   << 3;
    QTest::newRow("date february 30")
        << document("<date>2023-02-30T00:00:00Z</date>") << u"not a valid date"_s << 3;
    QTest::newRow("date without zone")
        << document("<date>2024-01-01T00:00:00</date>") << u"not a valid date"_s << 3;
    QTest::newRow("date words") << document("<date>yesterday</date>") << u"not a valid date"_s << 3;
    QTest::newRow("data bad character") << document("<data>AA*A</data>") << u"not valid base64"_s << 3;
    QTest::newRow("data bad padding") << document("<data>AA=A</data>") << u"not valid base64"_s << 3;
    QTest::newRow("data single char") << document("<data>A</data>") << u"not valid base64"_s << 3;
    QTest::newRow("unclosed") << QByteArray("<plist version=\"1.0\">\n<array>\n<true/>\n")
                              << u"Premature end of document"_s << 4;
    QTest::newRow("mismatched tags") << document("<array>\n</dict>") << u"malformed"_s << 4;
    QTest::newRow("text after plist") << document("<true/>") + "trailing" << u"Extra content"_s << 5;
    QTest::newRow("white space before the declaration counts")
        << "\n \n" + document("<integer>x</integer>") << u"not a valid integer"_s << 5;
    QTest::newRow("undefined entity") << document("<string>&nope;</string>") << u"malformed"_s << 3;
}

void TestXmlPlist::malformed()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, keyword);
    QFETCH(int, line);
    const Result<PlistValue> read = XmlPlist::read(xml);
    QVERIFY(!read.ok());
    QVERIFY2(read.error().contains(keyword), qPrintable(read.error()));
    // The error must begin with the line prefix, not merely contain the number.
    QVERIFY2(read.error().startsWith(QStringLiteral("Line %1: ").arg(line)), qPrintable(read.error()));
}

void TestXmlPlist::nestingLimit()
{
    // A tree exactly MaxDepth arrays deep is written and read, and one more level makes the write
    // fail.
    const Result<QByteArray> deepest = XmlPlist::write(nested(BinaryPlist::MaxDepth));
    QVERIFY(deepest.ok());
    QVERIFY(XmlPlist::read(*deepest).ok());
    QVERIFY(!XmlPlist::write(nested(BinaryPlist::MaxDepth + 1)).ok());

    // The same over-deep nesting, written as raw markup, must also be refused by the reader, with
    // the limit given in the message.
    QByteArray tooDeep = QByteArray("<array>").repeated(BinaryPlist::MaxDepth + 1) +
                         QByteArray("</array>").repeated(BinaryPlist::MaxDepth + 1);
    const Result<PlistValue> read = XmlPlist::read(document(tooDeep));
    QVERIFY(!read.ok());
    QVERIFY2(read.error().contains(u"deeper than 512"_s), qPrintable(read.error()));
}

QTEST_GUILESS_MAIN(TestXmlPlist)
#include "tst_xmlplist.moc"
