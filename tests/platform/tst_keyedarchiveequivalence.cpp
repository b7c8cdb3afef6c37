// The short ways of the keyed archive codec against the plain ones: the archiver writes binary
// archives from its flat list of objects (BinaryPlistWriter::writeKeyedArchive()) and must give
// the very bytes that writing its archive as a property list gives; the unarchiver hands a
// record's data dictionary over instead of copying it, and builds plain containers directly,
// which must not change what any reference to them decodes to; the binary reader remembers
// shared containers by where it put them, which a duplicate key must not spoil.

#include "ArchiveClassRegistry.h"
#include "ArchiveObject.h"
#include "BinaryPlist.h"
#include "KeyedArchiver.h"
#include "KeyedUnarchiver.h"
#include "Plist.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ArchiveObject)
Q_DECLARE_METATYPE(PlistValue)

namespace {

// A record with a data dictionary, as the database's items are; decoding asks for the dictionary
// twice and as an object, so that handing it over the first time shows if it spoils the others.
class DataRecord : public Archivable
{
public:
    PlistDictionary data;
    PlistDictionary again;
    PlistValue asObject;

    QString className() const override { return u"Item"_s; }
    void encodeWithCoder(KeyedArchiver &coder) const override { coder.encodeObject(data, u"idat"_s); }
    static Result<std::shared_ptr<Archivable>> decode(KeyedUnarchiver &coder)
    {
        auto record = std::make_shared<DataRecord>();
        record->data = coder.decodeDictionary(u"idat"_s);
        record->again = coder.decodeDictionary(u"idat"_s);
        record->asObject = coder.decodePlist(u"idat"_s);
        return std::shared_ptr<Archivable>(record);
    }
};

// A coder key of a length no other text of the archives below has.
const QString LongKey = u"a coder key of a length of its own"_s;

// A record with other records and inline values, under keys that need escaping too.
class LinkRecord : public Archivable
{
public:
    QList<std::shared_ptr<Archivable>> links;
    PlistDictionary data;
    QByteArray bytes;

