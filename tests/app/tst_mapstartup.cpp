// Map's class initialization: the registered settings, the controller's initial values and the
// one-time carrying over of the previous version's settings.

#include "Map.h"
#include "Plist.h"
#include "Reservoir.h"
#include "Settings.h"
#include "SettingsController.h"
#include "SettingsKeys.h"
#include "TestHome.h"
#include "ValueTransformerRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

// Registers PlistValue and PlistDictionary with QMetaType so they can serve as QTest data columns
// and be read back with QFETCH.
Q_DECLARE_METATYPE(PlistValue)
Q_DECLARE_METATYPE(PlistDictionary)

using namespace Qt::StringLiterals;

namespace {

// Folder passed to every Map::initializeClass call; the build must define TIDEWICK_SOURCE_DIR as a
// string literal, because it is joined to the suffix by literal concatenation.
const QString Resources = QStringLiteral(TIDEWICK_SOURCE_DIR "/resources");

// Builds string-typed plist values, so the rows can tell text such as "YES" or "17" apart from the
// boolean and integer values other keys hold.
PlistValue str(const char *text)
{
    return PlistValue::string(QString::fromUtf8(text));
}

// Computed from QDir::homePath() on each call, so it names the file in whatever home is in effect
// at that moment; startUp checks that Map::DefaultsDomain resolves to this same path.
QString ownPath()
{
    return QDir::homePath() + u"/Library/Preferences/se.fenlow.tidewick.plist";
}

// Same folder as ownPath but another domain name; the migration reads this file, and the tests
// check that its bytes stay unchanged.
QString previousPath()
{
    return QDir::homePath() + u"/Library/Preferences/com.fenlow.Tidewick.plist";
}

// Creates the folder first, since a fresh home may lack it, then writes a binary plist; returns
// false on a failed write so callers can wrap it in QVERIFY.
bool writeDomain(const QString &path, const PlistDictionary &values)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return Plist::writeFile(path, PlistValue::dictionary(values), Plist::Format::Binary).ok();
}

// Gives an empty array when the file cannot be opened, so an absent file and an empty one read the
// same.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Class initialization succeeds only once until reset, so init gives each test function a fresh
// home and an uninitialized class.
class TestMapStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registeredDefaults_data();
    void registeredDefaults();
    void warningKeys();
    void defaultsReadThroughConversions();
    void controllerInitialValues();
    void migration_data();
    void migration();
    void existingOwnFileStopsMigration_data();
    void existingOwnFileStopsMigration();
    void secondInitializationChangesNothing();
    void registersValueTransformers();

private:
    // Runs the class initialization on fresh settings for the program's own file.
    void startUp();

    // Reset last in cleanup, after the objects that work on files under the home directory.
    std::unique_ptr<TestHome> m_home;
    // The Settings handed to Map::initializeClass; startUp checks that the global theDef then
    // points at this very object.
    std::unique_ptr<Settings> m_defaults;
    // Built with a reference to *m_defaults, so cleanup destroys it before m_defaults.
    std::unique_ptr<SettingsController> m_controller;
};

void TestMapStartup::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->isValid());
    // Without this reset initializeClass would return false after the first test function, as
    // secondInitializationChangesNothing shows for a repeated call.
    Map::resetClassInitializationForTesting();
}

void TestMapStartup::cleanup()
{
    // Reset before the objects given to the initialization are destroyed, so the next test starts
    // uninitialized even when this one failed part-way.
    Map::resetClassInitializationForTesting();
    m_controller.reset();
    m_defaults.reset();
    m_home.reset();
}

void TestMapStartup::startUp()
{
    m_defaults = std::make_unique<Settings>(Settings::pathForDomain(Map::DefaultsDomain));
    QCOMPARE(m_defaults->path(), ownPath());
    m_controller = std::make_unique<SettingsController>(*m_defaults);
    // True only on the first call since the last reset; that call registers the defaults, fills
    // the controller's initial values and migrates the previous version's file.
    QVERIFY(Map::initializeClass(*m_defaults, *m_controller, Resources));
    QCOMPARE(theDef, m_defaults.get());
}

