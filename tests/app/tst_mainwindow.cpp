// The main window as its bindings make it: the tabs, the "Enable" check box, the schedule and
// options controls bound to the settings through the value transformers, the folder table with
// the selected folder's description, and the menus. With TIDEWICK_SCREENSHOT_DIR set, each tab is
// also saved as a picture to look at.

#include "AlertPanel.h"
#include "AppTestSupport.h"
#include "FolderList.h"
#include "FolderTableModel.h"
#include "FoldersPage.h"
#include "LogFileDialog.h"
#include "MainWindow.h"
#include "MainWindowMenus.h"
#include "MyTV.h"
#include "NumberField.h"
#include "OptionsPage.h"
#include "SchedulePage.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "ValueTransformerRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace AppTest;
using namespace SettingsKeys;

// Test fixture for the main window. Qt Test calls init before and cleanup after every private
// slot, so each test gets a fresh temporary home, settings, transformer registry and folder list.
// A test builds the window itself through makeWindow, after seeding whatever settings or folders
// it needs.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Builds everything the window needs except the window itself, so a test can change settings
    // or folders before the window first reads them.
    void init();
    void cleanup();

    void structure();
    void enableFollowsSetting();
    void scheduleMenu();
    void scheduleFieldsEnabled_data();
    void scheduleFieldsEnabled();
    void phaseFieldsStoreText();
    void rejectedNumberKeepsLastValue_data();
    void rejectedNumberKeepsLastValue();
    void numberFieldSteps();
    void options();
    void folderDescription();
    void emptyListNote();
    void saveItemFollowsChanges();
    void menuItemsStayOffWithoutAValidator();
    void closingAsksToQuit();
    void buttonsSendTheirCommands_data();
    void buttonsSendTheirCommands();
    void tabGoesThroughThePageFirst_data();
    void tabGoesThroughThePageFirst();
    void titleMarksUnsavedChanges();
    void menuButtonsOpenTheirMenus();
    void logFileDialogAsksBeforeClosing();
    void screenshots();

private:
    // Builds the window from the fixture's objects and installs the usual menu validator. Tests
    // that set settings beforehand must call it after those writes.
    void makeWindow();

    // Creation order is home, settings, transformers, folders, window. cleanup releases them in
    // the reverse order, so the window goes before the objects it was built from.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<ValueTransformerRegistry> m_transformers;
    std::unique_ptr<FolderList> m_folders;
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindow::init()
{
    // If this QVERIFY fails, init returns early and Qt Test skips the test function instead of
    // running it without a usable home.
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_settings = std::make_unique<Settings>(Settings::pathForDomain(u"se.fenlow.tidewick"_s));
    // The registered defaults must be in place before the window binds to them: the expected 17,
    // default schedule index 5, checked progress box and default log path in later tests come from
    // here.
    m_settings->registerDefaults(SettingsKeys::registeredDefaults());
    m_transformers = std::make_unique<ValueTransformerRegistry>();
    // The source-directory macro is a narrow string literal, so the adjacent literals join at
    // compile time into one UTF-16 path ending in "/resources".
    registerValueTransformers(*m_transformers, *m_settings, u"" TIDEWICK_SOURCE_DIR "/resources"_s);
    m_folders = std::make_unique<FolderList>();
}

void TestMainWindow::makeWindow()
{
    // The window is built from the settings, folder list and transformers held by this fixture,
    // which cleanup destroys only after the window.
    m_window = std::make_unique<MainWindow>(*m_settings, *m_folders, *m_transformers);
    // Save is enabled only while the folder list reports modified(); every other tag is answered
    // true. The Save tests depend on this rule.
    m_window->setMenuValidator(
        [this](CommandTag tag) { return (tag == CommandTag::Save) ? m_folders->modified() : true; });
}

void TestMainWindow::cleanup()
{
    // The window is reset first, before the folder list and settings it was built from.
    m_window.reset();
    m_folders.reset();
    m_transformers.reset();
    m_settings.reset();
    m_home.reset();
}

