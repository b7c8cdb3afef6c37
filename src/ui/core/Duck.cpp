/*
 * Drives the folder list and the rule list of the main window. One class serves either as the
 * folder-list controller, which holds m_folders, or as the rule-list controller, which holds
 * m_rules and a bank pointing at a folder-list controller. Each command first checks which model
 * it has. The rule controller finds the current folder through folderList(), so every folder
 * lookup reads the bank's model and selection. The bank's selection changes and model resets call
 * followBank, and the bank's currentFolderChanged refreshes every rule row. Edits anywhere end in
 * refreshCurrentFolder, and the rule sheet counts as open exactly while m_data holds the snapshot
 * taken in dick.
 */
#include "Duck.h"

#include "Bert.h"
#include "FileAccess.h"
#include "Folder.h"
#include "FolderChooser.h"
#include "FolderList.h"
#include "FolderPolicy.h"
#include "FolderTableModel.h"
#include "Keys.h"
#include "Paths.h"
#include "Reservoir.h"
#include "Rule.h"
#include "RuleSheetHost.h"
#include "RuleTableModel.h"
#include "Values.h"
#include "Workspace.h"

#include <QItemSelectionModel>

namespace {

// The suppression key of the remove-folder question.
const QString KillKey = QStringLiteral("kill");

// The settings the information window changes, and the type each is stored with (the checking
// client reads them; a folder made by Folder::withPath has them all).
PlistValue storedAs(const QString &key, const PlistValue &value)
{
    // Each listed key is converted through Values to its fixed type, so a value that arrives from
    // a control in another type is still stored as an integer, boolean, real or string; an
    // unlisted key is stored exactly as given.
    if (key == TheTestAllKey || key == TheActionKey)
        return PlistValue::integer(Values::toInt(value), 4);
    if (key == TheConfirmActionKey || key == TheDeepCheckingKey || key == TheDatedFolderKey ||
        key == TheEnabledKey)
        return PlistValue::boolean(Values::toBool(value));
    if (key == TheSlowMotionKey)
        return PlistValue::real(Values::toDouble(value));
    if (key == TheMoveToFolderKey)
        return PlistValue::string(Values::toString(value));
    return value;
}

} // namespace

