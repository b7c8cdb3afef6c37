// Reads every file of tests/data/plist/edge (made by make_edge_fixtures.py there) and checks what
// comes of it: the value, or the error and what it names. A fixture without an expectation here
// fails, so none is left unread.

#include "BinaryPlist.h"
#include "BinaryPlistView.h"
#include "Plist.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTest>

#include <cmath>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// Every fixture is looked up in this folder, with file names as the keys of expectations().
const QString FixtureDir = QStringLiteral(TIDEWICK_TEST_DATA "/plist/edge");

// What a fixture must read as: the value when error is empty, and otherwise fragments that must
// all appear in the error.
struct Expectation
{
    PlistValue value;
    QStringList error; // fragments of the error; empty when the file reads
};

PlistValue str(const QString &text)
{
    return PlistValue::string(text);
}

PlistValue uid(std::uint64_t n)
{
    return PlistValue::uid(n);
}

// Seconds since the Unix epoch at the given UTC day and time, less
// PlistValue::UnixToReferenceOffset, giving the date counted from the plist reference epoch.
PlistValue utcDate(QDate day, QTime time = QTime(0, 0))
{
    return PlistValue::date(double(QDateTime(day, time, Qt::UTC).toSecsSinceEpoch()) -
                            PlistValue::UnixToReferenceOffset);
}

// A keyed-archive class description whose $classes lists the name, then the given superclasses,
// then NSObject: classObject("NSMutableString", {"NSString"}) yields NSMutableString, NSString,
// NSObject.
PlistValue classObject(const QString &name, const QStringList &supers = {})
{
    PlistArray classes{str(name)};
    for (const QString &super : supers)
        classes << str(super);
    classes << str(u"NSObject"_s);
    return PlistValue::dictionary(
        {{u"$classname"_s, str(name)}, {u"$classes"_s, PlistValue::array(classes)}});
}

// Wraps an object table in the keyed-archive top level, whose root points at object 1; every
// caller here puts "$null" at object 0.
PlistValue archive(const PlistArray &objects)
{
    return PlistValue::dictionary({{u"$archiver"_s, str(u"NSKeyedArchiver"_s)},
                                   {u"$version"_s, PlistValue::integer(100000)},
                                   {u"$top"_s, PlistValue::dictionary({{u"root"_s, uid(1)}})},
                                   {u"$objects"_s, PlistValue::array(objects)}});
}

// Archived arrays 1 to count, each holding the next one copies times, then the leaf.
PlistValue archivedChain(int count, int copies, const QString &leaf)
{
    // For a count of 40: object 0 is "$null", objects 1 to 40 are the arrays, 41 is the leaf, and
    // 42 is the class they all name through uid(count + 2).
    PlistArray objects{str(u"$null"_s)};
    for (int i = 1; i <= count; ++i)
        objects << PlistValue::dictionary(
            {{u"NS.objects"_s, PlistValue::array(PlistArray(copies, uid(i + 1)))},
             {u"$class"_s, uid(count + 2)}});
    objects << str(leaf) << classObject(u"NSArray"_s);
    return archive(objects);
}

