// Bert with the real alert window (offscreen): what its buttons, its check box, Escape and
// closing the window answer, alerts during an alert, and where the window appears.

#include "../uicore/UiTestHome.h"
#include "AlertPanel.h"
#include "Bert.h"
#include "Reservoir.h"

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

// Registers std::optional<QString> with the meta-type system, so that panelClosedByTheWindow_data
// can add optional columns and QFETCH can read them back out of QVariant.
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace Qt::StringLiterals;

namespace {

// Runs the steps once the alert window is on screen, then makes sure the alert ends even when a
// step failed (a failing test must not hang in the modal loop).
void whenShown(AlertPanel &panel, std::function<void()> steps)
{
    // A zero-delay timer fires only once the event loop runs, which is inside the modal loop that
    // alertMessage starts. The isVisible check skips the steps if the timer comes round before the
    // panel is on screen.
    QTimer::singleShot(0, &panel, [&panel, steps = std::move(steps)] {
        if (panel.isVisible())
            steps();
    });
    // This is a fallback after five seconds. If the panel still reports that it is running,
    // done(Rejected) ends its loop, so alertMessage returns and the test can report its failure.
    QTimer::singleShot(5000, &panel, [&panel] {
        if (panel.isRunning())
            panel.done(QDialog::Rejected);
    });
}

// Looks a button up by its object name, such as "aaok" or "aesc", among all descendants of the
// panel.
QPushButton *button(AlertPanel &panel, const QString &name)
{
    return panel.findChild<QPushButton *>(name);
}

void click(QWidget *widget)
{
    // The position is the centre of the widget's own rect, in the widget's coordinates, as
    // QTest::mouseClick expects.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

} // namespace

// Each test drives Bert through a real AlertPanel set as its presenter, and answers it from timers
// queued before the blocking alertMessage call.
class TestBertPanel : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before and cleanup after every test function, so each test starts with a
    // new home, a new Reservoir and a new Bert.
    void init();
    void cleanup();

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
    // A temporary home whose settings hold the warnings that the tests change and read back.
    std::unique_ptr<UiTestHome> m_home;
    // Built on the home's settings with WarningsName and WarningsKeys. onForKey reports whether
    // the warning for a key is still switched on.
    std::unique_ptr<Reservoir> m_warnings;
    // Holds the home's settings and a reference to m_warnings, so it must not outlive either of
    // them.
    std::unique_ptr<Bert> m_bert;
};

void TestBertPanel::init()
{
    m_home = std::make_unique<UiTestHome>();
    QVERIFY(m_home->isValid());
    m_warnings = std::make_unique<Reservoir>(m_home->settings(), WarningsName, WarningsKeys);
    m_bert = std::make_unique<Bert>(m_home->settings(), *m_warnings, nullptr);
}

void TestBertPanel::cleanup()
{
    // Resets in the reverse of init's order: Bert goes before the Reservoir it refers to, and both
    // go before the home whose settings they use.
    m_bert.reset();
    m_warnings.reset();
    m_home.reset();
}

// Each row names the button that is clicked and the code alertMessage must return: "aaok" gives 1
// and "aesc" gives 0.
void TestBertPanel::panelButtons_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("code");
    QTest::newRow("OK") << u"aaok"_s << 1;
    QTest::newRow("cancel") << u"aesc"_s << 0;
}

// The key "guld" shows the check box, which stays untouched here. Whichever button answers, the
// warning must stay on and warningsChanged must not fire.
void TestBertPanel::panelButtons()
{
    QFETCH(QString, pressed);
    QFETCH(int, code);
    AlertPanel panel;
    m_bert->setPresenter(&panel);
    QSignalSpy changed(m_bert.get(), &Bert::warningsChanged);

    // The steps are queued before alertMessage blocks. They run from inside its loop.
    whenShown(panel, [&] { click(button(panel, pressed)); });
    QCOMPARE(m_bert->alertMessage(u"Tidewick is not enabled."_s, u"None of the folders will be scanned."_s,
                                  u"Quit"_s, Bert::AlertCancelButtonTitle(), 0, nullptr, u"guld"_s),
             code);
    // alertMessage has returned, so the panel must already be hidden, not just answered.
    QVERIFY(!panel.isVisible());
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_warnings->onForKey(u"guld"_s));
}

