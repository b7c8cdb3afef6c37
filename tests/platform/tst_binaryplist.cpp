/*
 * Checks the binary property list reader and writer against each other and against files built by
 * hand. Written files are read back and their 32-byte trailer is inspected through trailerOf.
 * assemble builds layouts the writer never emits, to test what the reader tolerates and which
 * error text it gives for malformed input. Other tests truncate the output or alter each of its
 * bytes, and several pin the nesting limit in both directions. Shared subtrees must neither be
 * expanded on read nor duplicated on write.
 */
#include "BinaryPlist.h"
#include "PlistSamples.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Writes the low size bytes of value, most significant first: bigEndian(300, 2) gives 01 2c.
// Higher bytes are dropped without a check, so callers choose a size that holds the value.
QByteArray bigEndian(std::uint64_t value, int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[size - 1 - i] = char(value >> (8 * i));
    return bytes;
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text); // skips the spaces
}

// A file built by hand around the given objects, each a sequence of bytes, with an offset table
// and a trailer of the given sizes: for the layouts our writer never produces.
QByteArray assemble(const QList<QByteArray> &objects, int offsetSize = 1, int refSize = 1,
                    std::uint64_t top = 0)
{
    // The 8-byte header comes first, then the objects back to back with each start recorded, then
    // the offset table, then a 32-byte trailer. The trailer holds six zero bytes, the offset size,
    // the reference size, and the object count, top index and table offset as 8-byte numbers. One
    // 2-byte object sits at 8, the table at 10, and the file is 10 + 1 + 32 = 43 bytes. refSize
    // only goes into the trailer; the reference bytes inside objects are the caller's.
    QByteArray file("bplist00");
    QList<std::uint64_t> offsets;
    for (const QByteArray &object : objects) {
        offsets.append(std::uint64_t(file.size()));
        file += object;
    }
    const std::uint64_t table = std::uint64_t(file.size());
    for (const std::uint64_t offset : offsets)
        file += bigEndian(offset, offsetSize);
    file += QByteArray(6, '\0');
    file += char(offsetSize);
    file += char(refSize);
    file += bigEndian(std::uint64_t(objects.size()), 8) + bigEndian(top, 8) + bigEndian(table, 8);
    return file;
}

struct Trailer
{
    int offsetSize;
    int refSize;
    std::uint64_t objects;
    std::uint64_t top;
    std::uint64_t table;
};

Trailer trailerOf(const QByteArray &file)
{
    // Reads the last 32 bytes, so the file must hold at least that many.
    const auto *t = reinterpret_cast<const uchar *>(file.constData() + file.size() - 32);
    // Bytes 6 and 7 are the offset size and reference size. The object count, top index and table
    // offset follow as big-endian 64-bit numbers.
    return {t[6], t[7], qFromBigEndian<quint64>(t + 8), qFromBigEndian<quint64>(t + 16),
            qFromBigEndian<quint64>(t + 24)};
}

// Overwrites one of the trailer's 8-byte fields (8: object count, 16: top, 24: table offset)
// or one of its size bytes (6, 7).
QByteArray patchTrailer(QByteArray file, int field, std::uint64_t value)
{
    const qsizetype at = file.size() - 32 + field;
    // Below 8 the field is a one-byte size; from 8 on, an 8-byte number, e.g. field 16 replaces
    // the top index.
    const QByteArray bytes = field < 8 ? QByteArray(1, char(value)) : bigEndian(value, 8);
    file.replace(at, bytes.size(), bytes);
    return file;
}

// A chain of count arrays, each holding the next; the last is empty.
QByteArray nestedArrays(int count)
{
    // Object i, for i < count - 1, is a one-element array whose 2-byte reference names object i +
    // 1. Two-byte references and offsets keep chains longer than 255 addressable. count arrays
    // nest count deep.
    QList<QByteArray> objects;
    for (int i = 0; i < count - 1; ++i)
        objects.append(hex("a1") + bigEndian(std::uint64_t(i + 1), 2));
    objects.append(hex("a0"));
    return assemble(objects, 2, 2);
}

PlistValue nestedValue(int depth)
{
    // Innermost first: an empty array, then depth - 1 wrappers around it.
    PlistValue value = PlistValue::array();
    for (int i = 1; i < depth; ++i)
        value = PlistValue::array({value});
    return value;
}

// Equality that also holds what operator== leaves out: the order of dictionary keys and
// whether reals are single precision.
bool sameDetails(const PlistValue &a, const PlistValue &b)
{
    // Assumes a == b already holds, as the callers check first: arrays are walked by a's size and
    // dictionary values are looked up by key in b.
    if (a.type() != b.type() || a.isSinglePrecision() != b.isSinglePrecision())
        return false;
    if (a.isArray()) {
        for (qsizetype i = 0; i < a.toArray().size(); ++i) {
            if (!sameDetails(a.toArray().at(i), b.toArray().at(i)))
                return false;
        }
    }
    if (a.isDictionary()) {
        // Compares the key lists as sequences, so the same keys in another order fail here though
        // operator== accepts them.
        if (a.toDictionary().keys() != b.toDictionary().keys())
            return false;
        for (const auto &[key, value] : a.toDictionary()) {
            if (!sameDetails(value, b.toDictionary().value(key)))
                return false;
        }
    }
    return true;
}

} // namespace

