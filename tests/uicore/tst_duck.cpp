// The folder-list and rule-list controllers without a window: what each command does to the
// folder list, the rules and the selection, the questions it asks, and the menu validation.

#include "Bert.h"
#include "Duck.h"
#include "EditorTestSupport.h"
#include "FileAccess.h"
#include "Folder.h"
#include "FolderList.h"
#include "FolderTableModel.h"
#include "Keys.h"
#include "Reservoir.h"
#include "RuleTableModel.h"
#include "ScriptedAlerts.h"
#include "UiTestHome.h"
#include "Values.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Drives two Duck controllers, one over the folder table model and one over the rule table model.
// The alerts and chooser are scripted, and the workspace and sheet record what they are given, so
// each test can queue answers and read back what was asked, opened or begun.
class TestDuck : public QObject
{
    Q_OBJECT

private slots:
    // Rebuilds every fixture member for each test function and data row. This way chooser answers,
    // shown alerts, panels and sheet records from one row are not seen by the next.
    void init();
    // Releases the fixture in dependency order. The two Duck controllers go first, since m_rules
    // was built from m_folders and both hold the models. Then the models go, the folder model
    // having been built from *m_list, then Bert and the Reservoir it was given by reference, and
    // the temporary home last.
    void cleanup();

    void addFolder_data();
    void addFolder();
    void removeFolder_data();
    void removeFolder();
    void ruleSheet_data();
    void ruleSheet();
    void deleteRule();
    void menuValidation();
    void movedToFolder_data();
    void movedToFolder();
    void folderSettingsKeepTheirTypes();
    void showAndRefresh();
    void mayDelete_data();
    void mayDelete();

private:
    // Creates the named directory under the temporary home, with any missing parents such as
    // "parent" for "parent/child". It returns the absolute path whether or not the directory
    // already existed.
    QString makeFolder(const QString &name);
    // Returns the folder names in list order, which the tests compare against whole expected
    // lists, so order and duplicates both count.
    QStringList names() const;

    std::unique_ptr<UiTestHome> m_home;
    std::unique_ptr<Reservoir> m_warnings;
    ScriptedAlerts m_alerts;
    std::unique_ptr<Bert> m_bert;
    ScriptedChooser m_chooser;
    RecordingWorkspace m_workspace;
    RecordingSheet m_sheet;
    // Every alertPanel call is appended here as title, message and button, in call order.
    QList<PanelCall> m_panels;
    QStringList m_deletable;
    std::unique_ptr<FolderList> m_list;
    std::unique_ptr<FolderTableModel> m_folderModel;
    std::unique_ptr<RuleTableModel> m_ruleModel;
    std::unique_ptr<Duck> m_folders;
    // Built with m_folders as its second argument, so its rule model follows the folder selected
    // there, as menuValidation checks.
    std::unique_ptr<Duck> m_rules;
};

QString TestDuck::makeFolder(const QString &name)
{
    const QString path = m_home->filePath(name);
    QDir().mkpath(path);
    return path;
}

QStringList TestDuck::names() const
{
    QStringList out;
    for (const auto &folder : m_list->folderList())
        out.append(folder->name());
    return out;
}

