// The editor end to end, as a person uses it with the mouse: add a folder, give it an age rule
// and a name rule, choose "any" and a "Moved To" folder, watch the description change, preview
// the next check, reorder and remove folders, save, and find it all again in the database. With
// TIDEWICK_SCREENSHOT_DIR set, the windows are also saved as pictures along the way.

#include "../uicore/EditorTestSupport.h"
#include "AppTestSupport.h"
#include "Bert.h"
#include "Butt.h"
#include "CheckRun.h"
#include "FindingsPane.h"
#include "FolderEditor.h"
#include "FolderInfoWindow.h"
#include "FolderList.h"
#include "FolderTableModel.h"
#include "FoldersPage.h"
#include "ItemTableModel.h"
#include "MainWindow.h"
#include "MainWindowMenus.h"
#include "Map.h"
#include "MyTV.h"
#include "PreviewModel.h"
#include "PreviewPane.h"
#include "Reservoir.h"
#include "RuleSheet.h"
#include "RuleTableModel.h"
#include "ScriptedAlerts.h"
#include "Settings.h"
#include "TestFiles.h"
#include "ValueTransformerRegistry.h"
#include "Values.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <utime.h>

using namespace Qt::StringLiterals;
using namespace AppTest;

// Each test gets a new temporary home, settings, alert script, chooser, workspace, transformer
// registry, folder list, main window and editor from init, so nothing a test adds or answers
// reaches the next one.
class TestEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Tears down in reverse order of creation. The editor goes before the window it was built on.
    // The value members are not touched here; init reassigns them.
    void cleanup();
    void wholePath();
    void contextMenuActsOnTheClickedRow();
    void typedMoveToFolder();
    void keyboardAndScreenReader();

private:
    // Saves a picture of the widget only when TIDEWICK_SCREENSHOT_DIR is set, so a normal run
    // takes no pictures.
    void snap(QWidget *widget, const QString &name);
    // Clicks the folders-page button for a command. The test fails at once if that button is
    // absent or disabled, instead of at some later check.
    void click(CommandTag tag);
    QStringList names() const;
    // Sets both the access and the modification time of a file to the given number of days in the
    // past.
    static void age(const QString &path, int days);

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Reservoir> m_warnings;
    // Held by value, and Bert gets its address in init. It is declared before m_bert, so it is
    // still alive whenever m_bert is.
    ScriptedAlerts m_alerts;
    std::unique_ptr<Bert> m_bert;
    // Tests append the paths that the editor's next folder choices should return.
    ScriptedChooser m_chooser;
    // Records the paths the editor asks to open, so a test can read them back from opened.
    RecordingWorkspace m_workspace;
    std::unique_ptr<ValueTransformerRegistry> m_transformers;
    std::unique_ptr<FolderList> m_folders;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<FolderEditor> m_editor;
};

