/*
 * The keyed archiver and unarchiver are tested end to end: plain values and records are written
 * with KeyedArchiver and read back with KeyedUnarchiver, which uses an ArchiveClassRegistry to map
 * class names to decode factories. Results are checked by value, by shared identity and by the raw
 * layout of the archive's "$objects" property list. Four record classes in the anonymous namespace
 * encode themselves under short coder keys and decode through static factories, which testRegistry
 * registers under the same names their className answers. The describe functions turn a PlistValue
 * or ArchiveObject graph into JSON in the form make_fixtures.py prints, so a python3 plistlib
 * reader can be compared with this one. Fixture files supply hand-made and malformed archives, and
 * the file tests cover writing in pieces and failed writes.
 */
#include "ArchiveClassRegistry.h"
#include "ArchiveObject.h"
#include "KeyedArchiver.h"
#include "KeyedUnarchiver.h"
#include "Plist.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <limits>
#include <optional>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

// These declarations let QTest data columns and QFETCH carry the archive types.
Q_DECLARE_METATYPE(ArchiveObject)
Q_DECLARE_METATYPE(PlistDictionary)
Q_DECLARE_METATYPE(Plist::Format)

// Records for the tests only, shaped like the database's: a folder with alias bytes, a data
// dictionary, items and rules; and a counter that uses the inline encodings.
namespace {

// The factory reads "idat" into a new item and always answers it. A type mismatch is left in the
// coder, and a coder failure fails the whole archive even when the factory answers an object (see
// factoryErrorsFailTheArchive).
class TestItem : public Archivable
{
public:
    PlistDictionary data;

    QString className() const override { return u"Item"_s; }
    void encodeWithCoder(KeyedArchiver &coder) const override { coder.encodeObject(data, u"idat"_s); }
    static Result<std::shared_ptr<Archivable>> decode(KeyedUnarchiver &coder)
    {
        auto item = std::make_shared<TestItem>();
        item->data = coder.decodeDictionary(u"idat"_s);
        return std::shared_ptr<Archivable>(item);
    }
};

// This class works like TestItem, with its dictionary stored under "rdat".
class TestRule : public Archivable
{
public:
    PlistDictionary data;

    QString className() const override { return u"Rule"_s; }
    void encodeWithCoder(KeyedArchiver &coder) const override { coder.encodeObject(data, u"rdat"_s); }
    static Result<std::shared_ptr<Archivable>> decode(KeyedUnarchiver &coder)
    {
        auto rule = std::make_shared<TestRule>();
        rule->data = coder.decodeDictionary(u"rdat"_s);
        return std::shared_ptr<Archivable>(rule);
    }
};

class TestFolder : public Archivable
{
public:
    QByteArray alias;
    PlistDictionary data;
    // "fist" is written only when items is set, and decode restores it only when containsValue
    // finds the key. A folder never checked therefore round-trips as no list, not as an empty
    // list.
    std::optional<QList<std::shared_ptr<TestItem>>> items; // none until the folder was checked
    QList<std::shared_ptr<TestRule>> rules;

    QString className() const override { return u"Folder"_s; }
    void encodeWithCoder(KeyedArchiver &coder) const override
    {
        // The alias is written inline as data, not as a separate object; the layout test compares
        // "fink" with the raw bytes directly.
        coder.encodeBytes(alias, u"fink"_s);
        coder.encodeObject(data, u"fdat"_s);
        if (items)
            coder.encodeRecords(*items, u"fist"_s);
        coder.encodeRecords(rules, u"full"_s);
    }
    static Result<std::shared_ptr<Archivable>> decode(KeyedUnarchiver &coder)
    {
        auto folder = std::make_shared<TestFolder>();
        folder->alias = coder.decodeBytes(u"fink"_s);
        folder->data = coder.decodeDictionary(u"fdat"_s);
        if (coder.containsValue(u"fist"_s))
            folder->items = coder.decodeRecords<TestItem>(u"fist"_s);
        folder->rules = coder.decodeRecords<TestRule>(u"full"_s);
        return std::shared_ptr<Archivable>(folder);
    }
};

// The record uses each inline number encoding: int, int64, bool and double. odd is stored as an
// object under a key beginning with "$", which the archiver must escape. link can hold any record,
// including the counter itself.
class TestCounter : public Archivable
{
public:
    int count = 0;
    qint64 big = 0;
    bool flag = false;
    double ratio = 0;
    QString odd;
    std::shared_ptr<Archivable> link;