void TestDuck::init()
{
    m_home = std::make_unique<UiTestHome>();
    QVERIFY(m_home->isValid());
    // Warnings are stored in the home's settings; removeFolder switches the "kill" key off to
    // suppress its question.
    m_warnings = std::make_unique<Reservoir>(m_home->settings(), WarningsName, WarningsKeys);
    m_alerts = ScriptedAlerts();
    // Given the scripted alerts, so each question Bert asks is recorded in m_alerts.shown() and
    // answered from the queue filled by answerNext.
    m_bert = std::make_unique<Bert>(m_home->settings(), *m_warnings, &m_alerts);
    m_chooser = ScriptedChooser();
    m_workspace = RecordingWorkspace();
    m_sheet = RecordingSheet();
    m_panels.clear();
    m_list = std::make_unique<FolderList>();
    // The list starts with two real folders, A and B, directly under the temporary home.
    m_list->setFolderList({Folder::withPath(makeFolder(u"A"_s), m_home->path()),
                           Folder::withPath(makeFolder(u"B"_s), m_home->path())});
    // Taken after the list is set, so modified() is false until a command changes the list; the
    // cancelled and refused addFolder rows rely on this.
    m_list->makeCopy();
    m_folderModel = std::make_unique<FolderTableModel>(*m_list);
    m_ruleModel = std::make_unique<RuleTableModel>();

    // mayDelete and mayWrite are left unset here; addFolder and movedToFolder build their own
    // Services to set them.
    Duck::Services services;
    services.bert = m_bert.get();
    services.chooser = &m_chooser;
    services.workspace = &m_workspace;
    services.home = m_home->path();
    // The lambda captures this; the controllers holding it are destroyed in cleanup before the
    // fixture itself.
    services.alertPanel = [this](const QString &t, const QString &m, const QString &b) {
        m_panels.append({t, m, b});
    };
    m_folders = std::make_unique<Duck>(m_folderModel.get(), services);
    m_rules = std::make_unique<Duck>(m_ruleModel.get(), m_folders.get(), services);
    // Only the rule controller gets the sheet, which is where a new or edited rule is shown.
    m_rules->setSheet(&m_sheet);
    // Folder A is selected from the start, so currentFolder() and the rule list refer to it in
    // every test.
    m_folders->setSelectionIndex(0);
}

void TestDuck::cleanup()
{
    m_rules.reset();
    m_folders.reset();
    m_ruleModel.reset();
    m_folderModel.reset();
    m_list.reset();
    m_bert.reset();
    m_warnings.reset();
    m_home.reset();
}

void TestDuck::addFolder_data()
{
    QTest::addColumn<QString>("chosen"); // relative to home, or absolute; "~" the home itself; "-" cancels
    QTest::addColumn<bool>("deletable");
    QTest::addColumn<QStringList>("names"); // "~" the home folder's name
    QTest::addColumn<QString>("panel");     // the title of the panel, if any
    QTest::addColumn<int>("answer");        // to "Do you really want to watch ...", -1 when not asked

    // The chooser returns no path, so the list, the selection and the modified flag all stay as
    // they were.
    QTest::newRow("cancelled") << u"-"_s << true << QStringList{u"A"_s, u"B"_s} << QString() << -1;
    QTest::newRow("appended") << u"Downloads"_s << true << QStringList{u"A"_s, u"B"_s, u"Downloads"_s}
                              << QString() << -1;
    // "A/./../" collapses back to the home, so the added folder is "Down loads 'ä'" directly under
    // it. Its stored path must keep no "/." piece.
    QTest::newRow("standardized") << u"A/./../Down loads 'ä'/"_s << true
                                  << QStringList{u"A"_s, u"B"_s, u"Down loads 'ä'"_s} << QString() << -1;
    // Choosing A again appends a second entry; duplicates are not refused.
    QTest::newRow("a second time") << u"A"_s << true << QStringList{u"A"_s, u"B"_s, u"A"_s} << QString()
                                   << -1;
    // The folder exists, but mayDelete answers false, so a panel with this title is shown and
    // nothing is added.
    QTest::newRow("no permission")
        << u"Locked"_s << false << QStringList{u"A"_s, u"B"_s}
        << u"You are trying to add the folder 'Locked' for which you have no access permissions."_s << -1;
    // Refused with a panel even though mayDelete would allow it.
    QTest::newRow("a system folder") << u"/usr"_s << true << QStringList{u"A"_s, u"B"_s}
                                     << u"Tidewick does not watch the folder '/usr'."_s << -1;
    // Choosing the home asks a question: answer 1 declines it, and answer 0 in the next row adds
    // it.
    QTest::newRow("the home folder, cancelled")
        << u"~"_s << true << QStringList{u"A"_s, u"B"_s} << QString() << 1;
    QTest::newRow("the home folder, added anyway")
        << u"~"_s << true << QStringList{u"A"_s, u"B"_s, u"~"_s} << QString() << 0;
}