// Sixteen rows, one per registered key, matching the count checked below; several flags and
// numbers are registered as strings, ClientInterval as an integer and four flags as booleans.
void TestMapStartup::registeredDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<PlistValue>("registered");

    QTest::newRow("RunClient") << u"RunClient"_s << PlistValue::boolean(true);
    QTest::newRow("OwnCron") << u"OwnCron"_s << PlistValue::boolean(false);
    QTest::newRow("CustomCron") << u"CustomCron"_s << str("");
    QTest::newRow("ClientInterval") << u"ClientInterval"_s << PlistValue::integer(5);
    QTest::newRow("ShowProgress") << u"ShowProgress"_s << str("YES");
    QTest::newRow("ShowErrors") << u"ShowErrors"_s << str("YES");
    QTest::newRow("DelayProgress") << u"DelayProgress"_s << str("YES");
    QTest::newRow("LogToFile") << u"LogToFile"_s << str("NO");
    QTest::newRow("LogFileName") << u"LogFileName"_s << str("~/Library/Logs/Tidewick.log");
    QTest::newRow("LogApp") << u"LogApp"_s << str("TextEdit");
    QTest::newRow("LogLimit") << u"LogLimit"_s << str("7");
    QTest::newRow("GrowlMsg") << u"GrowlMsg"_s << PlistValue::boolean(true);
    QTest::newRow("RunDay") << u"RunDay"_s << str("15");
    QTest::newRow("RunHour") << u"RunHour"_s << str("17");
    QTest::newRow("RunMinute") << u"RunMinute"_s << str("23");
    QTest::newRow("AutoMobile") << u"AutoMobile"_s << PlistValue::boolean(false);
}

void TestMapStartup::registeredDefaults()
{
    QFETCH(QString, key);
    QFETCH(PlistValue, registered);

    startUp();
    const PlistValue value = m_defaults->value(key);
    // Comparing type names first makes a row fail with readable names when, for example, the
    // string "YES" stands where a boolean true is expected.
    QCOMPARE(PlistValue::typeName(value.type()), PlistValue::typeName(registered.type()));
    QCOMPARE(value, registered);
    // Adding or removing a registered default needs a new row above and a new count here.
    QCOMPARE(m_defaults->registeredDefaults().size(), 16);
    // Registering is not storing: without a previous version nothing is written.
    QVERIFY(m_defaults->persistentDomain().isEmpty());
    QVERIFY(!QFileInfo::exists(ownPath()));
    // An absent settings file does not count as a load error.
    QVERIFY(m_defaults->loadError().isEmpty());
}

void TestMapStartup::warningKeys()
{
    // Stored by name in the settings file when switched off: a renamed key would bring a warning
    // back that the user had silenced.
    QCOMPARE(SettingsKeys::warningKeys(),
             (QStringList{u"cave"_s, u"cron"_s, u"guld"_s, u"home"_s, u"kill"_s, u"null"_s}));
    // The same keys in the same order, joined by commas; WarningsName is the key they are stored
    // under, which has no registered default of its own.
    QCOMPARE(WarningsKeys, u"cave,cron,guld,home,kill,null"_s);
    QCOMPARE(WarningsName, u"Warnings"_s);
}

void TestMapStartup::defaultsReadThroughConversions()
{
    startUp();
    // The strings "YES" and "NO" read as true and false, the string "17" as 17, and the integer 5
    // unchanged.
    QCOMPARE(m_defaults->boolForKey(u"ShowProgress"_s), true);
    QCOMPARE(m_defaults->boolForKey(u"LogToFile"_s), false);
    QCOMPARE(m_defaults->boolForKey(u"RunClient"_s), true);
    QCOMPARE(m_defaults->integerForKey(u"RunHour"_s), qint64(17));
    QCOMPARE(m_defaults->integerForKey(u"RunDay"_s), qint64(15));
    QCOMPARE(m_defaults->integerForKey(u"RunMinute"_s), qint64(23));
    QCOMPARE(m_defaults->integerForKey(u"ClientInterval"_s), qint64(5));
    QCOMPARE(m_defaults->stringForKey(u"CustomCron"_s), QString(u""_s));
    // Keys outside the sixteen registered ones read as null.
    QVERIFY(m_defaults->value(u"Warnings"_s).isNull());
    QVERIFY(m_defaults->value(u"Home"_s).isNull());
}