// Checks object names, tab titles, that each page fits at the default size, and the minimum widths
// of the splitter panes.
void TestMainWindow::structure()
{
    makeWindow();
    QCOMPARE(m_window->objectName(), u"main"_s);
    QTabWidget *tabs = m_window->tabView();
    QCOMPARE(tabs->objectName(), u"tabv"_s);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), u"Folders"_s);
    QCOMPARE(tabs->tabText(1), u"Schedule"_s);
    QCOMPARE(tabs->tabText(2), u"Options"_s);
    // Everything fits at the default size, the Schedule and Options pages too, which are made
    // when their tab is first chosen: choosing them leaves the window as it is.
    m_window->show();
    // Schedule and Options are visited before returning to Folders, so both lazily made pages get
    // created and laid out while the window is shown.
    for (int tab : {MainWindow::ScheduleTab, MainWindow::OptionsTab, MainWindow::FoldersTab}) {
        tabs->setCurrentIndex(tab);
        // Posted events are flushed so the newly made page is laid out and visible before it is
        // checked.
        QCoreApplication::sendPostedEvents();
        QVERIFY(tabs->currentWidget()->isVisible());
        // Each page must hold at least one button. On failure, the message names the tab.
        QVERIFY2(!tabs->currentWidget()->findChildren<QAbstractButton *>().isEmpty(),
                 qPrintable(tabs->tabText(tab)));
    }
    // The size hint is taken after all three pages exist, so it covers the pages made late as
    // well.
    const QSize needed = m_window->minimumSizeHint();
    QVERIFY2(needed.width() <= MainWindow::defaultSize().width() &&
                 needed.height() <= MainWindow::defaultSize().height(),
             qPrintable(u"%1x%2"_s.arg(needed.width()).arg(needed.height())));
    // Showing the late pages must not have resized the window away from its default size.
    QCOMPARE(m_window->size(), MainWindow::defaultSize());
    // The update-check action is expected to be off here, even though the validator from
    // makeWindow answers true for every tag but Save.
    QVERIFY(!m_window->menus()->checkForUpdateAction()->isEnabled());

    // The divider between the folder table and the description stops 160 pixels from either side.
    auto *split = m_window->foldersPage()->findChild<QSplitter *>();
    QVERIFY(split);
    // The two pane sizes are summed so that each setSizes call asks to give all the space to one
    // pane. The pane asked to be 0 must come out at 160.
    const int total = split->sizes().at(0) + split->sizes().at(1);
    split->setSizes({0, total});
    QCOMPARE(split->sizes().at(0), 160);
    split->setSizes({total, 0});
    QCOMPARE(split->sizes().at(1), 160);
}

// The Enable box is bound both ways to RunClient: the setting sets the box, and clicking the box
// writes the setting.
void TestMainWindow::enableFollowsSetting()
{
    // The setting is written before the window exists, so the box's first state comes from the
    // setting.
    m_settings->setBool(RunClient, false);
    makeWindow();
    QCheckBox *enable = m_window->enableBox();
    QVERIFY(!enable->isChecked());
    enable->click();
    QVERIFY(m_settings->boolForKey(RunClient));
    // Writing the setting after the click must update the box again, which shows the binding is
    // still live.
    m_settings->setBool(RunClient, false);
    QVERIFY(!enable->isChecked());
}

// The schedule menu's items come from the transformer's names, and its selection is bound both
// ways to ClientInterval.
void TestMainWindow::scheduleMenu()
{
    makeWindow();
    QComboBox *menu = m_window->schedulePage()->scheduleMenu();
    QCOMPARE(menu->count(), 16);
    // Index 5 is the registered default for ClientInterval.
    QCOMPARE(menu->currentIndex(), 5);
    // The names of the "check" resource, as menu items.
    const QVariant name = m_transformers->valueTransformerForName(VChessNibName)->transformedValue(12);
    QCOMPARE(menu->itemText(12).toLower(), name.toString().toLower());
    QVERIFY(menu->itemText(12).at(0).isUpper());

    // setCurrentIndex does not emit activated, so the test emits it as a user's choice would. Only
    // activated writes the setting.
    menu->setCurrentIndex(9);
    emit menu->activated(9);
    QCOMPARE(m_settings->integerForKey(ClientInterval), 9);
    // A change to the setting moves the menu, and the preview text is rebuilt to hold the quoted
    // cron line.
    m_settings->setInteger(ClientInterval, 2);
    QCOMPARE(menu->currentIndex(), 2);
    QVERIFY2(m_window->schedulePage()->preview()->text().contains(u"\"3,13,23,33,43,53 * * * *\""_s),
             qPrintable(m_window->schedulePage()->preview()->text()));
}