void TestDuck::addFolder()
{
    QFETCH(QString, chosen);
    QFETCH(bool, deletable);
    QFETCH(QStringList, names);
    QFETCH(QString, panel);
    QFETCH(int, answer);
    // Replaces only entries that are exactly "~" with the last component of the home path. For a
    // home of /tmp/x-abc, {"A","B","~"} becomes {"A","B","x-abc"}.
    names.replaceInStrings(QRegularExpression(u"^~$"_s), QFileInfo(m_home->path()).fileName());

    // The permission test itself is mayDelete() below; here it answers as the row says.
    Duck::Services services;
    services.bert = m_bert.get();
    services.chooser = &m_chooser;
    services.home = m_home->path();
    services.mayDelete = [deletable](const QString &) { return deletable; };
    services.alertPanel = [this](const QString &t, const QString &m, const QString &b) {
        m_panels.append({t, m, b});
    };
    // A separate controller over the same folder model with this row's services and no workspace;
    // selecting index 0 mirrors init.
    Duck folders(m_folderModel.get(), services);
    folders.setSelectionIndex(0);
    // The answer is queued only for rows that expect the home-folder question.
    if (answer >= 0)
        m_alerts.answerNext({answer, true});
    // Maps the row's choice to a chooser answer. "-" queues nullopt, "~" the home path, and
    // absolute paths are passed as given without being created. Relative names are created under
    // the home first, so "Locked" also exists and its refusal comes only from mayDelete.
    if (chosen == u"-"_s) {
        m_chooser.answers.append(std::nullopt);
    } else if (chosen == u"~"_s) {
        m_chooser.answers.append(m_home->path());
    } else if (chosen.startsWith(u'/')) {
        m_chooser.answers.append(chosen);
    } else {
        makeFolder(chosen);
        m_chooser.answers.append(m_home->path() + u'/' + chosen);
    }

    folders.add(CommandTag::AddFolder);

    // Exactly one chooser request is made per add, starting in the home and with trashButton set.
    QCOMPARE(m_chooser.requests.size(), 1);
    QCOMPARE(m_chooser.requests.constFirst().startDirectory, m_home->path());
    QVERIFY(m_chooser.requests.constFirst().trashButton);
    QCOMPARE(this->names(), names);
    // The base list has two names, so three expected names means exactly one was appended.
    const bool added = names.size() == 3;
    QCOMPARE(m_list->modified(), added);
    // The new folder is the selection; otherwise the selection stays.
    QCOMPARE(folders.selectionIndex(), added ? 2 : 0);
    if (added) {
        QVERIFY(!m_list->folderList().last()->path().contains(u"/."_s));
        // A newly added folder comes with exactly one rule.
        QCOMPARE(m_list->folderList().last()->rules().size(), 1);
    }
    QCOMPARE(m_panels.size(), panel.isEmpty() ? 0 : 1);
    // The question about the home folder is asked every time: it has no key to switch it off.
    QCOMPARE(m_alerts.shown().size(), answer >= 0 ? 1 : 0);
    if (answer >= 0)
        QVERIFY(m_alerts.shown().constFirst().key.isEmpty());
    if (!panel.isEmpty())
        QCOMPARE(m_panels.constFirst().title, panel);
    // The no-permission row also checks the panel's message and its single button.
    if (!deletable) {
        QCOMPARE(
            m_panels.constFirst().message,
            u"Tidewick can only operate on folders that you own or folders which you are allowed to change."_s);
        QCOMPARE(m_panels.constFirst().button, u"Don't add"_s);
    }
    // Tags the command does not know do nothing.
    folders.add(CommandTag::AddRule);
    // Still one request: AddRule reached no chooser.
    QCOMPARE(m_chooser.requests.size(), 1);
}

void TestDuck::removeFolder_data()
{
    QTest::addColumn<bool>("warningOn");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("names");

    // Answer 1 keeps A; answer 0 removes it, leaving B alone.
    QTest::newRow("asked, kept") << true << 1 << QStringList{u"A"_s, u"B"_s};
    QTest::newRow("asked, removed") << true << 0 << QStringList{u"B"_s};
    // The answer queued for this row is left unused, since no question is shown.
    QTest::newRow("suppressed: removed without asking") << false << 1 << QStringList{u"B"_s};
}

