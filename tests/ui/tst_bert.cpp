// Bert decides: suppressed warnings, the answers, the check box switching a warning off, the
// shared titles and the help button. Scripted alerts for the decisions, and the real alert window
// (offscreen) for what the buttons do.

#include "AlertPanel.h"
#include "Bert.h"
#include "Reservoir.h"
#include "ScriptedAlerts.h"
#include "UiTestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Checks how Bert::alertMessage decides: when an alert is shown or answered at once, what it
// returns, how a cleared check box switches a warning off and saves that to disk, and when
// helpRequested is emitted. The first group uses ScriptedAlerts as the presenter; it records every
// AlertRequest and gives scripted answers. The panel tests set a real AlertPanel as the presenter
// and drive it through whenShown. alertMessage blocks in the panel's modal loop, so every click
// has to be scheduled before the call. init builds a new home, Reservoir, presenter and Bert for
// each test, and cleanup destroys them in the reverse order.
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace Qt::StringLiterals;

namespace {

// Runs the steps once the alert window is on screen, then makes sure the alert ends even when a
// step failed (a failing test must not hang in the modal loop).
void whenShown(AlertPanel &panel, std::function<void()> steps)
{
    // A zero-delay timer fires only once the event loop runs, which here is the alert's modal
    // loop. If the panel is not shown, for instance because the warning was answered at once, the
    // steps are skipped.
    QTimer::singleShot(0, &panel, [&panel, steps = std::move(steps)] {
        if (panel.isVisible())
            steps();
    });
    // After five seconds the alert is ended with Rejected if the panel still reports that it is
    // running. Because the panel is the context object, neither timer fires after it is destroyed.
    QTimer::singleShot(5000, &panel, [&panel] {
        if (panel.isRunning())
            panel.done(QDialog::Rejected);
    });
}

// Returns null when the panel has no button with that object name.
QPushButton *button(AlertPanel &panel, const QString &name)
{
    return panel.findChild<QPushButton *>(name);
}

// Clicks in the widget's centre with the left button and no modifiers.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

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

    void panelButtons_data();
    void panelButtons();
    void panelCheckBoxSwitchesTheWarningOff();
    void panelHelpKeepsTheAlertOpen();
    void panelEscape_data();
    void panelEscape();
    void panelDisabledCancelCannotBePressed();
    void panelClosedByTheWindow_data();
    void panelClosedByTheWindow();
    void panelAlertDuringAnAlert();
    void panelIsASheetOnAVisibleWindow();
    void panelIsFreeStandingOtherwise_data();
    void panelIsFreeStandingOtherwise();

private:
    // Bert is given the settings, the Reservoir and the presenter, so cleanup resets these members
    // in reverse order, Bert first.
    std::unique_ptr<UiTestHome> m_home;
    std::unique_ptr<Reservoir> m_warnings;
    std::unique_ptr<ScriptedAlerts> m_alerts;
    std::unique_ptr<Bert> m_bert;
};

void TestBert::init()
{
    m_home = std::make_unique<UiTestHome>();
    // The remaining setup depends on a valid home for the settings.
    QVERIFY(m_home->isValid());
    m_warnings = std::make_unique<Reservoir>(m_home->settings(), WarningsName, WarningsKeys);
    m_alerts = std::make_unique<ScriptedAlerts>();
    m_bert = std::make_unique<Bert>(m_home->settings(), *m_warnings, m_alerts.get());
}

void TestBert::cleanup()
{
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
    // With no presenter every alert answers 1, nothing is recorded, and no warning changes, even
    // when a key is given.
    Bert bert(m_home->settings(), *m_warnings, nullptr);
    QSignalSpy changed(&bert, &Bert::warningsChanged);
    QCOMPARE(bert.alertMessage(u"m"_s, u"i"_s, u"Go"_s, u"Stop"_s, 0, nullptr, u"guld"_s), 1);
    QCOMPARE(bert.alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 0, nullptr, QString()), 1);
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_alerts->shown().isEmpty());
}