    QString className() const override { return u"Counter"_s; }
    // The three-name ancestry is written as the class's "$classes". The other test classes rely on
    // the default, which the layout test expects to be their own name followed by NSObject.
    QStringList classHierarchy() const override { return {u"Counter"_s, u"Tally"_s, u"NSObject"_s}; }
    void encodeWithCoder(KeyedArchiver &coder) const override
    {
        coder.encodeInt(count, u"count"_s);
        coder.encodeInt64(big, u"big"_s);
        coder.encodeBool(flag, u"flag"_s);
        coder.encodeDouble(ratio, u"ratio"_s);
        coder.encodeObject(odd, u"$odd"_s);
        coder.encodeObject(link, u"link"_s);
    }
    static Result<std::shared_ptr<Archivable>> decode(KeyedUnarchiver &coder)
    {
        auto counter = std::make_shared<TestCounter>();
        counter->count = coder.decodeInt(u"count"_s);
        counter->big = coder.decodeInt64(u"big"_s);
        counter->flag = coder.decodeBool(u"flag"_s);
        counter->ratio = coder.decodeDouble(u"ratio"_s);
        // odd was encoded as an object, so it is read back as a plain value and then turned into a
        // string.
        counter->odd = coder.decodePlist(u"$odd"_s).toString();
        // A nil link decodes to a null ArchiveObject, and toRecord then gives an empty pointer.
        counter->link = coder.decodeObject(u"link"_s).toRecord();
        return std::shared_ptr<Archivable>(counter);
    }
};

// Each name must equal the className of the class registered under it, because decoding looks the
// factory up by the archived class name.
ArchiveClassRegistry testRegistry()
{
    ArchiveClassRegistry registry;
    registry.registerClass(u"Folder"_s, &TestFolder::decode);
    registry.registerClass(u"Rule"_s, &TestRule::decode);
    registry.registerClass(u"Item"_s, &TestItem::decode);
    registry.registerClass(u"Counter"_s, &TestCounter::decode);
    return registry;
}

QString fixture(const QString &name)
{
    // TIDEWICK_TEST_DATA is joined to the literal at compile time, so it must expand to a string
    // literal.
    return QStringLiteral(TIDEWICK_TEST_DATA "/archive/") + name;
}

// A plain value the way make_fixtures.py --describe writes it, so that the two readings of one
// archive can be compared.
QJsonValue describe(const PlistValue &value)
{
    // Each value becomes a one-key object naming its type, so values of different types never
    // compare equal in JSON. For example, a boolean and an integer stay apart.
    switch (value.type()) {
    case PlistValue::Type::Null: return QJsonValue::Null;
    case PlistValue::Type::Boolean: return QJsonObject{{u"bool"_s, value.toBool()}};
    case PlistValue::Type::Integer: {
        const PlistValue::Integer i = value.integerValue();
        // Integers go out as decimal strings so 64 bits survive JSON's doubles. isUnsigned chooses
        // how the bits are read: all bits set gives "18446744073709551615" when unsigned and "-1"
        // when signed.
        const QString digits = i.isUnsigned ? QString::number(i.bits) : QString::number(qint64(i.bits));
        return QJsonObject{{u"int"_s, digits}};
    }
    case PlistValue::Type::Real: return QJsonObject{{u"real"_s, value.toDouble()}};
    case PlistValue::Type::String: return QJsonObject{{u"string"_s, value.toString()}};
    case PlistValue::Type::Date: return QJsonObject{{u"date"_s, value.toDate()}};
    case PlistValue::Type::Data:
        return QJsonObject{{u"data"_s, QString::fromLatin1(value.toData().toBase64())}};
    case PlistValue::Type::Array: {
        QJsonArray items;
        for (const PlistValue &item : value.toArray())
            items.append(describe(item));
        return QJsonObject{{u"array"_s, items}};
    }
    case PlistValue::Type::Dictionary: {
        QJsonObject entries;
        for (const auto &[key, item] : value.toDictionary())
            entries.insert(key, describe(item));
        return QJsonObject{{u"dict"_s, entries}};
    }
    case PlistValue::Type::Uid: break;
    }
    // A decoded graph should hold no UID. The marker string makes one show up as a mismatch
    // instead of being dropped.
    return u"unexpected UID"_s;
}

QJsonValue describe(const ArchiveObject &object);

// A record's fields are written under the same keys its encodeWithCoder uses, next to its class
// name. "fist" is left out when items is unset, as in encoding, and an unknown record type yields
// an empty key object.
QJsonObject describeRecord(const Archivable &record)
{
    QJsonObject keys;
    if (auto folder = dynamic_cast<const TestFolder *>(&record)) {
        keys.insert(u"fink"_s, describe(PlistValue::data(folder->alias)));
        keys.insert(u"fdat"_s, describe(PlistValue::dictionary(folder->data)));
        if (folder->items)
            keys.insert(u"fist"_s, describe(ArchiveObject::records(*folder->items)));
        keys.insert(u"full"_s, describe(ArchiveObject::records(folder->rules)));
    } else if (auto rule = dynamic_cast<const TestRule *>(&record)) {
        keys.insert(u"rdat"_s, describe(PlistValue::dictionary(rule->data)));
    } else if (auto item = dynamic_cast<const TestItem *>(&record)) {
        keys.insert(u"idat"_s, describe(PlistValue::dictionary(item->data)));
    } else if (auto counter = dynamic_cast<const TestCounter *>(&record)) {
        keys.insert(u"count"_s, describe(PlistValue::integer(counter->count)));
        keys.insert(u"big"_s, describe(PlistValue::integer(counter->big)));
        keys.insert(u"flag"_s, describe(PlistValue::boolean(counter->flag)));
        keys.insert(u"ratio"_s, describe(PlistValue::real(counter->ratio)));
        keys.insert(u"$odd"_s, describe(PlistValue::string(counter->odd)));
        keys.insert(u"link"_s, describe(ArchiveObject(counter->link)));
    }
    return QJsonObject{{u"record"_s, record.className()}, {u"keys"_s, keys}};
}

QJsonValue describe(const ArchiveObject &object)
{
    // Plain values go to the PlistValue overload and records go to describeRecord; a kind not
    // handled here yields an undefined JSON value.
    switch (object.kind()) {
    case ArchiveObject::Kind::Null: return QJsonValue::Null;
    case ArchiveObject::Kind::Value: return describe(object.toPlist());
    case ArchiveObject::Kind::Array: {
        QJsonArray items;
        for (const ArchiveObject &item : object.toList())
            items.append(describe(item));
        return QJsonObject{{u"array"_s, items}};
    }
    case ArchiveObject::Kind::Dictionary: {
        QJsonObject entries;
        for (const auto &[key, item] : object.toEntries())
            entries.insert(key, describe(item));
        return QJsonObject{{u"dict"_s, entries}};
    }
    case ArchiveObject::Kind::Record: return describeRecord(*object.toRecord());
    }
    return {};
}

// How make_fixtures.py, an independent reader built on plistlib, sees an archive file.
std::optional<QJsonValue> describeWithPython(const QString &path)
{
    // The script is run with the fixture path and waited on for up to 60 seconds. A timeout or a
    // non-zero exit prints the script's stderr and answers nullopt, which the caller's QVERIFY
    // turns into a failure.
    QProcess python;
    python.start(QStandardPaths::findExecutable(u"python3"_s),
                 {fixture(u"make_fixtures.py"_s), u"--describe"_s, path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning().noquote() << python.readAllStandardError();
        return std::nullopt;
    }
    QJsonParseError error;
    // The output is wrapped in brackets because QJsonDocument parses only an array or object at
    // top level, while the script may print a bare value such as null.
    const QJsonDocument document =
        QJsonDocument::fromJson("[" + python.readAllStandardOutput() + "]", &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document.array().at(0);
}

QByteArray compact(const QJsonValue &value)
{
    // The value is wrapped in a one-element array for the same reason, so the text reads "[...]".
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

// Every call builds new objects, so two calls give two distinct folders. The fields cover a
// non-ASCII string, a boolean, the largest unsigned 64-bit integer, a negative real, and an item
// whose "mdat" is a date. The folder holds one item and one rule.
std::shared_ptr<TestFolder> sampleFolder()
{
    auto folder = std::make_shared<TestFolder>();
    folder->alias = QByteArray("\x00\x02path\xfe", 7);
    folder->data = PlistDictionary{
        {u"name"_s, PlistValue::string(u"Downloads"_s)},
        {u"path"_s, PlistValue::string(u"~/Téléchargements"_s)},
        {u"ison"_s, PlistValue::boolean(true)},
        {u"play"_s, PlistValue::integer(2, 4)},
        {u"slow"_s, PlistValue::real(0.25)},
        {u"fnum"_s, PlistValue::unsignedInteger(std::numeric_limits<quint64>::max())},
        {u"last"_s, PlistValue::real(-123456.5)},
    };
    auto item = std::make_shared<TestItem>();
    item->data = PlistDictionary{{u"path"_s, PlistValue::string(u"~/Downloads/a.txt"_s)},
                                 {u"mdat"_s, PlistValue::date(700000000.25)},
                                 {u"hits"_s, PlistValue::integer(3)}};
    folder->items = QList<std::shared_ptr<TestItem>>{item};
    auto rule = std::make_shared<TestRule>();
    rule->data = PlistDictionary{{u"type"_s, PlistValue::integer(0)}, {u"teve"_s, PlistValue::real(13)}};
    folder->rules = {rule};
    return folder;
}

PlistValue archivedPlist(const ArchiveObject &root)
{
    // A failed archive gives a default PlistValue instead of stopping the test. Lookups on it
    // answer empty values, so the checks that follow fail.
    const Result<PlistValue> plist = KeyedArchiver::archivedPlist(root);
    return plist ? *plist : PlistValue();
}

// The object a UID in an archive's property list refers to.
PlistValue dereference(const PlistValue &archive, const PlistValue &uid)
{
    // A UID indexes "$objects". value() answers a default PlistValue for an index out of range,
    // and index 0 holds the "$null" placeholder.
    return archive.toDictionary().value(u"$objects"_s).toArray().value(qsizetype(uid.toUid()));
}

PlistValue classOf(const PlistValue &archive, const PlistValue &object)
{
    // An object's "$class" entry is a UID pointing to its class description dictionary.
    return dereference(archive, object.toDictionary().value(u"$class"_s));
}

} // namespace

class TestKeyedArchive : public QObject
{
    Q_OBJECT

private slots:
    void plainValuesRoundTrip_data();
    void plainValuesRoundTrip();
    void recordsRoundTrip();
    void sharedObjectsAreArchivedOnce();
    void selfReferenceArchivesAndIsRefusedOnReading();
    void layout();
    void foundationClassNames_data();
    void foundationClassNames();
    void fixtureFolders_data();
    void fixtureFolders();
    void fixtureFoundationVariants();
    void agreesWithIndependentReader_data();
    void agreesWithIndependentReader();
    void malformed_data();
    void malformed();
    void factoryErrorsFailTheArchive();
    void decodingCallsAtTopLevel();
    void archiveFailures();
    void files();
};

// Each of the 22 values is archived in both binary and XML, which gives 44 rows.
void TestKeyedArchive::plainValuesRoundTrip_data()
{
    QTest::addColumn<ArchiveObject>("value");
    QTest::addColumn<Plist::Format>("format");

    // "string spelled $null" is a real string equal to the placeholder stored at index 0, and it
    // must come back as a string, not as nil.
    const QList<std::pair<const char *, ArchiveObject>> values = {
        {"ascii string", PlistValue::string(u"Downloads"_s)},
        {"non-ascii string", PlistValue::string(u"Grüße, 日本語 🎉"_s)},
        {"empty string", PlistValue::string(QString())},
        {"string spelled $null", PlistValue::string(u"$null"_s)},
        {"int", PlistValue::integer(-7, 4)},
        {"long long min", PlistValue::integer(std::numeric_limits<qint64>::min())},
        {"unsigned long long max", PlistValue::unsignedInteger(std::numeric_limits<quint64>::max())},
        {"unsigned 2^63", PlistValue::unsignedInteger(quint64(1) << 63)},
        {"true", PlistValue::boolean(true)},
        {"false", PlistValue::boolean(false)},
        {"double", PlistValue::real(0.1)},
        {"large double", PlistValue::real(-1.5e300)},
        {"date", PlistValue::date(722000000.125)},
        {"date before 2001", PlistValue::date(-978307200.0)},
        {"data", PlistValue::data(QByteArray("\x00\xff\x00zz", 5))},
        {"empty data", PlistValue::data(QByteArray())},
        {"empty array", PlistValue::array()},
        {"empty dictionary", PlistValue::emptyDictionary()},
        {"nil", ArchiveObject()},
        {"nested containers",
         PlistValue::array({PlistValue::integer(1), PlistValue::boolean(true),
                            PlistValue::dictionary({{u"k"_s, PlistValue::array({PlistValue::real(2.5)})},
                                                    {u"ü"_s, PlistValue::date(1)}}),
                            PlistValue::array()})},
        {"array of objects with nil", ArchiveObject::array({ArchiveObject(), PlistValue::string(u"x"_s)})},
        {"dictionary of objects",
         ArchiveObject::dictionary({{u"a"_s, PlistValue::integer(1)}, {u"none"_s, ArchiveObject()}})},
    };
    for (const auto &[name, value] : values) {
        QTest::addRow("%s, binary", name) << value << Plist::Format::Binary;
        QTest::addRow("%s, xml", name) << value << Plist::Format::Xml;
    }
}

void TestKeyedArchive::plainValuesRoundTrip()
{
    QFETCH(ArchiveObject, value);
    QFETCH(Plist::Format, format);

    const Result<QByteArray> bytes = KeyedArchiver::archiveRootObject(value, format);
    QVERIFY2(bytes, qPrintable(bytes.error()));
    // An empty registry is enough here because no row holds a record.
    const Result<ArchiveObject> decoded = KeyedUnarchiver::unarchive(*bytes, ArchiveClassRegistry());
    QVERIFY2(decoded, qPrintable(decoded.error()));
    // nil is the only value that may decode to Kind::Null.
    QCOMPARE(decoded->kind() == ArchiveObject::Kind::Null, value.isNull());
    // PlistValue's equality is type-aware: a boolean never equals an integer, a negative
    // integer never equals an unsigned one with the same bits.
    QVERIFY2(*decoded == value, compact(describe(*decoded)));
    QCOMPARE(decoded->toPlist().isBoolean(), value.toPlist().isBoolean());
}

void TestKeyedArchive::recordsRoundTrip()
{
    // counter->link points to the same folder as the root's first element, so after decoding both
    // places must share one pointer (checked at the end).
    const std::shared_ptr<TestFolder> folder = sampleFolder();
    auto unchecked = std::make_shared<TestFolder>();
    unchecked->data = PlistDictionary{{u"name"_s, PlistValue::string(u"Desktop"_s)}};
    auto counter = std::make_shared<TestCounter>();
    counter->count = -5;
    counter->big = std::numeric_limits<qint64>::min();
    counter->flag = true;
    counter->ratio = 2.75;
    counter->odd = u"dollar"_s;
    counter->link = folder;

    const ArchiveObject root = ArchiveObject::array({folder, unchecked, counter});
    const Result<QByteArray> bytes = KeyedArchiver::archiveRootObject(root);
    QVERIFY2(bytes, qPrintable(bytes.error()));
    const Result<ArchiveObject> decoded = KeyedUnarchiver::unarchive(*bytes, testRegistry());
    QVERIFY2(decoded, qPrintable(decoded.error()));

    const ArchiveObject::List list = decoded->toList();
    QCOMPARE(list.size(), 3);
    // recordAs gives an empty pointer when the element is not a TestFolder, so each QVERIFY also
    // checks the decoded class.
    const auto folderBack = list[0].recordAs<TestFolder>();
    QVERIFY(folderBack);
    QCOMPARE(folderBack->alias, folder->alias);
    QCOMPARE(PlistValue::dictionary(folderBack->data), PlistValue::dictionary(folder->data));
    QVERIFY(folderBack->data.value(u"ison"_s).isBoolean());
    QVERIFY(folderBack->items);
    QCOMPARE(folderBack->items->size(), 1);
    QCOMPARE(PlistValue::dictionary(folderBack->items->first()->data),
             PlistValue::dictionary((*folder->items)[0]->data));
    QVERIFY(folderBack->items->first()->data.value(u"mdat"_s).isDate());
    QCOMPARE(folderBack->rules.size(), 1);
    QCOMPARE(PlistValue::dictionary(folderBack->rules[0]->data),
             PlistValue::dictionary(folder->rules[0]->data));

    const auto uncheckedBack = list[1].recordAs<TestFolder>();
    QVERIFY(uncheckedBack);
    // The unchecked folder had no items, rules or alias, so it must come back with no item list at
    // all, and empty rules and alias.
    QVERIFY(!uncheckedBack->items);
    QVERIFY(uncheckedBack->rules.isEmpty());
    QVERIFY(uncheckedBack->alias.isEmpty());

    const auto counterBack = list[2].recordAs<TestCounter>();
    QVERIFY(counterBack);
    QCOMPARE(counterBack->count, -5);
    QCOMPARE(counterBack->big, std::numeric_limits<qint64>::min());
    QCOMPARE(counterBack->flag, true);
    QCOMPARE(counterBack->ratio, 2.75);
    QCOMPARE(counterBack->odd, u"dollar"_s);
    QCOMPARE(counterBack->link, std::shared_ptr<Archivable>(folderBack));
}

// The rule is reachable three times: once from first and twice from second. The text "shared text"
// is both the rule's value and first's name, and one plain list sits twice in the root. Each must
// be stored once.
void TestKeyedArchive::sharedObjectsAreArchivedOnce()
{
    auto rule = std::make_shared<TestRule>();
    rule->data = PlistDictionary{{u"name"_s, PlistValue::string(u"shared text"_s)}};
    auto first = std::make_shared<TestFolder>();
    auto second = std::make_shared<TestFolder>();
    first->rules = {rule};
    second->rules = {rule, rule};
    first->data = PlistDictionary{{u"name"_s, PlistValue::string(u"shared text"_s)}};
    const PlistValue list = PlistValue::array({PlistValue::integer(1), PlistValue::integer(2)});
    const ArchiveObject root = ArchiveObject::array({first, second, list, list});

    const PlistValue archive = archivedPlist(root);
    const PlistArray objects = archive.toDictionary().value(u"$objects"_s).toArray();
    const auto countOf = [&](const std::function<bool(const PlistValue &)> &test) {
        return std::count_if(objects.cbegin(), objects.cend(), test);
    };
    // This counts the "$objects" entries whose class description is named "Rule"; one entry means
    // the shared rule was written only once.
    QCOMPARE(countOf([&](const PlistValue &o) {
                 return classOf(archive, o).toDictionary().value(u"$classname"_s) ==
                        PlistValue::string(u"Rule"_s);
             }),
             1);
    QCOMPARE(countOf([](const PlistValue &o) { return o == PlistValue::string(u"shared text"_s); }), 1);
    const PlistArray rootItems =
        dereference(archive, archive.toDictionary().value(u"$top"_s).toDictionary().value(u"root"_s))
            .toDictionary()
            .value(u"NS.objects"_s)
            .toArray();
    // The root array's "NS.objects" holds one UID per element. Both list elements must be the same
    // UID, so they point to one stored list.
    QCOMPARE(rootItems.size(), 4);
    QCOMPARE(rootItems[2], rootItems[3]);

    const Result<ArchiveObject> decoded = KeyedUnarchiver::unarchive(archive, testRegistry());
    QVERIFY2(decoded, qPrintable(decoded.error()));
    const ArchiveObject::List items = decoded->toList();
    const auto firstBack = items[0].recordAs<TestFolder>();
    const auto secondBack = items[1].recordAs<TestFolder>();
    QVERIFY(firstBack && secondBack);
    QCOMPARE(secondBack->rules.size(), 2);
    QCOMPARE(firstBack->rules[0], secondBack->rules[0]);
    QCOMPARE(secondBack->rules[0], secondBack->rules[1]);
    // After decoding, the two plain lists share one non-null identity, just as the two rule
    // references share one pointer.
    QVERIFY(items[2].identity());
    QCOMPARE(items[2].identity(), items[3].identity());
    QCOMPARE(items[2], ArchiveObject(list));
}

void TestKeyedArchive::selfReferenceArchivesAndIsRefusedOnReading()
{
    // The counter links to itself. The archive must still be written, with the root's "link" entry
    // equal to the root's own UID. Reading it must be refused with a cycle error naming that UID.
    auto counter = std::make_shared<TestCounter>();
    counter->link = counter;
    const Result<PlistValue> archive = KeyedArchiver::archivedPlist(counter);
    counter->link.reset(); // break the cycle before anything can fail
    QVERIFY2(archive, qPrintable(archive.error()));

    const PlistValue top = archive->toDictionary().value(u"$top"_s).toDictionary().value(u"root"_s);
    QCOMPARE(dereference(*archive, top).toDictionary().value(u"link"_s), top);

    const Result<ArchiveObject> decoded = KeyedUnarchiver::unarchive(*archive, testRegistry());
    QVERIFY(!decoded);
    QCOMPARE(decoded.error(),
             u"The archive refers to object %1 while decoding it (a reference cycle)."_s.arg(top.toUid()));
}

// A folder and a counter are archived side by side, and the raw property list is checked key by
// key.
void TestKeyedArchive::layout()
{
    const std::shared_ptr<TestFolder> folder = sampleFolder();
    auto counter = std::make_shared<TestCounter>();
    counter->count = 12;
    counter->flag = true;
    counter->ratio = 0.5;
    counter->odd = u"x"_s;
    const PlistValue archive = archivedPlist(ArchiveObject::array({folder, counter}));
    const PlistDictionary &top = archive.toDictionary();

    QCOMPARE(top.value(u"$archiver"_s), PlistValue::string(u"NSKeyedArchiver"_s));
    QVERIFY(top.value(u"$version"_s).isInteger());
    // 100000 is checked as an integer, not just as an equal value.
    QCOMPARE(top.value(u"$version"_s).toInt64(), 100000);
    const PlistArray objects = top.value(u"$objects"_s).toArray();
    QCOMPARE(objects.value(0), PlistValue::string(u"$null"_s));
    QCOMPARE(top.value(u"$top"_s).toDictionary().keys(), QStringList{u"root"_s});

    // One class description per class, each with its name and ancestry.
    QMap<QString, PlistArray> classes;
    for (const PlistValue &object : objects) {
        if (!object.toDictionary().contains(u"$classname"_s))
            continue;
        const QString name = object.toDictionary().value(u"$classname"_s).toString();
        QVERIFY2(!classes.contains(name), qPrintable(name));
        classes.insert(name, object.toDictionary().value(u"$classes"_s).toArray());
    }
    const auto names = [](std::initializer_list<QString> list) {
        PlistArray result;
        for (const QString &name : list)
            result.append(PlistValue::string(name));
        return result;
    };
    QCOMPARE(classes.value(u"NSMutableArray"_s), names({u"NSMutableArray"_s, u"NSArray"_s, u"NSObject"_s}));
    QCOMPARE(classes.value(u"NSMutableDictionary"_s),
             names({u"NSMutableDictionary"_s, u"NSDictionary"_s, u"NSObject"_s}));
    QCOMPARE(classes.value(u"NSDate"_s), names({u"NSDate"_s, u"NSObject"_s}));
    QCOMPARE(classes.value(u"Folder"_s), names({u"Folder"_s, u"NSObject"_s}));
    QCOMPARE(classes.value(u"Counter"_s), names({u"Counter"_s, u"Tally"_s, u"NSObject"_s}));

    // The root is an array, so it is stored as an NSMutableArray whose "NS.objects" holds UIDs.
    const PlistValue root = dereference(archive, top.value(u"$top"_s).toDictionary().value(u"root"_s));
    const PlistArray rootItems = root.toDictionary().value(u"NS.objects"_s).toArray();
    QCOMPARE(rootItems.size(), 2);
    QVERIFY(std::all_of(rootItems.cbegin(), rootItems.cend(), [](const PlistValue &v) { return v.isUid(); }));

    // The folder: alias bytes inline, the data dictionary as NS.keys / NS.objects.
    const PlistDictionary folderKeys = dereference(archive, rootItems[0]).toDictionary();
    QCOMPARE(folderKeys.value(u"fink"_s), PlistValue::data(folder->alias));
    const PlistDictionary data = dereference(archive, folderKeys.value(u"fdat"_s)).toDictionary();
    const PlistArray keys = data.value(u"NS.keys"_s).toArray();
    const PlistArray values = data.value(u"NS.objects"_s).toArray();
    QCOMPARE(keys.size(), folder->data.size());
    QCOMPARE(values.size(), keys.size());
    // Keys and values are parallel UID arrays. Each key is looked up as a string and its value
    // compared with the original entry, so their order does not matter.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString key = dereference(archive, keys[i]).toString();
        QCOMPARE(dereference(archive, values[i]), folder->data.value(key));
    }

    // The item's date is an NSDate object with its time.
    const PlistValue items = dereference(archive, folderKeys.value(u"fist"_s));
    const PlistValue item =
        dereference(archive, items.toDictionary().value(u"NS.objects"_s).toArray().value(0));
    const PlistDictionary itemData =
        dereference(archive, item.toDictionary().value(u"idat"_s)).toDictionary();
    // "mdat" is stored once as a string object, so the key's UID is its index in "$objects". That
    // UID's position in "NS.keys" gives the position of the date among the values.
    const qsizetype dateIndex =
        itemData.value(u"NS.keys"_s)
            .toArray()
            .indexOf(PlistValue::uid(qsizetype(objects.indexOf(PlistValue::string(u"mdat"_s)))));
    const PlistValue date = dereference(archive, itemData.value(u"NS.objects"_s).toArray().value(dateIndex));
    QCOMPARE(classOf(archive, date).toDictionary().value(u"$classname"_s), PlistValue::string(u"NSDate"_s));
    QCOMPARE(date.toDictionary().value(u"NS.time"_s), PlistValue::real(700000000.25));
    QVERIFY(date.toDictionary().value(u"NS.time"_s).isReal());

    // Plain numbers of a record are inline; coder keys beginning with "$" are escaped.
    const PlistDictionary counterKeys = dereference(archive, rootItems[1]).toDictionary();
    QCOMPARE(counterKeys.value(u"count"_s), PlistValue::integer(12));
    QVERIFY(counterKeys.value(u"flag"_s).isBoolean());
    QVERIFY(counterKeys.value(u"ratio"_s).isReal());
    // A null link is written as UID 0, the "$null" placeholder.
    QCOMPARE(counterKeys.value(u"link"_s), PlistValue::uid(0));
    QVERIFY(!counterKeys.contains(u"$odd"_s));
    // The coder key "$odd" is stored as "$$odd", so it cannot clash with the archive's own "$"
    // keys.
    QCOMPARE(dereference(archive, counterKeys.value(u"$$odd"_s)), PlistValue::string(u"x"_s));
}

void TestKeyedArchive::foundationClassNames_data()
{
    // Each row gives a class name and that object's members. The test adds the "$class" reference,
    // and the expected column is what the decoded object must equal.
    QTest::addColumn<QString>("className");
    QTest::addColumn<PlistDictionary>("members");
    QTest::addColumn<ArchiveObject>("expected");

    // Object 3 of each archive is the string "three", object 4 the number 4.
    const PlistValue three = PlistValue::uid(3);
    const PlistValue four = PlistValue::uid(4);
    const PlistValue array = PlistValue::array({three, four});
    const ArchiveObject plainArray =
        PlistValue::array({PlistValue::string(u"three"_s), PlistValue::integer(4)});
    QTest::newRow("NSArray") << u"NSArray"_s << PlistDictionary{{u"NS.objects"_s, array}} << plainArray;
    QTest::newRow("NSMutableArray") << u"NSMutableArray"_s << PlistDictionary{{u"NS.objects"_s, array}}
                                    << plainArray;
    const ArchiveObject dictionary = PlistValue::dictionary({{u"three"_s, PlistValue::integer(4)}});
    const PlistDictionary dictionaryMembers{{u"NS.keys"_s, PlistValue::array({three})},
                                            {u"NS.objects"_s, PlistValue::array({four})}};
    QTest::newRow("NSDictionary") << u"NSDictionary"_s << dictionaryMembers << dictionary;
    QTest::newRow("NSMutableDictionary") << u"NSMutableDictionary"_s << dictionaryMembers << dictionary;
    const PlistDictionary text{{u"NS.string"_s, PlistValue::string(u"Grüße"_s)}};
    QTest::newRow("NSString") << u"NSString"_s << text << ArchiveObject(u"Grüße"_s);
    QTest::newRow("NSMutableString") << u"NSMutableString"_s << text << ArchiveObject(u"Grüße"_s);
    // NS.string can hold a UID instead of inline text; here it points to object 3, so the result
    // is "three".
    QTest::newRow("NSMutableString, reference")
        << u"NSMutableString"_s << PlistDictionary{{u"NS.string"_s, three}} << ArchiveObject(u"three"_s);
    QTest::newRow("NSString, UTF-8 bytes")
        << u"NSString"_s
        << PlistDictionary{{u"NS.bytes"_s, PlistValue::data("Gr\xc3\xbc\xc3\x9f"
                                                            "e")}}
        << ArchiveObject(u"Grüße"_s);
    const PlistDictionary bytes{{u"NS.data"_s, PlistValue::data("\x01\x02")}};
    QTest::newRow("NSData") << u"NSData"_s << bytes << ArchiveObject(PlistValue::data("\x01\x02"));
    QTest::newRow("NSMutableData") << u"NSMutableData"_s << bytes
                                   << ArchiveObject(PlistValue::data("\x01\x02"));
    QTest::newRow("NSDate") << u"NSDate"_s << PlistDictionary{{u"NS.time"_s, PlistValue::real(-0.5)}}
                            << ArchiveObject(PlistValue::date(-0.5));
    // An integer NS.time must also be accepted as a date.
    QTest::newRow("NSDate, integer time")
        << u"NSDate"_s << PlistDictionary{{u"NS.time"_s, PlistValue::integer(60)}}
        << ArchiveObject(PlistValue::date(60));
    // NSNull decodes to nil, and an NSArray with no "NS.objects" decodes to an empty array.
    QTest::newRow("NSNull") << u"NSNull"_s << PlistDictionary() << ArchiveObject();
    QTest::newRow("empty NSArray") << u"NSArray"_s << PlistDictionary() << ArchiveObject(PlistValue::array());
}

void TestKeyedArchive::foundationClassNames()
{
    QFETCH(QString, className);
    QFETCH(PlistDictionary, members);
    QFETCH(ArchiveObject, expected);

    // The object always sits at index 1 and names its class description at index 2.
    members.insert(u"$class"_s, PlistValue::uid(2));
    const PlistDictionary description{
        {u"$classname"_s, PlistValue::string(className)},
        {u"$classes"_s,
         PlistValue::array({PlistValue::string(className), PlistValue::string(u"NSObject"_s)})}};
    // The archive is laid out by hand: index 0 holds "$null", 1 the object, 2 its class
    // description, 3 "three" and 4 the number 4, with the root pointing at 1.
    const PlistValue archive = PlistValue::dictionary({
        {u"$archiver"_s, PlistValue::string(u"NSKeyedArchiver"_s)},
        {u"$version"_s, PlistValue::integer(100000)},
        {u"$top"_s, PlistValue::dictionary({{u"root"_s, PlistValue::uid(1)}})},
        {u"$objects"_s, PlistValue::array({PlistValue::string(u"$null"_s), PlistValue::dictionary(members),
                                           PlistValue::dictionary(description),
                                           PlistValue::string(u"three"_s), PlistValue::integer(4)})},
    });
    // An empty registry is used because these classes need no factory.
    const Result<ArchiveObject> decoded = KeyedUnarchiver::unarchive(archive, ArchiveClassRegistry());
    QVERIFY2(decoded, qPrintable(decoded.error()));
    QVERIFY2(*decoded == expected, compact(describe(*decoded)));
}

void TestKeyedArchive::fixtureFolders_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("binary") << fixture(u"folders.bplist"_s);
    // The XML fixture writes each UID as a dictionary with a "CF$UID" key, and it must read the
    // same as the binary file.
    QTest::newRow("xml with CF$UID references") << fixture(u"folders-cfuid.plist"_s);
}

void TestKeyedArchive::fixtureFolders()
{
    QFETCH(QString, file);
    const Result<ArchiveObject> root = KeyedUnarchiver::unarchiveFile(file, testRegistry());
    QVERIFY2(root, qPrintable(root.error()));
    bool ok = false;
    // ok must come back true, and both root elements must decode as folders.
    const QList<std::shared_ptr<TestFolder>> folders = root->recordsAs<TestFolder>(&ok);
    QVERIFY(ok);
    QCOMPARE(folders.size(), 2);

    const TestFolder &downloads = *folders[0];
    QCOMPARE(downloads.alias, QByteArray("\x00\x01"
                                         "alias\xff\x00",
                                         9));
    QCOMPARE(downloads.data.value(u"name"_s), PlistValue::string(u"Downloads"_s));
    QCOMPARE(downloads.data.value(u"move"_s), PlistValue::string(u"~/Älteres"_s));
    QCOMPARE(downloads.data.value(u"ison"_s), PlistValue::boolean(true));
    QCOMPARE(downloads.data.value(u"play"_s), PlistValue::integer(2));
    QCOMPARE(downloads.data.value(u"slow"_s), PlistValue::real(0.5));
    QCOMPARE(downloads.data.value(u"cout"_s), PlistValue::integer(-42));
    QCOMPARE(downloads.data.value(u"fnum"_s),
             PlistValue::unsignedInteger(std::numeric_limits<quint64>::max()));
    QVERIFY(downloads.items);
    QCOMPARE(downloads.items->size(), 2);
    const PlistDictionary &report = (*downloads.items)[0]->data;
    QCOMPARE(report.value(u"mdat"_s), PlistValue::date(722000000.5));
    QCOMPARE(report.value(u"cdat"_s), PlistValue::date(-31536000.0));
    QCOMPARE(report.value(u"hits"_s), PlistValue::integer(3));
    QCOMPARE((*downloads.items)[1]->data.value(u"path"_s),
             PlistValue::string(u"~/Downloads/日本語 Grüße.pdf"_s));
    QCOMPARE((*downloads.items)[1]->data.value(u"size"_s), PlistValue::integer(4294967296));
    QCOMPARE(downloads.rules.size(), 2);
    QCOMPARE(downloads.rules[1]->data.value(u"text"_s), PlistValue::string(u".dmg"_s));

    const TestFolder &desktop = *folders[1];
    // The second folder has no "fist" key, so its item list stays unset.
    QVERIFY(!desktop.items);
    QVERIFY(desktop.alias.isEmpty());
    QCOMPARE(desktop.data.value(u"ison"_s), PlistValue::boolean(false));
    // The same rule object in both folders comes back as one rule.
    QCOMPARE(desktop.rules.size(), 1);
    QCOMPARE(desktop.rules[0], downloads.rules[0]);
}

void TestKeyedArchive::fixtureFoundationVariants()
{
    const Result<ArchiveObject> root =
        KeyedUnarchiver::unarchiveFile(fixture(u"foundation-variants.bplist"_s), testRegistry());
    QVERIFY2(root, qPrintable(root.error()));
    const ArchiveObject::List items = root->toList();
    // The fixture's root holds 12 elements, each written in a different form; they are checked one
    // by one.
    QCOMPARE(items.size(), 12);
    QCOMPARE(items[0], ArchiveObject(u"a string object"_s));
    QCOMPARE(items[1], ArchiveObject(u"Grüße"_s));
    QCOMPARE(items[2], ArchiveObject(PlistValue::data("\x01\x02\x03")));
    QCOMPARE(items[3], ArchiveObject(PlistValue::data(QByteArray())));
    QCOMPARE(items[4], ArchiveObject(PlistValue::dictionary(
                           {{u"one"_s, PlistValue::integer(1)}, {u"pi"_s, PlistValue::real(3.25)}})));
    QVERIFY(items[4].isValue()); // plain containers come back as one plain value
    QCOMPARE(items[5], ArchiveObject(PlistValue::emptyDictionary()));
    QCOMPARE(items[6],
             ArchiveObject(PlistValue::array({PlistValue::string(u"nested"_s), PlistValue::array()})));
    QCOMPARE(items[7], ArchiveObject(PlistValue::date(-1.5)));
    QVERIFY(items[8].isNull());
    QCOMPARE(items[9], ArchiveObject(PlistValue::integer(std::numeric_limits<qint64>::min())));
    QCOMPARE(items[10], ArchiveObject(PlistValue::data("inline data")));
    // An unknown class read as the nearest known class it descends from.
    const auto item = items[11].recordAs<TestItem>();
    QVERIFY(item);
    QCOMPARE(item->data.value(u"size"_s), PlistValue::integer(7));
}

void TestKeyedArchive::agreesWithIndependentReader_data()
{
    QTest::addColumn<QString>("fixtureFile");
    QTest::addColumn<Plist::Format>("format");
    QTest::newRow("fixture, binary") << fixture(u"folders.bplist"_s) << Plist::Format::Binary;
    QTest::newRow("fixture, xml") << fixture(u"folders-cfuid.plist"_s) << Plist::Format::Xml;
    // An empty fixtureFile makes the test build an archive, write it in the row's format, and have
    // python3 read it.
    QTest::newRow("our archive, binary") << QString() << Plist::Format::Binary;
    QTest::newRow("our archive, xml") << QString() << Plist::Format::Xml;
}

void TestKeyedArchive::agreesWithIndependentReader()
{
    QFETCH(QString, fixtureFile);
    QFETCH(Plist::Format, format);
    // The comparison needs python3, so the test is skipped when it cannot be found.
    if (QStandardPaths::findExecutable(u"python3"_s).isEmpty())
        QSKIP("python3 is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString file = fixtureFile;
    QJsonValue ours;
    if (file.isEmpty()) {
        // What we write, read by plistlib: the graph must come out as we meant it.
        auto counter = std::make_shared<TestCounter>();
        counter->count = -3;
        counter->big = std::numeric_limits<qint64>::max();
        counter->odd = u"dollar"_s;
        // link gets its own sampleFolder, so the graph holds two distinct folders. A "$null"
        // string and a nil sit at the end of the root.
        counter->link = sampleFolder();
        const ArchiveObject root =
            ArchiveObject::array({sampleFolder(), std::make_shared<TestFolder>(), counter,
                                  PlistValue::string(u"$null"_s), ArchiveObject()});
        file = dir.filePath(u"ours"_s);
        const Status written = KeyedArchiver::archiveRootObjectToFile(root, file, format);
        QVERIFY2(written, qPrintable(written.error()));
        // ours describes the graph as built, before archiving, so plistlib's reading of the file
        // must match what was meant to be written.
        ours = describe(root);
    } else {
        // A hand-made archive, read by both.
        const Result<ArchiveObject> root = KeyedUnarchiver::unarchiveFile(file, testRegistry());
        QVERIFY2(root, qPrintable(root.error()));
        // For a fixture, ours is this unarchiver's reading, compared with plistlib's reading of
        // the same file.
        ours = describe(*root);
    }
    const std::optional<QJsonValue> theirs = describeWithPython(file);
    QVERIFY(theirs);
    // Both sides are printed in compact form on a mismatch so the difference can be read.
    if (*theirs != ours) {
        qWarning().noquote() << "ours:  " << compact(ours);
        qWarning().noquote() << "theirs:" << compact(*theirs);
    }
    QCOMPARE(*theirs, ours);
}

void TestKeyedArchive::malformed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");

    // Each name selects malformed/<name>.bplist. The message need only occur within the full
    // error, which may add context around it.
    const QList<std::pair<const char *, QString>> cases = {
        {"cycle-array", u"The archive refers to object 1 while decoding it (a reference cycle)."_s},
        {"cycle-record", u"The archive refers to object 2 while decoding it (a reference cycle)."_s},
        {"uid-out-of-range", u"it refers to object 99, but holds only 3 objects"_s},
        {"root-out-of-range", u"it refers to object 7, but holds only 2 objects"_s},
        // An archive of n objects holds the UIDs 0 to n - 1.
        {"uid-one-past-the-end", u"it refers to object 3, but holds only 3 objects"_s},
        {"root-one-past-the-end", u"it refers to object 2, but holds only 2 objects"_s},
        {"class-one-past-the-end", u"object 1: its class is not a valid reference"_s},
        {"element-not-a-uid", u"its “NS.objects” holds an integer where a reference to an object belongs"_s},
        {"unknown-class", u"The archive contains an object of the unknown class “Gadget”."_s},
        {"missing-top", u"its top level (“$top”) is missing"_s},
        {"wrong-archiver", u"its archiver is “NSArchiver” rather than “NSKeyedArchiver”"_s},
        {"no-root", u"The archive has no root object."_s},
        {"objects-not-array", u"its list of objects (“$objects”) is missing or not an array"_s},
        {"not-an-archive", u"The file is not a keyed archive: it holds an array"_s},
        {"object-without-class", u"object 1: it does not name its class"_s},
        {"class-without-name", u"its class description (object 2) has no class name"_s},
        {"dictionary-keys-values-differ", u"the dictionary's keys and values differ in number (1 and 0)"_s},
        {"dictionary-key-not-string", u"a key of the dictionary is not a string"_s},
        {"inline-where-object-belongs",
         u"the value under “fdat” in object 1 (“Folder”) is not a reference to an object (it is an integer)"_s},
        {"bytes-of-wrong-type",
         u"the value under “fink” in object 1 (“Folder”) is not data (it is an integer)"_s},
        {"rules-not-records", u"the value under “full” in object 1 (“Folder”) is not an array of records"_s},
        {"int-too-large", u"the value under “count” in object 1 (“Counter”) is not a 32-bit integer"_s},
        {"nested-too-deep", u"its objects nest more than 512 deep"_s},
    };
    for (const auto &[name, message] : cases)
        QTest::newRow(name) << fixture(u"malformed/%1.bplist"_s.arg(QLatin1String(name))) << message;
}

void TestKeyedArchive::malformed()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    // The file's existence is checked first, so a missing fixture cannot pass as the expected
    // failure to read it.
    QVERIFY(QFile::exists(file));
    const Result<ArchiveObject> root = KeyedUnarchiver::unarchiveFile(file, testRegistry());
    QVERIFY(!root);
    QVERIFY2(root.error().contains(message), qPrintable(root.error()));
}