// Each row gives a menu index, whether the own schedule is chosen, and which of the minute, hour
// and day fields should be enabled.
void TestMainWindow::scheduleFieldsEnabled_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("ownCron");
    QTest::addColumn<bool>("minute");
    QTest::addColumn<bool>("hour");
    QTest::addColumn<bool>("day");
    QTest::newRow("every minute") << 0 << false << false << false << false;
    QTest::newRow("every 5 minutes") << 1 << false << true << false << false;
    QTest::newRow("hourly") << 5 << false << true << false << false;
    QTest::newRow("every 2 hours") << 6 << false << true << true << false;
    QTest::newRow("daily") << 10 << false << true << true << false;
    QTest::newRow("every other day") << 11 << false << true << true << true;
    // With the own schedule chosen, all three phase fields and the menu are off and only the
    // custom field is on, whatever the index.
    QTest::newRow("own schedule") << 11 << true << false << false << false;
}

// The settings are written after the window exists, so the fields must follow changes and not only
// the values they started with.
void TestMainWindow::scheduleFieldsEnabled()
{
    QFETCH(int, index);
    QFETCH(bool, ownCron);
    QFETCH(bool, minute);
    QFETCH(bool, hour);
    QFETCH(bool, day);
    makeWindow();
    m_settings->setInteger(ClientInterval, index);
    m_settings->setBool(OwnCron, ownCron);

    const SchedulePage *page = m_window->schedulePage();
    QCOMPARE(page->minuteField()->isEnabled(), minute);
    QCOMPARE(page->hourField()->isEnabled(), hour);
    QCOMPARE(page->dayField()->isEnabled(), day);
    QCOMPARE(page->scheduleMenu()->isEnabled(), !ownCron);
    QCOMPARE(page->customField()->isEnabled(), ownCron);
    QCOMPARE(page->ownButton()->isChecked(), ownCron);
    QCOMPARE(page->standardButton()->isChecked(), !ownCron);
}

// The phase settings are strings: the number fields write their value as text and parse text back
// into a number.
void TestMainWindow::phaseFieldsStoreText()
{
    makeWindow();
    SchedulePage *page = m_window->schedulePage();
    QCOMPARE(page->hourField()->value(), 17);
    page->hourField()->setValue(4);
    // The hour is stored as the string "4", not as an integer.
    QCOMPARE(m_settings->value(RunHour), PlistValue::string(u"4"_s));
    m_settings->setString(RunMinute, u"42"_s);
    QCOMPARE(page->minuteField()->value(), 42);

    page->ownButton()->click();
    QVERIFY(m_settings->boolForKey(OwnCron));
    // The end of editing reaches the settings checks after the setting took the text.
    QStringList seen;
    // Each entry records the signal's tag and the CustomCron setting at the moment the signal
    // arrives. "300 30 8 * * 1-5" means tag 300, with the new text already stored.
    connect(page, &SchedulePage::fieldEditingEnded, this, [&](int tag) {
        seen.append(QString::number(tag) + u' ' + m_settings->stringForKey(CustomCron));
    });
    // setText does not emit editingFinished, so the signal is emitted by hand to end the edit.
    page->customField()->setText(u"30 8 * * 1-5"_s);
    emit page->customField()->editingFinished();
    QCOMPARE(m_settings->stringForKey(CustomCron), u"30 8 * * 1-5"_s);
    QCOMPARE(seen, QStringList{u"300 30 8 * * 1-5"_s});
}

// Rows give the field's tag, the typed text, how editing ends, the value left in the setting and
// the field, and the panel text expected (empty means no panel).
void TestMainWindow::rejectedNumberKeepsLastValue_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("typed");
    // Editing ends with Return, or with the focus leaving the field.
    QTest::addColumn<bool>("byReturn");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");

    // In the 75, 1e3 and emptied rows the text is refused, so the minute keeps its earlier 23. Of
    // the accepted rows, " 7 " is stored trimmed as "7" and 31 is the top day.
    const QString minutes = u"For minutes, enter a single number in the range from 0 to 59."_s;
    QTest::newRow("minute 75, Return") << 301 << u"75"_s << true << u"23"_s << minutes;
    QTest::newRow("minute 75, leaving") << 301 << u"75"_s << false << u"23"_s << minutes;
    QTest::newRow("minute 1e3") << 301 << u"1e3"_s << true << u"23"_s << minutes;
    QTest::newRow("minute emptied") << 301 << QString() << false << u"23"_s << minutes;
    QTest::newRow("hour 24") << 302 << u"24"_s << true << u"17"_s
                             << u"For hours, enter a single number in the range from 0 to 23."_s;
    QTest::newRow("day 0, leaving") << 303 << u"0"_s << false << u"3"_s
                                    << u"For days, enter a single number in the range from 1 to 31."_s;
    QTest::newRow("minute 7 with blanks") << 301 << u" 7 "_s << true << u"7"_s << QString();
    QTest::newRow("day 31, leaving") << 303 << u"31"_s << false << u"31"_s << QString();
}