void TestMapStartup::controllerInitialValues()
{
    startUp();
    const PlistDictionary initial = m_controller->initialValues();
    const PlistDictionary registered = m_defaults->registeredDefaults();

    // The initial values differ from the registered defaults in two keys: DelayProgress is left
    // out and Warnings is added as a string, so both hold 16 entries (16 - 1 + 1).
    QVERIFY(!initial.contains(u"DelayProgress"_s));
    QCOMPARE(initial.value(u"Warnings"_s), str(""));
    QCOMPARE(initial.size(), registered.size());
    for (const auto &[key, value] : registered) {
        if (key != u"DelayProgress"_s)
            QCOMPARE(initial.value(key), value);
    }

    // Going back to the initial values touches their keys only.
    m_defaults->setString(u"RunHour"_s, u"3"_s);
    m_defaults->setString(u"DelayProgress"_s, u"NO"_s);
    // After the revert RunHour is back at 17 from the initial values, while DelayProgress, not
    // among them, keeps the "NO" set above and reads false.
    m_controller->revertToInitialValues();
    QCOMPARE(m_defaults->integerForKey(u"RunHour"_s), qint64(17));
    QCOMPARE(m_defaults->boolForKey(u"DelayProgress"_s), false);
    QCOMPARE(m_defaults->value(u"Warnings"_s), str(""));
}

// Expected ClientInterval changes: an integer above 1 drops by one (6 to 5, 2 to 1) while 0 and 1
// stay; text above 1 becomes an integer one lower ("16" to 15) while the text "1" stays text.
// RunSecond is stored as RunDay, and only the keys in the "every listed key" row are carried over.
void TestMapStartup::migration_data()
{
    QTest::addColumn<PlistDictionary>("previous");
    QTest::addColumn<PlistDictionary>("stored");

    const auto interval = u"ClientInterval"_s;
    QTest::newRow("interval 6") << PlistDictionary{{interval, PlistValue::integer(6)}}
                                << PlistDictionary{{interval, PlistValue::integer(5)}};
    QTest::newRow("interval 2") << PlistDictionary{{interval, PlistValue::integer(2)}}
                                << PlistDictionary{{interval, PlistValue::integer(1)}};
    QTest::newRow("interval 1") << PlistDictionary{{interval, PlistValue::integer(1)}}
                                << PlistDictionary{{interval, PlistValue::integer(1)}};
    QTest::newRow("interval 0") << PlistDictionary{{interval, PlistValue::integer(0)}}
                                << PlistDictionary{{interval, PlistValue::integer(0)}};
    QTest::newRow("interval as text 16")
        << PlistDictionary{{interval, str("16")}} << PlistDictionary{{interval, PlistValue::integer(15)}};
    QTest::newRow("interval as text 1")
        << PlistDictionary{{interval, str("1")}} << PlistDictionary{{interval, str("1")}};
    QTest::newRow("no interval") << PlistDictionary{{u"RunHour"_s, str("3")}}
                                 << PlistDictionary{{u"RunHour"_s, str("3")}};
    QTest::newRow("RunSecond becomes RunDay")
        << PlistDictionary{{u"RunSecond"_s, str("12")}, {u"RunHour"_s, str("3")}}
        << PlistDictionary{{u"RunHour"_s, str("3")}, {u"RunDay"_s, str("12")}};
    // The expected dictionary lists keys in the order the migration stores them, RunClient first
    // and RunDay last, whatever order the previous file had; migration compares keys() to check
    // that order.
    QTest::newRow("every listed key, in order")
        << PlistDictionary{{u"RunSecond"_s, str("9")},
                           {u"RunMinute"_s, str("5")},
                           {u"RunHour"_s, str("4")},
                           {u"LogFileName"_s, str("~/old.log")},
                           {u"LogToFile"_s, str("YES")},
                           {u"ShowErrors"_s, str("NO")},
                           {u"ShowProgress"_s, str("NO")},
                           {interval, PlistValue::integer(3)},
                           {u"RunClient"_s, PlistValue::boolean(false)}}
        << PlistDictionary{{u"RunClient"_s, PlistValue::boolean(false)},
                           {interval, PlistValue::integer(2)},
                           {u"ShowProgress"_s, str("NO")},
                           {u"ShowErrors"_s, str("NO")},
                           {u"LogToFile"_s, str("YES")},
                           {u"LogFileName"_s, str("~/old.log")},
                           {u"RunHour"_s, str("4")},
                           {u"RunMinute"_s, str("5")},
                           {u"RunDay"_s, str("9")}};
    // A previous RunDay is dropped too: only RunSecond is carried into RunDay.
    QTest::newRow("unlisted keys stay behind")
        << PlistDictionary{{u"RunDay"_s, str("3")},
                           {u"GrowlMsg"_s, PlistValue::boolean(false)},
                           {u"AutoMobile"_s, PlistValue::boolean(true)},
                           {u"Home"_s, str("/Applications/Tidewick.app")}}
        << PlistDictionary();
    QTest::newRow("empty domain") << PlistDictionary() << PlistDictionary();
}