void TestBert::requestCarriesEverything()
{
    QWidget window;
    // The first request sets every field; the second leaves out every optional one, to show the
    // defaults Bert passes on.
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
    // The request holds the window the alert should attach to.
    QCOMPARE(first.attachedTo.data(), &window);
    QCOMPARE(first.key, u"cave"_s);

    const AlertRequest &second = m_alerts->shown().at(1);
    QVERIFY(!second.ok);
    QVERIFY(!second.cancel);
    QCOMPARE(second.help, 0);
    QVERIFY(second.attachedTo.isNull());
    QVERIFY(second.key.isEmpty());
}

void TestBert::okTitleIsCancelTitleOnlyForTheSharedObject_data()
{
    QTest::addColumn<std::optional<QString>>("ok");
    QTest::addColumn<bool>("isCancelTitle");

    // Equal text is not enough. A plain copy shares the shared title's data and counts. A copy
    // that was detached by append and chop does not count, although its text is the same.
    QTest::newRow("the shared object") << std::optional<QString>(Bert::AlertCancelButtonTitle()) << true;
    const QString copy = Bert::AlertCancelButtonTitle();
    QTest::newRow("a copy of it") << std::optional<QString>(copy) << true;
    QTest::newRow("an equal text made elsewhere") << std::optional<QString>(u"Cancel"_s) << false;
    QString changed = Bert::AlertCancelButtonTitle();
    changed.append(u'!');
    changed.chop(1);
    QTest::newRow("a copy that was changed") << std::optional<QString>(changed) << false;
    QTest::newRow("the shared OK title") << std::optional<QString>(Bert::AlertOkButtonTitle()) << false;
    QTest::newRow("no title") << std::optional<QString>() << false;
}

void TestBert::okTitleIsCancelTitleOnlyForTheSharedObject()
{
    QFETCH(std::optional<QString>, ok);
    QFETCH(bool, isCancelTitle);
    // The cancel title is "Remove" here, so only the OK title is under test.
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

    // keepWarning is the state of the check box when the alert ends; switchedOff says whether the
    // key should be stored as off.
    QTest::newRow("OK") << u"guld"_s << 1 << true << false;
    QTest::newRow("cancel") << u"guld"_s << 0 << true << false;
    QTest::newRow("OK, check box cleared") << u"cron"_s << 1 << false << true;
    QTest::newRow("cancel, check box cleared") << u"kill"_s << 0 << false << true;
    // With no key, a cleared check box switches nothing off.
    QTest::newRow("no key, check box answer ignored") << QString() << 1 << false << false;
    // A key that the presenter has not seen before is still shown, and it can still be switched
    // off.
    QTest::newRow("unknown key is shown and can be switched off") << u"zzzz"_s << 0 << false << true;
}

void TestBert::answers()
{
    QFETCH(QString, key);
    QFETCH(int, code);
    QFETCH(bool, keepWarning);
    QFETCH(bool, switchedOff);

    QSignalSpy changed(m_bert.get(), &Bert::warningsChanged);
    // The next scripted answer gives the button code and the state of the check box.
    m_alerts->answerNext({code, keepWarning});
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, u"Yes"_s, u"No"_s, 0, nullptr, key), code);
    // code() returns the answer of the last alert.
    QCOMPARE(m_bert->code(), code);
    QCOMPARE(m_alerts->shown().size(), 1);
    QCOMPARE(changed.count(), switchedOff ? 1 : 0);
    QCOMPARE(m_warnings->count(), switchedOff ? 1u : 0u);
    if (switchedOff) {
        QVERIFY(!m_warnings->onForKey(key));
        // Written to disk before the alert call returned.
        QVERIFY(!m_home->settings().hasUnsavedChanges());
        const PlistValue stored = m_home->storedOnDisk(WarningsName);
        QCOMPARE(stored, PlistValue::array({PlistValue::string(key)}));
    }
}