    QString className() const override { return u"Link"_s; }
    QStringList classHierarchy() const override { return {u"Link"_s, u"Chain"_s, u"NSObject"_s}; }
    void encodeWithCoder(KeyedArchiver &coder) const override
    {
        coder.encodeBytes(bytes, u"fink"_s);
        coder.encodeInt(7, u"$count"_s);
        coder.encodeBool(true, u"flag"_s);
        coder.encodeBool(false, LongKey);
        coder.encodeDouble(0.25, u"ratio"_s);
        coder.encodeObject(data, u"ldat"_s);
        coder.encodeRecords(links, u"links"_s);
        coder.encodeInt64(-5, u"fink"_s); // replaces the bytes in their place
    }
};

class NamelessRecord : public Archivable
{
public:
    QString className() const override { return {}; }
    void encodeWithCoder(KeyedArchiver &) const override { }
};

PlistValue str(const QString &text)
{
    return PlistValue::string(text);
}

PlistDictionary sampleData(int i)
{
    PlistDictionary d;
    d.append(u"path"_s, str(u"/home/someone/Ablage – %1/document %1.pdf"_s.arg(i)));
    d.append(u"fnum"_s, PlistValue::unsignedInteger(quint64(i) * 977u + 12345u));
    d.append(u"size"_s, PlistValue::integer(-i, 4));
    d.append(u"cdat"_s, PlistValue::date(700000000.5 + i));
    d.append(u"hits"_s, PlistValue::boolean(i % 2 == 0));
    d.append(u"real"_s, PlistValue::real(1.5, true));
    d.append(u"blob"_s, PlistValue::data(QByteArray("\x00\x01\xff", 3)));
    return d;
}

std::shared_ptr<DataRecord> dataRecord(PlistDictionary data)
{
    auto record = std::make_shared<DataRecord>();
    record->data = std::move(data);
    return record;
}

// A keyed archive put together by hand: objects[0] is "$null"; root refers to objects[1].
PlistValue archiveOf(PlistArray objects)
{
    return PlistValue::dictionary({{u"$archiver"_s, str(u"NSKeyedArchiver"_s)},
                                   {u"$objects"_s, PlistValue::array(std::move(objects))},
                                   {u"$top"_s, PlistValue::dictionary({{u"root"_s, PlistValue::uid(1)}})},
                                   {u"$version"_s, PlistValue::integer(100000)}});
}

PlistValue classOf(const QStringList &names)
{
    PlistArray classes;
    for (const QString &name : names)
        classes.append(str(name));
    return PlistValue::dictionary(
        {{u"$classname"_s, str(names.first())}, {u"$classes"_s, PlistValue::array(classes)}});
}

PlistValue uids(std::initializer_list<std::uint64_t> list)
{
    PlistArray array;
    for (const std::uint64_t uid : list)
        array.append(PlistValue::uid(uid));
    return PlistValue::array(array);
}

ArchiveClassRegistry registry()
{
    ArchiveClassRegistry classes;
    classes.registerClass(u"Item"_s, &DataRecord::decode);
    return classes;
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A binary property list of one-byte offsets and references around the given objects, the first
// the top object.
QByteArray assemble(const QList<QByteArray> &objects)
{
    QByteArray file("bplist00");
    QByteArray offsets;
    for (const QByteArray &object : objects) {
        offsets += char(file.size());
        file += object;
    }
    const qsizetype table = file.size();
    file += offsets + QByteArray(6, '\0') + char(1) + char(1);
    for (const qsizetype field : {objects.size(), qsizetype(0), table})
        file += QByteArray::fromHex(QByteArray::number(qulonglong(field), 16).rightJustified(16, '0'));
    return file;
}

} // namespace

class TestKeyedArchiveEquivalence : public QObject
{
    Q_OBJECT

private slots:
    void binaryArchiveIsTheGenericOne_data();
    void binaryArchiveIsTheGenericOne();
    void binaryArchiveFailsAlike();
    void handedOverDictionaryDecodesAgain_data();
    void handedOverDictionaryDecodesAgain();
    void duplicateKeys_data();
    void duplicateKeys();
    void readerKeepsReplacedValue_data();
    void readerKeepsReplacedValue();
    void binaryDecodesAsTree();
};

void TestKeyedArchiveEquivalence::binaryArchiveIsTheGenericOne_data()
{
    QTest::addColumn<ArchiveObject>("root");

    // The writer lists the objects of a small archive before it writes them, and writes those of
    // a large one as it goes; both ways, with references of one byte and of two.
    QList<std::shared_ptr<DataRecord>> items;
    for (int i = 0; i < 300; ++i) {
        items.append(dataRecord(sampleData(i)));
        if (i == 0 || i == 39)
            QTest::addRow("records with plain data, %d", i + 1) << ArchiveObject::records(items);
    }
    QTest::newRow("records with plain data, 300") << ArchiveObject::records(items);

    // Texts that are also keys or class names of the archive are one object in the file; texts
    // of the same length are not.
    PlistDictionary clashing;
    const QStringList texts = {u"idat"_s,       u"$class"_s,  u"NS.keys"_s,
                               u"NS.objects"_s, u"NS.time"_s, u"$null"_s,
                               u"NSObject"_s,   u"Item"_s,    u"NSMutableDictionary"_s,
                               u"$classes"_s,   u"root"_s,    u"NSKeyedArchiver"_s,
                               u"$archiver"_s,  u"abcd"_s,    u"$clasz"_s,
                               u"Chain"_s,      u"$$count"_s, u"fink"_s};
    for (const QString &text : texts)
        clashing.append(u"key "_s + text, str(text));
    clashing.append(u"idat"_s, str(u"idat"_s));
    QTest::newRow("texts that are keys and class names")
        << ArchiveObject::records(QList<std::shared_ptr<DataRecord>>{dataRecord(clashing)});

    const QString longKey = QString(300, u'k');
    PlistDictionary longTexts;
    longTexts.append(longKey, str(longKey));
    longTexts.append(u"other"_s, str(QString(300, u'x')));
    longTexts.append(u"longer"_s, str(QString(257, u'k')));
    longTexts.append(u"unicode"_s, str(u"Grüße, 😀"_s));
    longTexts.append(u"Schlüssel"_s, str(u"Schlüssel"_s));
    QTest::newRow("long and non-ASCII texts")
        << ArchiveObject::records(QList<std::shared_ptr<DataRecord>>{dataRecord(longTexts)});

    const PlistValue shared = PlistValue::array({str(u"a"_s), PlistValue::emptyDictionary(), PlistValue()});
    PlistDictionary first;
    first.append(u"list"_s, shared);
    first.append(u"empty"_s, PlistValue::array());
    PlistDictionary second;
    second.append(u"list"_s, shared);
    second.append(u"nested"_s, PlistValue::dictionary({{u"list"_s, shared}}));
    second.append(u"the text of a key"_s, str(LongKey));
    auto once = dataRecord(first);
    auto link = std::make_shared<LinkRecord>();
    link->bytes = "alias";
    link->data = second;
    link->links = {once, dataRecord(second), once};
    QTest::newRow("shared containers and records, inline values") << ArchiveObject(link);

    QTest::newRow("dictionary of records and values")
        << ArchiveObject::dictionary({{u"record"_s, ArchiveObject(once)},
                                      {u"text"_s, ArchiveObject(u"idat"_s)},
                                      {u"date"_s, ArchiveObject(PlistValue::date(1.0))},
                                      {u"none"_s, ArchiveObject()}});

    // More than 65,536 objects: references of four bytes.
    PlistArray many;
    for (int i = 0; i < 70000; ++i)
        many.append(str(QString::number(i)));
    QTest::newRow("many objects") << ArchiveObject(PlistValue::array(many));
    QTest::newRow("a plain value") << ArchiveObject(str(u"$null"_s));
    QTest::newRow("nil") << ArchiveObject();
}

void TestKeyedArchiveEquivalence::binaryArchiveIsTheGenericOne()
{
    QFETCH(ArchiveObject, root);
    const Result<PlistValue> plist = KeyedArchiver::archivedPlist(root);
    QVERIFY2(plist.ok(), qPrintable(plist.error()));
    const Result<QByteArray> generic = Plist::write(*plist, Plist::Format::Binary);
    QVERIFY2(generic.ok(), qPrintable(generic.error()));

    const Result<QByteArray> bytes = KeyedArchiver::archiveRootObject(root);
    QVERIFY2(bytes.ok(), qPrintable(bytes.error()));
    QCOMPARE(bytes->size(), generic->size());
    QVERIFY(*bytes == *generic);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"archive.data"_s);
    const Status written = KeyedArchiver::archiveRootObjectToFile(root, path);
    QVERIFY2(written.ok(), qPrintable(written.error()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == *generic);
}

void TestKeyedArchiveEquivalence::binaryArchiveFailsAlike()
{
    const QList<ArchiveObject> roots = {
        ArchiveObject(std::make_shared<NamelessRecord>()),
        ArchiveObject(PlistValue::array({str(u"a"_s), PlistValue::uid(3)})),
    };
    for (const ArchiveObject &root : roots) {
        const Result<PlistValue> plist = KeyedArchiver::archivedPlist(root);
        const Result<QByteArray> bytes = KeyedArchiver::archiveRootObject(root);
        QVERIFY(!plist.ok());
        QVERIFY(!bytes.ok());
        QCOMPARE(bytes.error(), plist.error());
        QTemporaryDir dir;
        const Status written = KeyedArchiver::archiveRootObjectToFile(root, dir.filePath(u"x"_s));
        QCOMPARE(written.error(), plist.error());
        QVERIFY(!QFile::exists(dir.filePath(u"x"_s)));
    }
}

void TestKeyedArchiveEquivalence::handedOverDictionaryDecodesAgain_data()
{
    QTest::addColumn<PlistValue>("archive");
    QTest::addColumn<int>("records");

    // Objects: 2 the root array's class, 3 and 4 records, 5 the shared dictionary, 6 to 9
    // classes and texts.
    const PlistValue dictionary = PlistValue::dictionary(
        {{u"$class"_s, PlistValue::uid(7)}, {u"NS.keys"_s, uids({8})}, {u"NS.objects"_s, uids({9})}});
    const PlistValue record =
        PlistValue::dictionary({{u"$class"_s, PlistValue::uid(6)}, {u"idat"_s, PlistValue::uid(5)}});
    const PlistValue arrayClass = classOf({u"NSArray"_s, u"NSObject"_s});
    const PlistArray tail = {dictionary, classOf({u"Item"_s, u"NSObject"_s}),
                             classOf({u"NSDictionary"_s, u"NSObject"_s}), str(u"k"_s), str(u"v"_s)};
    auto objects = [&](const PlistValue &root) {
        PlistArray list = {str(u"$null"_s), root, arrayClass, record, record};
        list.append(tail);
        return list;
    };
    QTest::newRow("two records, then the array")
        << archiveOf(objects(PlistValue::dictionary(
               {{u"$class"_s, PlistValue::uid(2)}, {u"NS.objects"_s, uids({3, 4, 5})}})))
        << 2;
    QTest::newRow("the array first") << archiveOf(objects(
                                            PlistValue::dictionary({{u"$class"_s, PlistValue::uid(2)},
                                                                    {u"NS.objects"_s, uids({5, 3, 5, 4})}})))
                                     << 2;
}

void TestKeyedArchiveEquivalence::handedOverDictionaryDecodesAgain()
{
    QFETCH(PlistValue, archive);
    QFETCH(int, records);
    const PlistDictionary expected{{u"k"_s, str(u"v"_s)}};

    const Result<ArchiveObject> root = KeyedUnarchiver::unarchive(archive, registry());
    QVERIFY2(root.ok(), qPrintable(root.error()));
    int seen = 0;
    for (const ArchiveObject &element : root->toList()) {
        if (const auto record = element.recordAs<DataRecord>()) {
            ++seen;
            QCOMPARE(record->data, expected);
            QCOMPARE(record->again, expected);
            QCOMPARE(record->asObject, PlistValue::dictionary(expected));
        } else {
            QCOMPARE(element.toPlist(), PlistValue::dictionary(expected));
        }
    }
    QCOMPARE(seen, records);
    // Both references of the array to the dictionary are one object.
    const ArchiveObject::List list = root->toList();
    if (list.size() == 4)
        QCOMPARE(list.at(0).identity(), list.at(2).identity());
}

void TestKeyedArchiveEquivalence::duplicateKeys_data()
{
    QTest::addColumn<QList<QString>>("keys");
    QTest::addColumn<QList<int>>("values");   // 0 stands for the record, n > 0 for the text "vn"
    QTest::addColumn<QList<int>>("expected"); // what each distinct key holds, in order

    QTest::newRow("a later text replaces a text")
        << QList<QString>{u"a"_s, u"b"_s, u"a"_s} << QList<int>{1, 2, 3} << QList<int>{3, 2};
    QTest::newRow("a text replaces the record")
        << QList<QString>{u"a"_s, u"b"_s, u"a"_s} << QList<int>{0, 2, 3} << QList<int>{3, 2};
    QTest::newRow("the record replaces a text")
        << QList<QString>{u"a"_s, u"b"_s, u"a"_s} << QList<int>{1, 2, 0} << QList<int>{0, 2};
    QList<QString> many;
    QList<int> manyValues;
    QList<int> manyExpected;
    for (int i = 0; i < 20; ++i) {
        many.append(u"key %1"_s.arg(i % 12));
        manyValues.append(i + 1);
        if (i < 12)
            manyExpected.append(i + 1 + (i < 8 ? 12 : 0));
    }
    QTest::newRow("many keys, some twice") << many << manyValues << manyExpected;
    QTest::newRow("same length, same start")
        << QList<QString>{u"abcd"_s, u"abce"_s, u"abcd"_s} << QList<int>{1, 2, 3} << QList<int>{3, 2};
}

void TestKeyedArchiveEquivalence::duplicateKeys()
{
    QFETCH(QList<QString>, keys);
    QFETCH(QList<int>, values);
    QFETCH(QList<int>, expected);

    // Objects: 1 the dictionary, 2 its class, 3 a record, 4 the record's class and data, then
    // the keys and the texts.
    PlistArray objects = {
        str(u"$null"_s),
        {},
        classOf({u"NSMutableDictionary"_s, u"NSDictionary"_s}),
        PlistValue::dictionary({{u"$class"_s, PlistValue::uid(4)}, {u"idat"_s, PlistValue::uid(5)}}),
        classOf({u"Item"_s}),
        PlistValue::dictionary({{u"$class"_s, PlistValue::uid(2)}})};
    PlistArray keyRefs;
    PlistArray valueRefs;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        keyRefs.append(PlistValue::uid(std::uint64_t(objects.size())));
        objects.append(str(keys.at(i)));
        if (values.at(i) == 0) {
            valueRefs.append(PlistValue::uid(3));
        } else {
            valueRefs.append(PlistValue::uid(std::uint64_t(objects.size())));
            objects.append(str(u"v%1"_s.arg(values.at(i))));
        }
    }
    objects[1] = PlistValue::dictionary({{u"$class"_s, PlistValue::uid(2)},
                                         {u"NS.keys"_s, PlistValue::array(keyRefs)},
                                         {u"NS.objects"_s, PlistValue::array(valueRefs)}});
    const Result<ArchiveObject> root = KeyedUnarchiver::unarchive(archiveOf(objects), registry());
    QVERIFY2(root.ok(), qPrintable(root.error()));