class TestBinaryPlist : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void objectEncoding_data();
    void objectEncoding();
    void integersReadBack_data();
    void integersReadBack();
    void referenceAndOffsetSizes_data();
    void referenceAndOffsetSizes();
    void largeFile();
    void uniquesRepeatedValues();
    void handBuilt_data();
    void handBuilt();
    void foreignFile();
    void malformed_data();
    void malformed();
    void everyPrefixFails();
    void corruptedBytesNeverCrash();
    void nestingLimit();
    void sharedSubtreeCountsItsDepth();
    void sharedChildrenStayLinear();
    void writerRefusesWhatHasNoBinaryForm_data();
    void writerRefusesWhatHasNoBinaryForm();
};

void TestBinaryPlist::roundTrip_data()
{
    QTest::addColumn<PlistValue>("value");
    for (const PlistSamples::Sample &sample : PlistSamples::all())
        QTest::newRow(qPrintable(sample.name)) << sample.value;
    QTest::newRow("dictionary of everything") << PlistSamples::everything();
}

void TestBinaryPlist::roundTrip()
{
    QFETCH(PlistValue, value);
    const Result<QByteArray> bytes = BinaryPlist::write(value);
    QVERIFY2(bytes.ok(), qPrintable(bytes.error()));
    // Checks the written bytes begin with the header the reader expects.
    QVERIFY(BinaryPlist::hasHeader(*bytes));
    const Result<PlistValue> read = BinaryPlist::read(*bytes);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    // operator== checks the values; sameDetails then checks key order and single precision, which
    // it ignores.
    QCOMPARE(*read, value);
    QVERIFY(sameDetails(*read, value));
}

void TestBinaryPlist::objectEncoding_data()
{
    // The bytes of a lone top-level object: Foundation's choice of the smallest width.
    QTest::addColumn<PlistValue>("value");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("int 0") << PlistValue::integer(0) << hex("10 00");
    QTest::newRow("int 255") << PlistValue::integer(255) << hex("10 ff");
    QTest::newRow("int 256") << PlistValue::integer(256) << hex("11 0100");
    QTest::newRow("int 65535") << PlistValue::integer(65535) << hex("11 ffff");
    QTest::newRow("int 65536") << PlistValue::integer(65536) << hex("12 00010000");
    QTest::newRow("int 2^32-1") << PlistValue::integer(0xFFFFFFFFll) << hex("12 ffffffff");
    QTest::newRow("int 2^32") << PlistValue::integer(1ll << 32) << hex("13 0000000100000000");
    QTest::newRow("int max") << PlistValue::integer(std::numeric_limits<std::int64_t>::max())
                             << hex("13 7fffffffffffffff");
    QTest::newRow("int -1") << PlistValue::integer(-1) << hex("13 ffffffffffffffff");
    QTest::newRow("int min") << PlistValue::integer(std::numeric_limits<std::int64_t>::min())
                             << hex("13 8000000000000000");
    QTest::newRow("unsigned 2^63") << PlistValue::unsignedInteger(1ull << 63)
                                   << hex("14 0000000000000000 8000000000000000");
    QTest::newRow("unsigned max") << PlistValue::unsignedInteger(~0ull)
                                  << hex("14 0000000000000000 ffffffffffffffff");
    // A declared width does not force the written width: 300 declared as 2 bytes fits 2 bytes, and
    // 7 declared as 4 bytes is written in one.
    QTest::newRow("unsigned small") << PlistValue::unsignedInteger(300, 2) << hex("11 012c");
    QTest::newRow("int of width 4") << PlistValue::integer(7, 4) << hex("10 07");
    QTest::newRow("true") << PlistValue::boolean(true) << hex("09");
    QTest::newRow("false") << PlistValue::boolean(false) << hex("08");
    QTest::newRow("double") << PlistValue::real(1.5) << hex("23 3ff8000000000000");
    QTest::newRow("float") << PlistValue::real(1.5, true) << hex("22 3fc00000");
    QTest::newRow("date") << PlistValue::date(1.0) << hex("33 3ff0000000000000");
    QTest::newRow("ascii") << PlistValue::string(u"abc"_s) << hex("53 616263");
    // At 15 the count no longer fits the marker. 5f says a count follows, here as the integer
    // object 10 0f.
    QTest::newRow("ascii 15") << PlistValue::string(QString(15, u'a'))
                              << hex("5f 10 0f") + QByteArray(15, 'a');
    // One non-ASCII character still takes the UTF-16 form, as one 2-byte code unit.
    QTest::newRow("latin1 is utf16") << PlistValue::string(QString::fromUtf8("\xc3\xa9")) << hex("61 00e9");
    QTest::newRow("emoji") << PlistValue::string(QString::fromUtf8("\xf0\x9f\x98\x80"))
                           << hex("62 d83d de00");
    QTest::newRow("data") << PlistValue::data(QByteArrayLiteral("\x00\xff")) << hex("42 00ff");
    QTest::newRow("uid 255") << PlistValue::uid(255) << hex("80 ff");
    QTest::newRow("uid 256") << PlistValue::uid(256) << hex("81 0100");
    QTest::newRow("uid 65536") << PlistValue::uid(65536) << hex("83 00010000");
    QTest::newRow("uid 2^32") << PlistValue::uid(1ull << 32) << hex("87 0000000100000000");
    QTest::newRow("empty array") << PlistValue::array() << hex("a0");
    QTest::newRow("empty dict") << PlistValue::emptyDictionary() << hex("d0");
}