void TestBert::suppressedKeyAnswersAtOnce()
{
    // The key is switched off before the presenter has been used at all.
    m_warnings->setOn(false, u"guld"_s);
    // Even when the user would have cancelled: a switched-off warning answers 1.
    m_alerts->setDefaultAnswer({0, true});
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, u"Quit"_s, u"Cancel"_s, 0, nullptr, u"guld"_s), 1);
    QVERIFY(m_alerts->shown().isEmpty());
    // Another key, and no key, still show.
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, u"Quit"_s, u"Cancel"_s, 0, nullptr, u"cave"_s), 0);
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, u"Quit"_s, u"Cancel"_s, 0, nullptr, QString()), 0);
    QCOMPARE(m_alerts->shown().size(), 2);

    // Cleared once, gone from then on.
    m_alerts->answerNext({1, false});
    m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 504, nullptr, u"null"_s);
    QCOMPARE(m_alerts->shown().size(), 3);
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 504, nullptr, u"null"_s), 1);
    QCOMPARE(m_alerts->shown().size(), 3);
}

void TestBert::helpIsForwarded()
{
    QSignalSpy help(m_bert.get(), &Bert::helpRequested);
    // The scripted presenter presses help on each alert. Only the alert with a nonzero help value
    // emits helpRequested, so the count is 1.
    m_alerts->setPressesHelp(true);
    m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 510, nullptr, u"home"_s);
    m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 0, nullptr, QString());
    QCOMPARE(help.count(), 1);
    QCOMPARE(help.first().first().toInt(), 510);

    // A presenter that was replaced reaches this Bert no more.
    ScriptedAlerts other;
    other.setPressesHelp(true);
    m_bert->setPresenter(&other);
    // The replaced presenter is made to present directly with help 503; no signal arrives, so it
    // no longer reaches this Bert.
    m_alerts->present(AlertRequest{u"m"_s, {}, {}, {}, false, 503, {}, {}});
    QCOMPARE(help.count(), 1);
    // The new presenter forwards its help value, 506.
    m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 506, nullptr, QString());
    QCOMPARE(help.count(), 2);
    QCOMPARE(help.last().first().toInt(), 506);
}

void TestBert::deletedPresenterCountsAsNone()
{
    auto panel = std::make_unique<AlertPanel>();
    m_bert->setPresenter(panel.get());
    QCOMPARE(m_bert->presenter(), panel.get());
    // Destroying the panel clears Bert's presenter, and the next alert is answered 1, as with no
    // presenter.
    panel.reset();
    QCOMPARE(m_bert->presenter(), nullptr);
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, u"Yes"_s, u"No"_s, 0, nullptr, QString()), 1);
}

void TestBert::panelButtons_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("code");
    // aaok and aesc are the OK and cancel buttons' object names.
    QTest::newRow("OK") << u"aaok"_s << 1;
    QTest::newRow("cancel") << u"aesc"_s << 0;
}

void TestBert::panelButtons()
{
    QFETCH(QString, pressed);
    QFETCH(int, code);
    AlertPanel panel;
    m_bert->setPresenter(&panel);
    QSignalSpy changed(m_bert.get(), &Bert::warningsChanged);

    // The click is queued before alertMessage blocks in the modal loop.
    whenShown(panel, [&] { click(button(panel, pressed)); });
    QCOMPARE(m_bert->alertMessage(u"Tidewick is not enabled."_s, u"None of the folders will be scanned."_s,
                                  u"Quit"_s, Bert::AlertCancelButtonTitle(), 0, nullptr, u"guld"_s),
             code);
    QVERIFY(!panel.isVisible());
    QCOMPARE(changed.count(), 0);
    // The check box was left checked, so the warning stays on and no signal is emitted.
    QVERIFY(m_warnings->onForKey(u"guld"_s));
}