// Unchecking "aflg" must leave the alert open. Cancelling afterwards still switches the "cave"
// warning off, stores it on disk, and emits warningsChanged once.
void TestBertPanel::panelCheckBoxSwitchesTheWarningOff()
{
    AlertPanel panel;
    m_bert->setPresenter(&panel);
    QSignalSpy changed(m_bert.get(), &Bert::warningsChanged);

    bool openAfterCheckBox = false;
    whenShown(panel, [&] {
        auto *flag = panel.findChild<QCheckBox *>(u"aflg"_s);
        // A failing QVERIFY here only leaves the lambda. The guard timer from whenShown then ends
        // the alert.
        QVERIFY(flag && flag->isVisible() && flag->isChecked());
        click(flag);
        openAfterCheckBox = panel.isVisible() && !flag->isChecked();
        click(button(panel, u"aesc"_s));
    });
    QCOMPARE(m_bert->alertMessage(u"Would you like to remove the previous folder settings?"_s,
                                  u"The previous folder setting files would be moved to the Trash."_s,
                                  u"Remove"_s, Bert::AlertCancelButtonTitle(), 0, nullptr, u"cave"_s),
             0);
    QVERIFY(openAfterCheckBox);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!m_warnings->onForKey(u"cave"_s));
    // The stored value is a property-list array that holds just the key that was switched off.
    QCOMPARE(m_home->storedOnDisk(WarningsName), PlistValue::array({PlistValue::string(u"cave"_s)}));

    // The next alert with a key shows its check box on again.
    bool checkedAgain = false;
    // The same panel shows a second alert, with the key "home". Its check box must come up checked
    // even though the last alert left it unchecked.
    whenShown(panel, [&] {
        checkedAgain = panel.findChild<QCheckBox *>(u"aflg"_s)->isChecked();
        click(button(panel, u"aaok"_s));
    });
    // With both titles nullopt, the "aaok" button still answers 1.
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 0, nullptr, u"home"_s), 1);
    QVERIFY(checkedAgain);
    // The box was left checked this time, so no second warningsChanged is emitted.
    QCOMPARE(changed.count(), 1);
}

// A non-zero number (503 here) shows the "ahlp" button. Clicking it emits helpRequested with that
// number and does not close the alert.
void TestBertPanel::panelHelpKeepsTheAlertOpen()
{
    AlertPanel panel;
    m_bert->setPresenter(&panel);
    QSignalSpy help(m_bert.get(), &Bert::helpRequested);

    bool openAfterHelp = false;
    whenShown(panel, [&] {
        QPushButton *helpButton = button(panel, u"ahlp"_s);
        QVERIFY(helpButton->isVisible());
        click(helpButton);
        openAfterHelp = panel.isVisible();
        click(button(panel, u"aaok"_s));
    });
    QCOMPARE(m_bert->alertMessage(u"Adding Tidewick to the cron table."_s, u"..."_s, std::nullopt,
                                  std::nullopt, 503, nullptr, u"cron"_s),
             1);
    QVERIFY(openAfterHelp);
    QCOMPARE(help.count(), 1);
    // first() is the argument list of the first emission, and its first() is the number that was
    // passed in.
    QCOMPARE(help.first().first().toInt(), 503);
}