void TestDuck::removeFolder()
{
    QFETCH(bool, warningOn);
    QFETCH(int, answer);
    QFETCH(QStringList, names);

    // The question carries this same key (checked below), which is how switching it off suppresses
    // it.
    m_warnings->setOn(warningOn, u"kill"_s);
    m_alerts.answerNext({answer, true});
    // Read before removal so the directory can be checked afterwards.
    const QString pathOnDisk = m_list->folderList().first()->path();

    // Removes the selected folder, A, chosen in init.
    m_folders->remove(CommandTag::DeleteFolder);

    QCOMPARE(this->names(), names);
    QCOMPARE(m_alerts.shown().size(), warningOn ? 1 : 0);
    if (warningOn) {
        const AlertRequest &asked = m_alerts.shown().constFirst();
        QCOMPARE(asked.message, u"Do you want to remove the folder 'A' from the list?"_s);
        QVERIFY(asked.info.startsWith(u"NB. This will only affect Tidewick's folder list"_s));
        QVERIFY(asked.okTitleIsCancelTitle);
        // The cancel slot is titled "Remove", and okTitleIsCancelTitle is set.
        QCOMPARE(*asked.cancel, u"Remove"_s);
        QCOMPARE(asked.key, u"kill"_s);
        QVERIFY(!asked.attachedTo);
    }
    // The folder on disk is never touched, and the next folder becomes the selection.
    QVERIFY(QFileInfo(pathOnDisk).isDir());
    // Index 0 in every row: when A is kept it is still first, and when it is removed B moves up to
    // index 0.
    QCOMPARE(m_folders->selectionIndex(), 0);
    QCOMPARE(m_folders->currentFolder()->name(), names.constFirst());
}

void TestDuck::ruleSheet_data()
{
    QTest::addColumn<CommandTag>("ending"); // the tag that ends the sheet
    QTest::addColumn<bool>("fieldsValid");
    QTest::addColumn<bool>("sheetStaysOpen");
    QTest::addColumn<QString>("label"); // the new rule's label afterwards

    // OK with valid fields keeps the edit, so the label reads 30 days.
    QTest::newRow("OK") << CommandTag::SheetOk << true << false << u"Not modified for 30 days"_s;
    QTest::newRow("OK refused by a field")
        << CommandTag::SheetOk << false << true << u"Not modified for 30 days"_s;
    // Cancel restores the rule's initial data, whose label reads 13 weeks.
    QTest::newRow("Cancel") << CommandTag::SheetCancel << true << false << u"Not modified for 13 weeks"_s;
}

void TestDuck::ruleSheet()
{
    QFETCH(CommandTag, ending);
    QFETCH(bool, fieldsValid);
    QFETCH(bool, sheetStaysOpen);
    QFETCH(QString, label);

    const std::shared_ptr<Folder> folder = m_folders->currentFolder();
    const QString before = folder->info();
    // Appends a second rule to folder A, which starts with one.
    m_rules->add(CommandTag::AddRule);

    // The new rule is appended, selected, and open in the sheet with its data kept.
    QCOMPARE(folder->rules().size(), 2);
    QCOMPARE(m_rules->selectionIndex(), 1);
    QVERIFY(m_sheet.open);
    QCOMPARE(m_sheet.rule, folder->rules().at(1));
    // savedRuleData() holds the new rule's data as it was when the sheet opened; Cancel goes back
    // to it.
    QVERIFY(m_rules->savedRuleData().has_value());
    const PlistDictionary initial = *m_rules->savedRuleData();
    QCOMPARE(initial, folder->rules().at(1)->data());

    // The sheet edits the rule in place, as its fields do.
    Rule &rule = *m_sheet.rule;
    rule.data().insert(TheTimeValueKey, PlistValue::real(30));
    rule.data().insert(TheTimeUnitKey, PlistValue::integer(Rule::Days));
    // A key that was not there before, to check that Cancel removes added keys as well as
    // restoring changed ones.
    rule.data().insert(u"extra"_s, PlistValue::string(u"added in the sheet"_s));
    // Recomputes the rule's info, which the label comparison below reads.
    rule.update();
    // Decides whether the sheet accepts SheetOk.
    m_sheet.fieldsValid = fieldsValid;

    m_rules->btnx(ending);

    QCOMPARE(m_sheet.open, sheetStaysOpen);
    QCOMPARE(m_rules->sheetIsOpen(), sheetStaysOpen);
    QCOMPARE(rule.info(), label);
    if (ending == CommandTag::SheetCancel) {
        // Every change is undone, keys added in the sheet included.
        QCOMPARE(rule.data(), initial);
        // codes records how the sheet ended: 0 for Cancel, 1 for an accepted OK.
        QCOMPARE(m_sheet.codes, QList<int>{0});
    } else if (!sheetStaysOpen) {
        QCOMPARE(m_sheet.codes, QList<int>{1});
        // The folder's own description is rebuilt only after an accepted OK.
        QVERIFY(folder->info().contains(u"they were not modified for 30 days"_s));
        QVERIFY(folder->info() != before);
    }
    // While the sheet is open no second sheet, rule or deletion starts.
    if (sheetStaysOpen) {
        // Each of these would begin a sheet or change the rules; with one sheet open, begun stays
        // 1 and the count stays 2.
        m_rules->dick(CommandTag::RuleTable);
        m_rules->add(CommandTag::AddRule);
        m_rules->remove(CommandTag::DeleteRule);
        QCOMPARE(m_sheet.begun, 1);
        QCOMPARE(folder->rules().size(), 2);
    }
    // True in every row, Cancel included, because appending the rule already changed the list.
    QVERIFY(m_list->modified());
}