// Types into a real, focused field and checks that a refused number brings up exactly one panel
// and leaves the previous value in place.
void TestMainWindow::rejectedNumberKeepsLastValue()
{
    QFETCH(int, tag);
    QFETCH(QString, typed);
    QFETCH(bool, byReturn);
    QFETCH(QString, stored);
    QFETCH(QString, message);

    // Every other day: the minute, hour and day fields are all in use.
    m_settings->setInteger(ClientInterval, 11);
    // Starting values 23, 17 and 3 are what each refused row expects to find afterwards.
    m_settings->setString(RunMinute, u"23"_s);
    m_settings->setString(RunHour, u"17"_s);
    m_settings->setString(RunDay, u"3"_s);
    // The window is shown and made active because ending an edit by losing focus needs real focus
    // changes.
    makeWindow();
    m_window->tabView()->setCurrentIndex(MainWindow::ScheduleTab);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    SchedulePage *page = m_window->schedulePage();
    // Maps each field tag to the setting that field writes.
    const QHash<int, QString> keys{{301, RunMinute}, {302, RunHour}, {303, RunDay}};
    // Picks the field by tag. The next check makes sure the tag the data row names is the field's
    // own.
    NumberField *field = tag == 301 ? page->minuteField() : tag == 302 ? page->hourField() : page->dayField();
    QCOMPARE(field->tag(), tag);

    // The panel takes the focus as a real one does; the text is still explained once.
    QStringList panels;
    // The panel hook replaces the real alert. Moving focus to the menu inside it is a second end
    // of editing, and the single expected entry shows the text is not reported twice.
    page->setNumberPanel([&](const QString &title, const QString &text, const QString &button) {
        panels.append(title + u'|' + text + u'|' + button);
        page->scheduleMenu()->setFocus();
    });
    field->setFocus();
    field->selectAll();
    // keyClicks with an empty string types nothing. Backspace clears the selected text instead,
    // which gives the emptied row.
    if (typed.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, typed);
    if (byReturn)
        QTest::keyClick(field, Qt::Key_Return);
    else
        page->scheduleMenu()->setFocus();

    // A panel entry is joined as title|text|button, for example "Please enter a valid number.|For
    // minutes, …|OK".
    const QStringList expected = message.isEmpty()
                                     ? QStringList()
                                     : QStringList{u"Please enter a valid number.|"_s + message + u"|OK"_s};
    QCOMPARE(panels, expected);
    // Setting, visible text and numeric value must all agree. For "23", toInt gives 23.
    QCOMPARE(m_settings->stringForKey(keys.value(tag)), stored);
    QCOMPARE(field->text(), stored);
    QCOMPARE(field->value(), stored.toInt());
}

// Up and Down step the minute by one, write the setting, and stop at 0 and 59.
void TestMainWindow::numberFieldSteps()
{
    // Interval 11 enables the minute field. Starting at 58 puts the upper end one step away.
    m_settings->setInteger(ClientInterval, 11);
    m_settings->setString(RunMinute, u"58"_s);
    makeWindow();
    NumberField *minute = m_window->schedulePage()->minuteField();
    QTest::keyClick(minute, Qt::Key_Up);
    QCOMPARE(m_settings->stringForKey(RunMinute), u"59"_s);
    // Not past the end of the range.
    QTest::keyClick(minute, Qt::Key_Up);
    QCOMPARE(minute->text(), u"59"_s);
    QCOMPARE(m_settings->stringForKey(RunMinute), u"59"_s);
    QTest::keyClick(minute, Qt::Key_Down);
    QCOMPARE(m_settings->stringForKey(RunMinute), u"58"_s);
    // The setting is moved to 0 directly, so the field follows it, and then Down must not go below
    // the range.
    m_settings->setString(RunMinute, u"0"_s);
    QTest::keyClick(minute, Qt::Key_Down);
    QCOMPARE(minute->text(), u"0"_s);
    QCOMPARE(m_settings->stringForKey(RunMinute), u"0"_s);
}

