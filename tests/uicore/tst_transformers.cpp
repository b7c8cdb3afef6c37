// The named value transformers: the registry and its order, the schedule names of the real
// "check" resource, the quoted schedule, the date text and the limits.

#include "UiTestHome.h"
#include "VChess.h"
#include "VDater.h"
#include "VLimit.h"
#include "ValueTransformerRegistry.h"

#include <BundleLayout.h>
#include <Folder.h>
#include <Plist.h>
#include <SettingsKeys.h>
#include <VCronos.h>

#include <QDate>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <ctime>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The source-tree resources, whose path is fixed at build time by TIDEWICK_SOURCE_DIR; they hold
// the check.plist name list the tests read.
const QString SourceResources = QStringLiteral(TIDEWICK_SOURCE_DIR "/resources");

// init calls this before building the transformers, so the settings they read carry the values
// from SettingsKeys::registeredDefaults.
void registerScheduleDefaults(Settings &settings)
{
    settings.registerDefaults(SettingsKeys::registeredDefaults());
}

// How many values a crontab field holds ("*" all of them).
int fieldCount(const QString &field, int all)
{
    // A list counts its comma-separated values: "3,13,23" gives 3, and "*" for minutes gives 60.
    return field == u"*"_s ? all : int(field.split(u',').size());
}

// How often a schedule name says the client runs, per day; 0 for a name this test does not
// understand.
double runsPerDayOfName(const QString &name)
{
    // Phrases are matched with startsWith, so any text after a phrase is ignored. The values are
    // runs per day, with a week taken as 7 days and a month as 30.
    static const QList<std::pair<QString, double>> phrases = {
        {u"every minute"_s, 1440},     {u"once an hour"_s, 24},     {u"twice a day"_s, 2},
        {u"once a day"_s, 1},          {u"every other day"_s, 0.5}, {u"once a week"_s, 1.0 / 7},
        {u"once a month"_s, 1.0 / 30},
    };
    for (const auto &[phrase, runs] : phrases) {
        if (name.startsWith(phrase))
            return runs;
    }
    // Names without a fixed phrase must match this exactly, with nothing trailing: "every 15
    // minutes" gives 1440 / 15 = 96, and "every 2 weeks" gives 1 / 14.
    static const QRegularExpression every(u"^every (\\d+) (minutes|hours|weeks)$"_s);
    const QRegularExpressionMatch match = every.match(name);
    if (!match.hasMatch())
        return 0;
    const double n = match.captured(1).toDouble();
    const QString unit = match.captured(2);
    if (unit == u"minutes"_s)
        return 1440 / n;
    if (unit == u"hours"_s)
        return 24 / n;
    // Only weeks remain here, since the pattern admits just the three units.
    return 1 / (7 * n);
}

void setTimeZone(const char *tz)
{
    // tzset makes the process's local-time conversion take up the new TZ at once, before the next
    // date is formatted.
    qputenv("TZ", tz);
    tzset();
}

} // namespace

class TestTransformers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void registeredInOrder();
    void registryReplacesAndRemoves();
    void checkResourceNamesEachStandardSchedule();
    void checkResourceInTheBundle();
    void chess_data();
    void chess();
    void chessWithoutResource_data();
    void chessWithoutResource();
    void connex();
    void connexFollowsTheSettingsAndTheRegistry();
    void dater_data();
    void dater();
    void limits_data();
    void limits();
    void limitWithoutNumberIsAnError_data();
    void limitWithoutNumberIsAnError();

private:
    // Returns whatever the registry holds under the name; the tests expect null for a name that is
    // not registered.
    const ValueTransformer *transformer(const QString &name) const
    {
        return m_registry->valueTransformerForName(name);
    }

    std::unique_ptr<UiTestHome> m_home;
    std::unique_ptr<ValueTransformerRegistry> m_registry;
};

