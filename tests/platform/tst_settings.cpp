// The settings store: Foundation's conversions, the two layers, the file it writes, change
// signals, damaged files and other domains.

#include "Plist.h"
#include "Settings.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>

// Registers PlistValue with Qt's meta-type system, which QTest::addColumn<PlistValue> and
// QFETCH(PlistValue, …) need in order to carry values through the data tables.
Q_DECLARE_METATYPE(PlistValue)

using namespace Qt::StringLiterals;

namespace {

// Every test reads and writes this domain, so its file is at pathForDomain(Domain) inside the
// temporary home that init() creates.
const QString Domain = QStringLiteral("org.example.settings-test");

// Returns an empty array when the file cannot be opened, so a missing or unreadable file looks the
// same as an empty one to the caller.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    // Creates any missing parent folders first, so a test can place a file before Settings has
    // ever made the preferences folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Succeeds only if the open works and every byte is written; an empty array still gives true,
    // because zero bytes written equals its size.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList damagedCopies(const QString &path)
{
    const QFileInfo info(path);
    return info.dir().entryList({info.fileName() + u".damaged-*"}, QDir::Files, QDir::Name);
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void conversions_data();
    void conversions();
    void layers();
    void synchronizeWritesBinaryOnlyWhenChanged();
    void changesAreSavedByTheEventLoop();
    void valueChangedFollowsTheEffectiveValue();
    void damagedFile_data();
    void damagedFile();
    void damagedCopiesNeverOverwriteEachOther();
    void unreadableFileIsLeftAlone_data();
    void unreadableFileIsLeftAlone();
    void persistentDomainForName();
    void xmlFileIsReadAndRewrittenAsBinary();

private:
    // Recomputed on each call; it depends on the home that init() installs, so it is only
    // meaningful between init() and cleanup().
    QString path() const { return Settings::pathForDomain(Domain); }

    // Held by pointer so that each test function gets a new, empty home from init() and loses it
    // in cleanup(); no file survives from one test to the next.
    std::unique_ptr<TestHome> m_home;
};

void TestSettings::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->isValid());
    // Pins the location rule: the preferences file lives at
    // <home>/Library/Preferences/<domain>.plist, under the temporary home and not the real one.
    QCOMPARE(path(), m_home->path() + u"/Library/Preferences/" + Domain + u".plist");
}

void TestSettings::cleanup()
{
    m_home.reset();
}