void TestBert::panelCheckBoxSwitchesTheWarningOff()
{
    AlertPanel panel;
    m_bert->setPresenter(&panel);
    QSignalSpy changed(m_bert.get(), &Bert::warningsChanged);

    bool openAfterCheckBox = false;
    whenShown(panel, [&] {
        auto *flag = panel.findChild<QCheckBox *>(u"aflg"_s);
        QVERIFY(flag && flag->isVisible() && flag->isChecked());
        click(flag);
        // Clicking the check box must not close the alert, and it must clear the box. The alert
        // then ends with cancel.
        openAfterCheckBox = panel.isVisible() && !flag->isChecked();
        click(button(panel, u"aesc"_s));
    });
    QCOMPARE(m_bert->alertMessage(u"Would you like to remove the previous folder settings?"_s,
                                  u"The previous folder setting files would be moved to the Trash."_s,
                                  u"Remove"_s, Bert::AlertCancelButtonTitle(), 0, nullptr, u"cave"_s),
             0);
    QVERIFY(openAfterCheckBox);
    // The warning is switched off even though the answer was cancel, and it is stored on disk.
    QCOMPARE(changed.count(), 1);
    QVERIFY(!m_warnings->onForKey(u"cave"_s));
    QCOMPARE(m_home->storedOnDisk(WarningsName), PlistValue::array({PlistValue::string(u"cave"_s)}));

    // The next alert with a key shows its check box on again.
    bool checkedAgain = false;
    // The same panel is used again; prepare must turn the check box back on for the new key.
    whenShown(panel, [&] {
        checkedAgain = panel.findChild<QCheckBox *>(u"aflg"_s)->isChecked();
        click(button(panel, u"aaok"_s));
    });
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 0, nullptr, u"home"_s), 1);
    QVERIFY(checkedAgain);
    // The box was left checked this time, so no second signal is emitted.
    QCOMPARE(changed.count(), 1);
}

void TestBert::panelHelpKeepsTheAlertOpen()
{
    AlertPanel panel;
    m_bert->setPresenter(&panel);
    QSignalSpy help(m_bert.get(), &Bert::helpRequested);

    bool openAfterHelp = false;
    whenShown(panel, [&] {
        QPushButton *helpButton = button(panel, u"ahlp"_s);
        QVERIFY(helpButton->isVisible());
        click(helpButton);
        // Help emits helpRequested with the alert's help value and leaves the alert open until OK
        // is pressed.
        openAfterHelp = panel.isVisible();
        click(button(panel, u"aaok"_s));
    });
    QCOMPARE(m_bert->alertMessage(u"Adding Tidewick to the cron table."_s, u"..."_s, std::nullopt,
                                  std::nullopt, 503, nullptr, u"cron"_s),
             1);
    QVERIFY(openAfterHelp);
    QCOMPARE(help.count(), 1);
    QCOMPARE(help.first().first().toInt(), 503);
}

void TestBert::panelEscape_data()
{
    QTest::addColumn<bool>("okIsCancelTitle");
    QTest::addColumn<bool>("endsWithEscape");
    QTest::addColumn<int>("code");
    QTest::newRow("cancel answers Escape") << false << true << 0;
    // When OK carries the cancel title, Escape leaves the alert open, and pressing OK then answers
    // 1.
    QTest::newRow("OK carries the cancel title: Escape does nothing") << true << false << 1;
}

void TestBert::panelEscape()
{
    QFETCH(bool, okIsCancelTitle);
    QFETCH(bool, endsWithEscape);
    QFETCH(int, code);
    AlertPanel panel;
    m_bert->setPresenter(&panel);

    bool openAfterEscape = false;
    whenShown(panel, [&] {
        QTest::keyClick(&panel, Qt::Key_Escape);
        openAfterEscape = panel.isVisible();
        // If Escape did not end the alert, OK ends it, so the loop never waits for the guard
        // timer.
        if (openAfterEscape)
            click(button(panel, u"aaok"_s));
    });
    // Only the shared cancel title object sets okTitleIsCancelTitle, so the other row uses a
    // separately made "OK".
    const std::optional<QString> ok = okIsCancelTitle ? std::optional<QString>(Bert::AlertCancelButtonTitle())
                                                      : std::optional<QString>(u"OK"_s);
    QCOMPARE(m_bert->alertMessage(u"Do you want to remove the folder 'Downloads' from the list?"_s, u"NB."_s,
                                  ok, u"Remove"_s, 0, nullptr, u"kill"_s),
             code);
    QCOMPARE(openAfterEscape, !endsWithEscape);
}