void TestKeyedArchive::factoryErrorsFailTheArchive()
{
    // Broken has no decode factory in testRegistry. Each case below registers one and then reads
    // the same bytes, which hold a folder and then a Broken record with n = 1.
    class Broken : public Archivable
    {
    public:
        QString className() const override { return u"Broken"_s; }
        void encodeWithCoder(KeyedArchiver &coder) const override { coder.encodeInt(1, u"n"_s); }
    };
    const Result<QByteArray> bytes =
        KeyedArchiver::archiveRootObject(ArchiveObject::array({sampleFolder(), std::make_shared<Broken>()}));
    QVERIFY(bytes);

    ArchiveClassRegistry refusing = testRegistry();
    refusing.registerClass(u"Broken"_s, [](KeyedUnarchiver &) -> Result<std::shared_ptr<Archivable>> {
        return Error{u"The broken record cannot be read."_s};
    });
    // An Error answered by a factory fails the whole archive with its message unchanged.
    Result<ArchiveObject> root = KeyedUnarchiver::unarchive(*bytes, refusing);
    QVERIFY(!root);
    QCOMPARE(root.error(), u"The broken record cannot be read."_s);

    // A factory that reports a failure and still answers an object fails the archive too.
    ArchiveClassRegistry complaining = testRegistry();
    QString className;
    int n = 0;
    complaining.registerClass(u"Broken"_s,
                              [&](KeyedUnarchiver &coder) -> Result<std::shared_ptr<Archivable>> {
                                  // The factory can still ask for the current class name and read
                                  // its keys before reporting a failure.
                                  className = coder.currentClassName();
                                  n = coder.decodeInt(u"n"_s);
                                  coder.failWithError(u"Broken records are not wanted here."_s);
                                  return std::shared_ptr<Archivable>(std::make_shared<TestItem>());
                              });
    root = KeyedUnarchiver::unarchive(*bytes, complaining);
    QVERIFY(!root);
    QCOMPARE(root.error(), u"Broken records are not wanted here."_s);
    QCOMPARE(className, u"Broken"_s);
    QCOMPARE(n, 1);

    // A factory that answers nil makes the object nil.
    ArchiveClassRegistry nil = testRegistry();
    nil.registerClass(u"Broken"_s, [](KeyedUnarchiver &) -> Result<std::shared_ptr<Archivable>> {
        return std::shared_ptr<Archivable>();
    });
    // A nil answer fails nothing: the folder still decodes, and the Broken element becomes Null.
    root = KeyedUnarchiver::unarchive(*bytes, nil);
    QVERIFY2(root, qPrintable(root.error()));
    QVERIFY(root->toList().value(0).recordAs<TestFolder>());
    QVERIFY(root->toList().value(1).isNull());
}