void TestSettings::conversions_data()
{
    QTest::addColumn<PlistValue>("value");
    QTest::addColumn<bool>("asBool");
    QTest::addColumn<qint64>("asInteger");
    QTest::addColumn<double>("asDouble");
    QTest::addColumn<QString>("asString");

    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    constexpr qint64 Min = std::numeric_limits<qint64>::min();
    // Builds string values from UTF-8 literals, so each row below shows the raw text that the
    // conversions parse.
    auto s = [](const char *text) { return PlistValue::string(QString::fromUtf8(text)); };

    // In these rows, a yes or true word (any case shown, or a lone Y or T) reads as true but still
    // gives 0 as a number, because no digits lead the text.
    QTest::newRow("YES") << s("YES") << true << qint64(0) << 0.0 << u"YES"_s;
    QTest::newRow("yes") << s("yes") << true << qint64(0) << 0.0 << u"yes"_s;
    QTest::newRow("true") << s("true") << true << qint64(0) << 0.0 << u"true"_s;
    QTest::newRow("Y") << s("Y") << true << qint64(0) << 0.0 << u"Y"_s;
    QTest::newRow("T") << s("T") << true << qint64(0) << 0.0 << u"T"_s;
    QTest::newRow("NO") << s("NO") << false << qint64(0) << 0.0 << u"NO"_s;
    QTest::newRow("no") << s("no") << false << qint64(0) << 0.0 << u"no"_s;
    QTest::newRow("false") << s("false") << false << qint64(0) << 0.0 << u"false"_s;
    // An empty string converts to an empty but non-null QString; the isNull check in conversions()
    // tells it apart from the non-string rows at the end.
    QTest::newRow("empty string") << s("") << false << qint64(0) << 0.0 << QStringLiteral("");
    QTest::newRow("15") << s("15") << true << qint64(15) << 15.0 << u"15"_s;
    // Parsing stops at the first character that does not fit a number, so "12abc" gives 12, and
    // the bool is true because that number is not zero.
    QTest::newRow("12abc") << s("12abc") << true << qint64(12) << 12.0 << u"12abc"_s;
    QTest::newRow("abc") << s("abc") << false << qint64(0) << 0.0 << u"abc"_s;
    QTest::newRow("leading space and sign") << s(" \t-7") << true << qint64(-7) << -7.0 << u" \t-7"_s;
    QTest::newRow("plus sign") << s("+3") << true << qint64(3) << 3.0 << u"+3"_s;
    QTest::newRow("zero") << s("0") << false << qint64(0) << 0.0 << u"0"_s;
    QTest::newRow("zeros") << s("000") << false << qint64(0) << 0.0 << u"000"_s;
    QTest::newRow("leading zeros") << s("007") << true << qint64(7) << 7.0 << u"007"_s;
    // "-0" parses to zero, so its bool is false just like "0" and "000".
    QTest::newRow("minus zero") << s("-0") << false << qint64(0) << 0.0 << u"-0"_s;
    QTest::newRow("fraction") << s("2.5") << true << qint64(2) << 2.5 << u"2.5"_s;
    // ".5" gives 0.5 as a double but 0 as an integer, and its bool follows the integer: false.
    // Compare "2.5", which gives 2 and true.
    QTest::newRow("bare fraction") << s(".5") << false << qint64(0) << 0.5 << u".5"_s;
    // The exponent is applied before the trailing junk is cut off, so "1e3x" gives 1000. In "4e+"
    // the exponent has no digits and is ignored, which leaves 4.
    QTest::newRow("exponent") << s("1e3x") << true << qint64(1000) << 1000.0 << u"1e3x"_s;
    QTest::newRow("incomplete exponent") << s("4e+") << true << qint64(4) << 4.0 << u"4e+"_s;
    // Out-of-range text clamps the integer to the qint64 limits, while the double keeps the
    // approximate magnitude (1e20 and -1e20).
    QTest::newRow("too large") << s("99999999999999999999") << true << Max << 1e20
                               << u"99999999999999999999"_s;
    QTest::newRow("too small") << s("-99999999999999999999") << true << Min << -1e20
                               << u"-99999999999999999999"_s;
    // The most negative qint64 is parsed exactly and is not treated as overflow.
    QTest::newRow("int64 minimum") << s("-9223372036854775808") << true << Min << -9223372036854775808.0
                                   << u"-9223372036854775808"_s;

    QTest::newRow("boolean true") << PlistValue::boolean(true) << true << qint64(1) << 1.0 << u"1"_s;
    QTest::newRow("boolean false") << PlistValue::boolean(false) << false << qint64(0) << 0.0 << u"0"_s;
    QTest::newRow("integer 0") << PlistValue::integer(0) << false << qint64(0) << 0.0 << u"0"_s;
    QTest::newRow("integer -3") << PlistValue::integer(-3) << true << qint64(-3) << -3.0 << u"-3"_s;
    // The largest uint64 clamps to the qint64 maximum as an integer, but its string form keeps all
    // twenty digits.
    QTest::newRow("unsigned maximum")
        << PlistValue::unsignedInteger(std::numeric_limits<std::uint64_t>::max()) << true << Max
        << 18446744073709551615.0 << u"18446744073709551615"_s;
    QTest::newRow("real") << PlistValue::real(2.75) << true << qint64(2) << 2.75 << u"2.75"_s;
    // A real of -0.5 truncates to integer 0 yet reads as true, so for reals the bool follows the
    // nonzero double and not the truncated integer.
    QTest::newRow("negative real") << PlistValue::real(-0.5) << true << qint64(0) << -0.5 << u"-0.5"_s;
    // A whole real prints without a fractional part: 5.0 becomes "5".
    QTest::newRow("whole real") << PlistValue::real(5.0) << true << qint64(5) << 5.0 << u"5"_s;

    // Data, arrays and absent values convert to false, 0, 0.0 and a null QString; the raw bytes
    // "15" are not parsed as a number.
    QTest::newRow("data") << PlistValue::data("15") << false << qint64(0) << 0.0 << QString();
    QTest::newRow("array") << PlistValue::array({s("YES")}) << false << qint64(0) << 0.0 << QString();
    QTest::newRow("absent") << PlistValue() << false << qint64(0) << 0.0 << QString();
}