void TestEditor::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_settings = std::make_unique<Settings>(Settings::pathForDomain(u"se.fenlow.tidewick"_s));
    m_warnings = std::make_unique<Reservoir>(*m_settings, WarningsName, WarningsKeys);
    // Reassigning the value members drops answers and shown alerts left by the previous test.
    m_alerts = ScriptedAlerts();
    m_bert = std::make_unique<Bert>(*m_settings, *m_warnings, &m_alerts);
    m_chooser = ScriptedChooser();
    m_workspace = RecordingWorkspace();
    m_transformers = std::make_unique<ValueTransformerRegistry>();
    // The macro is pasted between two literal pieces, making one string: the resources folder of
    // the source tree.
    registerValueTransformers(*m_transformers, *m_settings, u"" TIDEWICK_SOURCE_DIR "/resources"_s);
    m_folders = std::make_unique<FolderList>();
    m_window = std::make_unique<MainWindow>(*m_settings, *m_folders, *m_transformers);

    Duck::Services services;
    services.bert = m_bert.get();
    services.chooser = &m_chooser;
    services.workspace = &m_workspace;
    m_editor = std::make_unique<FolderEditor>(*m_window, services);
    // Commands the editor handles are enabled and titled by the editor. Every other command, such
    // as Save, is enabled only while the folder list is modified. For example, Save becomes
    // enabled after a folder is added.
    m_window->setMenuValidator([this](CommandTag tag, QString *title) {
        return FolderEditor::handlesTag(tag) ? m_editor->validateMenuItem(tag, title) : m_folders->modified();
    });
    // Menu commands go to the editor's command slot, so keyboard shortcuts act like button clicks.
    QObject::connect(m_window.get(), &MainWindow::menuCommand, m_editor.get(), &FolderEditor::command);
    m_window->resize(MainWindow::defaultSize());
    m_window->show();
    // Waits until the window is on screen, so mouse clicks, key clicks and grabs land on a shown
    // widget.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestEditor::cleanup()
{
    m_editor.reset();
    m_window.reset();
    m_folders.reset();
    m_transformers.reset();
    m_bert.reset();
    m_warnings.reset();
    m_settings.reset();
    m_home.reset();
}