// Folder-list controller: m_rules and m_bank stay null, so folderList() returns this object and
// the rule commands do nothing here.
Duck::Duck(FolderTableModel *folders, const Services &services, QItemSelectionModel *selection,
           QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_folders(folders)
    , m_selection(selection ? selection : new QItemSelectionModel(folders, this))
{
    // The selection must index this same model, because selectionIndex rows are passed straight to
    // folderAt and refreshRow.
    Q_ASSERT(m_selection->model() == folders);
}

Duck::Duck(RuleTableModel *rules, Duck *bank, const Services &services, QItemSelectionModel *selection,
           QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_rules(rules)
    , m_bank(bank)
    , m_selection(selection ? selection : new QItemSelectionModel(rules, this))
{
    Q_ASSERT(m_selection->model() == rules);
    Q_ASSERT(bank && bank->isFolderList());
    // A new selection and a reset of the bank's model can both change which folder is current;
    // followBank decides whether the rules must change.
    connect(bank->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Duck::followBank);
    connect(bank->selectionModel()->model(), &QAbstractItemModel::modelReset, this, &Duck::followBank);
    // A change to the current folder, made from either controller, redraws every rule row.
    connect(bank, &Duck::currentFolderChanged, m_rules, &RuleTableModel::refreshAll);
    // Loads the rules of whatever folder the bank already has selected.
    followBank();
}

Duck::~Duck() = default;

Duck &Duck::folderList()
{
    // A rule controller answers with its bank, so folder lookups never use the rule model's
    // selection.
    return m_bank ? *m_bank : *this;
}

const Duck &Duck::folderList() const
{
    return m_bank ? *m_bank : *this;
}

int Duck::selectionIndex() const
{
    const QModelIndexList rows = m_selection->selectedRows();
    // When several rows are selected, only the first one is reported.
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void Duck::setSelectionIndex(int row)
{
    const QAbstractItemModel *model = m_selection->model();
    // Any row out of range, including -1 and rowCount(), clears the selection, so
    // setSelectionIndex(-1) is how callers deselect.
    if (row < 0 || row >= model->rowCount()) {
        m_selection->clear();
        return;
    }
    // Makes the row current and the only selected row. This emits selectionChanged, which on a
    // folder-list controller drives followBank in its rule controller.
    m_selection->setCurrentIndex(model->index(row, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::shared_ptr<Folder> Duck::currentFolder() const
{
    const Duck &list = folderList();
    // For example, a rule controller whose bank has row 2 selected gets the bank model's
    // folderAt(2); with nothing selected the row passed is -1.
    return list.m_folders->folderAt(list.selectionIndex());
}

int Duck::currentFolderRow() const
{
    return folderList().selectionIndex();
}

std::shared_ptr<Rule> Duck::selectedRule() const
{
    return m_rules ? m_rules->ruleAt(selectionIndex()) : nullptr;
}

bool Duck::mayDelete(const QString &path) const
{
    // A Services callback replaces the file check, so FileAccess is consulted only when no
    // callback was given.
    return m_services.mayDelete ? m_services.mayDelete(path) : FileAccess::isDeletable(path);
}

bool Duck::mayWrite(const QString &path) const
{
    return m_services.mayWrite ? m_services.mayWrite(path) : FileAccess::isWritableFolder(path);
}

QString Duck::home() const
{
    return m_services.home.isEmpty() ? Paths::home() : m_services.home;
}

void Duck::followBank()
{
    if (!m_rules)
        return;
    const std::shared_ptr<Folder> folder = currentFolder();
    // Compares pointers: a reset or reselection that leaves the same Folder object current keeps
    // the rule model and its selection as they are.
    if (folder == m_rules->folder())
        return;
    m_rules->setFolder(folder);
    // After a folder change the first rule is selected, or nothing when the new folder has no
    // rows.
    setSelectionIndex(m_rules->rowCount() > 0 ? 0 : -1);
}

void Duck::add(CommandTag tag)
{
    // Each tag acts only on the controller that owns the matching model, so a folder tag sent to
    // the rule controller is ignored.
    if (tag == CommandTag::AddFolder && m_folders)
        addFolder();
    else if (tag == CommandTag::AddRule && m_rules)
        addRule(tag);
}

void Duck::remove(CommandTag tag)
{
    if (tag == CommandTag::DeleteFolder && m_folders)
        removeFolder();
    else if (tag == CommandTag::DeleteRule && m_rules)
        deleteRule();
}

void Duck::btnx(CommandTag tag)
{
    switch (tag) {
    case CommandTag::RuleTable:
        if (m_rules)
            refreshCurrentFolder();
        break;
    case CommandTag::SheetOk:
        if (m_rules)
            acceptSheet();
        break;
    case CommandTag::SheetCancel:
        if (m_rules)
            cancelSheet();
        break;
    // Either controller handles this, since it needs only a current folder.
    case CommandTag::MoveToFolder: chooseMoveToFolder(); break;
    // The Trash button lives in the folder chooser, which answers it itself (FileDialogChooser).
    default: break;
    }
}

void Duck::menu(CommandTag tag)
{
    // Folder menu items act only on the folder-list controller, and only while a folder is
    // selected.
    if (!m_folders)
        return;
    const std::shared_ptr<Folder> folder = currentFolder();
    if (!folder)
        return;
    switch (tag) {
    case CommandTag::ShowFolder:
        if (m_services.workspace)
            m_services.workspace->openFile(folder->path());
        break;
    case CommandTag::RefreshFolder: refreshCurrentFolder(); break;
    default: break;
    }
}

void Duck::dick(CommandTag tag)
{
    // Nothing opens without a selected row in this controller's own list.
    if (selectionIndex() < 0)
        return;
    if (m_rules && (tag == CommandTag::AddRule || tag == CommandTag::RuleTable)) {
        const std::shared_ptr<Rule> rule = selectedRule();
        // An open sheet blocks a second one, so the snapshot of the rule being edited is never
        // overwritten.
        if (!rule || !m_sheet || sheetIsOpen())
            return;
        // The snapshot is taken before the sheet opens. Its presence marks the sheet as open, and
        // cancelSheet restores it.
        m_data = rule->data();
        m_sheet->beginSheet(rule);
        return;
    }
    // Any other tag, and every tag on the folder-list controller, asks for the information window.
    emit infoWindowRequested();
}

void Duck::refreshCurrentFolder()
{
    Duck &list = folderList();
    const std::shared_ptr<Folder> folder = currentFolder();
    if (!folder)
        return;
    // The folder rebuilds its description first. Then its row is redrawn and the signal is emitted
    // from the folder-list controller, whose currentFolderChanged the rule controller listens to.
    folder->update();
    list.m_folders->refreshRow(list.selectionIndex());
    emit list.currentFolderChanged();
}

bool Duck::mayWatch(const QString &path)
{
    const FolderPolicy::Risk risk = FolderPolicy::riskOf(path, home());
    // System folders are refused outright through the panel that cannot be switched off, whatever
    // the user might answer.
    if (risk == FolderPolicy::Risk::SystemFolder) {
        if (m_services.alertPanel)
            m_services.alertPanel(tr("Tidewick does not watch the folder '%1'.").arg(path),
                                  tr("It is one of the system's own folders. Tidewick never checks them, "
                                     "whatever the rules say."),
                                  tr("Don't add"));
        return false;
    }
    // Without bert there is no one to ask, so the home folder and folders holding it are then
    // allowed.
    if (risk == FolderPolicy::Risk::None || !m_services.bert)
        return true;
    // Always asked: a rule that matches too much here could remove a great deal.
    const int answer = m_services.bert->alertMessage(
        risk == FolderPolicy::Risk::HomeFolder
            ? tr("Do you really want to watch your home folder?")
            : tr("Do you really want to watch the folder '%1', which holds your home folder?").arg(path),
        tr("A rule that matches more than you meant could move or delete a great many of your files. "
           "A folder inside it, such as Downloads, is usually what you want."),
        Bert::AlertCancelButtonTitle(), tr("Add Anyway"), 0, m_main, QString());
    // Only the answer 1 refuses: that is the first button, which carries the Cancel title. Every
    // other answer adds the folder.
    return answer != 1;
}

void Duck::addFolder()
{
    if (!m_services.chooser)
        return;
    FolderChooserRequest request;
    request.startDirectory = home();
    request.trashButton = true;
    request.parent = m_main;
    const std::optional<QString> chosen = m_services.chooser->chooseFolder(request);
    // A cancelled chooser and an empty path both end here without a message.
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = Paths::standardized(*chosen);
    // Permissions are checked on the standardized path before mayWatch, so a folder without access
    // never reaches the home-folder question.
    if (!mayDelete(path)) {
        if (m_services.alertPanel) {
            m_services.alertPanel(
                tr("You are trying to add the folder '%1' for which you have no access permissions.")
                    .arg(Paths::displayName(path)),
                tr("Tidewick can only operate on folders that you own or folders which you are allowed to "
                   "change."),
                tr("Don't add"));
        }
        return;
    }
    if (!mayWatch(path))
        return;
    FolderList &list = m_folders->folderList();
    // The count before insertion is the new folder's row, so the folder is appended and then
    // selected.
    const qsizetype row = list.countOfFolderList();
    list.insertObjectInFolderListAtIndex(Folder::withPath(path, home()), row);
    setSelectionIndex(int(row));
}

void Duck::removeFolder()
{
    // The row is read before the question, so the selection can be placed next to it afterwards.
    const int row = selectionIndex();
    const std::shared_ptr<Folder> folder = currentFolder();
    if (!folder)
        return;
    // The question comes only while the warning under KillKey is on; when bert is missing or the
    // warning is off, the folder is removed at once.
    if (m_services.bert && m_services.bert->warnings().onForKey(KillKey)) {
        // The safe answer sits on the OK button, so a press of Return keeps the folder.
        const int answer = m_services.bert->alertMessage(
            tr("Do you want to remove the folder '%1' from the list?").arg(folder->name()),
            tr("NB. This will only affect Tidewick's folder list; the corresponding folder on your disk will "
               "not be affected."),
            Bert::AlertCancelButtonTitle(), tr("Remove"), 0, nullptr, KillKey);
        if (answer == 1)
            return;
    }
    FolderList &list = m_folders->folderList();
    // The list may have changed while the question was open.
    const qsizetype index = list.folderList().indexOf(folder);
    if (index < 0)
        return;
    list.removeObjectFromFolderListAtIndex(index);
    const int count = int(list.countOfFolderList());
    // For example, with three folders and row 2 removed, count is 2 and row 1 is selected;
    // removing the only folder clears the selection.
    setSelectionIndex(count == 0 ? -1 : qMin(row, count - 1));
    // Refreshed only when a folder is still selected, since refreshCurrentFolder does nothing
    // without one.
    if (currentFolder())
        refreshCurrentFolder();
}

void Duck::addRule(CommandTag tag)
{
    // No rule is added while a sheet is open, so the saved snapshot stays tied to the rule being
    // edited.
    if (!currentFolder() || sheetIsOpen())
        return;
    // An age rule is appended to the current folder's rule model, and the row it returns is
    // selected.
    const int row = m_rules->appendRule(Rule::withType(Rule::AgeRule));
    setSelectionIndex(row);
    refreshCurrentFolder();
    // Passes the AddRule tag on to dick, which opens the sheet straight on the new rule.
    dick(tag);
}

void Duck::deleteRule()
{
    const std::shared_ptr<Folder> folder = currentFolder();
    const int row = selectionIndex();
    // A folder keeps at least one rule.
    if (!folder || row < 0 || folder->rules().size() < 2 || sheetIsOpen())
        return;
    // For example, deleting row 2 of three rules leaves rowCount 2, so row 1 is selected.
    m_rules->removeRuleAt(row);
    setSelectionIndex(qMin(row, m_rules->rowCount() - 1));
    refreshCurrentFolder();
}

void Duck::acceptSheet()
{
    if (!sheetIsOpen() || !m_sheet)
        return;
    // When the sheet refuses to commit, it stays open and the snapshot is kept, so a later cancel
    // can still restore it.
    if (!m_sheet->commitEditing())
        return;
    m_sheet->endSheet(1);
    refreshCurrentFolder();
    m_rules->refreshRow(selectionIndex());
    // Dropping the snapshot marks the sheet as closed.
    m_data.reset();
}

void Duck::cancelSheet()
{
    if (!sheetIsOpen())
        return;
    if (m_sheet)
        m_sheet->endSheet(0);
    // If no rule is selected any more, the snapshot is dropped without being restored.
    if (const std::shared_ptr<Rule> rule = selectedRule()) {
        // sheetIsOpen was checked above, so m_data holds the snapshot taken in dick.
        rule->data() = *m_data;
        // The label follows the restored data; the folder's description was not touched.
        rule->update();
        m_rules->refreshRow(selectionIndex());
    }
    m_data.reset();
}

bool Duck::chooseMoveToFolder()
{
    const std::shared_ptr<Folder> folder = currentFolder();
    if (!folder || !m_services.chooser)
        return false;
    FolderChooserRequest request;
    request.title = tr("Moved To...");
    // The chooser starts in the watched folder itself.
    request.startDirectory = folder->path();
    request.parent = m_main;
    const std::optional<QString> chosen = m_services.chooser->chooseFolder(request);
    if (!chosen || chosen->isEmpty())
        return false;
    const QString path = Paths::standardized(*chosen);
    // The destination must accept new files; otherwise the user is told and the setting stays as
    // it was.
    if (!mayWrite(path)) {
        if (m_services.bert) {
            m_services.bert->alertMessage(
                tr("You do not have write access for folder '%1'.").arg(Paths::displayName(path)),
                tr("Tidewick can only move files to a folder for which you have the permission to create new "
                   "files. Try selecting a folder that you own."),
                std::nullopt, std::nullopt, 0, m_main, QString());
        }
        return false;
    }
    // Stored through setFolderValue, so choosing the destination that is already stored causes no
    // refresh.
    setFolderValue(TheMoveToFolderKey, PlistValue::string(path));
    return true;
}

void Duck::setFolderValue(const QString &key, const PlistValue &value)
{
    const std::shared_ptr<Folder> folder = currentFolder();
    if (!folder)
        return;
    const PlistValue stored = storedAs(key, value);
    const PlistValue *now = folder->data().find(key);
    // A value equal to the stored one after conversion changes nothing and emits nothing, for
    // example setting an enabled flag to the boolean it already holds.
    if (now && *now == stored)
        return;
    folder->data().insert(key, stored);
    refreshCurrentFolder();
}

bool Duck::setFolderAction(qint64 action)
{
    const std::shared_ptr<Folder> folder = currentFolder();
    if (!folder)
        return false;
    const qint64 before = Values::toInt(folder->data().value(TheActionKey));
    // Returns false for an unchanged action, so callers can tell that nothing happened.
    if (action == before)
        return false;
    // Action 2 needs a destination. With none stored the chooser is shown first, and a cancel
    // leaves the old action. The destination's refresh happens before the action's.
    if (action == 2 && Values::toString(folder->data().value(TheMoveToFolderKey)).isEmpty()) {
        if (!chooseMoveToFolder())
            return false;
    }
    setFolderValue(TheActionKey, PlistValue::integer(action, 4));
    return true;
}

bool Duck::validateMenuItem(CommandTag tag, QString *title) const
{
    switch (tag) {
    case CommandTag::AddFolder: return m_folders != nullptr;
    // Adding a rule needs a current folder and no open sheet, the same guards addRule applies.
    case CommandTag::AddRule: return m_rules && currentFolder() && !sheetIsOpen();
    case CommandTag::DeleteFolder: {
        const std::shared_ptr<Folder> folder = m_folders ? currentFolder() : nullptr;
        if (title)
            *title = folder ? tr("Delete \"%1\"").arg(folder->name()) : tr("Delete");
        return folder != nullptr;
    }
    case CommandTag::DeleteRule: {
        const std::shared_ptr<Folder> folder = currentFolder();
        const std::shared_ptr<Rule> rule = selectedRule();
        // Besides a selected rule and folder, deleting is enabled by the folder's show value under
        // that key, read through Values::toBool. deleteRule applies its own two-rule minimum on
        // top of this.
        const bool enabled =
            m_rules && rule && folder && Values::toBool(folder->show().value(QStringLiteral("carm")));
        if (title)
            *title = enabled ? tr("Delete \"%1\"").arg(rule->info()) : tr("Delete");
        return enabled;
    }
    // Every other tag is enabled whenever this controller has a row selected.
    default: return canRemove();
    }
}