void TestTransformers::init()
{
    m_home = std::make_unique<UiTestHome>();
    QVERIFY(m_home->isValid());
    registerScheduleDefaults(m_home->settings());
    m_registry = std::make_unique<ValueTransformerRegistry>();
    // A fresh registry per test, filled from the source resources, so replacing or removing
    // transformers in one test does not reach the others.
    registerValueTransformers(*m_registry, m_home->settings(), SourceResources);
}

void TestTransformers::cleanup()
{
    m_registry.reset();
    m_home.reset();
}

void TestTransformers::cleanupTestCase()
{
    // Undoes the TZ changes made by the dater rows once all tests have run.
    qunsetenv("TZ");
    tzset();
}

void TestTransformers::registeredInOrder()
{
    // names() reports registration order, and the exported name constants must spell the same
    // names in the same order.
    const QStringList expected = {u"Chess"_s,    u"Cronos"_s,   u"Connex"_s,    u"Dater"_s,   u"PerfLimit"_s,
                                  u"OffLimit"_s, u"MinLimit"_s, u"HourLimit"_s, u"DayLimit"_s};
    QCOMPARE(m_registry->names(), expected);
    QCOMPARE((QStringList{VChessNibName, VCronosNibName, VConnexNibName, VDaterNibName, VPerfLimitNibName,
                          VOffLimitNibName, VMinLimitNibName, VHourLimitNibName, VDayLimitNibName}),
             expected);
    for (const QString &name : expected) {
        QVERIFY2(transformer(name), qPrintable(name));
        // Every registered transformer is one-way.
        QVERIFY(!transformer(name)->allowsReverseTransformation());
    }
    // Nine distinct instances.
    QSet<const ValueTransformer *> instances;
    for (const QString &name : expected)
        instances.insert(transformer(name));
    QCOMPARE(instances.size(), 9);
    // Lookup is case-sensitive: "chess" is not "Chess".
    QCOMPARE(transformer(u"chess"_s), nullptr);
}

void TestTransformers::registryReplacesAndRemoves()
{
    const ValueTransformer *chess = transformer(VChessNibName);
    // Replacing a transformer keeps its name's place, so Chess is still first in names().
    m_registry->setValueTransformer(std::make_unique<VLimit>(), VChessNibName);
    QVERIFY(transformer(VChessNibName) != chess);
    QCOMPARE(m_registry->names().first(), VChessNibName);
    // Passing nullptr removes the entry: nine names become eight.
    m_registry->setValueTransformer(nullptr, VCronosNibName);
    QCOMPARE(transformer(VCronosNibName), nullptr);
    QCOMPARE(m_registry->names().size(), 8);
    // A new name is appended after all the others.
    m_registry->setValueTransformer(std::make_unique<VLimit>(), u"Extra"_s);
    QCOMPARE(m_registry->names().last(), u"Extra"_s);
}

