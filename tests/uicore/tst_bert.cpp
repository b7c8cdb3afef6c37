// Bert decides: suppressed warnings, the answers, the check box switching a warning off, the
// shared titles and the help button, with scripted alerts. What the real alert window's buttons
// do is tst_bertpanel's.

#include "Bert.h"
#include "Reservoir.h"
#include "ScriptedAlerts.h"
#include "UiTestHome.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Declaring std::optional<QString> as a meta type lets it be a data column in
// okTitleIsCancelTitleOnlyForTheSharedObject_data.
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace Qt::StringLiterals;

namespace {

// Scripted alerts that are an object, as the real alert window is.
class ObjectAlerts : public QObject, public ScriptedAlerts
{ };

} // namespace

class TestBert : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titles();
    void noPresenterAnswersOne();
    void requestCarriesEverything();
    void okTitleIsCancelTitleOnlyForTheSharedObject_data();
    void okTitleIsCancelTitleOnlyForTheSharedObject();
    void answers_data();
    void answers();
    void suppressedKeyAnswersAtOnce();
    void helpIsForwarded();
    void deletedPresenterCountsAsNone();

private:
    // Bert is built from the settings, the warnings store and the alerts, so all three are made
    // before it in init.
    std::unique_ptr<UiTestHome> m_home;
    std::unique_ptr<Reservoir> m_warnings;
    std::unique_ptr<ScriptedAlerts> m_alerts;
    std::unique_ptr<Bert> m_bert;
};

void TestBert::init()
{
    m_home = std::make_unique<UiTestHome>();
    QVERIFY(m_home->isValid());
    m_warnings = std::make_unique<Reservoir>(m_home->settings(), WarningsName, WarningsKeys);
    m_alerts = std::make_unique<ScriptedAlerts>();
    m_bert = std::make_unique<Bert>(m_home->settings(), *m_warnings, m_alerts.get());
}

void TestBert::cleanup()
{
    // Resetting in the reverse order of creation destroys Bert before the objects it refers to.
    m_bert.reset();
    m_alerts.reset();
    m_warnings.reset();
    m_home.reset();
}

void TestBert::titles()
{
    QCOMPARE(Bert::AlertOkButtonTitle(), u"OK"_s);
    QCOMPARE(Bert::AlertCancelButtonTitle(), u"Cancel"_s);
    // The same object every time.
    QCOMPARE(&Bert::AlertCancelButtonTitle(), &Bert::AlertCancelButtonTitle());
}

void TestBert::noPresenterAnswersOne()
{
    // This Bert has no presenter, so every alert answers 1 straight away, whatever its titles or
    // key, shows nothing, and switches nothing off.
    Bert bert(m_home->settings(), *m_warnings, nullptr);
    QSignalSpy changed(&bert, &Bert::warningsChanged);
    QCOMPARE(bert.alertMessage(u"m"_s, u"i"_s, u"Go"_s, u"Stop"_s, 0, nullptr, u"guld"_s), 1);
    QCOMPARE(bert.alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 0, nullptr, QString()), 1);
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_alerts->shown().isEmpty());
}

void TestBert::requestCarriesEverything()
{
    QObject window;
    // One request with every field filled in and one with nothing optional, to check that each
    // field reaches the presenter unchanged.
    m_bert->alertMessage(u"The message."_s, u"The info."_s, u"Remove"_s, Bert::AlertCancelButtonTitle(), 503,
                         &window, u"cave"_s);
    m_bert->alertMessage(u"Notice."_s, QString(), std::nullopt, std::nullopt, 0, nullptr, QString());
    QCOMPARE(m_alerts->shown().size(), 2);

    const AlertRequest &first = m_alerts->shown().at(0);
    QCOMPARE(first.message, u"The message."_s);
    QCOMPARE(first.info, u"The info."_s);
    QCOMPARE(first.ok, std::optional<QString>(u"Remove"_s));
    QCOMPARE(first.cancel, std::optional<QString>(u"Cancel"_s));
    QVERIFY(!first.okTitleIsCancelTitle);
    QCOMPARE(first.help, 503);
    QCOMPARE(first.attachedTo.data(), &window);
    QCOMPARE(first.key, u"cave"_s);

    const AlertRequest &second = m_alerts->shown().at(1);
    QVERIFY(!second.ok);
    QVERIFY(!second.cancel);
    QCOMPARE(second.help, 0);
    // Passing nullptr for the window leaves attachedTo null.
    QVERIFY(second.attachedTo.isNull());
    QVERIFY(second.key.isEmpty());
}

void TestBert::okTitleIsCancelTitleOnlyForTheSharedObject_data()
{
    QTest::addColumn<std::optional<QString>>("ok");
    QTest::addColumn<bool>("isCancelTitle");

    // The rows expect the flag to follow the shared title's string data rather than its text. A
    // plain copy shares that data and counts.
    QTest::newRow("the shared object") << std::optional<QString>(Bert::AlertCancelButtonTitle()) << true;
    const QString copy = Bert::AlertCancelButtonTitle();
    QTest::newRow("a copy of it") << std::optional<QString>(copy) << true;
    // Equal text built elsewhere does not count.
    QTest::newRow("an equal text made elsewhere") << std::optional<QString>(u"Cancel"_s) << false;
    QString changed = Bert::AlertCancelButtonTitle();
    changed.append(u'!');
    changed.chop(1);
    // Appending and chopping makes the copy detach, so it holds equal text in other data and does
    // not count.
    QTest::newRow("a copy that was changed") << std::optional<QString>(changed) << false;
    QTest::newRow("the shared OK title") << std::optional<QString>(Bert::AlertOkButtonTitle()) << false;
    QTest::newRow("no title") << std::optional<QString>() << false;
}