    const ArchiveObject::Entries entries = root->toEntries();
    QCOMPARE(qsizetype(entries.size()), expected.size());
    QCOMPARE(root->isValue(), !expected.contains(0)); // plain unless a record stayed in it
    QStringList order;
    for (const QString &key : keys) {
        if (!order.contains(key))
            order.append(key);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries[i].first, order.at(qsizetype(i)));
        if (expected.at(qsizetype(i)) == 0)
            QVERIFY(entries[i].second.recordAs<DataRecord>());
        else
            QCOMPARE(entries[i].second.toPlist(), str(u"v%1"_s.arg(expected.at(qsizetype(i)))));
    }
}

void TestKeyedArchiveEquivalence::readerKeepsReplacedValue_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<PlistValue>("expected");

    const PlistValue container = PlistValue::array({PlistValue::boolean(true)});
    // {a: [true], a: 2, b: [true]}: the array the duplicate replaced is the one "b" refers to.
    QTest::newRow("replaced container referred to again")
        << assemble({hex("d3 01 01 04 02 03 02"), hex("51 61"), hex("a1 05"), hex("10 02"), hex("51 62"),
                     hex("09")})
        << PlistValue::dictionary({{u"a"_s, PlistValue::integer(2)}, {u"b"_s, container}});
    // {a: [true], a: 2, b: [[true]]}: referred to again from deeper down.
    QTest::newRow("replaced container referred to from inside another")
        << assemble({hex("d3 01 01 04 02 03 06"), hex("51 61"), hex("a1 05"), hex("10 02"), hex("51 62"),
                     hex("09"), hex("a1 02")})
        << PlistValue::dictionary(
               {{u"a"_s, PlistValue::integer(2)}, {u"b"_s, PlistValue::array({container})}});
    // {a: 2, a: [true], b: [true]}: the value that stays is the one referred to again.
    QTest::newRow("kept container referred to again")
        << assemble({hex("d3 01 01 04 03 02 02"), hex("51 61"), hex("a1 05"), hex("10 02"), hex("51 62"),
                     hex("09")})
        << PlistValue::dictionary({{u"a"_s, container}, {u"b"_s, container}});
}