void TestTransformers::checkResourceNamesEachStandardSchedule()
{
    const VChess chess(SourceResources);
    QVERIFY2(chess.loadError().isEmpty(), qPrintable(chess.loadError()));
    // check.plist must hold exactly one name for each standard schedule, LastIndex + 1 of them.
    QCOMPARE(chess.count(), qsizetype(VCronos::LastIndex + 1));

    const VCronos cronos(m_home->settings());
    // Starts at infinity so the first schedule always passes; after that, each schedule must run
    // no more often per day than the one before it.
    double previous = std::numeric_limits<double>::infinity();
    QSet<QString> seen;
    for (int index = 0; index <= VCronos::LastIndex; ++index) {
        const std::optional<QString> name = chess.nameForIndex(quint64(index));
        QVERIFY(name && !name->isEmpty());
        QVERIFY2(!seen.contains(*name), qPrintable(*name));
        seen.insert(*name);
        // It ends the sentence of the "cron" alert once lower-cased, and starts a menu item.
        QCOMPARE(name->toLower(), *name);
        QVERIFY(!name->endsWith(u'.') && name->trimmed() == *name);

        // The name says how often the schedule runs (within the give of months and weeks).
        const double named = runsPerDayOfName(*name);
        QVERIFY2(named > 0, qPrintable(u"name not understood: "_s + *name));
        // Runs per day from the crontab fields: minutes times hours times days, divided by 31. For
        // index 5, "23 * * * *" gives 1 × 24 × 31 / 31 = 24, matching "once an hour".
        const double scheduled = fieldCount(cronos.launchMinute(index), 60) *
                                 fieldCount(cronos.launchHour(index), 24) *
                                 fieldCount(cronos.launchDay(index), 31) / 31.0;
        const double ratio = scheduled / named;
        // The window 0.7 to 1.45 absorbs the difference between 31-day months and the 30 or 7 days
        // used for the names.
        QVERIFY2(ratio > 0.7 && ratio < 1.45,
                 qPrintable(u"%1: \"%2\" but %3 runs a day"_s.arg(index).arg(*name).arg(scheduled)));
        // The last schedule is left out of the ordering check.
        if (index < VCronos::LastIndex) {
            QVERIFY(scheduled <= previous);
            previous = scheduled;
        }
    }
    // Asking one past the last index gives no name rather than an empty one.
    QVERIFY(!chess.nameForIndex(quint64(VCronos::LastIndex + 1)));
}

void TestTransformers::checkResourceInTheBundle()
{
    // The bundle carries the same file.
    const QString bundled = BundleLayout(QStringLiteral(TIDEWICK_BUNDLE_DIR)).resources() + u"/check.plist"_s;
    const Result<PlistValue> inBundle = Plist::readFile(bundled);
    const Result<PlistValue> inSource = Plist::readFile(SourceResources + u"/check.plist"_s);
    QVERIFY2(inBundle, qPrintable(inBundle.error()));
    QVERIFY(inSource);
    QCOMPARE(*inBundle, *inSource);
}

void TestTransformers::chess_data()
{
    QTest::addColumn<QVariant>("value");
    // An invalid expectedIndex means the row expects no name.
    QTest::addColumn<QVariant>("expectedIndex"); // invalid: none

    QTest::newRow("missing value is 0") << QVariant() << QVariant(0);
    QTest::newRow("int") << QVariant(5) << QVariant(5);
    QTest::newRow("unsigned") << QVariant::fromValue(15u) << QVariant(15);
    QTest::newRow("real is truncated") << QVariant(3.9) << QVariant(3);
    QTest::newRow("boolean") << QVariant(true) << QVariant(1);
    QTest::newRow("string with a number") << QVariant(u"12"_s) << QVariant(12);
    // 16 is LastIndex + 1, so it lies just past the list, as the connex test also assumes.
    QTest::newRow("one past the list") << QVariant(16) << QVariant();
    QTest::newRow("far past the list")
        << QVariant::fromValue(std::numeric_limits<quint64>::max()) << QVariant();
    QTest::newRow("negative") << QVariant(-1) << QVariant();
    // A QByteArray counts as not a number even though it holds a digit, unlike the QString row.
    QTest::newRow("not a number") << QVariant(QByteArray("5")) << QVariant();
}

void TestTransformers::chess()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, expectedIndex);
    const auto *chess = dynamic_cast<const VChess *>(transformer(VChessNibName));
    QVERIFY(chess);
    const QVariant answer = chess->transformedValue(value);
    if (!expectedIndex.isValid()) {
        QVERIFY(!answer.isValid());
        // Whenever Chess has no name, Connex gives no text either.
        QVERIFY(!transformer(VConnexNibName)->transformedValue(value).isValid());
        return;
    }
    // Compares against the name at the expected index, so the rows do not depend on the resource's
    // wording.
    QCOMPARE(answer.toString(), chess->nameForIndex(expectedIndex.toULongLong()).value());
}

