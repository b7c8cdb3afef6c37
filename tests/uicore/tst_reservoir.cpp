// The warnings set: what is stored under "Warnings", the clean-up at start, and when the
// settings reach the disk.

#include "Reservoir.h"
#include "UiTestHome.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Registers PlistValue with Qt's meta-type system so the data table below can hold it in a column
// and QFETCH can read it back.
Q_DECLARE_METATYPE(PlistValue)

using namespace Qt::StringLiterals;

namespace {

// Builds a plist array of strings in the given order, used both to seed the stored value and to
// state what the disk must hold. The comparisons therefore check the order of the entries as well
// as their content.
PlistValue strings(const QStringList &list)
{
    PlistArray array;
    for (const QString &s : list)
        array.append(PlistValue::string(s));
    return PlistValue::array(array);
}

// Fetched once and used as the reference: the tests expect keys() and set() to follow this order,
// and max() to equal its size of six.
const QStringList AllKeys = SettingsKeys::warningKeys();

} // namespace

// Every test gets a fresh UiTestHome, so nothing stored or written by one test is seen by the
// next.
class TestReservoir : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithEveryKeyOn();
    void storedListIsCleanedAtStart_data();
    void storedListIsCleanedAtStart();
    void switchingKeysKeepsTheirOrderAndWaitsForSynchronize();
    void unknownKeysAreOnUntilSwitchedOff();
    void resetRemovesTheValueAndWrites();
    void setStoresAllKeysInKeyOrderAndWrites();
    void followsTheStoredValue();

private:
    std::unique_ptr<UiTestHome> m_home;
};

void TestReservoir::init()
{
    // Runs before each test; a home that failed to set up stops the test here rather than letting
    // it run against stray settings.
    m_home = std::make_unique<UiTestHome>();
    QVERIFY(m_home->isValid());
}

void TestReservoir::cleanup()
{
    // Destroying the home after each test discards its settings and files before the next init.
    m_home.reset();
}

void TestReservoir::startsWithEveryKeyOn()
{
    // Built on empty settings, so every known key is on and nothing is switched off.
    Reservoir warnings(m_home->settings(), WarningsName, WarningsKeys);
    QCOMPARE(warnings.keys(), AllKeys);
    QCOMPARE(warnings.max(), 6u);
    QCOMPARE(warnings.count(), 0u);
    for (const QString &key : AllKeys)
        QVERIFY(warnings.onForKey(key));
    // Nothing to clean up: nothing stored, nothing written.
    QVERIFY(!m_home->settings().persistentDomain().contains(WarningsName));
    // Constructing a Reservoir over nothing stored must not create the settings file.
    QVERIFY(!QFile::exists(m_home->settingsPath()));
}

void TestReservoir::storedListIsCleanedAtStart_data()
{
    // Each row stores a value on disk, then states which keys the Reservoir reads as off and
    // whether the stored list is replaced by the cleaned one at construction.
    QTest::addColumn<PlistValue>("stored");
    QTest::addColumn<QStringList>("switchedOff");
    QTest::addColumn<bool>("rewritten");

    QTest::newRow("known keys stay in their order")
        << strings({u"kill"_s, u"cron"_s}) << QStringList{u"kill"_s, u"cron"_s} << false;
    QTest::newRow("unknown key dropped")
        << strings({u"cron"_s, u"gone"_s, u"kill"_s}) << QStringList{u"cron"_s, u"kill"_s} << true;
    QTest::newRow("only unknown keys") << strings({u"gone"_s}) << QStringList{} << true;
    // Matching is exact: a different case or a trailing space makes each entry an unknown key, so
    // both are dropped and the list is rewritten empty.
    QTest::newRow("keys compare exactly") << strings({u"Cron"_s, u"cron "_s}) << QStringList{} << true;
    // A repeated key keeps only its first position, giving home then cave, and the shortened list
    // is written back.
    QTest::newRow("repeated key kept once")
        << strings({u"home"_s, u"cave"_s, u"home"_s}) << QStringList{u"home"_s, u"cave"_s} << true;
    QTest::newRow("entry that is not a string")
        << PlistValue::array({PlistValue::integer(3), PlistValue::string(u"null"_s)})
        << QStringList{u"null"_s} << true;
    // A stored value that is not an array reads as nothing switched off; the rewrite leaves an
    // empty array, since strings of an empty list is one.
    QTest::newRow("value that is not a list") << PlistValue::string(u"cron"_s) << QStringList{} << true;
    // An empty array needs no cleaning, so the stored value stays as it was and nothing is
    // rewritten.
    QTest::newRow("empty list") << PlistValue::array() << QStringList{} << false;
}