// Each options check box is bound to its setting. The warnings box is the exception: it sends a
// command and is set from the delegate's answer.
void TestMainWindow::options()
{
    makeWindow();
    OptionsPage *page = m_window->optionsPage();
    // Registered as the string "YES", read as true.
    QVERIFY(page->progressBox()->isChecked());
    QVERIFY(!page->logBox()->isChecked());
    // The log file field is off until logging to a file is checked.
    QVERIFY(!page->logField()->isEnabled());
    QCOMPARE(page->logField()->text(), u"~/Library/Logs/Tidewick.log"_s);

    page->progressBox()->click();
    QVERIFY(!m_settings->boolForKey(ShowProgress));
    page->logBox()->click();
    QVERIFY(m_settings->boolForKey(LogToFile));
    QVERIFY(page->logField()->isEnabled());
    page->logField()->setText(u"~/Logs/t.log"_s);
    // As with the custom cron field, editingFinished is emitted by hand because setText does not
    // emit it.
    emit page->logField()->editingFinished();
    QCOMPARE(m_settings->stringForKey(LogFileName), u"~/Logs/t.log"_s);
    page->notificationsBox()->click();
    QVERIFY(!m_settings->boolForKey(GrowlMsg));
    page->updateBox()->click();
    QVERIFY(m_settings->boolForKey(AutoMobile));

    // The warnings box has no setting binding. A click must emit exactly one buttonCommand.
    QSignalSpy commands(m_window.get(), &MainWindow::buttonCommand);
    page->warningsBox()->click();
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.constFirst().constFirst().value<CommandTag>(), CommandTag::WarningsCheckBox);
    // The check box's state travels with the command.
    QCOMPARE(commands.constFirst().at(1).toBool(), page->warningsBox()->isChecked());
    // What the delegate answers is what the box and its line show.
    page->showWarningsSummary(false, u"Currently, 1 of 6 messages is suppressed."_s);
    QVERIFY(!page->warningsBox()->isChecked());
    QCOMPARE(page->warningsText()->text(), u"Currently, 1 of 6 messages is suppressed."_s);
}

// The description area shows the selected folder's info, plus a "Moved To" line only for a folder
// that moves its items elsewhere.
void TestMainWindow::folderDescription()
{
    const QString archive = m_home->makeFolder(u"Archive"_s);
    m_folders->setFolderList(
        {makeFolder(*m_home, u"Desktop"_s), movingFolder(*m_home, u"Downloads"_s, archive)});
    makeWindow();
    FoldersPage *page = m_window->foldersPage();

    QVERIFY(!page->showsEmptyNote());
    // Row 0 is selected when the window opens, so the first folder's info shows without any click.
    QCOMPARE(page->currentFolder(), m_folders->objectInFolderListAtIndex(0));
    QCOMPARE(page->descriptionText(), m_folders->objectInFolderListAtIndex(0)->info());
    QVERIFY(page->movedToText().isEmpty());

    page->table()->selectRow(1);
    QCOMPARE(page->descriptionText(), m_folders->objectInFolderListAtIndex(1)->info());
    QCOMPARE(page->movedToText(), u"Moved To Archive"_s);
    // The name column's header carries the identifier "name" under the model's column-identifier
    // role.
    QCOMPARE(page->model()->headerData(FolderTableModel::NameColumn, Qt::Horizontal,
                                       FolderTableModel::ColumnIdentifierRole),
             QVariant(u"name"_s));
}

// The empty-list note tracks the folder list live: inserting a folder after the window exists
// hides the note and selects the new folder.
void TestMainWindow::emptyListNote()
{
    makeWindow();
    QVERIFY(m_window->foldersPage()->showsEmptyNote());
    m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"Desktop"_s), 0);
    QVERIFY(!m_window->foldersPage()->showsEmptyNote());
    QCOMPARE(m_window->foldersPage()->currentFolder(), m_folders->objectInFolderListAtIndex(0));
}

