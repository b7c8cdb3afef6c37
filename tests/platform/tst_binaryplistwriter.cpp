// The binary writer puts every object into the output as it meets it, with references of four
// bytes that it narrows afterwards to the size the object count needs, moving every object down:
// the files must come out exactly as if the references had had their size from the start, with
// equal strings written once however their texts are held.

#include "BinaryPlist.h"
#include "PlistValue.h"

#include <QtEndian>
#include <QtTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PlistValue)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray bigEndian(std::uint64_t value, int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[size - 1 - i] = char(value >> (8 * i));
    return bytes;
}

// The file a writer must make of objects (each a sequence of bytes, in their order) with 1-byte
// offsets and references.
QByteArray file(const QList<QByteArray> &objects, int refSize = 1)
{
    QByteArray bytes("bplist00");
    QList<std::uint64_t> offsets;
    for (const QByteArray &object : objects) {
        offsets.append(std::uint64_t(bytes.size()));
        bytes += object;
    }
    const std::uint64_t table = std::uint64_t(bytes.size());
    const int offsetSize = table < 256 ? 1 : table < 65536 ? 2 : 4;
    for (const std::uint64_t offset : offsets)
        bytes += bigEndian(offset, offsetSize);
    bytes += QByteArray(6, '\0');
    bytes += char(offsetSize);
    bytes += char(refSize);
    bytes += bigEndian(std::uint64_t(objects.size()), 8) + bigEndian(0, 8) + bigEndian(table, 8);
    return bytes;
}

// A text equal to text that does not share its memory.
QString separateCopy(const QString &text)
{
    return QString(text.constData(), text.size());
}

} // namespace

class TestBinaryPlistWriter : public QObject
{
    Q_OBJECT

private slots:
    void exactBytes_data()
    {
        QTest::addColumn<PlistValue>("value");
        QTest::addColumn<QByteArray>("expected");

        // Fifteen entries: the count follows the marker as an integer, so the references start
        // two bytes later than a small container's.
        PlistDictionary fifteen;
        QList<QByteArray> keys;
        QList<QByteArray> values;
        QByteArray header = hex("df 10 0f");
        for (int i = 0; i < 15; ++i) {
            fifteen.append(u"k%1"_s.arg(i, 2, 10, QLatin1Char('0')), PlistValue::integer(i));
            header += char(1 + i);
            keys.append(hex("53 6b") + QByteArray::number(i).rightJustified(2, '0'));
            values.append(hex("10") + char(i));
        }
        for (int i = 0; i < 15; ++i)
            header += char(16 + i);
        QTest::newRow("dictionary of fifteen")
            << PlistValue::dictionary(fifteen) << file(QList<QByteArray>{header} + keys + values);

        // Equal texts held apart are one object; a shared array is written once.
        const PlistValue shared = PlistValue::array({PlistValue::integer(5), PlistValue::string(u"ab"_s)});
        PlistDictionary inner;
        inner.append(separateCopy(u"ab"_s), PlistValue::real(0.5));
        QTest::newRow("shared and repeated")
            << PlistValue::array({PlistValue::string(u"ab"_s), PlistValue::dictionary(inner), shared, shared,
                                  PlistValue::string(separateCopy(u"ab"_s))})
            << file({hex("a5 01 02 04 04 01"), hex("52 6162"), hex("d1 01 03"), hex("23 3fe0000000000000"),
                     hex("a2 05 01"), hex("10 05")});

        // Texts that are not ASCII, data and nested containers all move down by different
        // amounts when the references narrow.
        QTest::newRow("mixed") << PlistValue::array(
                                      {PlistValue::string(u"é"_s), PlistValue::data(hex("0102")),
                                       PlistValue::array({PlistValue::array({PlistValue::boolean(true)})})})
                               << file({hex("a3 01 02 03"), hex("61 00e9"), hex("42 0102"), hex("a1 04"),
                                        hex("a1 05"), hex("09")});
    }

    void exactBytes()
    {
        QFETCH(PlistValue, value);
        QFETCH(QByteArray, expected);
        const Result<QByteArray> bytes = BinaryPlist::write(value);
        QVERIFY2(bytes.ok(), qPrintable(bytes.error()));
        QCOMPARE(bytes->toHex(' '), expected.toHex(' '));
    }

    // Round trips across the sizes where the references take 1, 2 and 4 bytes, with texts of
    // every length in between, each written once however often it occurs.
    void narrowedReferencesReadBack_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("refSize");
        QTest::newRow("1 byte") << 60 << 1;
        QTest::newRow("2 bytes") << 3000 << 2;
        QTest::newRow("4 bytes") << 40000 << 4;
    }

    void narrowedReferencesReadBack()
    {
        QFETCH(int, count);
        QFETCH(int, refSize);
        PlistArray records;
        for (int i = 0; i < count; ++i) {
            PlistDictionary record;
            record.append(u"name"_s, PlistValue::string(QString(i % 40, QLatin1Char('a' + i % 26))));
            record.append(separateCopy(u"path"_s), PlistValue::string(u"/files/%1"_s.arg(i)));
            record.append(u"size"_s, PlistValue::unsignedInteger(std::uint64_t(i) * 1000003));
            records.append(PlistValue::dictionary(record));
        }
        const PlistValue value = PlistValue::array(records);
        const Result<QByteArray> bytes = BinaryPlist::write(value);
        QVERIFY2(bytes.ok(), qPrintable(bytes.error()));
        QCOMPARE(int(bytes->at(bytes->size() - 32 + 7)), refSize);
        // The array, per record a dictionary, its path and its size, the three keys and at most
        // 26 * 40 names: nothing written twice.
        const std::uint64_t objects = qFromBigEndian<quint64>(bytes->constData() + bytes->size() - 24);
        QVERIFY(objects <= std::uint64_t(1 + 3 * count + 3 + std::min(count, 26 * 40)));
        const Result<PlistValue> read = BinaryPlist::read(*bytes);
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QCOMPARE(*read, value);
    }
};

QTEST_GUILESS_MAIN(TestBinaryPlistWriter)
#include "tst_binaryplistwriter.moc"