void TestTransformers::chessWithoutResource_data()
{
    // An empty byte array means no check.plist is written at all.
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<bool>("loads");
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("not a property list") << QByteArray("every minute\n") << false;
    // This parses as a property list, but its root is not an array, so loading still fails.
    QTest::newRow("root is not an array")
        << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><string>x</string></plist>") << false;
    // A non-string entry does not fail the load: its index gets no name, while the entries on
    // either side keep theirs.
    QTest::newRow("entry that is not a string")
        << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>hourly</string>"
                      "<integer>7</integer><string>daily</string></array></plist>")
        << true;
}

void TestTransformers::chessWithoutResource()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, loads);
    const QString dir = m_home->filePath(u"Resources"_s);
    QVERIFY(QDir().mkpath(dir));
    if (!file.isEmpty()) {
        QFile out(dir + u"/check.plist"_s);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    ValueTransformerRegistry registry;
    registerValueTransformers(registry, m_home->settings(), dir);
    const auto *chess = dynamic_cast<const VChess *>(registry.valueTransformerForName(VChessNibName));
    // loadError() is empty exactly when the row expects the file to load.
    QCOMPARE(chess->loadError().isEmpty(), loads);
    if (!loads) {
        // A failed load leaves no names, so Chess and Connex both answer nothing.
        QCOMPARE(chess->count(), 0);
        QVERIFY(!chess->transformedValue(0).isValid());
        QVERIFY(!registry.valueTransformerForName(VConnexNibName)->transformedValue(5).isValid());
        return;
    }
    QCOMPARE(chess->transformedValue(0).toString(), u"hourly"_s);
    QVERIFY(!chess->transformedValue(1).isValid());
    QCOMPARE(chess->transformedValue(2).toString(), u"daily"_s);
    // Connex gives no text where Chess has no name (index 1); index 2 combines its schedule from
    // the settings with the resource's own name.
    QVERIFY(!registry.valueTransformerForName(VConnexNibName)->transformedValue(1).isValid());
    QCOMPARE(registry.valueTransformerForName(VConnexNibName)->transformedValue(2).toString(),
             u"\"3,13,23,33,43,53 * * * *\" (daily)."_s);
}

void TestTransformers::connex()
{
    const ValueTransformer *connex = transformer(VConnexNibName);
    const ValueTransformer *chess = transformer(VChessNibName);
    // Connex writes the quoted crontab fields, then the lower-cased name in parentheses, then a
    // full stop; a missing value reads as index 0.
    QCOMPARE(connex->transformedValue(5).toString(), u"\"23 * * * *\" (once an hour)."_s);
    QCOMPARE(connex->transformedValue(QVariant()).toString(), u"\"* * * * *\" (every minute)."_s);
    // Every standard schedule: its fields in quotes, its lower-cased name in parentheses.
    const VCronos cronos(m_home->settings());
    for (int index = 0; index <= VCronos::LastIndex; ++index) {
        const QString text = connex->transformedValue(index).toString();
        QVERIFY(text.startsWith(u'"' + *cronos.scheduleForIndex(index) + u"\" ("_s));
        QVERIFY(text.endsWith(u" ("_s + chess->transformedValue(index).toString().toLower() + u")."_s));
    }
    QVERIFY(!connex->transformedValue(16).isValid());
}