void TestDuck::deleteRule()
{
    const std::shared_ptr<Folder> folder = m_folders->currentFolder();
    QString title;
    // The only rule cannot go.
    QVERIFY(!m_rules->validateMenuItem(CommandTag::DeleteRule, &title));
    QCOMPARE(title, u"Delete"_s);
    m_rules->remove(CommandTag::DeleteRule);
    QCOMPARE(folder->rules().size(), 1);

    // A name rule matching "tmp", appended through the model rather than through add, so no sheet
    // opens.
    auto name = Rule::withType(Rule::NameRule);
    name->data().insert(TheNameKey, PlistValue::string(u"tmp"_s));
    name->data().insert(ThePartKey, PlistValue::integer(1));
    m_ruleModel->appendRule(name);
    m_rules->btnx(CommandTag::RuleTable);
    m_rules->setSelectionIndex(1);
    // With two rules and the second selected, Delete is enabled and quotes that rule's label.
    QVERIFY(m_rules->validateMenuItem(CommandTag::DeleteRule, &title));
    QCOMPARE(title, u"Delete \"Name contains 'tmp'\""_s);
    QVERIFY(folder->info().contains(u"their name contains 'tmp'"_s));

    m_rules->remove(CommandTag::DeleteRule);
    QCOMPARE(folder->rules().size(), 1);
    QVERIFY(!folder->info().contains(u"tmp"_s));
    // After the last row goes, the selection moves to the remaining rule at index 0.
    QCOMPARE(m_rules->selectionIndex(), 0);
    // Deleting a rule asks no question.
    QVERIFY(m_alerts.shown().isEmpty());
}

void TestDuck::menuValidation()
{
    // The rule list follows the selected folder.
    QCOMPARE(m_ruleModel->folder(), m_list->folderList().at(0));
    // Selecting B swaps the rule model to B's rules and resets the rule selection to 0.
    m_folders->setSelectionIndex(1);
    QCOMPARE(m_ruleModel->folder(), m_list->folderList().at(1));
    QCOMPARE(m_rules->selectionIndex(), 0);

    QString title;
    QVERIFY(m_folders->validateMenuItem(CommandTag::DeleteFolder, &title));
    QCOMPARE(title, u"Delete \"B\""_s);
    QVERIFY(m_folders->validateMenuItem(CommandTag::ShowFolder));

    // -1 clears the folder selection. The rule model empties and every folder command except
    // AddFolder is disabled, as are both rule commands.
    m_folders->setSelectionIndex(-1);
    QCOMPARE(m_ruleModel->rowCount(), 0);
    QVERIFY(!m_folders->validateMenuItem(CommandTag::DeleteFolder, &title));
    QCOMPARE(title, u"Delete"_s);
    QVERIFY(!m_folders->validateMenuItem(CommandTag::ShowFolder));
    QVERIFY(!m_folders->validateMenuItem(CommandTag::RefreshFolder));
    QVERIFY(m_folders->validateMenuItem(CommandTag::AddFolder));
    QVERIFY(!m_rules->validateMenuItem(CommandTag::DeleteRule, &title));
    QVERIFY(!m_rules->validateMenuItem(CommandTag::AddRule));
    // Without a selection the edit and show commands do nothing.
    m_rules->dick(CommandTag::RuleTable);
    QCOMPARE(m_sheet.begun, 0);
    m_folders->menu(CommandTag::ShowFolder);
    QVERIFY(m_workspace.opened.isEmpty());
    // With no selection, remove leaves both folders in place.
    m_folders->remove(CommandTag::DeleteFolder);
    QCOMPARE(m_list->countOfFolderList(), 2);
}