void TestBertPanel::panelEscape_data()
{
    // okIsCancelTitle puts AlertCancelButtonTitle on the OK button while "Remove" sits on the
    // cancel button. In that case Escape must not close the alert.
    QTest::addColumn<bool>("okIsCancelTitle");
    QTest::addColumn<bool>("endsWithEscape");
    QTest::addColumn<int>("code");
    QTest::newRow("cancel answers Escape") << false << true << 0;
    QTest::newRow("OK carries the cancel title: Escape does nothing") << true << false << 1;
}

void TestBertPanel::panelEscape()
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
        // If Escape left the alert open, "aaok" closes it, so alertMessage returns 1 rather than
        // waiting for the guard timer.
        if (openAfterEscape)
            click(button(panel, u"aaok"_s));
    });
    // The OK title is either the cancel title or "OK". The cancel title is "Remove" in both rows.
    const std::optional<QString> ok = okIsCancelTitle ? std::optional<QString>(Bert::AlertCancelButtonTitle())
                                                      : std::optional<QString>(u"OK"_s);
    QCOMPARE(m_bert->alertMessage(u"Do you want to remove the folder 'Downloads' from the list?"_s, u"NB."_s,
                                  ok, u"Remove"_s, 0, nullptr, u"kill"_s),
             code);
    QCOMPARE(openAfterEscape, !endsWithEscape);
}

// With no titles and the number 510, the "aesc" button carries AlertCancelButtonTitle. Neither
// clicking it nor Escape closes the alert, and Return answers 1.
void TestBertPanel::panelDisabledCancelCannotBePressed()
{
    AlertPanel panel;
    m_bert->setPresenter(&panel);
    bool stillOpen = false;
    QString cancelTitle;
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
    QCOMPARE(cancelTitle, Bert::AlertCancelButtonTitle());
}

void TestBertPanel::panelClosedByTheWindow_data()
{
    // Rows for closing the window: a question with both titles gives 0, a notice with no titles
    // gives 1, and an OK that carries the cancel title gives 1.
    QTest::addColumn<std::optional<QString>>("ok");
    QTest::addColumn<std::optional<QString>>("cancel");
    QTest::addColumn<int>("code");
    using Title = std::optional<QString>;
    QTest::newRow("a question: cancelled") << Title(u"Quit"_s) << Title(u"Cancel"_s) << 0;
    QTest::newRow("a notice: taken note of") << Title() << Title() << 1;
    QTest::newRow("OK carries the cancel title: nothing is removed")
        << Title(Bert::AlertCancelButtonTitle()) << Title(u"Remove"_s) << 1;
}

void TestBertPanel::panelClosedByTheWindow()
{
    QFETCH(std::optional<QString>, ok);
    QFETCH(std::optional<QString>, cancel);
    QFETCH(int, code);
    AlertPanel panel;
    m_bert->setPresenter(&panel);
    // close() delivers a close event, the same way the window's own close control would.
    whenShown(panel, [&] { panel.close(); });
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, ok, cancel, 0, nullptr, QString()), code);
    QVERIFY(!panel.isVisible());
}