void TestReservoir::storedListIsCleanedAtStart()
{
    QFETCH(PlistValue, stored);
    QFETCH(QStringList, switchedOff);
    QFETCH(bool, rewritten);

    // Writing to disk and then reopening makes the Reservoir read the value as it would at a fresh
    // start, not from the in-memory settings.
    m_home->settings().setValue(WarningsName, stored);
    QVERIFY(m_home->settings().synchronize());
    Settings &settings = m_home->reopenSettings();

    Reservoir warnings(settings, WarningsName, WarningsKeys);
    QCOMPARE(warnings.switchedOff(), switchedOff);
    QCOMPARE(warnings.count(), unsigned(switchedOff.size()));
    for (const QString &key : AllKeys)
        QCOMPARE(warnings.onForKey(key), !switchedOff.contains(key));

    // The cleaned list is on disk at once; a list that needed no cleaning is left as it was.
    QCOMPARE(m_home->storedOnDisk(WarningsName), rewritten ? strings(switchedOff) : stored);
    // The cleaned list is already written, so the reopened settings hold no pending changes
    // afterwards.
    QVERIFY(!settings.hasUnsavedChanges());
}

void TestReservoir::switchingKeysKeepsTheirOrderAndWaitsForSynchronize()
{
    Reservoir warnings(m_home->settings(), WarningsName, WarningsKeys);
    // The spy counts changed emissions; switching a key into the state it already has must not
    // emit.
    QSignalSpy changed(&warnings, &Reservoir::changed);

    // Switched-off keys are kept in the order they were switched off, not in key order: kill comes
    // before cron.
    warnings.setOn(false, u"kill"_s);
    warnings.setOn(false, u"cron"_s);
    warnings.setOn(false, u"kill"_s); // already off: nothing happens
    QCOMPARE(changed.count(), 2);
    QCOMPARE(warnings.switchedOff(), (QStringList{u"kill"_s, u"cron"_s}));
    QCOMPARE(warnings.count(), 2u);
    QCOMPARE(warnings.max(), 6u);
    QVERIFY(!warnings.onForKey(u"cron"_s));
    QVERIFY(warnings.onForKey(u"cave"_s));
    // Each real switch puts the whole list into the settings at once, so the stored value matches
    // switchedOff() after every call.
    QCOMPARE(m_home->settings().value(WarningsName), strings({u"kill"_s, u"cron"_s}));
    // Stored, but not yet written.
    QVERIFY(m_home->settings().hasUnsavedChanges());
    QVERIFY(m_home->storedOnDisk(WarningsName).isNull());

    warnings.setOn(true, u"kill"_s);
    // Two switches off plus kill back on make three signals; guld was already on and adds none.
    warnings.setOn(true, u"guld"_s); // already on
    QCOMPARE(changed.count(), 3);
    QCOMPARE(warnings.switchedOff(), QStringList{u"cron"_s});
    QCOMPARE(m_home->settings().value(WarningsName), strings({u"cron"_s}));

    QVERIFY(m_home->settings().synchronize());
    QCOMPARE(m_home->storedOnDisk(WarningsName), strings({u"cron"_s}));
}