void TestBert::okTitleIsCancelTitleOnlyForTheSharedObject()
{
    QFETCH(std::optional<QString>, ok);
    QFETCH(bool, isCancelTitle);
    // Only the OK title varies; the cancel title here is "Remove", so the flag concerns the OK
    // argument alone.
    m_bert->alertMessage(u"Remove?"_s, QString(), ok, u"Remove"_s, 0, nullptr, u"kill"_s);
    QCOMPARE(m_alerts->shown().size(), 1);
    QCOMPARE(m_alerts->shown().first().okTitleIsCancelTitle, isCancelTitle);
}

void TestBert::answers_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("keepWarning");
    QTest::addColumn<bool>("switchedOff");

    QTest::newRow("OK") << u"guld"_s << 1 << true << false;
    QTest::newRow("cancel") << u"guld"_s << 0 << true << false;
    QTest::newRow("OK, check box cleared") << u"cron"_s << 1 << false << true;
    QTest::newRow("cancel, check box cleared") << u"kill"_s << 0 << false << true;
    // With no key, clearing the check box switches nothing off.
    QTest::newRow("no key, check box answer ignored") << QString() << 1 << false << false;
    // A key that is not among the known ones is still shown, and clearing its box still switches
    // it off.
    QTest::newRow("unknown key is shown and can be switched off") << u"zzzz"_s << 0 << false << true;
}

void TestBert::answers()
{
    QFETCH(QString, key);
    QFETCH(int, code);
    QFETCH(bool, keepWarning);
    QFETCH(bool, switchedOff);

    QSignalSpy changed(m_bert.get(), &Bert::warningsChanged);
    // The next scripted alert answers with this code and this check box state.
    m_alerts->answerNext({code, keepWarning});
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, u"Yes"_s, u"No"_s, 0, nullptr, key), code);
    // code() keeps the answer of the last alert.
    QCOMPARE(m_bert->code(), code);
    QCOMPARE(m_alerts->shown().size(), 1);
    QCOMPARE(changed.count(), switchedOff ? 1 : 0);
    QCOMPARE(m_warnings->count(), switchedOff ? 1u : 0u);
    if (switchedOff) {
        QVERIFY(!m_warnings->onForKey(key));
        // Written to disk before the alert call returned.
        QVERIFY(!m_home->settings().hasUnsavedChanges());
        const PlistValue stored = m_home->storedOnDisk(WarningsName);
        // On disk the switched-off warnings are an array of their key strings; here it holds only
        // the one key.
        QCOMPARE(stored, PlistValue::array({PlistValue::string(key)}));
    }
}

void TestBert::suppressedKeyAnswersAtOnce()
{
    m_warnings->setOn(false, u"guld"_s);
    // Even when the user would have cancelled: a switched-off warning answers 1.
    m_alerts->setDefaultAnswer({0, true});
    // A switched-off key answers 1 without showing anything, even though the scripted answer would
    // have been 0.
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, u"Quit"_s, u"Cancel"_s, 0, nullptr, u"guld"_s), 1);
    QVERIFY(m_alerts->shown().isEmpty());
    // Another key, and no key, still show.
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, u"Quit"_s, u"Cancel"_s, 0, nullptr, u"cave"_s), 0);
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, u"Quit"_s, u"Cancel"_s, 0, nullptr, QString()), 0);
    // Only the two alerts that were not suppressed were shown; both used the default answer 0.
    QCOMPARE(m_alerts->shown().size(), 2);

    // Cleared once, gone from then on.
    m_alerts->answerNext({1, false});
    // Clearing the box once switches the "null" key off; its second alert is not shown and answers
    // 1.
    m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 504, nullptr, u"null"_s);
    QCOMPARE(m_alerts->shown().size(), 3);
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 504, nullptr, u"null"_s), 1);
    QCOMPARE(m_alerts->shown().size(), 3);
}

void TestBert::helpIsForwarded()
{
    QSignalSpy help(m_bert.get(), &Bert::helpRequested);
    // The scripted alert presses help, so Bert sends helpRequested with the alert's help number.
    // The second alert carries help 0 and adds nothing to the count.
    m_alerts->setPressesHelp(true);
    m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 510, nullptr, u"home"_s);
    m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 0, nullptr, QString());
    QCOMPARE(help.count(), 1);
    QCOMPARE(help.first().first().toInt(), 510);

    // A presenter that was replaced reaches this Bert no more.
    ScriptedAlerts other;
    other.setPressesHelp(true);
    // After setPresenter, the old alerts no longer reach this Bert: their help press at 801 is not
    // counted, while the new presenter's press for 506 is.
    m_bert->setPresenter(&other);
    m_alerts->present(AlertRequest{u"m"_s, {}, {}, {}, false, 503, {}, {}});
    QCOMPARE(help.count(), 1);
    m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 506, nullptr, QString());
    QCOMPARE(help.count(), 2);
    QCOMPARE(help.last().first().toInt(), 506);
}

void TestBert::deletedPresenterCountsAsNone()
{
    // A presenter that is an object may go while Bert still knows it.
    auto presenter = std::make_unique<ObjectAlerts>();
    m_bert->setPresenter(presenter.get());
    QCOMPARE(m_bert->presenter(), presenter.get());
    // Once the presenter object is destroyed, Bert reports no presenter and answers 1 as if it
    // never had one.
    presenter.reset();
    QCOMPARE(m_bert->presenter(), nullptr);
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, u"Yes"_s, u"No"_s, 0, nullptr, QString()), 1);
}

QTEST_MAIN(TestBert)
#include "tst_bert.moc"