QMap<QString, Expectation> expectations()
{
    // Wraps a value as a one-entry dictionary under "name".
    const auto named = [](const PlistValue &value) { return PlistValue::dictionary({{u"name"_s, value}}); };
    // Shared fragments: the failing object's number, then the kind of failure.
    const QStringList notUtf8{u"object 2"_s, u"neither ASCII nor UTF-8"_s};
    const QStringList halfPair{u"object 2"_s, u"half of a UTF-16 surrogate pair"_s};
    const QStringList badDate{u"Line 4"_s, u"not a valid date"_s};

    // Forty levels, each holding the previous value twice, give 2^40 paths down to the 42 at the
    // bottom; Same can only walk them because it remembers containers already found equal.
    PlistValue doubling = PlistValue::integer(42);
    for (int i = 0; i < 40; ++i)
        doubling = PlistValue::array({doubling, doubling});
    PlistValue leafDoubling = str(u"leaf"_s);
    for (int i = 0; i < 40; ++i)
        leafDoubling = PlistValue::array({leafDoubling, leafDoubling});
    // 512 one-element arrays nested around "bottom".
    PlistValue deep = str(u"bottom"_s);
    for (int i = 0; i < 512; ++i)
        deep = PlistValue::array({deep});

    const QDate day(2004, 10, 26);
    return {
        {u"ascii-utf8.bplist"_s, {named(str(u"Café ✓"_s)), {}}},
        {u"ascii-latin1.bplist"_s, {{}, notUtf8}},
        {u"ascii-utf8-cut-short.bplist"_s, {{}, notUtf8}},
        {u"ascii-utf8-overlong.bplist"_s, {{}, notUtf8}},
        {u"ascii-latin1-key.bplist"_s, {{}, {u"object 1"_s, u"neither ASCII nor UTF-8"_s}}},
        {u"utf16-pair.bplist"_s, {named(str(u"a😀"_s)), {}}},
        {u"utf16-lone-high-surrogate.bplist"_s, {{}, halfPair + QStringList{u"0xd800 at character 1"_s}}},
        {u"utf16-lone-low-surrogate.bplist"_s, {{}, halfPair + QStringList{u"0xdc00 at character 0"_s}}},
        {u"utf16-reversed-pair.bplist"_s, {{}, halfPair + QStringList{u"0xde00 at character 0"_s}}},
        {u"utf16-high-surrogate-at-end.bplist"_s, {{}, halfPair + QStringList{u"0xd83d at character 1"_s}}},
        {u"utf16-lone-surrogate-key.bplist"_s, {{}, {u"object 1"_s, u"half of a UTF-16 surrogate pair"_s}}},
        {u"xml-dates-shortened.plist"_s,
         {PlistValue::array({utcDate(day, QTime(10, 33, 7)), utcDate(day, QTime(10, 33)),
                             utcDate(day, QTime(10, 0)), utcDate(day), utcDate(QDate(2004, 10, 1)),
                             utcDate(QDate(2004, 1, 1))}),
          {}}},
        {u"xml-date-minute-of-one-digit.plist"_s, {{}, badDate + QStringList{u"2004-10-26T10:3Z"_s}}},
        {u"xml-date-without-zone.plist"_s, {{}, badDate}},
        {u"xml-date-month-13.plist"_s, {{}, badDate + QStringList{u"2004-13Z"_s}}},
        {u"xml-date-separator-missing.plist"_s, {{}, badDate}},
        // Qt counts years without a year 0: its year -1 is the year 0 of ISO 8601.
        {u"date-beyond-9999.bplist"_s,
         {PlistValue::array({utcDate(QDate(12345, 6, 7), QTime(8, 9, 10)), utcDate(QDate(-1, 1, 1))}), {}}},
        {u"deep-512.bplist"_s, {deep, {}}},
        {u"negative-zero.bplist"_s,
         {PlistValue::array({PlistValue::real(-0.0), PlistValue::real(-0.0, true), PlistValue::real(0.0)}),
          {}}},
        {u"shared-doubling-40.bplist"_s, {doubling, {}}},
        {u"archive-odd-keys.bplist"_s,
         {archive({str(u"$null"_s),
                   PlistValue::dictionary({{u"NS.keys"_s, PlistValue::array({uid(2), uid(3), uid(5)})},
                                           {u"NS.objects"_s, PlistValue::array({uid(6), uid(7), uid(8)})},
                                           {u"$class"_s, uid(9)}}),
                   PlistValue::integer(7),
                   PlistValue::dictionary({{u"NS.string"_s, str(u"label"_s)}, {u"$class"_s, uid(4)}}),
                   classObject(u"NSMutableString"_s, {u"NSString"_s}), str(u"plain"_s), str(u"by number"_s),
                   str(u"by label"_s), str(u"by name"_s),
                   classObject(u"NSMutableDictionary"_s, {u"NSDictionary"_s})}),
          {}}},
        {u"archive-shared-doubling.bplist"_s, {archivedChain(40, 2, u"leaf"_s), {}}},
        {u"archive-deep-chain.bplist"_s, {archivedChain(600, 1, u"end of the chain"_s), {}}},
        {u"archive-holding-shared-doubling.bplist"_s,
         {archive({str(u"$null"_s),
                   PlistValue::dictionary(
                       {{u"NS.objects"_s, PlistValue::array({uid(2)})}, {u"$class"_s, uid(3)}}),
                   leafDoubling, classObject(u"NSArray"_s)}),
          {}}},
    };
}

// Equality in every detail: dictionary order, the sign of zero, single precision. Pairs of
// containers found equal are remembered, so shared ones are compared once (2^40 paths would
// never end otherwise).
class Same
{
public:
    // Types must match first; reals also need equal sign bits, since -0.0 == 0.0 holds for
    // doubles, and the same single-precision flag.
    bool operator()(const PlistValue &a, const PlistValue &b)
    {
        if (a.type() != b.type())
            return false;
        if (a.isReal())
            return a == b && std::signbit(a.toDouble()) == std::signbit(b.toDouble()) &&
                   a.isSinglePrecision() == b.isSinglePrecision();
        // Any other non-container falls back to the value's own equality.
        if (!a.isArray() && !a.isDictionary())
            return a == b;
        // Containers are identified by the address of their storage, as returned by toArray() or
        // toDictionary().
        const void *x = a.isArray() ? static_cast<const void *>(&a.toArray()) : &a.toDictionary();
        const void *y = b.isArray() ? static_cast<const void *>(&b.toArray()) : &b.toDictionary();
        // A pair already found equal is not walked again.
        if (m_equal.count({x, y}))
            return true;
        bool same = true;
        if (a.isArray()) {
            same = a.toArray().size() == b.toArray().size();
            for (qsizetype i = 0; same && i < a.toArray().size(); ++i)
                same = (*this)(a.toArray().at(i), b.toArray().at(i));
        } else {
            // Entries are compared by position, so the same pairs in another order count as
            // different.
            const auto &p = a.toDictionary().entries();
            const auto &q = b.toDictionary().entries();
            same = p.size() == q.size();
            for (size_t i = 0; same && i < p.size(); ++i)
                same = p[i].first == q[i].first && (*this)(p[i].second, q[i].second);
        }
        // Only equal pairs are remembered; an unequal result ends the whole comparison anyway,
        // since each loop stops once same is false.
        if (same)
            m_equal.insert({x, y});
        return same;
    }

private:
    // Address pairs of containers found equal; the set lives as long as the Same object, and
    // readsEachFixture makes one per comparison.
    std::set<std::pair<const void *, const void *>> m_equal;
};

} // namespace