void TestBinaryPlist::objectEncoding()
{
    QFETCH(PlistValue, value);
    QFETCH(QByteArray, encoded);
    const Result<QByteArray> bytes = BinaryPlist::write(value);
    QVERIFY2(bytes.ok(), qPrintable(bytes.error()));
    const Trailer trailer = trailerOf(*bytes);
    // Confirms the writer emitted only the value itself, with no extra objects.
    QCOMPARE(trailer.objects, 1u);
    // With one object, the bytes between the 8-byte header and the offset table are exactly its
    // encoding.
    QCOMPARE(bytes->mid(8, qsizetype(trailer.table) - 8).toHex(' '), encoded.toHex(' '));
}

void TestBinaryPlist::integersReadBack_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<bool>("isUnsigned");
    QTest::addColumn<quint64>("bits");
    // 1, 2 and 4 bytes are unsigned; 8 bytes are signed; 16 bytes are unsigned when the high
    // half is zero and negative when it is a sign extension.
    QTest::newRow("1 byte ff") << hex("10 ff") << false << quint64(255);
    QTest::newRow("2 bytes ffff") << hex("11 ffff") << false << quint64(65535);
    QTest::newRow("4 bytes ffffffff") << hex("12 ffffffff") << false << quint64(0xFFFFFFFF);
    QTest::newRow("8 bytes all ones") << hex("13 ffffffffffffffff") << false << ~quint64(0);
    QTest::newRow("16 bytes unsigned max")
        << hex("14 0000000000000000 ffffffffffffffff") << true << ~quint64(0);
    QTest::newRow("16 bytes small") << hex("14 0000000000000000 0000000000000005") << true << quint64(5);
    QTest::newRow("16 bytes -2") << hex("14 ffffffffffffffff fffffffffffffffe") << false << quint64(-2ll);
}

void TestBinaryPlist::integersReadBack()
{
    QFETCH(QByteArray, object);
    QFETCH(bool, isUnsigned);
    QFETCH(quint64, bits);
    // One object at offset 8, with default 1-byte offsets and references and top 0.
    const Result<PlistValue> read = BinaryPlist::read(assemble({object}));
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QVERIFY(read->isInteger());
    const PlistValue::Integer integer = read->integerValue();
    QCOMPARE(integer.isUnsigned, isUnsigned);
    QCOMPARE(integer.bits, bits);
    QCOMPARE(integer.width, 8); // a file cannot tell the C type; Foundation reads 64-bit numbers
}

void TestBinaryPlist::referenceAndOffsetSizes_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("refSize");
    // count distinct integers in one array: count + 1 objects. Foundation requires that the
    // object count itself fits the reference size, so 256 objects need two bytes.
    QTest::newRow("11 objects") << 10 << 1;
    QTest::newRow("255 objects") << 254 << 1;
    QTest::newRow("256 objects") << 255 << 2;
    QTest::newRow("65535 objects") << 65534 << 2;
    QTest::newRow("65536 objects") << 65535 << 4;
}

void TestBinaryPlist::referenceAndOffsetSizes()
{
    QFETCH(int, count);
    QFETCH(int, refSize);
    // numberedArray gives distinct integers, so none are merged and the object count is
    // predictable.
    const PlistValue value = PlistSamples::numberedArray(count);
    const Result<QByteArray> bytes = BinaryPlist::write(value);
    QVERIFY(bytes.ok());
    const Trailer trailer = trailerOf(*bytes);
    QCOMPARE(trailer.objects, std::uint64_t(count + 1));
    QCOMPARE(trailer.refSize, refSize);
    // The smallest of 1, 2, 4, 8 bytes that holds the offset table's own position.
    QVERIFY(trailer.offsetSize == 8 || trailer.table < (std::uint64_t(1) << (8 * trailer.offsetSize)));
    QVERIFY(trailer.offsetSize == 1 || trailer.table >= (std::uint64_t(1) << (4 * trailer.offsetSize)));
    // The containing array is the first object written.
    QCOMPARE(trailer.top, 0u);
    const Result<PlistValue> read = BinaryPlist::read(*bytes);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(*read, value);
}

void TestBinaryPlist::largeFile()
{
    // 25000 dictionaries, 25000 distinct key strings and 25000 distinct integers, plus the array:
    // 75001 objects, past 65535. So references need 4 bytes, and a file that size needs 4-byte
    // offsets.
    const PlistValue value = PlistSamples::large(25000);
    const Result<QByteArray> bytes = BinaryPlist::write(value);
    QVERIFY(bytes.ok());
    const Trailer trailer = trailerOf(*bytes);
    QVERIFY(trailer.objects > 70000);
    QCOMPARE(trailer.refSize, 4);
    QCOMPARE(trailer.offsetSize, 4);
    const Result<PlistValue> read = BinaryPlist::read(*bytes);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(*read, value);
}