void TestTransformers::connexFollowsTheSettingsAndTheRegistry()
{
    // Connex reads the current settings on each call: after RunMinute is set to 7, index 3 starts
    // at minute 7 and repeats every 15 minutes.
    m_home->settings().setString(u"RunMinute"_s, u"7"_s);
    QCOMPARE(transformer(VConnexNibName)->transformedValue(3).toString(),
             u"\"7,22,37,52 * * * *\" (every 15 minutes)."_s);

    // A name list longer than the schedules: the name exists, the schedule does not.
    const QString dir = m_home->filePath(u"Long"_s);
    QVERIFY(QDir().mkpath(dir));
    PlistArray names;
    for (int i = 0; i <= VCronos::LastIndex + 1; ++i)
        names.append(PlistValue::string(u"Name %1"_s.arg(i)));
    QVERIFY(Plist::writeFile(dir + u"/check.plist"_s, PlistValue::array(names), Plist::Format::Xml));
    // Connex uses the replacement Chess. With 17 names, index 16 has a name but no schedule, so
    // the schedule is shown as (null) and the name lower-cased.
    m_registry->setValueTransformer(std::make_unique<VChess>(dir), VChessNibName);
    QCOMPARE(transformer(VConnexNibName)->transformedValue(16).toString(), u"\"(null)\" (name 16)."_s);

    // Connex answers only while both Cronos and Chess are registered; removing either one leaves
    // it with no answer.
    m_registry->setValueTransformer(nullptr, VCronosNibName);
    QVERIFY(!transformer(VConnexNibName)->transformedValue(5).isValid());
    m_registry->setValueTransformer(nullptr, VChessNibName);
    QVERIFY(!transformer(VConnexNibName)->transformedValue(5).isValid());
}

void TestTransformers::dater_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<QVariant>("value");
    // An empty expected string means the row expects no value.
    QTest::addColumn<QString>("expected"); // empty: none

    // TZ uses POSIX offsets, where the sign counts hours west of UTC: "TWT-3" is three hours east
    // and prints +0300, while "TWT+5:30" prints -0530.
    QTest::newRow("0, UTC") << QByteArray("UTC0") << QVariant(0.0) << u"1970-01-06 04:02:27 +0000"_s;
    QTest::newRow("0, three hours east")
        << QByteArray("TWT-3") << QVariant(0.0) << u"1970-01-06 07:02:27 +0300"_s;
    QTest::newRow("0, five and a half hours west")
        << QByteArray("TWT+5:30") << QVariant(0.0) << u"1970-01-05 22:32:27 -0530"_s;
    QTest::newRow("encoded 2023-11-14 22:13:20")
        << QByteArray("UTC0") << QVariant(Folder::encodeDate(1700000000.0)) << u"2023-11-14 22:13:20 +0000"_s;
    QTest::newRow("fraction of a second") << QByteArray("UTC0") << QVariant(Folder::encodeDate(1700000000.75))
                                          << u"2023-11-14 22:13:20 +0000"_s;
    QTest::newRow("before 1970") << QByteArray("UTC0") << QVariant(Folder::encodeDate(-86400.0))
                                 << u"1969-12-31 00:00:00 +0000"_s;
    QTest::newRow("integer") << QByteArray("UTC0") << QVariant(446547) << u"1970-01-01 00:00:00 +0000"_s;
    // A string that holds a number is read through that number, giving the same result as 0.0.
    QTest::newRow("string holding the number")
        << QByteArray("UTC0") << QVariant(u"0"_s) << u"1970-01-06 04:02:27 +0000"_s;
    QTest::newRow("missing") << QByteArray("UTC0") << QVariant() << QString();
    QTest::newRow("not a number") << QByteArray("UTC0") << QVariant(QDate(2020, 1, 1)) << QString();
    // A number beyond any date and NaN both give no value rather than a wrong date.
    QTest::newRow("out of every calendar") << QByteArray("UTC0") << QVariant(1e300) << QString();
    QTest::newRow("NaN") << QByteArray("UTC0") << QVariant(std::nan("")) << QString();
}

void TestTransformers::dater()
{
    QFETCH(QByteArray, tz);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    // The zone is set before each row's transformation, and cleanupTestCase restores it at the
    // end.
    setTimeZone(tz.constData());
    const QVariant answer = transformer(VDaterNibName)->transformedValue(value);
    if (expected.isEmpty())
        QVERIFY(!answer.isValid());
    else
        QCOMPARE(answer.toString(), expected);
}