class TestPlistFixtures : public QObject
{
    Q_OBJECT

private slots:
    void readsEachFixture_data();
    void readsEachFixture();
    void everyExpectationHasItsFixture();
    // Keyed archives are decoded where they lie after BinaryPlistView::check(), which must let
    // through exactly what the reader reads, and refuse the rest with the reader's message.
    void checkInPlaceAgreesWithTheReader_data();
    void checkInPlaceAgreesWithTheReader();
};

void TestPlistFixtures::readsEachFixture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("known");
    QTest::addColumn<PlistValue>("value");
    QTest::addColumn<QStringList>("error");
    const QMap<QString, Expectation> expected = expectations();
    // Only .bplist and .plist files are listed, sorted by name, so the row order is stable.
    const QStringList files =
        QDir(FixtureDir).entryList({u"*.bplist"_s, u"*.plist"_s}, QDir::Files, QDir::Name);
    // An empty listing would mean a wrong folder, not a passing test.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        // A file without an entry gets a default Expectation and known set to false, which
        // readsEachFixture fails on.
        const Expectation e = expected.value(name);
        QTest::newRow(qPrintable(name)) << name << expected.contains(name) << e.value << e.error;
    }
}

void TestPlistFixtures::readsEachFixture()
{
    QFETCH(QString, name);
    QFETCH(bool, known);
    QFETCH(PlistValue, value);
    QFETCH(QStringList, error);
    QVERIFY2(known, "the fixture has no expectation in this test");

    const Result<PlistValue> read = Plist::readFile(FixtureDir + u'/' + name);
    if (error.isEmpty()) {
        QVERIFY2(read.ok(), qPrintable(read.error()));
        // Same is used instead of QCOMPARE so that order, the sign of zero and precision all
        // count, and shared containers are compared once.
        QVERIFY(Same()(*read, value));
        return;
    }
    QVERIFY(!read.ok());
    // Each fragment must appear in the message; the order between fragments is not checked.
    for (const QString &fragment : error)
        QVERIFY2(read.error().contains(fragment), qPrintable(read.error()));
}

void TestPlistFixtures::everyExpectationHasItsFixture()
{
    // Lists every file, unfiltered, to check the other direction: each expectation needs its
    // fixture.
    const QStringList files = QDir(FixtureDir).entryList(QDir::Files);
    for (const QString &name : expectations().keys())
        QVERIFY2(files.contains(name), qPrintable(name));
}

void TestPlistFixtures::checkInPlaceAgreesWithTheReader_data()
{
    QTest::addColumn<QString>("path");
    const QString sourceDir = QStringLiteral(TIDEWICK_SOURCE_DIR);
    int binary = 0;
    // Walks both the test data and the fuzz corpus recursively.
    for (const QString &dir :
         QStringList{QStringLiteral(TIDEWICK_TEST_DATA), sourceDir + u"/fuzz/corpus"_s}) {
        QDirIterator files(dir, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            // Only files starting with the binary signature are kept, whatever version follows it.
            if (!file.open(QIODevice::ReadOnly) || !file.read(8).startsWith("bplist"))
                continue;
            ++binary;
            // Rows are named by the path relative to the source folder.
            QTest::newRow(qPrintable(QDir(sourceDir).relativeFilePath(path))) << path;
        }
    }
    // More than 100 binary files must be found, so a wrong folder cannot leave this check almost
    // empty.
    QVERIFY(binary > 100);
}

void TestPlistFixtures::checkInPlaceAgreesWithTheReader()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const Result<PlistValue> read = BinaryPlist::read(bytes);
    BinaryPlistView view(bytes);
    // check() runs only when open() succeeded; either one failing counts as refusal.
    const bool checked = view.open() && view.check();
    QCOMPARE(checked, read.ok());
    // The error texts must match exactly, not just whether each side succeeded.
    QCOMPARE(view.error(), read.error());
}

QTEST_GUILESS_MAIN(TestPlistFixtures)
#include "tst_plistfixtures.moc"