void TestBinaryPlist::uniquesRepeatedValues()
{
    PlistArray array;
    for (int i = 0; i < 1000; ++i) {
        array.append(PlistValue::string(u"same"_s));
        array.append(PlistValue::dictionary({{u"same"_s, PlistValue::integer(5)}}));
        array.append(PlistValue::uid(3));
    }
    const Result<QByteArray> bytes = BinaryPlist::write(PlistValue::array(array));
    QVERIFY(bytes.ok());
    // The array, the string, the integer and the UID once each; the 1000 dictionaries are
    // distinct objects.
    QCOMPARE(trailerOf(*bytes).objects, 1004u);
    const Result<PlistValue> read = BinaryPlist::read(*bytes);
    QVERIFY(read.ok());
    // The shared string, integer and UID objects must expand back into 3000 separate elements.
    QCOMPARE(*read, PlistValue::array(array));
}

void TestBinaryPlist::handBuilt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<PlistValue>("expected");

    // An array with two 8-byte references, to objects 1 and 2, then the integer 5 and the
    // one-character string.
    const QList<QByteArray> pair = {hex("a2") + bigEndian(1, 8) + bigEndian(2, 8), hex("10 05"),
                                    hex("51 61")};
    const PlistValue five = PlistValue::integer(5);
    const PlistValue pairValue = PlistValue::array({five, PlistValue::string(u"a"_s)});
    QTest::newRow("8-byte offsets and refs") << assemble(pair, 8, 8) << pairValue;
    // 3- and 5-byte widths lie outside the 1, 2, 4 and 8 the writer picks, yet the reader must
    // accept them.
    QTest::newRow("3-byte offsets and refs")
        << assemble({hex("a2 000001 000002"), hex("10 05"), hex("51 61")}, 3, 3) << pairValue;
    QTest::newRow("5-byte offsets, 2-byte refs")
        << assemble({hex("a2 0001 0002"), hex("10 05"), hex("51 61")}, 5, 2) << pairValue;
    // The trailer's top is 1, so reading starts at the array, which refers back to object 0.
    QTest::newRow("top object not first")
        << assemble({hex("10 05"), hex("a1 00")}, 1, 1, 1) << PlistValue::array({five});
    QTest::newRow("count in an 8-byte integer")
        << assemble({hex("5f 13 0000000000000003 616263")}) << PlistValue::string(u"abc"_s);
    // A count given in a 2-byte integer though 1 would fit inline, which the reader must still
    // accept.
    QTest::newRow("count not minimal")
        << assemble({hex("af 11 0001 01"), hex("10 05")}) << PlistValue::array({five});
    QTest::newRow("utf-16 count is in units")
        << assemble({hex("62 d83d de00")}) << PlistValue::string(QString::fromUtf8("\xf0\x9f\x98\x80"));
    QTest::newRow("utf-8 in an ascii string")
        << assemble({hex("53 c3a9 21")}) << PlistValue::string(QString::fromUtf8("\xc3\xa9!"));
    QTest::newRow("uid of 3 bytes") << assemble({hex("82 010203")}) << PlistValue::uid(0x010203);
    QTest::newRow("uid of 16 bytes") << assemble({hex("8f 0000000000000000 0000000000000007")})
                                     << PlistValue::uid(7);
    QTest::newRow("null") << assemble({hex("00")}) << PlistValue();
    QTest::newRow("fill") << assemble({hex("0f")}) << PlistValue();
    // Set markers have no separate value kind here and come back as plain arrays.
    QTest::newRow("set read as array") << assemble({hex("c1 01"), hex("10 05")}) << PlistValue::array({five});
    QTest::newRow("ordered set read as array")
        << assemble({hex("b1 01"), hex("10 05")}) << PlistValue::array({five});
    QTest::newRow("single precision") << assemble({hex("22 bf800000")}) << PlistValue::real(-1.0, true);
    // Both references name object 1. The reader must give two equal elements, not refuse a
    // repeated reference as a cycle.
    QTest::newRow("two arrays share a child")
        << assemble({hex("a2 01 01"), hex("53 78797a")})
        << PlistValue::array({PlistValue::string(u"xyz"_s), PlistValue::string(u"xyz"_s)});
    QTest::newRow("two keys share a container")
        << assemble({hex("d2 01 02 03 03"), hex("51 61"), hex("51 62"), hex("a1 04"), hex("09")})
        << PlistValue::dictionary({{u"a"_s, PlistValue::array({PlistValue::boolean(true)})},
                                   {u"b"_s, PlistValue::array({PlistValue::boolean(true)})}});
    // Key object 1 appears twice. The value read for the second occurrence replaces the first,
    // leaving one key.
    QTest::newRow("duplicate key: the later wins")
        << assemble({hex("d2 01 01 02 03"), hex("51 61"), hex("10 01"), hex("10 02")})
        << PlistValue::dictionary({{u"a"_s, PlistValue::integer(2)}});

    QTest::newRow("duplicate key around a nested dictionary with the same keys")
        << assemble({hex("d3 01 02 01 03 04 05"), hex("51 61"), hex("51 62"), hex("d3 01 02 02 06 07 04"),
                     hex("10 03"), hex("10 04"), hex("10 01"), hex("10 02")})
        << PlistValue::dictionary({{u"a"_s, PlistValue::integer(4)}, {u"b"_s, PlistValue::integer(3)}});
    QTest::newRow("nested dictionary keeps its own duplicate")
        << assemble({hex("d1 01 02"), hex("51 61"), hex("d3 01 03 01 04 05 06"), hex("51 62"), hex("10 01"),
                     hex("10 02"), hex("10 03")})
        << PlistValue::dictionary({{u"a"_s, PlistValue::dictionary({{u"a"_s, PlistValue::integer(3)},
                                                                    {u"b"_s, PlistValue::integer(2)}})}});

    // 1-byte references reach only the first 256 of 300 objects; that is allowed.
    QList<QByteArray> many = {hex("a2 ff 01")};
    for (int i = 1; i < 300; ++i)
        many.append(hex("11") + bigEndian(std::uint64_t(i), 2));
    // The array's first reference ff names object 255, which holds the integer 255; its second
    // names object 1.
    QTest::newRow("1-byte refs, 300 objects")
        << assemble(many, 2, 1) << PlistValue::array({PlistValue::integer(255), PlistValue::integer(1)});
}