void TestKeyedArchiveEquivalence::readerKeepsReplacedValue()
{
    QFETCH(QByteArray, file);
    QFETCH(PlistValue, expected);
    const Result<PlistValue> read = BinaryPlist::read(file);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(*read, expected);
}

// The binary source remembers where each key lies in dictionaries of the same key objects; records
// whose keys come in other orders, in other numbers or beside more keys than it remembers must
// decode as they do from the value tree.
void TestKeyedArchiveEquivalence::binaryDecodesAsTree()
{
    // Objects: 1 the root array, 2 an array's class, 3 a record's class, 4 a dictionary's class,
    // 5 a date's class, then per record: the record, its data dictionary, a date, a text.
    PlistArray objects = {str(u"$null"_s),
                          {},
                          classOf({u"NSArray"_s}),
                          classOf({u"Item"_s}),
                          classOf({u"NSMutableDictionary"_s, u"NSDictionary"_s}),
                          classOf({u"NSDate"_s})};
    const auto uid = [](qsizetype n) { return PlistValue::uid(std::uint64_t(n)); };
    const PlistValue keyA = str(u"a"_s);
    const PlistValue keyB = str(u"b"_s);
    objects.append({keyA, keyB});
    const qsizetype a = objects.size() - 2;
    PlistArray records;
    PlistArray expected;
    for (int i = 0; i < 60; ++i) {
        const qsizetype record = objects.size();
        records.append(uid(record));
        const qsizetype data = record + 1;
        const qsizetype date = record + 2;
        const qsizetype text = record + 3;
        PlistDictionary recordKeys;
        if (i % 3 == 0) {
            recordKeys = {{u"$class"_s, uid(3)}, {u"idat"_s, uid(data)}};
        } else if (i % 3 == 1) {
            recordKeys = {{u"idat"_s, uid(data)}, {u"$class"_s, uid(3)}};
        } else {
            recordKeys = {{u"$class"_s, uid(3)}, {u"extra"_s, str(u"x"_s)}, {u"idat"_s, uid(data)}};
            for (int k = 0; k < (i % 2) * 9; ++k)
                recordKeys.append(u"more %1"_s.arg(k), PlistValue::integer(k));
        }
        const PlistValue dateKeys =
            i % 2 ? PlistValue::dictionary(
                        {{u"NS.time"_s, PlistValue::real(1000.0 + i)}, {u"$class"_s, uid(5)}})
                  : PlistValue::dictionary(
                        {{u"$class"_s, uid(5)}, {u"NS.time"_s, PlistValue::real(1000.0 + i)}});
        const bool swapped = i % 4 == 3;
        objects.append(PlistValue::dictionary(recordKeys));
        objects.append(PlistValue::dictionary(
            {{u"$class"_s, uid(4)},
             {u"NS.keys"_s, swapped ? uids({std::uint64_t(a + 1), std::uint64_t(a)})
                                    : uids({std::uint64_t(a), std::uint64_t(a + 1)})},
             {u"NS.objects"_s, swapped ? uids({std::uint64_t(text), std::uint64_t(date)})
                                       : uids({std::uint64_t(date), std::uint64_t(text)})}}));
        objects.append(dateKeys);
        objects.append(str(u"text %1"_s.arg(i)));
        PlistDictionary want;
        want.append(swapped ? u"b"_s : u"a"_s,
                    swapped ? str(u"text %1"_s.arg(i)) : PlistValue::date(1000.0 + i));
        want.append(swapped ? u"a"_s : u"b"_s,
                    swapped ? PlistValue::date(1000.0 + i) : str(u"text %1"_s.arg(i)));
        expected.append(PlistValue::dictionary(want));
    }
    objects[1] =
        PlistValue::dictionary({{u"$class"_s, uid(2)}, {u"NS.objects"_s, PlistValue::array(records)}});
    const PlistValue archive = archiveOf(objects);
    const Result<QByteArray> bytes = Plist::write(archive, Plist::Format::Binary);
    QVERIFY2(bytes.ok(), qPrintable(bytes.error()));

    const Result<ArchiveObject> fromTree = KeyedUnarchiver::unarchive(archive, registry());
    const Result<ArchiveObject> fromBytes = KeyedUnarchiver::unarchive(*bytes, registry());
    QVERIFY2(fromTree.ok(), qPrintable(fromTree.error()));
    QVERIFY2(fromBytes.ok(), qPrintable(fromBytes.error()));
    const QList<std::shared_ptr<DataRecord>> treeRecords = fromTree->recordsAs<DataRecord>();
    const QList<std::shared_ptr<DataRecord>> byteRecords = fromBytes->recordsAs<DataRecord>();
    QCOMPARE(byteRecords.size(), expected.size());
    QCOMPARE(treeRecords.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(PlistValue::dictionary(byteRecords.at(i)->data), expected.at(i));
        QCOMPARE(PlistValue::dictionary(treeRecords.at(i)->data), expected.at(i));
    }
}

QTEST_GUILESS_MAIN(TestKeyedArchiveEquivalence)
#include "tst_keyedarchiveequivalence.moc"