void TestKeyedArchive::decodingCallsAtTopLevel()
{
    // The archiver is used directly as a coder at the top level, with no root object. archive()
    // gives the property list that the unarchiver below reads key by key.
    KeyedArchiver archiver;
    archiver.encodeInt(-2, u"int"_s);
    archiver.encodeInt64(qint64(1) << 40, u"int64"_s);
    archiver.encodeBool(true, u"bool"_s);
    archiver.encodeDouble(1.25, u"double"_s);
    archiver.encodeBytes("raw", u"bytes"_s);
    archiver.encodeObject(PlistValue::data("object data"), u"data object"_s);
    archiver.encodeObject(u"text"_s, u"string"_s);
    archiver.encodeObject(sampleFolder(), u"folder"_s);
    const Result<PlistValue> archive = archiver.archive();
    QVERIFY(archive);
    const ArchiveClassRegistry registry = testRegistry();

    KeyedUnarchiver coder(*archive, registry);
    QVERIFY(!coder.hasFailed());
    QCOMPARE(coder.decodeInt(u"int"_s), -2);
    QCOMPARE(coder.decodeInt64(u"int64"_s), qint64(1) << 40);
    QCOMPARE(coder.decodeBool(u"bool"_s), true);
    QCOMPARE(coder.decodeDouble(u"double"_s), 1.25);
    // decodeDouble accepts an integer and widens it, so -2 reads as -2.0.
    QCOMPARE(coder.decodeDouble(u"int"_s), -2.0);
    QCOMPARE(coder.decodeBytes(u"bytes"_s), QByteArray("raw"));
    // decodeBytes accepts both inline bytes and a data object.
    QCOMPARE(coder.decodeBytes(u"data object"_s), QByteArray("object data"));
    QCOMPARE(coder.decodePlist(u"string"_s), PlistValue::string(u"text"_s));
    QVERIFY(coder.decodeRecord<TestFolder>(u"folder"_s));
    // Absent keys answer neutral values without failing.
    QVERIFY(!coder.containsValue(u"absent"_s));
    QCOMPARE(coder.decodeInt(u"absent"_s), 0);
    QVERIFY(coder.decodeObject(u"absent"_s).isNull());
    QVERIFY(coder.decodeDictionary(u"absent"_s).isEmpty());
    QVERIFY(coder.decodeRecords<TestRule>(u"absent"_s).isEmpty());
    QVERIFY(!coder.hasFailed());

    // Each lambda reads a key as the wrong type. A fresh unarchiver is made for each one, because
    // a failure stays in the unarchiver.
    const QList<std::pair<QString, std::function<void(KeyedUnarchiver &)>>> mismatches = {
        {u"is not a number"_s, [](KeyedUnarchiver &c) { c.decodeInt(u"bytes"_s); }},
        {u"is not a 32-bit integer"_s, [](KeyedUnarchiver &c) { c.decodeInt(u"int64"_s); }},
        {u"is not a boolean"_s, [](KeyedUnarchiver &c) { c.decodeBool(u"string"_s); }},
        {u"is not data"_s, [](KeyedUnarchiver &c) { c.decodeBytes(u"string"_s); }},
        {u"is not made of plain values"_s, [](KeyedUnarchiver &c) { c.decodePlist(u"folder"_s); }},
        {u"is not a dictionary"_s, [](KeyedUnarchiver &c) { c.decodeDictionary(u"string"_s); }},
        {u"is not a record"_s, [](KeyedUnarchiver &c) { c.decodeRecord<TestRule>(u"folder"_s); }},
        {u"is not a reference to an object (it is a boolean)"_s,
         [](KeyedUnarchiver &c) { c.decodeObject(u"bool"_s); }},
    };
    for (const auto &[message, decode] : mismatches) {
        KeyedUnarchiver failing(*archive, registry);
        decode(failing);
        QVERIFY2(failing.error().contains(message), qPrintable(message + u" / "_s + failing.error()));
        // The message names "the top level" as the place of the failure, because these keys belong
        // to no object.
        QVERIFY(failing.error().contains(u"the top level"_s));
        // Once failed, the unarchiver answers nothing more.
        QCOMPARE(failing.decodeInt(u"int"_s), 0);
        QVERIFY(failing.decodeObject(u"folder"_s).isNull());
    }
}