void TestTransformers::limits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");

    const double nan = std::nan("");
    // The rows pin each boundary: OffLimit is true below 7, PerfLimit from 2, MinLimit from 1,
    // HourLimit from 6 and DayLimit from 11. NaN makes OffLimit true and PerfLimit false, as a
    // value below both limits would.
    QTest::newRow("OffLimit 6.9") << VOffLimitNibName << QVariant(6.9) << true;
    QTest::newRow("OffLimit 7") << VOffLimitNibName << QVariant(7) << false;
    QTest::newRow("OffLimit -3") << VOffLimitNibName << QVariant(-3) << true;
    QTest::newRow("OffLimit NaN counts as below") << VOffLimitNibName << QVariant(nan) << true;
    QTest::newRow("PerfLimit 1.99") << VPerfLimitNibName << QVariant(1.99) << false;
    QTest::newRow("PerfLimit 2") << VPerfLimitNibName << QVariant(2) << true;
    QTest::newRow("PerfLimit NaN counts as below") << VPerfLimitNibName << QVariant(nan) << false;
    QTest::newRow("MinLimit 0") << VMinLimitNibName << QVariant(0) << false;
    QTest::newRow("MinLimit 1") << VMinLimitNibName << QVariant(1u) << true;
    QTest::newRow("MinLimit YES") << VMinLimitNibName << QVariant(true) << true;
    QTest::newRow("HourLimit 5.999") << VHourLimitNibName << QVariant(5.999) << false;
    QTest::newRow("HourLimit 6") << VHourLimitNibName << QVariant(qint64(6)) << true;
    QTest::newRow("DayLimit 10") << VDayLimitNibName << QVariant(10) << false;
    QTest::newRow("DayLimit 11") << VDayLimitNibName << QVariant(11.0f) << true;
    // Strings are read through their leading number: "6.9" reads 6.9, "7 days" reads 7 and so sits
    // at the limit, and "soon" reads 0.
    QTest::newRow("string through its own number") << VOffLimitNibName << QVariant(u"6.9"_s) << true;
    QTest::newRow("string at the limit") << VOffLimitNibName << QVariant(u"7 days"_s) << false;
    QTest::newRow("string without digits reads 0") << VPerfLimitNibName << QVariant(u"soon"_s) << false;
}

void TestTransformers::limits()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    const ValueTransformer *limit = transformer(name);
    const QVariant answer = limit->transformedValue(value);
    // The answer must be a real bool, not merely a value that converts to one.
    QCOMPARE(answer.typeId(), QMetaType::Bool);
    QCOMPARE(answer.toBool(), expected);
    const Result<QVariant> checked = limit->checkedTransformedValue(value);
    QVERIFY(checked);
    QCOMPARE(checked->toBool(), expected);
    // None for a missing value, without an error.
    QVERIFY(!limit->transformedValue(QVariant()).isValid());
    // A missing value gives no answer, yet the checked variant still reports success rather than
    // an error.
    QVERIFY(limit->checkedTransformedValue(QVariant()));
}

void TestTransformers::limitWithoutNumberIsAnError_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("date") << QVariant(QDate(2020, 1, 1));
    QTest::newRow("bytes") << QVariant(QByteArray("7"));
    QTest::newRow("list") << QVariant(QStringList{u"7"_s});
}

void TestTransformers::limitWithoutNumberIsAnError()
{
    QFETCH(QVariant, value);
    // A default VLimit has limit 0.0 and a true value(); setBool(false, 2.5) sets the limit the
    // error text must name.
    VLimit limit;
    QCOMPARE(limit.limit(), 0.0);
    QVERIFY(limit.value());
    limit.setBool(false, 2.5);
    const Result<QVariant> checked = limit.checkedTransformedValue(value);
    QVERIFY(!checked);
    // A value with no number fails: the error names the value's meta-type and the limit 2.5, and
    // the unchecked call gives no value at all.
    QVERIFY(checked.error().contains(QString::fromLatin1(value.metaType().name())));
    QVERIFY(checked.error().contains(u"2.5"_s));
    QVERIFY(!limit.transformedValue(value).isValid());
}

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestTransformers)
#include "tst_transformers.moc"