void TestBertPanel::panelAlertDuringAnAlert()
{
    // A timer that fires while an alert waits may ask something itself: it gets a window of its
    // own, and the first alert goes on waiting.
    AlertPanel panel;
    m_bert->setPresenter(&panel);
    int innerCode = -1;
    bool outerStillOpen = false;
    QString innerMessage;
    // These steps run inside the outer alert's loop and start a second alert from there.
    whenShown(panel, [&] {
        // This timer is queued before the inner alertMessage blocks, so it fires inside the inner
        // loop. By then the active modal widget should be the inner panel.
        QTimer::singleShot(0, &panel, [&] {
            auto *inner = qobject_cast<AlertPanel *>(QApplication::activeModalWidget());
            // If the active modal widget is not a second AlertPanel, the steps do nothing and the
            // five-second timer below ends whatever is open.
            if (!inner || inner == &panel)
                return;
            // Reading the "amsg" label shows that the inner alert has its own panel, with its own
            // message, not the outer one.
            innerMessage = inner->findChild<QLabel *>(u"amsg"_s)->text();
            click(button(*inner, u"aesc"_s));
        });
        // whenShown's guard covers only the outer panel, so the inner panel gets its own
        // five-second fallback.
        QTimer::singleShot(5000, &panel, [&] {
            if (auto *inner = qobject_cast<AlertPanel *>(QApplication::activeModalWidget());
                inner && inner != &panel)
                inner->done(QDialog::Rejected);
        });
        // This call blocks until the inner panel is answered. "aesc" gives 0, and the outer panel
        // must still be visible afterwards.
        innerCode = m_bert->alertMessage(u"Inner"_s, u"i"_s, u"Yes"_s, u"No"_s, 0, nullptr, QString());
        outerStillOpen = panel.isVisible();
        click(button(panel, u"aaok"_s));
    });
    QCOMPARE(m_bert->alertMessage(u"Outer"_s, u"i"_s, u"Yes"_s, u"No"_s, 0, nullptr, QString()), 1);
    QCOMPARE(innerMessage, u"Inner"_s);
    QCOMPARE(innerCode, 0);
    QVERIFY(outerStillOpen);
}

// Over a visible window, the panel is parented to that window while shown, is window-modal, and is
// the active modal widget. Afterwards it is detached again.
void TestBertPanel::panelIsASheetOnAVisibleWindow()
{
    QMainWindow window;
    window.resize(700, 500);
    window.show();
    // Waiting until the window is exposed makes it count as visible before the alert is asked for.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    AlertPanel panel;
    m_bert->setPresenter(&panel);
    QWidget *parentWhileShown = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    bool windowBlocked = false;
    whenShown(panel, [&] {
        parentWhileShown = panel.parentWidget();
        modality = panel.windowModality();
        windowBlocked = QApplication::activeModalWidget() == &panel;
        click(button(panel, u"aaok"_s));
    });
    // With no titles, "aaok" answers 1.
    QCOMPARE(m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 0, &window, QString()), 1);
    QCOMPARE(parentWhileShown, &window);
    QCOMPARE(modality, Qt::WindowModal);
    QVERIFY(windowBlocked);
    // Afterwards it belongs to no window: closing the window must not take the alert with it.
    QCOMPARE(panel.parentWidget(), nullptr);
}

void TestBertPanel::panelIsFreeStandingOtherwise_data()
{
    // Every row must give a parentless, application-modal panel: no window, a window that is not
    // visible, or a visible window that already has a sheet open.
    QTest::addColumn<bool>("attach");
    QTest::addColumn<bool>("windowVisible");
    QTest::addColumn<bool>("windowHasSheet");
    QTest::newRow("no window") << false << false << false;
    QTest::newRow("hidden window") << true << false << false;
    QTest::newRow("window already showing a sheet") << true << true << true;
}

void TestBertPanel::panelIsFreeStandingOtherwise()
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
    // The sheet exists in every row, as a child of the window with the Qt::Sheet flag, but it is
    // shown only in the third row.
    QDialog sheet(&window, Qt::Sheet);
    if (windowHasSheet) {
        // Window modality makes the shown sheet block the window, as a sheet of its own would.
        sheet.setWindowModality(Qt::WindowModal);
        sheet.show();
    }
    // sheetParentFor is asked directly, before any alert, and must find no parent in each of the
    // three rows.
    QCOMPARE(AlertPanel::sheetParentFor(attach ? &window : nullptr), nullptr);

    AlertPanel panel;
    m_bert->setPresenter(&panel);
    // This starts as &window rather than nullptr. If the steps never run, the comparison below
    // fails instead of passing by default.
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
    QCOMPARE(modality, Qt::ApplicationModal);
}

// QTEST_MAIN creates the QApplication and runs every private slot of the class in declaration
// order.
QTEST_MAIN(TestBertPanel)
#include "tst_bertpanel.moc"