void TestBinaryPlist::handBuilt()
{
    QFETCH(QByteArray, file);
    QFETCH(PlistValue, expected);
    const Result<PlistValue> read = BinaryPlist::read(file);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(*read, expected);
    // operator== ignores single precision, so it is compared separately.
    QCOMPARE(read->isSinglePrecision(), expected.isSinglePrecision());
}

void TestBinaryPlist::foreignFile()
{
    // Written by Python's plistlib: 16-byte integers, UTF-16 text, UIDs and a keyed-archive shape.
    QFile file(QStringLiteral(TIDEWICK_TEST_DATA "/plist/plistlib-archive.bplist"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Result<PlistValue> read = BinaryPlist::read(file.readAll());
    QVERIFY2(read.ok(), qPrintable(read.error()));
    const PlistDictionary &top = read->toDictionary();
    QCOMPARE(top.value(u"$archiver"_s), PlistValue::string(u"NSKeyedArchiver"_s));
    QCOMPARE(top.value(u"$version"_s), PlistValue::integer(100000));
    QCOMPARE(top.value(u"$top"_s).toDictionary().value(u"root"_s), PlistValue::uid(1));
    const PlistArray &objects = top.value(u"$objects"_s).toArray();
    QCOMPARE(objects.size(), 4);
    QCOMPARE(objects.at(0), PlistValue::string(u"$null"_s));
    const PlistDictionary &record = objects.at(1).toDictionary();
    // The largest unsigned 64-bit value must come back as unsigned, not as -1.
    QCOMPARE(record.value(u"big"_s), PlistValue::unsignedInteger(18446744073709551615ull));
    QCOMPARE(record.value(u"negative"_s), PlistValue::integer(-42));
    QCOMPARE(record.value(u"name"_s),
             PlistValue::string(QString::fromUtf8("Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac")));
    QCOMPARE(record.value(u"when"_s), PlistValue::date(730000000));
    QCOMPARE(record.value(u"$class"_s), PlistValue::uid(3));
    QCOMPARE(record.value(u"blob"_s), PlistValue::data(QByteArrayLiteral("\x00\x01\x02")));
    QCOMPARE(objects.at(3).toDictionary().value(u"$classes"_s),
             PlistValue::array({PlistValue::string(u"Record"_s), PlistValue::string(u"NSObject"_s)}));
}

void TestBinaryPlist::malformed_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("keyword");

    // Objects occupy bytes 8..14 (array at 8, integer at 11, string at 13), the offset table
    // starts at 15, and the file is 50 bytes.
    const QByteArray valid = assemble({hex("a2 01 02"), hex("10 05"), hex("51 61")});
    QTest::newRow("empty") << QByteArray() << u"not a binary property list"_s;
    QTest::newRow("text") << QByteArray("hello, this is not a plist at all.")
                          << u"not a binary property list"_s;
    QTest::newRow("xml") << QByteArray("<?xml version=\"1.0\"?><plist/>") << u"not a binary property list"_s;
    // Only the version part of the header changes; the rest of the file stays valid.
    QTest::newRow("other version") << QByteArray("bplist15") + valid.mid(8) << u"not supported"_s;
    QTest::newRow("header only") << QByteArray("bplist00") << u"truncated"_s;
    QTest::newRow("no trailer") << QByteArray("bplist00\x10\x05") << u"truncated"_s;
    // Offset and reference sizes are valid only from 1 to 8.
    QTest::newRow("offset size 0") << patchTrailer(valid, 6, 0) << u"offset size 0"_s;
    QTest::newRow("offset size 9") << patchTrailer(valid, 6, 9) << u"offset size 9"_s;
    QTest::newRow("ref size 0") << patchTrailer(valid, 7, 0) << u"reference size 0"_s;
    QTest::newRow("ref size 9") << patchTrailer(valid, 7, 9) << u"reference size 9"_s;
    QTest::newRow("no objects") << patchTrailer(valid, 8, 0) << u"no objects"_s;
    // The file holds three objects, 0..2, so top 3 is one past the end.
    QTest::newRow("top out of range") << patchTrailer(valid, 16, 3) << u"top object 3"_s;
    QTest::newRow("top huge") << patchTrailer(valid, 16, ~0ull) << u"top object"_s;
    QTest::newRow("table past end") << patchTrailer(valid, 24, 4000) << u"offset table lies outside"_s;
    QTest::newRow("table in header") << patchTrailer(valid, 24, 2) << u"offset table lies outside"_s;
    // A table offset this close to 2^64 wraps around if the table length is added to it.
    QTest::newRow("table overflows") << patchTrailer(valid, 24, ~0ull - 1) << u"offset table lies outside"_s;
    // 40 one-byte entries from offset 15 run into the 32-byte trailer.
    QTest::newRow("count beyond table") << patchTrailer(valid, 8, 40) << u"offset table lies outside"_s;
    // 2^62 one-byte entries, far more than the file holds.
    QTest::newRow("count huge") << patchTrailer(patchTrailer(valid, 8, 1ull << 62), 16, 0)
                                << u"offset table lies outside"_s;
    QByteArray badOffset = valid;
    // With 1-byte offsets, the table's second byte is object 1's offset.
    badOffset[qsizetype(trailerOf(valid).table) + 1] = char(0x7f); // object 1 into the trailer
    QTest::newRow("object offset past objects") << badOffset << u"offset"_s;
    badOffset[qsizetype(trailerOf(valid).table) + 1] = char(3); // inside the header
    QTest::newRow("object offset in header") << badOffset << u"object 1 has the offset 3"_s;
    // The exact ends of the object area: the last byte of the header, and the first byte of the
    // offset table (which would read as the object "false" there).
    badOffset[qsizetype(trailerOf(valid).table) + 1] = char(7);
    QTest::newRow("object offset on the header's last byte") << badOffset << u"object 1 has the offset 7,"_s;
    const std::uint64_t table = trailerOf(valid).table;
    // In this file the table starts at 15, one past the last object byte 14.
    badOffset[qsizetype(table) + 1] = char(table);
    QTest::newRow("object offset at the offset table")
        << badOffset << u"object 1 has the offset %1, which lies outside the object area"_s.arg(table);
    QTest::newRow("reference out of range") << assemble({hex("a1 05")}) << u"points to object 5"_s;
    QTest::newRow("key reference out of range") << assemble({hex("d1 07 00")}) << u"points to object 7"_s;
    // A direct self-reference gets its own message, while longer loops report a reference cycle.
    QTest::newRow("array holds itself") << assemble({hex("a1 00")}) << u"Object 0 refers to itself"_s;
    QTest::newRow("indirect cycle") << assemble({hex("a1 01"), hex("a2 02 00"), hex("09")})
                                    << u"reference cycle"_s;
    QTest::newRow("dictionary holds itself")
        << assemble({hex("d1 01 00"), hex("51 61")}) << u"reference cycle"_s;
    // Array counts of 2^40 and 2^64 - 1 references, both far past the file.
    QTest::newRow("array count past end") << assemble({hex("af 13 0000010000000000")}) << u"truncated"_s;
    QTest::newRow("array count max") << assemble({hex("af 13 ffffffffffffffff")}) << u"truncated"_s;
    QTest::newRow("dict count past end") << assemble({hex("df 12 7fffffff")}) << u"truncated"_s;
    // Two pairs need four references (two keys, then two values), but only three bytes follow.
    QTest::newRow("dict count of half the refs") << assemble({hex("d2 01 02 03")}) << u"truncated"_s;
    QTest::newRow("data count past end") << assemble({hex("4f 13 7fffffffffffffff")}) << u"truncated"_s;
    // 2^63 + 1 code units at two bytes each exceed 64 bits.
    QTest::newRow("utf16 count overflows")
        << assemble({hex("6f 13 8000000000000001 0041")}) << u"truncated"_s;
    QTest::newRow("string cut short") << assemble({hex("55 616263")}) << u"truncated"_s;
    QTest::newRow("int cut short") << assemble({hex("13 0102")}) << u"truncated"_s;
    QTest::newRow("real cut short") << assemble({hex("23 0102")}) << u"truncated"_s;
    // The count after 0xf must be an integer object; here a real marker and a 16-byte integer are
    // refused.
    QTest::newRow("count marker not an int") << assemble({hex("5f 23 0000000000000001 41")}) << u"length"_s;
    QTest::newRow("count of 16 bytes")
        << assemble({hex("5f 14 00000000000000000000000000000001 41")}) << u"length"_s;
    // 15 in the low nibble means 2^5 = 32 bytes, a width no integer has.
    QTest::newRow("int of 32 bytes") << assemble({hex("15") + QByteArray(32, '\0')})
                                     << u"integer of 32 bytes"_s;
    // A 16-byte integer whose high half is neither zero nor a sign extension of the low half.
    QTest::newRow("int too large") << assemble({hex("14 0000000000000001 0000000000000000")})
                                   << u"too large"_s;
    QTest::newRow("int too negative")
        << assemble({hex("14 ffffffffffffffff 0000000000000001")}) << u"too large"_s;
    QTest::newRow("real of 2 bytes") << assemble({hex("21 0000")}) << u"real of 2 bytes"_s;
    // A date has only the 8-byte form, so a 4-byte date marker is unknown.
    QTest::newRow("date of 4 bytes") << assemble({hex("32 00000000")}) << u"unknown type marker 0x32"_s;
    QTest::newRow("marker 0x70") << assemble({hex("70")}) << u"unknown type marker 0x70"_s;
    QTest::newRow("marker 0x90") << assemble({hex("90")}) << u"unknown type"_s;
    QTest::newRow("marker 0xe0") << assemble({hex("e0")}) << u"unknown type"_s;
    QTest::newRow("marker 0x01") << assemble({hex("01")}) << u"unknown type"_s;
    QTest::newRow("integer key") << assemble({hex("d1 01 01"), hex("10 01")}) << u"not a string"_s;
    QTest::newRow("array key") << assemble({hex("d1 01 02"), hex("a0"), hex("09")}) << u"not a string"_s;
    QTest::newRow("uid too large") << assemble({hex("8f 0000000000000001 0000000000000000")})
                                   << u"UID too large"_s;
    // One array more than MaxDepth; the message names the limit as 512.
    QTest::newRow("too deep") << nestedArrays(BinaryPlist::MaxDepth + 1) << u"deeper than 512"_s;
}

void TestBinaryPlist::malformed()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, keyword);
    const Result<PlistValue> read = BinaryPlist::read(file);
    QVERIFY(!read.ok());
    // Only a keyword is required, so error texts may change around it.
    QVERIFY2(read.error().contains(keyword, Qt::CaseInsensitive), qPrintable(read.error()));
}