// makeCopy before the window makes the list unmodified, so the validator from makeWindow starts
// with Save off.
void TestMainWindow::saveItemFollowsChanges()
{
    m_folders->setFolderList({makeFolder(*m_home, u"Desktop"_s)});
    m_folders->makeCopy();
    makeWindow();
    QAction *save = m_window->menus()->actionForTag(CommandTag::Save);
    QVERIFY(!save->isEnabled());

    // Switching the folder off in the table is a change to save.
    FolderTableModel *model = m_window->foldersPage()->model();
    // Unchecking a folder's enabled cell through the model counts as a modification, and Save is
    // re-validated at once.
    QVERIFY(
        model->setData(model->index(0, FolderTableModel::EnabledColumn), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(save->isEnabled());

    // Triggering the enabled Save item emits menuCommand carrying the Save tag.
    QSignalSpy commands(m_window.get(), &MainWindow::menuCommand);
    save->trigger();
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.constFirst().constFirst().value<CommandTag>(), CommandTag::Save);
}

// Every menu item stays off until a validator is installed.
void TestMainWindow::menuItemsStayOffWithoutAValidator()
{
    // Until the delegate answers for them, no command can be chosen: not at first, not after the
    // folder list changes, not when a menu opens.
    m_window = std::make_unique<MainWindow>(*m_settings, *m_folders, *m_transformers);
    MainWindowMenus *menus = m_window->menus();
    // Collects the tags whose actions are currently enabled. An empty list means every item is
    // off.
    const auto enabled = [menus] {
        QList<CommandTag> tags;
        for (const CommandTag tag : menus->tags()) {
            if (menus->actionForTag(tag)->isEnabled())
                tags.append(tag);
        }
        return tags;
    };
    QVERIFY(menus->tags().contains(CommandTag::Save));
    QCOMPARE(enabled(), QList<CommandTag>());
    m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"Desktop"_s), 0);
    QCOMPARE(enabled(), QList<CommandTag>());
    menus->validate();
    QCOMPARE(enabled(), QList<CommandTag>());

    // The same items follow a validator once there is one.
    m_window->setMenuValidator([](CommandTag tag) { return tag != CommandTag::Save; });
    // Once the validator is installed, every tag but Save becomes enabled, so the count is one
    // less than the number of tags.
    QCOMPARE(enabled().size(), menus->tags().size() - 1);
    QVERIFY(!menus->actionForTag(CommandTag::Save)->isEnabled());
}

// Closing the window does not close it. It emits quitRequested and stays visible, and the Quit
// item emits the same signal.
void TestMainWindow::closingAsksToQuit()
{
    makeWindow();
    m_window->show();
    QSignalSpy quit(m_window.get(), &MainWindow::quitRequested);
    // close() returns false because the close is refused; the window is left open for whoever
    // handles quitRequested.
    QVERIFY(!m_window->close());
    QCOMPARE(quit.size(), 1);
    QVERIFY(m_window->isVisible());
    m_window->menus()->quitAction()->trigger();
    QCOMPARE(quit.size(), 2);
}

// Only runs when the screenshot directory is set. Each tab is saved as main-<index>.png, followed
// by one picture per alert and one of the log chooser.
void TestMainWindow::screenshots()
{
    const QString folder = qEnvironmentVariable("TIDEWICK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("Set TIDEWICK_SCREENSHOT_DIR to save pictures of the window.");
    const QString archive = m_home->makeFolder(u"Old Downloads"_s);
    m_folders->setFolderList({movingFolder(*m_home, u"Downloads"_s, archive),
                              makeFolder(*m_home, u"Desktop"_s), makeFolder(*m_home, u"Screenshots"_s)});
    makeWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QDir().mkpath(folder);
    for (int tab = 0; tab < m_window->tabView()->count(); ++tab) {
        m_window->tabView()->setCurrentIndex(tab);
        // The short wait lets the newly chosen tab paint before the grab.
        QTest::qWait(50);
        QVERIFY(m_window->grab().save(folder + u"/main-%1.png"_s.arg(tab)));
    }

    // The window's alerts and the log chooser, as the screen shows them over the window.
    const auto screen = [&folder](const QString &name) {
        QTest::qWait(150);
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(folder + u'/' + name + u".png"_s));
        QApplication::activeModalWidget()->close();
    };
    m_window->tabView()->setCurrentIndex(MainWindow::OptionsTab);
    const QList<std::pair<QString, AlertRequest>> alerts{
        {u"alert-no-log"_s,
         {u"The log file does not exist yet."_s,
          u"It will be created the next time Tidewick checks your folders."_s, u"Sigh"_s, std::nullopt, false,
          0, m_window.get(), QString()}},
        {u"alert-text-application"_s,
         {u"Unable to open your text application."_s, u"The application 'mousepad' cannot be launched."_s,
          u"Bummer!"_s, u"Use Default Editor"_s, false, 506, m_window.get(), QString()}},
        {u"alert-revert"_s,
         {u"Do you want to revert to the saved folder list?"_s,
          u"Your changes will be lost if you revert to the saved folder list."_s, u"Revert"_s, u"Cancel"_s,
          false, 0, m_window.get(), QString()}},
    };
    const QString selectFolder =
        u"You must specify an existing folder. Use may use the \"Select Folder\" button to "
        u"navigate to a folder"_s;
    const QList<std::pair<QString, AlertRequest>> fieldAlerts{
        {u"alert-cron-words"_s,
         {u"The cron specification must have five words."_s,
          u"Your current setting uses 4 words. You need five items, separated by spaces, to specify: "
          u"minutes, hours, "
          u"days, months, and day of the week, respectively."_s,
          std::nullopt, std::nullopt, false, 507, m_window.get(), QString()}},
        {u"alert-not-a-folder"_s,
         {u"notes.txt is not a folder - it is a file."_s, selectFolder + u"."_s, std::nullopt, std::nullopt,
          false, 0, m_window.get(), QString()}},
        {u"alert-missing-folder"_s,
         {u"The folder Archive does not exist."_s, selectFolder + u", or you can create a new folder now."_s,
          u"Cancel"_s, u"Create"_s, true, 0, m_window.get(), QString()}},
        {u"alert-cannot-create"_s,
         {u"Unable to create folder Archive"_s,
          u"You may not have the required access rights to create a folder here. Please investigate in your "
          u"file "
          u"manager."_s,
          std::nullopt, std::nullopt, false, 0, m_window.get(), QString()}},
    };
    AlertPanel panel;
    for (const auto &[name, request] : alerts + fieldAlerts) {
        // The zero-delay timer is queued before present, which waits in a modal loop, so the grab
        // runs inside that loop. The name is copied into the lambda.
        QTimer::singleShot(0, this, [&, name = name] { screen(name); });
        panel.present(request);
    }
    QTimer::singleShot(0, this, [&] { screen(u"log-chooser"_s); });
    // The same pattern is used for the log chooser: the timer grabs and closes it while run is
    // still waiting.
    LogFileChooser::Request request{m_home->makeFolder(u"Library/Logs"_s), u"Tidewick.log"_s, {}};
    QString chosen;
    LogFileDialog().run(m_window.get(), request, &chosen);
}