void TestMapStartup::migration()
{
    QFETCH(PlistDictionary, previous);
    QFETCH(PlistDictionary, stored);
    QVERIFY(writeDomain(previousPath(), previous));
    // Taken before startUp, so the last comparison catches any rewrite of the previous file.
    const QByteArray previousBytes = readBytes(previousPath());

    startUp();
    QCOMPARE(m_defaults->persistentDomain(), stored);
    QCOMPARE(m_defaults->persistentDomain().keys(), stored.keys());
    QVERIFY(!m_defaults->persistentDomain().contains(u"RunSecond"_s));
    // The migrated values were saved during initialization, so nothing is left pending.
    QVERIFY(!m_defaults->hasUnsavedChanges());
    // When nothing was carried over the own file is not inspected.
    if (!stored.isEmpty()) {
        const Result<PlistValue> file = Plist::readFile(ownPath());
        QVERIFY2(file.ok(), qPrintable(file.error()));
        QCOMPARE(file->toDictionary(), stored);
    }
    // The previous version's file is read, never changed.
    QCOMPARE(readBytes(previousPath()), previousBytes);
}

void TestMapStartup::existingOwnFileStopsMigration_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("good file") << false;
    // A damaged file was there: the program ran before, so its settings are not replaced by
    // the previous version's.
    QTest::newRow("damaged file") << true;
}