void TestEditor::snap(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("TIDEWICK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // A short wait lets pending paints finish before the grab.
    QTest::qWait(100);
    QVERIFY(widget->grab().save(folder + u'/' + name + u".png"_s));
}

void TestEditor::click(CommandTag tag)
{
    QAbstractButton *button = m_window->foldersPage()->button(tag);
    QVERIFY2(button, qPrintable(u"no button with tag %1"_s.arg(int(tag))));
    QVERIFY2(button->isEnabled(), qPrintable(u"button %1 is disabled"_s.arg(int(tag))));
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList TestEditor::names() const
{
    QStringList out;
    for (const auto &folder : m_folders->folderList())
        out.append(folder->name());
    return out;
}

void TestEditor::age(const QString &path, int days)
{
    // For example, 60 days gives now minus 5,184,000 seconds.
    const time_t when = time(nullptr) - time_t(days) * 86400;
    struct utimbuf times = {when, when};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

void TestEditor::wholePath()
{
    FoldersPage *page = m_window->foldersPage();
    QAction *save = m_window->menus()->actionForTag(CommandTag::Save);
    // With no folders yet, the page shows its empty note instead of the list.
    QVERIFY(page->showsEmptyNote());
    snap(m_window.get(), u"empty-window"_s);

    // Add ~/Down loads (a name with a blank), with a few items of different ages and names.
    const QString downloads = m_home->makeFolder(u"Down loads"_s);
    const QString target = m_home->makeFolder(u"Old Stuff"_s);
    QStringList files;
    // The ages and names are chosen so the "or" rule below picks exactly three. "old report.pdf"
    // is 60 days old. "ancient.tmp" is 400 days old and has "tmp" in its name. "tmp-notes.txt" is
    // only 2 days old but has "tmp" in its name. "new.txt" is 1 day old with no "tmp", so it
    // stays.
    for (const auto &[name, days] : std::initializer_list<std::pair<QString, int>>{{u"old report.pdf"_s, 60},
                                                                                   {u"new.txt"_s, 1},
                                                                                   {u"tmp-notes.txt"_s, 2},
                                                                                   {u"ancient.tmp"_s, 400}}) {
        QFile file(downloads + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        age(file.fileName(), days);
        files.append(file.fileName());
    }
    // Add Folder uses this answer as the chosen folder.
    m_chooser.answers.append(downloads);
    click(CommandTag::AddFolder);
    QCOMPARE(names(), QStringList{u"Down loads"_s});
    QVERIFY(!page->showsEmptyNote());
    QVERIFY(save->isEnabled());
    QCOMPARE(page->ruleModel()->rowCount(), 1);
    // A new folder starts with one age rule of 13 weeks.
    QVERIFY(page->descriptionText().contains(u"they were not modified for 13 weeks"_s));

    // The age rule: 30 days, through the sheet.
    RuleSheet &sheet = m_editor->sheet();
    click(CommandTag::RuleTable);
    QVERIFY(sheet.isVisible());
    // Selecting the field first makes the typed 30 replace the old value instead of adding to it.
    sheet.valueField()->selectAll();
    QTest::keyClicks(sheet.valueField(), u"30"_s);
    // Rule::Days is used directly as the combo index.
    sheet.unitCombo()->setCurrentIndex(Rule::Days);
    snap(&sheet, u"rule-sheet-age"_s);
    QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    QVERIFY(!sheet.isVisible());
    QVERIFY(page->descriptionText().contains(u"they were not modified for 30 days"_s));

    // A name rule, added with + (the sheet opens on it).
    click(CommandTag::AddRule);
    QVERIFY(sheet.isVisible());
    sheet.typeCombo()->setCurrentIndex(Rule::NameRule);
    // Operator index 1 is the one the description below reads as "contains".
    sheet.operatorCombo()->setCurrentIndex(1);
    // An empty text is refused until one is typed.
    QVERIFY(!sheet.okButton()->isEnabled());
    QTest::keyClicks(sheet.nameField(), u"tmp"_s);
    snap(&sheet, u"rule-sheet-name"_s);
    QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    QVERIFY(!sheet.isVisible());
    QCOMPARE(page->ruleModel()->rowCount(), 2);
    QVERIFY(page->descriptionText().contains(u"30 days and their name contains 'tmp'"_s));

    // "Any" and "Moved To" in the information window.
    click(CommandTag::FolderInfo);
    FolderInfoWindow &info = m_editor->infoWindow();
    QVERIFY(info.isVisible());
    // Index 0 of the test-all box turns "and" into "or". It is stored as TheTestAllKey 0, as
    // checked further down.
    info.testAllBox()->setCurrentIndex(0);
    QVERIFY(page->descriptionText().contains(u"30 days or if their name contains 'tmp'"_s));
    QCOMPARE(info.description()->text(), page->descriptionText());
    // Choosing Moved To (action index 2) asks for a folder, so the answer must be queued first.
    m_chooser.answers.append(target);
    info.actionBox()->setCurrentIndex(2);
    QCOMPARE(page->movedToText(), u"Moved To Old Stuff"_s);
    QVERIFY(info.moveToField()->isEnabled());
    QVERIFY(info.moveToField()->text().endsWith(u"Old Stuff"_s));
    snap(&info, u"info-settings"_s);

    // The preview lists what the next check would move, and moves nothing.
    QHash<QString, qint64> before;
    for (const QString &file : files)
        before.insert(file, QFileInfo(file).lastModified().toSecsSinceEpoch());
    click(CommandTag::Preview);
    QCOMPARE(info.tabs()->currentIndex(), int(FolderInfoWindow::PreviewTab));
    PreviewPane *preview = info.preview();
    // The preview runs without blocking, so the test waits until it reports it has stopped.
    QTRY_VERIFY(!preview->isRunning());
    QStringList previewed;
    for (int row = 0; row < preview->model()->rowCount(); ++row)
        previewed.append(preview->model()->index(row, 0).data().toString());
    previewed.sort();
    QCOMPARE(previewed, (QStringList{u"ancient.tmp"_s, u"old report.pdf"_s, u"tmp-notes.txt"_s}));
    snap(&info, u"info-preview"_s);
    for (const QString &file : files)
        QCOMPARE(QFileInfo(file).lastModified().toSecsSinceEpoch(), before.value(file));
    QVERIFY(QDir(target).isEmpty());

    // A second and a third folder, then drag the last to the top and remove the middle one.
    m_chooser.answers = {m_home->makeFolder(u"Desktop"_s), m_home->makeFolder(u"Screenshots"_s)};
    click(CommandTag::AddFolder);
    click(CommandTag::AddFolder);
    QCOMPARE(names(), (QStringList{u"Down loads"_s, u"Desktop"_s, u"Screenshots"_s}));
    snap(m_window.get(), u"three-folders"_s);
    FolderTableModel *model = page->model();
    // The drag is done through the model: row 2 is packed as drag data and dropped at row 0. The
    // selection moves with the folder afterwards, so it is waited for.
    std::unique_ptr<QMimeData> drag(model->mimeData({model->index(2, 0)}));
    QVERIFY(model->dropMimeData(drag.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    QCOMPARE(names(), (QStringList{u"Screenshots"_s, u"Down loads"_s, u"Desktop"_s}));
    QTRY_COMPARE(m_editor->folders().selectionIndex(), 0);

    // Desktop is now at index 2. Answer 0 confirms Remove, and the folder itself stays on disk.
    m_editor->folders().setSelectionIndex(2);
    m_alerts.answerNext({0, true}); // "Remove"
    click(CommandTag::DeleteFolder);
    QCOMPARE(names(), (QStringList{u"Screenshots"_s, u"Down loads"_s}));
    QCOMPARE(m_alerts.shown().size(), 1);
    QVERIFY(QFileInfo(m_home->filePath(u"Desktop"_s)).isDir());

    // Saved and read back: everything the user set is in the database.
    QVERIFY(QDir().mkpath(Paths::programFolder()));
    QVERIFY(m_folders->archiveToFile(Paths::databaseFile()));
    QVERIFY(!m_folders->modified());
    // The list is read back into a fresh FolderList. After the reorder, Down loads is at index 1.
    FolderList again;
    QVERIFY(again.unarchiveWithFile(Paths::databaseFile()));
    QCOMPARE(again.countOfFolderList(), 2);
    const Folder &stored = *again.objectInFolderListAtIndex(1);
    QCOMPARE(stored.path(), downloads);
    QCOMPARE(stored.rules().size(), 2);
    QCOMPARE(stored.rules().at(0)->info(), u"Not modified for 30 days"_s);
    QCOMPARE(stored.rules().at(1)->info(), u"Name contains 'tmp'"_s);
    QCOMPARE(Values::toInt(stored.data().value(TheTestAllKey)), 0);
    QCOMPARE(Values::toInt(stored.data().value(TheActionKey)), 2);
    QCOMPARE(Values::toString(stored.data().value(TheMoveToFolderKey)), target);
    QCOMPARE(stored.info(), m_folders->objectInFolderListAtIndex(1)->info());

    // The checking client's run, then the next launch: the information window lists what stayed.
    CheckRun::Options check;
    check.databasePath = Paths::databaseFile();
    check.home = m_home->path();
    const Result<CheckRun::Summary> checked = CheckRun::run(check);
    QVERIFY2(checked, qPrintable(checked.error()));
    QCOMPARE(checked->itemsRemoved, 3);
    QCOMPARE(QDir(target).entryList(QDir::Files).size(), 3);
    // The database is read back as on the next launch and its folders relocated under this home.
    // Index 1 selects Down loads again.
    QVERIFY(m_folders->unarchiveWithFile(Paths::databaseFile()));
    m_folders->relocateFolders(m_home->path());
    m_editor->folders().setSelectionIndex(1);
    info.showTab(FolderInfoWindow::LastCheckTab);
    FindingsPane *findings = info.findings();
    // Only new.txt stayed, so the findings list one item.
    QCOMPARE(findings->countLabel()->text(), u"1 item"_s);
    QCOMPARE(findings->model()->rowCount(), 1);
    QCOMPARE(findings->model()->index(0, 0).data().toString(), u"new.txt"_s);
    QVERIFY(page->descriptionText().contains(u"Tidewick removed 3 of 4 items"_s));
    snap(&info, u"info-findings"_s);
}

void TestEditor::contextMenuActsOnTheClickedRow()
{
    // Two folders, A at row 0 and B at row 1.
    m_folders->setFolderList({makeFolder(*m_home, u"A"_s), makeFolder(*m_home, u"B"_s)});
    MyTV *table = m_window->foldersPage()->table();
    QMenu *menu = m_editor->contextMenu();
    QCOMPARE(table->contextMenu(), menu);
    // Finds the menu entry for a command by the tag in its data, skipping separators.
    const auto action = [menu](CommandTag tag) {
        for (QAction *a : menu->actions()) {
            if (a->data().value<CommandTag>() == tag && !a->isSeparator())
                return a;
        }
        return static_cast<QAction *>(nullptr);
    };

    // Preparing the menu at the centre of B's row selects that row. The entries then name B.
    table->prepareContextMenu(table->visualRect(m_window->foldersPage()->model()->index(1, 1)).center());
    QCOMPARE(m_editor->folders().selectionIndex(), 1);
    QCOMPARE(action(CommandTag::DeleteFolder)->text(), u"Delete \"B\""_s);
    QVERIFY(action(CommandTag::ShowFolder)->isEnabled());
    // The menu bar reads the same.
    m_window->validateMenus();
    QCOMPARE(m_window->menus()->actionForTag(CommandTag::DeleteFolder)->text(), u"Delete \"B\""_s);
    action(CommandTag::ShowFolder)->trigger();
    QCOMPARE(m_workspace.opened, QStringList{m_home->filePath(u"B"_s)});
    table->setFocus();
    snap(m_window.get(), u"context-selected"_s);

    // Below the last row: nothing selected, nothing to act on.
    table->prepareContextMenu(QPoint(10, table->viewport()->height() - 2));
    QCOMPARE(m_editor->folders().selectionIndex(), -1);
    QCOMPARE(action(CommandTag::DeleteFolder)->text(), u"Delete"_s);
    QVERIFY(!action(CommandTag::DeleteFolder)->isEnabled());
    QVERIFY(action(CommandTag::AddFolder)->isEnabled());

    // The real menu is only shown when screenshots are wanted. The wait lets it paint before it is
    // grabbed.
    if (!qEnvironmentVariable("TIDEWICK_SCREENSHOT_DIR").isEmpty()) {
        table->prepareContextMenu(table->visualRect(m_window->foldersPage()->model()->index(0, 1)).center());
        menu->popup(table->viewport()->mapToGlobal(QPoint(60, 20)));
        QTest::qWait(200);
        snap(menu, u"context-menu"_s);
        menu->hide();
    }
}

void TestEditor::typedMoveToFolder()
{
    const QString old = m_home->makeFolder(u"Old"_s);
    const QString notes = m_home->filePath(u"notes.txt"_s);
    QVERIFY(!TestFiles::makeFile(notes).isEmpty());
    // The folder moves its items to Old, and the field shows that path with the home as "~".
    const std::shared_ptr<Folder> folder = movingFolder(*m_home, u"Downloads"_s, old);
    m_folders->setFolderList({folder});
    m_editor->folders().setSelectionIndex(0);
    click(CommandTag::FolderInfo);
    FolderInfoWindow &info = m_editor->infoWindow();
    QVERIFY(QTest::qWaitForWindowActive(&info));
    QLineEdit *field = info.moveToField();
    QCOMPARE(field->text(), u"~/Old"_s);
    QCOMPARE(info.chooseButton()->text(), u"Select Folder"_s);
    // Reads the stored move-to path from the folder each time it is called, so it reflects the
    // latest commit.
    const auto stored = [&folder] { return Values::toString(folder->data().value(TheMoveToFolderKey)); };
    // Focus and select-all make the typed text replace the field's contents. Return then commits
    // it.
    const auto type = [field](const QString &text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };

    // A folder that is not there yet, made on "Create": one level, and the text stays as typed.
    m_alerts.answerNext({0, true});
    type(u"~/Sorted"_s);
    QCOMPARE(m_alerts.shown().size(), 1);
    QCOMPARE(m_alerts.shown().at(0).message, u"The folder Sorted does not exist."_s);
    QCOMPARE(m_alerts.shown().at(0).attachedTo.data(), &info);
    QVERIFY(QFileInfo(m_home->filePath(u"Sorted"_s)).isDir());
    QCOMPARE(field->text(), u"~/Sorted"_s);
    QCOMPARE(stored(), u"~/Sorted"_s);
    QCOMPARE(m_window->foldersPage()->movedToText(), u"Moved To Sorted"_s);

    // A file: the user is told, and the text is still what is stored.
    type(notes);
    QCOMPARE(m_alerts.shown().size(), 2);
    QCOMPARE(m_alerts.shown().at(1).message, u"notes.txt is not a folder - it is a file."_s);
    QCOMPARE(field->text(), notes);
    QCOMPARE(stored(), notes);

    // A refresh of the folder while a path is being typed leaves the typing alone.
    field->setFocus();
    QTest::keyClicks(field, u"/more"_s);
    m_editor->folders().refreshCurrentFolder();
    QCOMPARE(field->text(), notes + u"/more"_s);
    QCOMPARE(stored(), notes);
    field->setText(notes);

    // Leaving the field without a change asks nothing again.
    info.chooseButton()->setFocus();
    QVERIFY(!field->hasFocus());
    QCOMPARE(m_alerts.shown().size(), 2);

    // "Select Folder" chooses instead, as before: stored whole, shown with "~".
    m_chooser.answers.append(old);
    QTest::mouseClick(info.chooseButton(), Qt::LeftButton);
    QCOMPARE(stored(), old);
    QCOMPARE(field->text(), u"~/Old"_s);
    QCOMPARE(m_alerts.shown().size(), 2);
}

namespace {

// What a screen reader says of a widget: its name and its description.
std::pair<QString, QString> spoken(QObject *object)
{
    // An object with no accessible interface yields an empty name and an empty description.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    if (!accessible)
        return {};
    return {accessible->text(QAccessible::Name), accessible->text(QAccessible::Description)};
}

// The controls of a window a person can reach with Tab, and that are shown now.
QList<QWidget *> reachable(QWidget *window)
{
    QList<QWidget *> controls;
    // Keeps widgets that take Tab focus and are visible within this window. Widgets that pass
    // focus to a proxy and tab bars are left out.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(window) && !widget->focusProxy() &&
            !qobject_cast<QTabBar *>(widget))
            controls.append(widget);
    }
    return controls;
}

// Says which controls a screen reader could not name or describe.
QStringList unnamed(QWidget *window)
{
    QStringList faults;
    for (QWidget *control : reachable(window)) {
        const auto [name, description] = spoken(control);
        const QString what = u"%1 \"%2\" in %3"_s.arg(QString::fromLatin1(control->metaObject()->className()),
                                                      control->objectName(), window->objectName());
        // A name counts only if it has at least one letter. For example, "+" or "..." is reported
        // as no name.
        if (!std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetter(); }))
            faults.append(what + u" has no name ('"_s + name + u"')"_s);
        if (description.isEmpty())
            faults.append(what + u" has no description"_s);
    }
    return faults;
}

} // namespace

// A folder and a rule added with the keyboard alone, in the order Tab goes; every control the
// keyboard reaches on the way has a name and a description, the folder and rule rows included.
void TestEditor::keyboardAndScreenReader()
{
    FoldersPage *page = m_window->foldersPage();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_chooser.answers.append(m_home->makeFolder(u"Downloads"_s));
    // Ctrl+N adds a folder, taking the chooser's queued Downloads path.
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(names(), QStringList{u"Downloads"_s});

    // Tab runs along the layout: the list and its buttons, then the rules and theirs.
    QStringList order;
    page->table()->setFocus();
    QWidget *start = QApplication::focusWidget();
    QVERIFY(start == page->table());
    // Records what a screen reader says for each focused control until Tab reaches the rule table.
    // It stops after 20 steps, so a Tab cycle that never gets there still ends. The rule table's
    // own name is not recorded.
    do {
        order.append(spoken(QApplication::focusWidget()).first);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } while (QApplication::focusWidget() != page->ruleTable() && order.size() < 20);
    QCOMPARE(order.join(u" | "_s),
             u"Watched folders | Add Folder | Remove Folder | More Folder Commands | Settings... | "
             u"About the selected folder"_s);

    // The folder table exposes its cells to screen readers, each with its own name.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(page->table());
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), u"Check Downloads"_s);
    QCOMPARE(table->tableInterface()->cellAt(0, 1)->text(QAccessible::Name), u"Downloads"_s);
    QAccessibleInterface *rules = QAccessible::queryAccessibleInterface(page->ruleTable());
    QVERIFY(rules->tableInterface()->cellAt(0, 0)->text(QAccessible::Name).startsWith(u"Use the rule "_s));

    // Enter on the rule opens the sheet; the age is typed and Enter keeps it.
    RuleSheet &sheet = m_editor->sheet();
    // Return on a selected rule row opens the sheet. Focus reaches the value field later, so it is
    // waited for.
    page->ruleTable()->selectRow(0);
    QTest::keyClick(page->ruleTable(), Qt::Key_Return);
    QVERIFY(sheet.isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), sheet.valueField());
    QStringList problems = unnamed(&sheet);
    // The unit is left at weeks, so typing 45 gives 45 weeks. Return on the unit combo closes the
    // sheet and keeps the rule.
    QTest::keyClicks(sheet.valueField(), u"45"_s);
    QTest::keyClick(sheet.valueField(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), sheet.unitCombo());
    QTest::keyClick(sheet.unitCombo(), Qt::Key_Return);
    QVERIFY(!sheet.isVisible());
    QVERIFY(page->descriptionText().contains(u"not modified for 45 weeks"_s));

    // A name rule with Ctrl+Shift+N, the fields filled by Tab and typing.
    m_window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_window.get());
    QTRY_VERIFY(m_window->menus()->actionForTag(CommandTag::AddRule)->isEnabled());
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(sheet.isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &sheet);
    sheet.typeCombo()->setFocus();
    // One step down in the type combo goes from the age rule to the name rule.
    QTest::keyClick(sheet.typeCombo(), Qt::Key_Down);
    QCOMPARE(sheet.typeCombo()->currentIndex(), int(Rule::NameRule));
    problems += unnamed(&sheet);
    QTest::keyClick(sheet.typeCombo(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), sheet.operatorCombo());
    QTest::keyClick(sheet.operatorCombo(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), sheet.nameField());
    QTest::keyClicks(sheet.nameField(), u"tmp"_s);
    QTest::keyClick(sheet.nameField(), Qt::Key_Return);
    QVERIFY(!sheet.isVisible());
    QCOMPARE(page->ruleModel()->rowCount(), 2);

    // Every page of the window and of the folder's settings window.
    for (int tab = 0; tab < m_window->tabView()->count(); ++tab) {
        m_window->tabView()->setCurrentIndex(tab);
        problems += unnamed(m_window.get());
    }
    m_window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_window.get());
    QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
    FolderInfoWindow &info = m_editor->infoWindow();
    QVERIFY(info.isVisible());
    for (int tab = 0; tab < info.tabs()->count(); ++tab) {
        info.tabs()->setCurrentIndex(tab);
        problems += unnamed(&info);
    }
    // The same control can be reported in several passes, so repeats are removed before the result
    // is checked.
    problems.removeDuplicates();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// A full widget application is needed, because these tests show windows and send real input.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