void TestSettings::conversions()
{
    QFETCH(PlistValue, value);
    QFETCH(bool, asBool);
    QFETCH(qint64, asInteger);
    QFETCH(double, asDouble);
    QFETCH(QString, asString);

    // The same conversions apply to a registered default and to a stored value.
    Settings settings(path());
    const QString key = QStringLiteral("Key");
    // Pass 0 checks the value as a registered default. Pass 1 stores the same value, which then
    // hides that default, so each accessor is checked against both layers.
    for (int layer = 0; layer < 2; ++layer) {
        if (layer == 0)
            settings.registerDefaults({{key, value}});
        else
            settings.setValue(key, value);
        QCOMPARE(settings.boolForKey(key), asBool);
        QCOMPARE(settings.integerForKey(key), asInteger);
        QCOMPARE(settings.doubleForKey(key), asDouble);
        QCOMPARE(settings.stringForKey(key), asString);
        // Separates a null result (non-string value) from an empty one (empty string), which the
        // QCOMPARE above treats as equal.
        QCOMPARE(settings.stringForKey(key).isNull(), asString.isNull());
    }
}

void TestSettings::layers()
{
    Settings settings(path());
    settings.registerDefaults(
        {{u"Shared"_s, PlistValue::string(u"registered"_s)}, {u"OnlyRegistered"_s, PlistValue::integer(5)}});
    settings.setString(u"Shared"_s, u"stored"_s);
    settings.setBool(u"OnlyStored"_s, true);

    // A stored value wins over a registered default for the same key, while keys that are only
    // registered are still readable.
    QCOMPARE(settings.stringForKey(u"Shared"_s), u"stored"_s);
    QCOMPARE(settings.integerForKey(u"OnlyRegistered"_s), qint64(5));
    QVERIFY(settings.value(u"Missing"_s).isNull());

    // Registering again replaces the default but never hides a stored value.
    settings.registerDefaults(
        {{u"Shared"_s, PlistValue::string(u"again"_s)}, {u"OnlyRegistered"_s, PlistValue::integer(6)}});
    QCOMPARE(settings.stringForKey(u"Shared"_s), u"stored"_s);
    QCOMPARE(settings.integerForKey(u"OnlyRegistered"_s), qint64(6));

    // Removing the stored value shows the most recent default ("again"), not the first one
    // registered.
    settings.removeValue(u"Shared"_s);
    QCOMPARE(settings.stringForKey(u"Shared"_s), u"again"_s);

    // Only stored values reach the file.
    QVERIFY(settings.synchronize());
    const Result<PlistValue> file = Plist::readFile(path());
    QVERIFY2(file.ok(), qPrintable(file.error()));
    // The file holds OnlyStored alone: Shared was removed and OnlyRegistered was never stored, so
    // defaults never reach the disk.
    QCOMPARE(file->toDictionary(), (PlistDictionary{{u"OnlyStored"_s, PlistValue::boolean(true)}}));

    Settings reread(path());
    QCOMPARE(reread.persistentDomain(), settings.persistentDomain());
    // A fresh Settings on the same file has no defaults; registered values belong to the instance
    // that registered them.
    QVERIFY(reread.value(u"OnlyRegistered"_s).isNull());
}

void TestSettings::synchronizeWritesBinaryOnlyWhenChanged()
{
    Settings settings(path());
    // The preferences folder does not exist yet, and the next checks show that a synchronize with
    // nothing to save does not create it.
    QVERIFY(!QFileInfo::exists(Settings::preferencesFolder()));
    QVERIFY(settings.synchronize()); // nothing to write, nothing written
    QVERIFY(!QFileInfo::exists(path()));

    settings.setBool(u"Flag"_s, false);
    settings.setInteger(u"Count"_s, -42);
    settings.setDouble(u"Ratio"_s, 0.25);
    // A non-ASCII string checks that text survives the round trip through the binary file.
    settings.setString(u"Name"_s, u"Grüße"_s);
    settings.setValue(u"List"_s, PlistValue::array({PlistValue::string(u"cron"_s)}));
    QVERIFY(settings.hasUnsavedChanges());
    const Status saved = settings.synchronize();
    QVERIFY2(saved.ok(), qPrintable(saved.error()));
    QVERIFY(!settings.hasUnsavedChanges());

    // "bplist00" is the header of a binary property list, so the file is written in binary form.
    QVERIFY(readBytes(path()).startsWith("bplist00"));
    const Result<PlistValue> file = Plist::readFile(path());
    QVERIFY2(file.ok(), qPrintable(file.error()));
    QCOMPARE(file->toDictionary(), settings.persistentDomain());
    // Reading the file back keeps the boolean type and does not turn false into an integer or a
    // string.
    QVERIFY(file->toDictionary().value(u"Flag"_s).isBoolean()); // a boolean stays a boolean
    // The atomic write leaves no temporary file behind.
    QCOMPARE(QDir(Settings::preferencesFolder()).entryList(QDir::Files | QDir::Hidden), {Domain + u".plist"});

    // Without a change, synchronize writes nothing, not even a missing file.
    QVERIFY(QFile::remove(path()));
    QVERIFY(settings.synchronize());
    QVERIFY(!QFileInfo::exists(path()));
    // Setting an equal value is not a change, so the file stays missing until a different value is
    // stored.
    settings.setString(u"Name"_s, u"Grüße"_s); // the same value is no change
    QVERIFY(settings.synchronize());
    QVERIFY(!QFileInfo::exists(path()));
    settings.setString(u"Name"_s, u"other"_s);
    QVERIFY(settings.synchronize());
    QVERIFY(QFileInfo::exists(path()));
}