void TestMapStartup::existingOwnFileStopsMigration()
{
    QFETCH(bool, damaged);
    // Migrated, the previous file would set ClientInterval to 8 and RunDay to 12; both stay at
    // their defaults 5 and 15 whenever an own file exists.
    const PlistDictionary own{{u"RunHour"_s, str("8")}};
    if (damaged) {
        QDir().mkpath(QFileInfo(ownPath()).absolutePath());
        QFile file(ownPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Bytes that do not parse as a plist, so loading fails and sets loadError, yet the file's
        // presence still blocks the migration.
        file.write("damaged");
    } else {
        QVERIFY(writeDomain(ownPath(), own));
    }
    QVERIFY(writeDomain(previousPath(), {{u"ClientInterval"_s, PlistValue::integer(9)},
                                         {u"RunHour"_s, str("3")},
                                         {u"RunSecond"_s, str("12")}}));

    startUp();
    // A damaged file yields an empty persistent domain, a good one its stored RunHour.
    QCOMPARE(m_defaults->persistentDomain(), damaged ? PlistDictionary() : own);
    QCOMPARE(m_defaults->integerForKey(u"ClientInterval"_s), qint64(5));
    QCOMPARE(m_defaults->integerForKey(u"RunDay"_s), qint64(15));
    QCOMPARE(m_defaults->loadError().isEmpty(), !damaged);
}

void TestMapStartup::secondInitializationChangesNothing()
{
    // The first run migrates 6 to 5 and writes the own file.
    QVERIFY(writeDomain(previousPath(), {{u"ClientInterval"_s, PlistValue::integer(6)}}));
    startUp();
    Settings *first = m_defaults.get();
    const PlistDictionary firstStored = first->persistentDomain();
    const PlistDictionary firstInitial = m_controller->initialValues();
    QVERIFY(QFile::remove(ownPath())); // would let the migration run again

    // A second Settings on the same path, to show that a later call with different objects is
    // refused as well.
    Settings second(ownPath());
    SettingsController secondController(second);
    QVERIFY(!Map::initializeClass(second, secondController, Resources));
    // Repeating the call with the original objects is refused too and leaves them as they were.
    QVERIFY(!Map::initializeClass(*first, *m_controller, Resources));

    QCOMPARE(theDef, first);
    QVERIFY(second.registeredDefaults().isEmpty());
    QVERIFY(second.persistentDomain().isEmpty());
    QVERIFY(secondController.initialValues().isEmpty());
    QCOMPARE(first->persistentDomain(), firstStored);
    QCOMPARE(first->registeredDefaults().size(), 16);
    QCOMPARE(m_controller->initialValues(), firstInitial);
    // No migration ran again, since it would have recreated the deleted file.
    QVERIFY(!QFileInfo::exists(ownPath()));
}

void TestMapStartup::registersValueTransformers()
{
    // Builds the objects from ownPath() directly instead of through startUp.
    m_defaults = std::make_unique<Settings>(ownPath());
    m_controller = std::make_unique<SettingsController>(*m_defaults);
    QVERIFY(Map::initializeClass(*m_defaults, *m_controller, Resources));

    const ValueTransformerRegistry &registry = Map::valueTransformers();
    // Nine transformers, compared as an ordered list of names.
    QCOMPARE(registry.names(), (QStringList{u"Chess"_s, u"Cronos"_s, u"Connex"_s, u"Dater"_s, u"PerfLimit"_s,
                                            u"OffLimit"_s, u"MinLimit"_s, u"HourLimit"_s, u"DayLimit"_s}));
    // They read the settings the class initialization was given, defaults included.
    const QVariant schedule = registry.valueTransformerForName(u"Cronos"_s)->transformedValue(10);
    // The second field follows RunHour: 17 from the registered default here, 4 once RunHour is
    // changed below, so the transformer reads the settings at call time rather than a value taken
    // at registration.
    QCOMPARE(schedule.toString(), u"23 17 * * *"_s);
    m_defaults->setString(u"RunHour"_s, u"4"_s);
    QCOMPARE(registry.valueTransformerForName(u"Cronos"_s)->transformedValue(10).toString(), u"23 4 * * *"_s);
    // 15 is the last input for which Chess gives a valid value; 16 gives an invalid QVariant.
    QVERIFY(registry.valueTransformerForName(u"Chess"_s)->transformedValue(15).isValid());
    QVERIFY(!registry.valueTransformerForName(u"Chess"_s)->transformedValue(16).isValid());
    // A limit asked about a value without a number answers an error, not a crash.
    const Result<QVariant> limit =
        registry.valueTransformerForName(u"DayLimit"_s)->checkedTransformedValue(QVariant(QByteArray("x")));
    QVERIFY(!limit.ok());
}

QTEST_GUILESS_MAIN(TestMapStartup)
#include "tst_mapstartup.moc"
