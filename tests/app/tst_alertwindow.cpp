// The real alert window and the quit sheet, shown offscreen, with their buttons pressed the way a
// user would: the launch's import question, the quit's warnings with the check box cleared, the
// help button, and the three answers of the quit sheet.

#include "AlertPanel.h"
#include "AppPaths.h"
#include "AppTestSupport.h"
#include "Bert.h"
#include "Candle.h"
#include "FolderList.h"
#include "Launch.h"
#include "Quit.h"
#include "QuitSheetDialog.h"
#include "Reservoir.h"
#include "Settings.h"
#include "SettingsKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace AppTest;
using namespace SettingsKeys;

namespace {

// Acts on the next modal window once it is on screen (the caller is blocked in its loop meanwhile).
void whenModalShows(std::function<void(QWidget *)> act)
{
    // The timer must be set up before the call that opens the modal, because that call blocks in
    // its own event loop until the action closes the window. The timer fires in that loop every 10
    // ms.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        QWidget *modal = QApplication::activeModalWidget();
        // While no modal widget is both active and visible, a tick does nothing and polling goes
        // on.
        if (!modal || !modal->isVisible())
            return;
        // The timer is stopped before the action runs, so the action is done once only, even
        // though it may close the window and hand control back to the blocked caller.
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start(10);
}

QPushButton *button(QWidget *window, const QString &name)
{
    // The lookup is by object name, not by the button's text, and findChild searches every
    // descendant of the window.
    return window->findChild<QPushButton *>(name);
}

} // namespace

// Before each test, init builds a fresh temporary home, settings, warnings and a real alert panel,
// and cleanup tears them down again.
class TestAlertWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importQuestionCancelled();
    void warningSwitchedOffByCheckBox();
    void helpButtonKeepsAlertOpen();
    void quitSheetButtons_data();
    void quitSheetButtons();

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Reservoir> m_warnings;
    std::unique_ptr<AlertPanel> m_panel;
    std::unique_ptr<Bert> m_bert;
    std::unique_ptr<QMainWindow> m_main;
    std::unique_ptr<FolderList> m_folders;
};

void TestAlertWindow::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // This is created after m_home, so the settings path is resolved while the temporary home is
    // in place.
    m_settings = std::make_unique<Settings>(Settings::pathForDomain(u"se.fenlow.tidewick"_s));
    m_warnings = std::make_unique<Reservoir>(*m_settings, WarningsName, WarningsKeys);
    // A real AlertPanel is used rather than a scripted one, so the tests press actual widgets.
    m_panel = std::make_unique<AlertPanel>();
    m_bert = std::make_unique<Bert>(*m_settings, *m_warnings, m_panel.get());
    m_main = std::make_unique<QMainWindow>();
    m_main->resize(600, 400);
    m_main->show();
    // Alerts are parented to this window as sheets, so it must be exposed before any test opens
    // one.
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    m_folders = std::make_unique<FolderList>();
}

void TestAlertWindow::cleanup()
{
    // Objects are reset in reverse order of construction, each before the objects it was handed in
    // init.
    m_folders.reset();
    m_bert.reset();
    m_panel.reset();
    m_main.reset();
    m_warnings.reset();
    m_settings.reset();
    m_home.reset();
}

void TestAlertWindow::importQuestionCancelled()
{
    // A previous settings file on disk is what makes readDB ask the import question.
    QVERIFY(writeBytes(AppPaths::previousSettingsFile(), "previous"));
    Launch launch(*m_settings, *m_folders, *m_bert);
    launch.setWindow(m_main.get());
    // If the importer ran, it would leave a file named ran in the home, so that file's absence at
    // the end shows that cancelling kept the importer from running.
    launch.setImporterProgram(writeScript(m_home->path(), u"importer"_s, "touch \"$HOME/ran\"\n"));
    QString message;
    QString okTitle;
    bool helpShown = false;
    bool checkBoxShown = true;
    // readDB blocks until the alert is dismissed, so the widgets are inspected inside the modal
    // loop and their values copied out for the checks after it returns.
    whenModalShows([&](QWidget *alert) {
        message = alert->findChild<QLabel *>(u"amsg"_s)->text();
        okTitle = button(alert, u"aaok"_s)->text();
        helpShown = button(alert, u"ahlp"_s)->isVisible();
        checkBoxShown = alert->findChild<QCheckBox *>(u"aflg"_s)->isVisible();
        // Shown as a sheet on the main window.
        QCOMPARE(alert->parentWidget(), m_main.get());
        // Pressing aesc dismisses the alert without importing.
        button(alert, u"aesc"_s)->click();
    });

    launch.readDB();

    QCOMPARE(message, u"Would you like to import the previous folder settings?"_s);
    QCOMPARE(okTitle, u"Import"_s);
    QVERIFY(helpShown);
    // This question shows no aflg check box, unlike the quit warning tested next.
    QVERIFY(!checkBoxShown);
    QVERIFY(!QFileInfo::exists(m_home->filePath(u"ran"_s)));
    // Once the sheet ends, the panel is hidden again.
    QVERIFY(!m_panel->isVisible());
}