void TestKeyedArchive::archiveFailures()
{
    class Nameless : public Archivable
    {
    public:
        QString className() const override { return {}; }
        void encodeWithCoder(KeyedArchiver &) const override { }
    };
    // A record whose className is empty cannot be archived.
    Result<PlistValue> archive = KeyedArchiver::archivedPlist(std::make_shared<Nameless>());
    QVERIFY(!archive);
    QCOMPARE(archive.error(), u"An object without a class name cannot be archived."_s);

    // A bare UID in the graph is refused, because UIDs are only written by the archiver itself.
    archive = KeyedArchiver::archivedPlist(PlistValue::array({PlistValue::uid(3)}));
    QVERIFY(!archive);
    QCOMPARE(archive.error(), u"A UID cannot be archived as an object of its own."_s);
}

void TestKeyedArchive::files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Tidewick.data"_s);
    const ArchiveObject root = ArchiveObject::records(QList<std::shared_ptr<TestFolder>>{sampleFolder()});

    // By default the file is written in binary format, whose first eight bytes are "bplist00".
    Status written = KeyedArchiver::archiveRootObjectToFile(root, path);
    QVERIFY2(written, qPrintable(written.error()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(8) == "bplist00");
    file.close();
    const Result<ArchiveObject> back = KeyedUnarchiver::unarchiveFile(path, testRegistry());
    QVERIFY2(back, qPrintable(back.error()));
    QCOMPARE(back->recordsAs<TestFolder>().size(), 1);

    // A folder that does not exist must make the write fail with a message. Reading a file that
    // does not exist must fail too.
    written = KeyedArchiver::archiveRootObjectToFile(root, dir.filePath(u"missing/Tidewick.data"_s));
    QVERIFY(!written);
    QVERIFY(!written.error().isEmpty());
    QVERIFY(!KeyedUnarchiver::unarchiveFile(dir.filePath(u"absent.data"_s), testRegistry()));

    // A large archive goes to the file in pieces as it is made (the start, where the references
    // of "$objects" lie, last): the file holds the same bytes as the archive made whole. Sizes
    // on either side of the pieces' size, one past the 65,535 objects below which references
    // are narrowed.
    const auto largeRoot = [](int count) {
        auto large = std::make_shared<TestFolder>();
        large->data = sampleFolder()->data;
        large->items = QList<std::shared_ptr<TestItem>>();
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<TestItem>();
            item->data = PlistDictionary{
                {u"path"_s, PlistValue::string(u"~/Downloads/folder %1/file %2.txt"_s.arg(i / 100).arg(i))},
                {u"size"_s, PlistValue::unsignedInteger(quint64(i) * 4096)},
                {u"mdat"_s, PlistValue::date(700000000.25 + i)},
                {u"hits"_s, PlistValue::integer(i % 7)}};
            large->items->append(item);
        }
        return ArchiveObject::records(QList<std::shared_ptr<TestFolder>>{large});
    };
    // The same path is overwritten for each size. The file must equal archiveRootObject's bytes
    // exactly, and only one file may remain in the folder.
    for (const int count : {100, 12000, 40000}) {
        const ArchiveObject large = largeRoot(count);
        const Result<QByteArray> whole = KeyedArchiver::archiveRootObject(large);
        QVERIFY2(whole, qPrintable(whole.error()));
        written = KeyedArchiver::archiveRootObjectToFile(large, path);
        QVERIFY2(written, qPrintable(written.error()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        file.close();
        QCOMPARE(onDisk.size(), whole->size());
        QVERIFY2(onDisk == *whole, qPrintable(u"%1 items"_s.arg(count)));
        // Nothing is left beside the file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // A write that fails after some pieces reached the new file (here at the file size limit, as
    // at a full disk) says so, and leaves the old file as it was with nothing beside it.
    {
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        const ArchiveObject larger = largeRoot(60000);
        // The limit is set to half the current file's size, and the 60,000-item archive is larger
        // than that file. SIGXFSZ is ignored, so passing the limit makes the write fail instead of
        // killing the process.
        struct rlimit limit = {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const struct rlimit unlimited = limit;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = rlim_t(before.size()) / 2;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        written = KeyedArchiver::archiveRootObjectToFile(larger, path);
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!written);
        QVERIFY2(written.error().contains(u"could not be saved"_s), qPrintable(written.error()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == before);
        file.close();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // Text that is no property list must be refused with a non-empty message.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("this is no property list");
    file.close();
    const Result<ArchiveObject> garbage = KeyedUnarchiver::unarchiveFile(path, testRegistry());
    QVERIFY(!garbage);
    QVERIFY(!garbage.error().isEmpty());
}

QTEST_GUILESS_MAIN(TestKeyedArchive)
#include "tst_keyedarchive.moc"