void TestReservoir::unknownKeysAreOnUntilSwitchedOff()
{
    Reservoir warnings(m_home->settings(), WarningsName, WarningsKeys);
    // A key outside the known list, even an empty string, reads as on.
    QVERIFY(warnings.onForKey(u"zzzz"_s));
    QVERIFY(warnings.onForKey(QString()));
    // An unknown key can still be switched off and counts toward count(), giving 1.
    warnings.setOn(false, u"zzzz"_s);
    QVERIFY(!warnings.onForKey(u"zzzz"_s));
    QCOMPARE(warnings.count(), 1u);
    QVERIFY(m_home->settings().synchronize());

    // ... and dropped at the next start.
    Settings &settings = m_home->reopenSettings();
    // The new Reservoir drops the unknown key while cleaning; the rewrite leaves an empty array on
    // disk, not a missing value.
    Reservoir next(settings, WarningsName, WarningsKeys);
    QVERIFY(next.onForKey(u"zzzz"_s));
    QCOMPARE(m_home->storedOnDisk(WarningsName), PlistValue::array());
}

void TestReservoir::resetRemovesTheValueAndWrites()
{
    Reservoir warnings(m_home->settings(), WarningsName, WarningsKeys);
    warnings.setOn(false, u"cron"_s);
    warnings.setOn(false, u"kill"_s);
    QVERIFY(m_home->settings().synchronize());
    QVERIFY(!m_home->storedOnDisk(WarningsName).isNull());

    QSignalSpy changed(&warnings, &Reservoir::changed);
    // reset emits once, removes the value from the persistent domain and writes at once, so the
    // disk no longer holds it and nothing is left pending.
    warnings.reset();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(warnings.count(), 0u);
    QVERIFY(warnings.onForKey(u"cron"_s));
    QVERIFY(!m_home->settings().persistentDomain().contains(WarningsName));
    QVERIFY(!m_home->settings().hasUnsavedChanges());
    QVERIFY(m_home->storedOnDisk(WarningsName).isNull());
}

void TestReservoir::setStoresAllKeysInKeyOrderAndWrites()
{
    Reservoir warnings(m_home->settings(), WarningsName, WarningsKeys);
    warnings.setOn(false, u"null"_s);
    // set switches every known key off and writes at once; the stored list follows AllKeys order
    // even though null was switched off first.
    warnings.set();
    QCOMPARE(warnings.count(), 6u);
    QCOMPARE(warnings.switchedOff(), AllKeys);
    for (const QString &key : AllKeys)
        QVERIFY(!warnings.onForKey(key));
    QVERIFY(!m_home->settings().hasUnsavedChanges());
    QCOMPARE(m_home->storedOnDisk(WarningsName), strings(AllKeys));

    // Switching one back on after set() takes exactly that one out.
    warnings.setOn(true, u"guld"_s);
    // After set the list is in key order, so taking guld out leaves the other five in that order.
    QCOMPARE(warnings.switchedOff(), (QStringList{u"cave"_s, u"cron"_s, u"home"_s, u"kill"_s, u"null"_s}));
}

void TestReservoir::followsTheStoredValue()
{
    // The Reservoir also follows values that others store under its name.
    Reservoir warnings(m_home->settings(), WarningsName, WarningsKeys);
    QSignalSpy changed(&warnings, &Reservoir::changed);

    // A settings window going back to its initial values stores an empty list, say.
    m_home->settings().setValue(WarningsName, strings({u"home"_s, u"gone"_s}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(warnings.switchedOff(), QStringList{u"home"_s});
    m_home->settings().setValue(WarningsName, PlistValue::array());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(warnings.count(), 0u);
    // Its own changes are not reported twice.
    warnings.setOn(false, u"cave"_s);
    QCOMPARE(changed.count(), 3);
}

// Runs the test object without a GUI application, which these settings tests do not need.
QTEST_GUILESS_MAIN(TestReservoir)
#include "tst_reservoir.moc"