void TestBinaryPlist::everyPrefixFails()
{
    const Result<QByteArray> bytes = BinaryPlist::write(PlistSamples::everything());
    QVERIFY(bytes.ok());
    // Every proper prefix, from empty up to one byte short; the full file is not tried.
    for (qsizetype length = 0; length < bytes->size(); ++length) {
        const Result<PlistValue> read = BinaryPlist::read(bytes->left(length));
        QVERIFY2(!read.ok(), qPrintable(QStringLiteral("prefix of %1 bytes was read").arg(length)));
        QVERIFY(!read.error().isEmpty());
    }
}

void TestBinaryPlist::corruptedBytesNeverCrash()
{
    // Every byte of a small file of every type changed in a few ways. Whatever reads must
    // write again and read back equal (or be refused for a null, which has no written form).
    const PlistValue value = PlistValue::dictionary(
        {{u"a"_s, PlistValue::array({PlistValue::integer(-3), PlistValue::real(2.5, true),
                                     PlistValue::string(QString::fromUtf8("\xc3\xa9t\xc3\xa9"))})},
         {u"d"_s, PlistValue::data(QByteArrayLiteral("xyz"))},
         {u"t"_s, PlistValue::date(12.0)},
         {u"u"_s, PlistValue::uid(9)},
         {u"big"_s, PlistValue::unsignedInteger(~0ull)},
         {u"b"_s, PlistValue::boolean(true)}});
    const Result<QByteArray> bytes = BinaryPlist::write(value);
    QVERIFY(bytes.ok());
    int readable = 0;
    for (qsizetype i = 0; i < bytes->size(); ++i) {
        const char original = bytes->at(i);
        // Four changes per byte: zero, all ones, the top bit flipped, and plus one.
        for (const char replacement : {char(0x00), char(0xff), char(original ^ 0x80), char(original + 1)}) {
            QByteArray changed = *bytes;
            changed[i] = replacement;
            const Result<PlistValue> read = BinaryPlist::read(changed);
            if (!read.ok()) {
                QVERIFY(!read.error().isEmpty());
                continue;
            }
            ++readable;
            const Result<QByteArray> again = BinaryPlist::write(*read);
            if (!again.ok()) {
                // A changed byte can turn into a null marker, which reads but has no written form.
                // Any other rewrite failure fails the test.
                QVERIFY2(again.error().contains(u"null"_s), qPrintable(again.error()));
                continue;
            }
            const Result<PlistValue> reread = BinaryPlist::read(*again);
            QVERIFY2(reread.ok(), qPrintable(reread.error()));
            // Whatever a damaged file reads as must be stable through another write and read.
            QCOMPARE(*reread, *read);
        }
    }
    QVERIFY(readable > 0); // changed values in the object area still read
}