void TestSettings::changesAreSavedByTheEventLoop()
{
    Settings settings(path());
    settings.setInteger(u"Count"_s, 3);
    // QTRY_VERIFY runs the event loop until the file appears or the timeout passes, so the save
    // after setInteger comes from a queued event and not from an explicit synchronize.
    QTRY_VERIFY(QFileInfo::exists(path()));
    QVERIFY(!settings.hasUnsavedChanges());
    QCOMPARE(Plist::readFile(path())->toDictionary().value(u"Count"_s), PlistValue::integer(3));
}

void TestSettings::valueChangedFollowsTheEffectiveValue()
{
    Settings settings(path());
    QSignalSpy spy(&settings, &Settings::valueChanged);
    // Collects the key argument of each valueChanged emission in order, then clears the spy so
    // that every check sees only the signals from the steps just before it.
    auto takeKeys = [&spy] {
        QStringList keys;
        for (const QList<QVariant> &arguments : std::as_const(spy))
            keys << arguments.at(0).toString();
        spy.clear();
        return keys;
    };

    settings.registerDefaults({{u"A"_s, PlistValue::string(u"YES"_s)}});
    QCOMPARE(takeKeys(), QStringList{u"A"_s});
    // Registering an identical default changes no effective value, so no signal is sent.
    settings.registerDefaults({{u"A"_s, PlistValue::string(u"YES"_s)}});
    QCOMPARE(takeKeys(), QStringList());

    // Storing the registered value changes nothing that a reader sees, but is a change to save.
    settings.setString(u"A"_s, u"YES"_s);
    QCOMPARE(takeKeys(), QStringList());
    QVERIFY(settings.hasUnsavedChanges());

    settings.setString(u"A"_s, u"NO"_s);
    // The second identical call changes nothing, so only one "A" appears.
    settings.setString(u"A"_s, u"NO"_s);
    QCOMPARE(takeKeys(), QStringList{u"A"_s});
    QCOMPARE(settings.boolForKey(u"A"_s), false);

    // A default registered under a stored value is hidden by it.
    settings.registerDefaults({{u"A"_s, PlistValue::boolean(true)}});
    QCOMPARE(takeKeys(), QStringList());

    // A boolean and the string "NO" read alike but are different values.
    settings.setBool(u"A"_s, false);
    QCOMPARE(takeKeys(), QStringList{u"A"_s});

    settings.removeValue(u"A"_s); // back to the registered true
    // Removing a key that is already gone, or that was never set, sends nothing; only the first
    // removal, which shows the registered true, is reported.
    settings.removeValue(u"A"_s);
    settings.removeValue(u"Never"_s);
    QCOMPARE(takeKeys(), QStringList{u"A"_s});
    QCOMPARE(settings.boolForKey(u"A"_s), true);

    // The boolean true for A equals the effective value that A already has, so only B and C are
    // reported.
    settings.setValuesForKeysWithDictionary({{u"B"_s, PlistValue::integer(1)},
                                             {u"A"_s, PlistValue::boolean(true)},
                                             {u"C"_s, PlistValue::integer(2)}});
    QCOMPARE(takeKeys(), (QStringList{u"B"_s, u"C"_s}));

    // Storing an absent (null) value works like removeValue: the key leaves the stored layer and a
    // signal is sent.
    settings.setValue(u"B"_s, PlistValue()); // a null value removes
    QCOMPARE(takeKeys(), QStringList{u"B"_s});
    QVERIFY(!settings.persistentDomain().contains(u"B"_s));
}