void TestBert::panelDisabledCancelCannotBePressed()
{
    AlertPanel panel;
    m_bert->setPresenter(&panel);
    bool stillOpen = false;
    QString cancelTitle;
    // With no titles the cancel button is disabled: neither a click nor Escape ends the alert, and
    // Return presses the default OK button.
    whenShown(panel, [&] {
        QPushButton *cancel = button(panel, u"aesc"_s);
        cancelTitle = cancel->text();
        click(cancel);
        QTest::keyClick(&panel, Qt::Key_Escape);
        stillOpen = panel.isVisible();
        QTest::keyClick(&panel, Qt::Key_Return); // the OK button is the default
    });
    QCOMPARE(m_bert->alertMessage(u"The application has been moved."_s, u"..."_s, std::nullopt, std::nullopt,
                                  510, nullptr, u"home"_s),
             1);
    QVERIFY(stillOpen);
    // The disabled button still shows the shared cancel title.
    QCOMPARE(cancelTitle, Bert::AlertCancelButtonTitle());
}

void TestBert::panelClosedByTheWindow_data()
{
    QTest::addColumn<std::optional<QString>>("ok");
    QTest::addColumn<std::optional<QString>>("cancel");
    QTest::addColumn<int>("code");
    using Title = std::optional<QString>;
    // Closing the window answers 0 for a question. It answers 1 for a notice without titles, and 1
    // when OK carries the cancel title.
    QTest::newRow("a question: cancelled") << Title(u"Quit"_s) << Title(u"Cancel"_s) << 0;
    QTest::newRow("a notice: taken note of") << Title() << Title() << 1;
    QTest::newRow("OK carries the cancel title: nothing is removed")
        << Title(Bert::AlertCancelButtonTitle()) << Title(u"Remove"_s) << 1;
}

void TestBert::panelClosedByTheWindow()
{
    QFETCH(std::optional<QString>, ok);
    QFETCH(std::optional<QString>, cancel);
    QFETCH(int, code);
    AlertPanel panel;
    m_bert->setPresenter(&panel);
    // close() stands for the user closing the alert's window instead of pressing a button.
    whenShown(panel, [&] { panel.close(); });
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, ok, cancel, 0, nullptr, QString()), code);
    QVERIFY(!panel.isVisible());
}

void TestBert::panelAlertDuringAnAlert()
{
    // A timer that fires while an alert waits may ask something itself: it gets a window of its
    // own, and the first alert goes on waiting.
    AlertPanel panel;
    m_bert->setPresenter(&panel);
    int innerCode = -1;
    bool outerStillOpen = false;
    QString innerMessage;
    whenShown(panel, [&] {
        // This timer is queued from the outer steps and fires inside the inner alert's modal loop.
        // It acts only when the active modal widget is an AlertPanel other than the outer one.
        QTimer::singleShot(0, &panel, [&] {
            auto *inner = qobject_cast<AlertPanel *>(QApplication::activeModalWidget());
            if (!inner || inner == &panel)
                return;
            innerMessage = inner->findChild<QLabel *>(u"amsg"_s)->text();
            click(button(*inner, u"aesc"_s));
        });
        // The guard for the inner alert: it rejects any AlertPanel other than the outer one that
        // is still modal after five seconds.
        QTimer::singleShot(5000, &panel, [&] {
            if (auto *inner = qobject_cast<AlertPanel *>(QApplication::activeModalWidget());
                inner && inner != &panel)
                inner->done(QDialog::Rejected);
        });
        // The presenter is busy with the outer alert, so this call is expected to show in another
        // AlertPanel. It returns 0 once its cancel button is clicked.
        innerCode = m_bert->alertMessage(u"Inner"_s, u"i"_s, u"Yes"_s, u"No"_s, 0, nullptr, QString());
        // The outer alert must still be showing after the inner one has ended.
        outerStillOpen = panel.isVisible();
        click(button(panel, u"aaok"_s));
    });
    QCOMPARE(m_bert->alertMessage(u"Outer"_s, u"i"_s, u"Yes"_s, u"No"_s, 0, nullptr, QString()), 1);
    QCOMPARE(innerMessage, u"Inner"_s);
    QCOMPARE(innerCode, 0);
    QVERIFY(outerStillOpen);
}