void TestAlertWindow::warningSwitchedOffByCheckBox()
{
    CrontabStandIn crontab;
    Candle candle(*m_settings);
    candle.setCrontabCommand(crontab.command());
    Quit quit(*m_settings, *m_folders, *m_bert, candle);
    quit.setWindow(m_main.get());
    // With the client switched off and one folder in the list, quitting raises the warning that is
    // keyed guld.
    m_settings->setBool(RunClient, false);
    m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"Desktop"_s), 0);
    m_folders->makeCopy();
    QSignalSpy warningsChanged(m_bert.get(), &Bert::warningsChanged);
    whenModalShows([](QWidget *alert) {
        auto *flag = alert->findChild<QCheckBox *>(u"aflg"_s);
        QVERIFY(flag->isVisible());
        flag->click(); // does not end the alert
        QVERIFY(alert->isVisible());
        // The check box is cleared first and aaok pressed second, so the answer is recorded with
        // the warning switched off.
        button(alert, u"aaok"_s)->click();
    });

    // applicationShouldTerminate stays in the alert's modal loop until the lambda presses aaok.
    QCOMPARE(quit.applicationShouldTerminate(), Quit::Reply::Now);

    QVERIFY(!m_warnings->onForKey(u"guld"_s));
    // Exactly one notification is sent for the one warning that was switched off.
    QCOMPARE(warningsChanged.size(), 1);
    // Written to disk at once.
    QCOMPARE(Settings(Settings::pathForDomain(u"se.fenlow.tidewick"_s)).arrayForKey(Warnings),
             PlistArray{PlistValue::string(u"guld"_s)});
    // The next quit does not ask.
    QCOMPARE(quit.applicationShouldTerminate(), Quit::Reply::Now);
}

void TestAlertWindow::helpButtonKeepsAlertOpen()
{
    // The spy's first argument is the help number passed to alertMessage.
    QSignalSpy help(m_bert.get(), &Bert::helpRequested);
    bool openAfterHelp = false;
    whenModalShows([&](QWidget *alert) {
        QPushButton *helpButton = button(alert, u"ahlp"_s);
        QVERIFY(helpButton->isVisible());
        helpButton->click();
        // This is read straight after the click, to show that the help button does not end the
        // modal loop.
        openAfterHelp = alert->isVisible();
        button(alert, u"aaok"_s)->click();
    });

    // Of these arguments, 503 is the number expected back in helpRequested, and the answer 1
    // checked below is what pressing aaok gives.
    const int answer = m_bert->alertMessage(u"Adding Tidewick to the cron table."_s, u"info"_s, std::nullopt,
                                            std::nullopt, 503, m_main.get(), u"cron"_s);

    QCOMPARE(answer, 1);
    QVERIFY(openAfterHelp);
    QCOMPARE(help.size(), 1);
    QCOMPARE(help.constFirst().constFirst().toInt(), 503);
}

void TestAlertWindow::quitSheetButtons_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("code");
    // Each row presses the button whose text equals press. The last row's empty press stands for
    // the Escape key, which must give the same code as Cancel.
    QTest::newRow("Save and Quit") << u"Save and Quit"_s << QuitSheet::SaveAndQuit;
    QTest::newRow("Cancel") << u"Cancel"_s << QuitSheet::Cancel;
    QTest::newRow("Don't Save") << u"Don't Save"_s << QuitSheet::DontSave;
    QTest::newRow("Escape") << QString() << QuitSheet::Cancel;
}

void TestAlertWindow::quitSheetButtons()
{
    QFETCH(QString, press);
    QFETCH(int, code);
    QString title;
    whenModalShows([&](QWidget *sheet) {
        auto *box = qobject_cast<QMessageBox *>(sheet);
        QVERIFY(box);
        title = box->text();
        QCOMPARE(box->informativeText(), u"Your changes will be lost if you don't save them."_s);
        QCOMPARE(box->defaultButton()->text(), u"Save and Quit"_s);
        if (press.isEmpty()) {
            // Returning here keeps the button loop below from running for an empty press.
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // Buttons are matched by the visible text a user reads.
        for (QAbstractButton *candidate : box->buttons()) {
            if (candidate->text() == press)
                candidate->click();
        }
    });

    QuitSheetDialog sheet;
    // runQuitSheet returns only after the lambda has answered the sheet.
    QCOMPARE(sheet.runQuitSheet(m_main.get()), code);
    QCOMPARE(title, u"Do you want to save the changes you made to the folder list?"_s);
}

QTEST_MAIN(TestAlertWindow)
#include "tst_alertwindow.moc"