void TestDuck::movedToFolder_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("writable") << true;
    QTest::newRow("not writable") << false;
}

void TestDuck::movedToFolder()
{
    QFETCH(bool, writable);
    Duck::Services services;
    services.bert = m_bert.get();
    services.chooser = &m_chooser;
    // The write check answers as the row says.
    services.mayWrite = [writable](const QString &) { return writable; };
    Duck folders(m_folderModel.get(), services);
    // Works on folder B.
    folders.setSelectionIndex(1);
    const std::shared_ptr<Folder> folder = folders.currentFolder();
    const QString target = makeFolder(u"Old Stuff"_s);

    // Choosing the "Moved To" action without a destination asks for one; cancelling keeps the action.
    m_chooser.answers = {std::nullopt, target + u"/"_s};
    // Cancelling the chooser returns false and leaves the action at 0.
    QVERIFY(!folders.setFolderAction(2));
    QCOMPARE(Values::toInt(folder->data().value(TheActionKey)), 0);
    // The second call returns true only when the target is writable.
    QCOMPARE(folders.setFolderAction(2), writable);

    QCOMPARE(m_chooser.requests.size(), 2);
    QCOMPARE(m_chooser.requests.at(1).title, u"Moved To..."_s);
    // The chooser opens in the folder's own path, under the title "Moved To...".
    QCOMPARE(m_chooser.requests.at(1).startDirectory, folder->path());
    // Stored without the trailing slash the chooser returned, and only when writable.
    QCOMPARE(Values::toString(folder->data().value(TheMoveToFolderKey)), writable ? target : QString());
    QCOMPARE(Values::toInt(folder->data().value(TheActionKey)), writable ? 2 : 0);
    QCOMPARE(m_list->modified(), writable);
    if (writable) {
        // show() gives the display text built from the target's last component.
        QCOMPARE(Values::toString(folder->show().value(TheMoveToFolderKey)), u"Moved To Old Stuff"_s);
        QVERIFY(m_alerts.shown().isEmpty());
    } else {
        QCOMPARE(m_alerts.shown().size(), 1);
        QCOMPARE(m_alerts.shown().constFirst().message,
                 u"You do not have write access for folder 'Old Stuff'."_s);
        QVERIFY(m_alerts.shown().constFirst().info.startsWith(u"Tidewick can only move files to a folder"_s));
        // The write-access alert has an empty key, so it cannot be switched off.
        QVERIFY(m_alerts.shown().constFirst().key.isEmpty());
    }
}

void TestDuck::folderSettingsKeepTheirTypes()
{
    const std::shared_ptr<Folder> folder = m_folders->currentFolder();
    // Kept so the stored value types can be compared after the writes.
    const PlistDictionary before = folder->data();
    // Values come from widgets as other types; what is stored keeps the type the client reads.
    m_folders->setFolderValue(TheTestAllKey, PlistValue::boolean(false));
    m_folders->setFolderValue(TheDeepCheckingKey, PlistValue::integer(1));
    m_folders->setFolderValue(TheSlowMotionKey, PlistValue::integer(2));
    for (const QString &key : {TheTestAllKey, TheDeepCheckingKey, TheSlowMotionKey})
        QCOMPARE(folder->data().value(key).type(), before.value(key).type());
    // The boolean false is stored as 0 in the key's existing type, and the integer 2 reads back as
    // the double 2.0.
    QCOMPARE(Values::toInt(folder->data().value(TheTestAllKey)), 0);
    QCOMPARE(Values::toDouble(folder->data().value(TheSlowMotionKey)), 2.0);
    QVERIFY(m_list->modified());
    // The description reads "or if" between rules once "any" is chosen.
    m_ruleModel->appendRule(Rule::withType(Rule::AgeRule));
    m_folders->refreshCurrentFolder();
    QVERIFY(folder->info().contains(u" or if they were not modified"_s));
}