void TestBinaryPlist::nestingLimit()
{
    // Exactly MaxDepth nested arrays read, and one more fails.
    QVERIFY(BinaryPlist::read(nestedArrays(BinaryPlist::MaxDepth)).ok());
    QVERIFY(!BinaryPlist::read(nestedArrays(BinaryPlist::MaxDepth + 1)).ok());

    const Result<QByteArray> deepest = BinaryPlist::write(nestedValue(BinaryPlist::MaxDepth));
    QVERIFY(deepest.ok());
    QVERIFY(BinaryPlist::read(*deepest).ok());
    // The writer applies the same limit, so it never writes a file its reader would refuse.
    const Result<QByteArray> tooDeep = BinaryPlist::write(nestedValue(BinaryPlist::MaxDepth + 1));
    QVERIFY(!tooDeep.ok());
    QVERIFY2(tooDeep.error().contains(u"deeper"_s), qPrintable(tooDeep.error()));

    // An array made to hold itself (arrayRef() does not detach while it is the only owner) is
    // refused rather than written forever.
    PlistValue selfish = PlistValue::array();
    selfish.arrayRef().append(selfish);
    QVERIFY(!BinaryPlist::write(selfish).ok());
    const_cast<PlistArray &>(selfish.toArray()).clear(); // break the cycle so nothing leaks
}