void TestBert::panelIsASheetOnAVisibleWindow()
{
    QMainWindow window;
    window.resize(700, 500);
    window.show();
    // The window has to be exposed for it to count as visible when the alert attaches to it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    AlertPanel panel;
    m_bert->setPresenter(&panel);
    QWidget *parentWhileShown = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    bool windowBlocked = false;
    whenShown(panel, [&] {
        parentWhileShown = panel.parentWidget();
        modality = panel.windowModality();
        // While shown as a sheet, the alert blocks the window it is attached to.
        windowBlocked = QApplication::activeModalWidget() == &panel;
        click(button(panel, u"aaok"_s));
    });
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 0, &window, QString()), 1);
    QCOMPARE(parentWhileShown, &window);
    QCOMPARE(modality, Qt::WindowModal);
    QVERIFY(windowBlocked);
    // Afterwards it belongs to no window: closing the window must not take the alert with it.
    QCOMPARE(panel.parentWidget(), nullptr);
}

void TestBert::panelIsFreeStandingOtherwise_data()
{
    QTest::addColumn<bool>("attach");
    QTest::addColumn<bool>("windowVisible");
    QTest::addColumn<bool>("windowHasSheet");
    QTest::newRow("no window") << false << false << false;
    QTest::newRow("hidden window") << true << false << false;
    // With no window, a hidden window, or a window that already shows a sheet, the alert stands
    // free.
    QTest::newRow("window already showing a sheet") << true << true << true;
}

void TestBert::panelIsFreeStandingOtherwise()
{
    QFETCH(bool, attach);
    QFETCH(bool, windowVisible);
    QFETCH(bool, windowHasSheet);

    QMainWindow window;
    window.resize(600, 400);
    if (windowVisible) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // The sheet dialog is always created, but it is shown only in the row that needs it.
    QDialog sheet(&window, Qt::Sheet);
    if (windowHasSheet) {
        sheet.setWindowModality(Qt::WindowModal);
        sheet.show();
    }
    // sheetParentFor gives no parent in each of these rows, the same as it does for no window.
    QCOMPARE(AlertPanel::sheetParentFor(attach ? &window : nullptr), nullptr);

    AlertPanel panel;
    m_bert->setPresenter(&panel);
    // Starting from the window means that a null value afterwards proves the panel had no parent
    // while shown.
    QWidget *parentWhileShown = &window;
    Qt::WindowModality modality = Qt::NonModal;
    whenShown(panel, [&] {
        parentWhileShown = panel.parentWidget();
        modality = panel.windowModality();
        click(button(panel, u"aesc"_s));
    });
    QCOMPARE(
        m_bert->alertMessage(u"m"_s, u"i"_s, u"Yes"_s, u"No"_s, 0, attach ? &window : nullptr, QString()), 0);
    QCOMPARE(parentWhileShown, nullptr);
    // A free-standing alert is application modal instead of window modal.
    QCOMPARE(modality, Qt::ApplicationModal);
}

QTEST_MAIN(TestBert)
#include "tst_bert.moc"