// Rows give a button's object name, the tab holding it, and the command tag its click must send.
void TestMainWindow::buttonsSendTheirCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tab");
    QTest::addColumn<CommandTag>("tag");

    QTest::newRow("choose the log file") << u"chooseLogFile"_s << 2 << CommandTag::ChooseLogFile;
    QTest::newRow("open the log file") << u"openLogFile"_s << 2 << CommandTag::OpenLogFile;
    QTest::newRow("standard schedule into the own")
        << u"copyStandardSchedule"_s << 1 << CommandTag::CopyScheduleToCustomCron;
    QTest::newRow("folder commands") << u"button103"_s << 0 << CommandTag::OpenActionMenu;
    QTest::newRow("rule commands") << u"button104"_s << 0 << CommandTag::OpenRuleMenu;
}

void TestMainWindow::buttonsSendTheirCommands()
{
    QFETCH(QString, button);
    QFETCH(int, tab);
    QFETCH(CommandTag, tag);

    // The own schedule and file logging are switched on, and the list holds one folder, so that
    // every button in the rows is visible and enabled.
    m_settings->setBool(OwnCron, true);
    m_settings->setBool(LogToFile, true);
    m_folders->setFolderList({makeFolder(*m_home, u"Desktop"_s)});
    makeWindow();
    m_window->show();
    m_window->tabView()->setCurrentIndex(tab);
    // Buttons are found by object name anywhere under the window.
    auto *control = m_window->findChild<QAbstractButton *>(button);
    QVERIFY(control);
    QVERIFY(control->isVisible());
    QVERIFY(control->isEnabled());
    QSignalSpy commands(m_window.get(), &MainWindow::buttonCommand);
    control->click();
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.constFirst().constFirst().value<CommandTag>(), tag);
}

void TestMainWindow::tabGoesThroughThePageFirst_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("Folders") << int(MainWindow::FoldersTab);
    QTest::newRow("Schedule") << int(MainWindow::ScheduleTab);
    QTest::newRow("Options") << int(MainWindow::OptionsTab);
}