void TestDuck::showAndRefresh()
{
    const std::shared_ptr<Folder> folder = m_folders->currentFolder();
    // ShowFolder hands the selected folder's path to the workspace exactly once.
    m_folders->menu(CommandTag::ShowFolder);
    QCOMPARE(m_workspace.opened, QStringList{folder->path()});
    // A rule changed behind the folder's back shows in its description after a refresh.
    folder->rules().first()->data().insert(TheTimeValueKey, PlistValue::real(2));
    QVERIFY(!folder->info().contains(u"2 weeks"_s));
    m_folders->menu(CommandTag::RefreshFolder);
    QVERIFY(folder->info().contains(u"2 weeks"_s));
    // The rule controller knows none of the folder commands.
    m_rules->menu(CommandTag::ShowFolder);
    // Still one path: the rule controller ignored ShowFolder.
    QCOMPARE(m_workspace.opened.size(), 1);
}

void TestDuck::mayDelete_data()
{
    QTest::addColumn<int>("parentMode");
    QTest::addColumn<bool>("othersOwnBoth"); // needs root to set up
    QTest::addColumn<bool>("deletable");

    // Modes are octal and apply to the parent. 0555 lacks the write bit, 0666 the search bit, and
    // 01777 adds the sticky bit, which refuses deletion when others own both parent and child.
    // Plain 0777 allows it.
    QTest::newRow("own folder") << 0755 << false << true;
    QTest::newRow("parent not writable") << 0555 << false << false;
    QTest::newRow("parent not searchable") << 0666 << false << false;
    QTest::newRow("sticky parent, own folder") << 01777 << false << true;
    QTest::newRow("sticky parent, both owned by others") << 01777 << true << false;
    QTest::newRow("parent of others, not sticky") << 0777 << true << true;
}

void TestDuck::mayDelete()
{
    QFETCH(int, parentMode);
    QFETCH(bool, othersOwnBoth);
    QFETCH(bool, deletable);
    // Decides below which rows can run at all.
    const bool root = ::geteuid() == 0;
    if (othersOwnBoth && !root)
        QSKIP("Giving files to another user needs root.");
    if (!othersOwnBoth && !deletable && root)
        QSKIP("Permission bits do not stop root.");

    const QString parent = makeFolder(u"parent"_s);
    const QString child = makeFolder(u"parent/child"_s);
    if (othersOwnBoth) {
        // Both child and parent are given the same other owner and group; each call must succeed
        // for the row to mean anything.
        QCOMPARE(::chown(QFile::encodeName(child).constData(), 65534, 65534), 0);
        QCOMPARE(::chown(QFile::encodeName(parent).constData(), 65534, 65534), 0);
    }
    // The mode is set after chown, so it applies to the parent as others own it.
    QCOMPARE(::chmod(QFile::encodeName(parent).constData(), mode_t(parentMode)), 0);
    QCOMPARE(FileAccess::isDeletable(child), deletable);
    // The check is made on the folder that holds it; the child's own bits do not matter.
    QCOMPARE(FileAccess::isWritableFolder(parent), (parentMode & 0300) == 0300 && (!othersOwnBoth || root));
    ::chmod(QFile::encodeName(parent).constData(), 0755);
    // "/" is not deletable, and a missing path is not a writable folder.
    QVERIFY(!FileAccess::isDeletable(u"/"_s));
    QVERIFY(!FileAccess::isWritableFolder(m_home->filePath(u"missing"_s)));
}

QTEST_MAIN(TestDuck)
#include "tst_duck.moc"