void TestSettings::damagedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << QByteArray("these are not settings\n");
    // An empty file is treated as damaged, the same as text that is not a property list.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated binary") << QByteArray("bplist00\xd1\x01\x02QaQb", 14);
    QTest::newRow("xml without end") << QByteArray(
        "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>a");
    // This file parses, but its top level is an array, and a settings file needs a dictionary at
    // the top.
    QTest::newRow("array instead of dictionary")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                      "<array><string>YES</string></array>\n</plist>\n");
}

void TestSettings::damagedFile()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(writeBytes(path(), bytes));

    Settings settings(path());
    settings.registerDefaults({{u"Enabled"_s, PlistValue::string(u"YES"_s)}});
    // A damaged file leaves the stored layer empty, but registered defaults still answer readers.
    QVERIFY(settings.persistentDomain().isEmpty());
    QCOMPARE(settings.boolForKey(u"Enabled"_s), true);

    QVERIFY(!settings.loadError().isEmpty());
    const QStringList copies = damagedCopies(path());
    // Exactly one copy is set aside, and damagedCopyPath() names that same file.
    QCOMPARE(copies.size(), 1);
    const QString copy = QFileInfo(path()).dir().filePath(copies.first());
    QCOMPARE(QFileInfo(settings.damagedCopyPath()).absoluteFilePath(), QFileInfo(copy).absoluteFilePath());
    QCOMPARE(readBytes(copy), bytes);
    // The load error names the copy, so a user can find the bytes that were kept.
    QVERIFY2(settings.loadError().contains(copy), qPrintable(settings.loadError()));

    settings.setBool(u"Enabled"_s, false);
    const Status saved = settings.synchronize();
    QVERIFY2(saved.ok(), qPrintable(saved.error()));
    const Result<PlistValue> file = Plist::readFile(path());
    QVERIFY2(file.ok(), qPrintable(file.error()));
    QCOMPARE(file->toDictionary(), (PlistDictionary{{u"Enabled"_s, PlistValue::boolean(false)}}));
    // Saving over the damaged file writes a new valid file and leaves the kept copy untouched.
    QCOMPARE(readBytes(copy), bytes);

    Settings reread(path());
    QVERIFY(reread.loadError().isEmpty());
    // Rereading the repaired file reports no error and sets no further copy aside.
    QCOMPARE(damagedCopies(path()).size(), 1);
}

void TestSettings::damagedCopiesNeverOverwriteEachOther()
{
    // Each new Settings sets its damaged file aside before the next write puts new damage in
    // place, so three copies must exist, each with its own bytes.
    QVERIFY(writeBytes(path(), "first damage"));
    Settings first(path());
    QVERIFY(writeBytes(path(), "second damage"));
    Settings second(path());
    QVERIFY(writeBytes(path(), "third damage"));
    Settings third(path());

    const QStringList copies = damagedCopies(path());
    QCOMPARE(copies.size(), 3);
    QCOMPARE(readBytes(first.damagedCopyPath()), QByteArray("first damage"));
    QCOMPARE(readBytes(second.damagedCopyPath()), QByteArray("second damage"));
    QCOMPARE(readBytes(third.damagedCopyPath()), QByteArray("third damage"));
}

void TestSettings::unreadableFileIsLeftAlone_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("no permission") << false;
    QTest::newRow("folder in its place") << true;
}

// What cannot be read cannot be kept aside either, so it must not be replaced.
void TestSettings::unreadableFileIsLeftAlone()
{
    QFETCH(bool, folder);
    if (folder) {
        QVERIFY(QDir().mkpath(path() + u"/inside"));
    } else {
        QVERIFY(writeBytes(path(), "private"));
        // Clears every permission bit; if the file can still be opened (for example, as the
        // superuser), the case cannot be tested and is skipped.
        QFile::setPermissions(path(), QFileDevice::Permissions());
        if (QFile(path()).open(QIODevice::ReadOnly))
            QSKIP("File permissions do not apply to this user.");
    }

    Settings settings(path());
    QVERIFY(!settings.loadError().isEmpty());
    // No copy is made of an unreadable file, and it is not counted as damaged in the folder
    // either.
    QVERIFY(settings.damagedCopyPath().isEmpty());
    QVERIFY(damagedCopies(path()).isEmpty());
    QVERIFY(settings.synchronize()); // nothing changed: nothing to report
    settings.setString(u"Key"_s, u"value"_s);
    const Status saved = settings.synchronize();
    // With a real change, the save fails and gives a message instead of replacing what could not
    // be read.
    QVERIFY(!saved.ok());
    QVERIFY(!saved.error().isEmpty());
    if (folder) {
        QVERIFY(QFileInfo(path() + u"/inside").isDir());
    } else {
        // Read permission comes back before the check, because readBytes gives an empty array when
        // it cannot open the file.
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readBytes(path()), QByteArray("private"));
    }
}