// From the tab bar, Tab goes through the shown page's controls, then to the bottom bar: also on
// the pages made after the window, whose controls joined the focus chain last.
void TestMainWindow::tabGoesThroughThePageFirst()
{
    QFETCH(int, tab);
    m_settings->setBool(OwnCron, true);
    m_folders->setFolderList({makeFolder(*m_home, u"Desktop"_s)});
    makeWindow();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTabWidget *tabs = m_window->tabView();
    tabs->setCurrentIndex(tab);
    QWidget *page = tabs->currentWidget();
    tabs->tabBar()->setFocus(Qt::TabFocusReason);
    QList<QWidget *> order{QApplication::focusWidget()};
    QCOMPARE(order.constFirst(), tabs->tabBar());
    // Tab is pressed up to 40 times, stopping as soon as focus comes back to the tab bar. Each
    // widget reached is recorded in order.
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == tabs->tabBar())
            break;
        order.append(QApplication::focusWidget());
    }
    // The Enable box opens the bottom bar. An index above 1 means at least one page control came
    // before it.
    const qsizetype enable = order.indexOf(m_window->enableBox());
    QVERIFY2(enable > 1, qPrintable(QString::number(enable)));
    // Every widget before the Enable box must lie on the shown page, and every widget after it
    // must not. On failure, the message gives the index and the object name.
    for (qsizetype i = 1; i < order.size(); ++i) {
        const bool onPage = page->isAncestorOf(order.at(i));
        QVERIFY2(onPage == (i < enable), qPrintable(u"%1: %2"_s.arg(i).arg(order.at(i)->objectName())));
    }
    // The check-now button is the last stop before focus wraps back to the tab bar.
    QCOMPARE(order.constLast(), m_window->checkNowButton());
}

// The window's modified mark follows the folder list's comparison with its saved copy: inserting a
// folder sets it, and removing that folder clears it again.
void TestMainWindow::titleMarksUnsavedChanges()
{
    m_folders->setFolderList({makeFolder(*m_home, u"Desktop"_s)});
    m_folders->makeCopy();
    makeWindow();
    QVERIFY(!m_window->isWindowModified());
    m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"Music"_s), 1);
    QVERIFY(m_window->isWindowModified());
    m_folders->removeObjectFromFolderListAtIndex(1);
    QVERIFY(!m_window->isWindowModified());
}

// Each menu button's command opens its menu directly below that button.
void TestMainWindow::menuButtonsOpenTheirMenus()
{
    m_folders->setFolderList({makeFolder(*m_home, u"Desktop"_s)});
    makeWindow();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (const CommandTag tag : {CommandTag::OpenActionMenu, CommandTag::OpenRuleMenu}) {
        QMenu *menu = tag == CommandTag::OpenActionMenu ? m_window->menus()->folderMenu()
                                                        : m_window->menus()->ruleMenu();
        m_window->popUpMenu(tag);
        // QTRY_VERIFY keeps polling until the menu shows, since opening it need not be immediate.
        QTRY_VERIFY(menu->isVisible());
        // In the button's place: just below it.
        QAbstractButton *button = m_window->foldersPage()->button(tag);
        // The menu's top-left corner is the button's bottom-left corner in global coordinates.
        QCOMPARE(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
        menu->hide();
    }
}

// The chooser keeps its dialog open when the approve hook refuses a name, and returns only once a
// name is approved.
void TestMainWindow::logFileDialogAsksBeforeClosing()
{
    const QString folder = m_home->makeFolder(u"Logs"_s);
    QStringList asked;
    LogFileChooser::Request request;
    request.folder = folder;
    request.name = u"first.log"_s;
    // The first name is refused, as the log-file check refuses a file it cannot write.
    request.approve = [&asked](const QString &path) {
        asked.append(QFileInfo(path).fileName());
        return asked.size() > 1;
    };
    bool stillOpenAfterRefusal = false;
    QString nameLabel;
    QString acceptTitle;
    // The zero-delay timer fires inside run's modal dialog, where it reads the labels and accepts
    // twice.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        nameLabel = dialog->labelText(QFileDialog::FileName);
        acceptTitle = dialog->labelText(QFileDialog::Accept);
        QMetaObject::invokeMethod(dialog, "accept");
        // Visibility is read right after the first accept. It must still be open, because that
        // name was refused.
        stillOpenAfterRefusal = dialog->isVisible();
        // The dialog's file-name line edit is found by its object name, so a second name can be
        // typed.
        auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        QVERIFY(name);
        name->setText(u"second.log"_s);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    LogFileDialog chooser;
    QString chosen;
    // run is given no parent window. It returns 1 once the second name is approved and writes the
    // full path into chosen.
    QCOMPARE(chooser.run(nullptr, request, &chosen), 1);
    QCOMPARE(nameLabel, u"Log File:"_s);
    QCOMPARE(acceptTitle, u"Select"_s);
    QVERIFY(stillOpenAfterRefusal);
    QCOMPARE(asked, (QStringList{u"first.log"_s, u"second.log"_s}));
    QCOMPARE(chosen, folder + u"/second.log"_s);
}

// Creates the application object and runs every private slot with init and cleanup around it. The
// moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