void TestBinaryPlist::sharedSubtreeCountsItsDepth()
{
    // Two chains of 300 arrays; the second ends in the first chain's head. Read on its own each is
    // shallow enough, but through the second the first sits 600 deep.
    const int chain = 300;
    // Object 0 holds references to objects 1 and 301. The path 0, 301..600, then 1..300 gives 1 +
    // 300 + 300 = 601 levels, past 512.
    QList<QByteArray> objects = {hex("a2 0001") + bigEndian(chain + 1, 2)};
    for (int i = 1; i <= chain; ++i) // objects 1..300: the first chain
        objects.append(i < chain ? hex("a1") + bigEndian(std::uint64_t(i + 1), 2) : hex("a0"));
    for (int i = chain + 1; i <= 2 * chain; ++i) // objects 301..600: the second chain, then object 1
        objects.append(hex("a1") + bigEndian(std::uint64_t(i < 2 * chain ? i + 1 : 1), 2));
    const Result<PlistValue> read = BinaryPlist::read(assemble(objects, 2, 2));
    QVERIFY(!read.ok());
    QVERIFY2(read.error().contains(u"deeper"_s), qPrintable(read.error()));
}

void TestBinaryPlist::sharedChildrenStayLinear()
{
    // 80 arrays, each holding the next twice: 2^80 paths, 81 objects. Reading shares the child,
    // and writing writes each shared container once.
    const int levels = 80;
    QList<QByteArray> objects;
    // Object i holds two 1-byte references to object i + 1, and object 80 is the integer 42.
    for (int i = 0; i < levels; ++i)
        objects.append(hex("a2") + QByteArray(2, char(i + 1)));
    objects.append(hex("10 2a"));
    const Result<PlistValue> read = BinaryPlist::read(assemble(objects));
    QVERIFY2(read.ok(), qPrintable(read.error()));
    // The same address shows both elements share one array instead of two copies.
    QCOMPARE(&read->toArray().at(0).toArray(), &read->toArray().at(1).toArray());

    const Result<QByteArray> written = BinaryPlist::write(*read);
    QVERIFY(written.ok());
    // 81 objects are written, not one per path: the writer recognises the shared array each time
    // it meets it.
    QCOMPARE(trailerOf(*written).objects, std::uint64_t(levels + 1));
    const Result<PlistValue> reread = BinaryPlist::read(*written);
    QVERIFY(reread.ok());
    PlistValue leaf = *reread;
    // Follows the second child each time, 80 levels down, to the leaf.
    for (int i = 0; i < levels; ++i)
        leaf = leaf.toArray().at(1);
    QCOMPARE(leaf, PlistValue::integer(42));
}

void TestBinaryPlist::writerRefusesWhatHasNoBinaryForm_data()
{
    QTest::addColumn<PlistValue>("value");
    QTest::addColumn<QString>("keyword");
    // A null nested in an array must be refused, not only a null at the top.
    QTest::newRow("null") << PlistValue::array({PlistValue::integer(1), PlistValue()}) << u"null"_s;
    // Half a surrogate pair: the reader refuses it as damage, so it is never written.
    QTest::newRow("lone surrogate") << PlistValue::string(QString(QChar(0xD800)) + u"x"_s)
                                    << u"U+d800 at character 0"_s;
    // A low surrogate with no high surrogate before it, this time in a dictionary key.
    QTest::newRow("lone surrogate in a key")
        << PlistValue::dictionary({{u"ok"_s + QChar(0xDC00), PlistValue::integer(1)}}) << u"surrogate pair"_s;
}

void TestBinaryPlist::writerRefusesWhatHasNoBinaryForm()
{
    QFETCH(PlistValue, value);
    QFETCH(QString, keyword);
    const Result<QByteArray> written = BinaryPlist::write(value);
    QVERIFY(!written.ok());
    QVERIFY2(written.error().contains(keyword), qPrintable(written.error()));
}

QTEST_GUILESS_MAIN(TestBinaryPlist)
#include "tst_binaryplist.moc"