void TestSettings::persistentDomainForName()
{
    // Sets up a readable XML domain, a damaged binary one, and no file at all for a third name, so
    // each lookup outcome can be checked.
    const QString otherPath = Settings::pathForDomain(u"org.example.previous"_s);
    const PlistDictionary other{{u"Interval"_s, PlistValue::integer(6)},
                                {u"Day"_s, PlistValue::string(u"12"_s)}};
    QDir().mkpath(Settings::preferencesFolder());
    QVERIFY(Plist::writeFile(otherPath, PlistValue::dictionary(other), Plist::Format::Xml));
    QVERIFY(writeBytes(Settings::pathForDomain(u"org.example.damaged"_s), "bplist00 nonsense"));

    Settings settings(path());
    settings.setString(u"Own"_s, u"value"_s);

    // Another domain's file is read in whatever format it has; XML here, though this class writes
    // binary.
    QCOMPARE(settings.persistentDomainForName(u"org.example.previous"_s), std::optional(other));
    QVERIFY(!settings.persistentDomainForName(u"org.example.absent"_s));
    // A damaged file of another domain gives no dictionary.
    QVERIFY(!settings.persistentDomainForName(u"org.example.damaged"_s));
    // The name climbs out with "..", but it would still point at the readable file; the lookup
    // refuses it anyway.
    QVERIFY(!settings.persistentDomainForName(u"../Preferences/org.example.previous"_s));
    // The own domain answers what is stored now, saved or not.
    QCOMPARE(settings.persistentDomainForName(Domain), std::optional(settings.persistentDomain()));
    // Reading another domain never stores anything.
    QVERIFY(!settings.persistentDomain().contains(u"Interval"_s));
}

void TestSettings::xmlFileIsReadAndRewrittenAsBinary()
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                           "<plist version=\"1.0\">\n<dict>\n"
                           "\t<key>RunClient</key>\n\t<false/>\n"
                           "\t<key>ClientInterval</key>\n\t<integer>7</integer>\n"
                           "\t<key>RunHour</key>\n\t<string>3</string>\n"
                           "\t<key>Warnings</key>\n\t<array>\n\t\t<string>cron</string>\n"
                           "\t\t<string>kill</string>\n\t</array>\n"
                           "</dict>\n</plist>\n";
    QVERIFY(writeBytes(path(), xml));

    Settings settings(path());
    QVERIFY2(settings.loadError().isEmpty(), qPrintable(settings.loadError()));
    QCOMPARE(settings.boolForKey(u"RunClient"_s), false);
    QVERIFY(settings.value(u"RunClient"_s).isBoolean());
    QCOMPARE(settings.integerForKey(u"ClientInterval"_s), qint64(7));
    // The stored string "3" converts to integer 3.
    QCOMPARE(settings.integerForKey(u"RunHour"_s), qint64(3));
    QCOMPARE(settings.arrayForKey(u"Warnings"_s),
             (PlistArray{PlistValue::string(u"cron"_s), PlistValue::string(u"kill"_s)}));
    // Asking for an array under a key that holds a string gives an empty array.
    QVERIFY(settings.arrayForKey(u"RunHour"_s).isEmpty());

    settings.setInteger(u"ClientInterval"_s, 8);
    QVERIFY(settings.synchronize());
    // One change makes the next save rewrite the whole XML file in binary form.
    QVERIFY(readBytes(path()).startsWith("bplist00"));
    PlistDictionary expected = settings.persistentDomain();
    QCOMPARE(Plist::readFile(path())->toDictionary(), expected);
    // All four keys from the XML file survive the rewrite, not just the one that changed.
    QCOMPARE(expected.size(), 4);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
