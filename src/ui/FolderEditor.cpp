/*
 * Connects the folders page of the main window to two Duck objects, one over the folder table and
 * one over the rule table, and routes button, menu and context-menu commands to them by integer
 * tag. The constructor builds both, gives the rule Duck the folder Duck, a RuleSheet and the
 * window, and connects the page, sheet and selection signals; changes of selection or current
 * folder make the window revalidate its menus. handlesTag, validateMenuItem and command list the
 * same tags and must be kept in step: a tag missing from one of them is either never offered or
 * never acted on.
 */
#include "FolderEditor.h"

#include "FolderInfoWindow.h"
#include "FolderTableModel.h"
#include "FoldersPage.h"
#include "MainWindow.h"
#include "MainWindowMenus.h"
#include "MyTV.h"
#include "RuleSheet.h"
#include "RuleTableModel.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

// The main menu and this editor must use the same integers for the same commands, so a menu
// action's tag can be passed to command() unchanged. The build fails if either side renumbers. The
// menu's EditRuleTag is the rule table's tag here.
static_assert(MainWindowMenus::AddFolderTag == Duck::AddFolderTag &&
              MainWindowMenus::DeleteFolderTag == Duck::DeleteFolderTag &&
              MainWindowMenus::ShowFolderTag == Duck::ShowFolderTag &&
              MainWindowMenus::RefreshFolderTag == Duck::RefreshFolderTag &&
              MainWindowMenus::AddRuleTag == Duck::AddRuleTag &&
              MainWindowMenus::DeleteRuleTag == Duck::DeleteRuleTag &&
              MainWindowMenus::EditRuleTag == Duck::RuleTableTag);
static_assert(MainWindowMenus::FolderInfoTag == FoldersPage::FolderInfoTag &&
              MainWindowMenus::PreviewTag == FoldersPage::PreviewTag);

// m_rules is handed m_folders.get(), so m_folders has to exist first. The sheet, the info window
// and the context menu get the window as their Qt parent, so they are deleted with it.
FolderEditor::FolderEditor(MainWindow &window, const Duck::Services &services, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    FoldersPage *page = window.foldersPage();
    m_folders = std::make_unique<Duck>(page->model(), services, page->table()->selectionModel());
    m_rules = std::make_unique<Duck>(page->ruleModel(), m_folders.get(), services,
                                     page->ruleTable()->selectionModel());
    m_folders->setMain(&window);
    m_rules->setMain(&window);

    m_sheet = new RuleSheet(&window);
    m_rules->setSheet(m_sheet);
    m_info = new FolderInfoWindow(*m_folders, services.workspace, &window);
    m_contextMenu = buildContextMenu();

    connect(page, &FoldersPage::buttonCommand, this, &FolderEditor::command);
    // The folder table's MyTV::dick signal and the rule table's double click both reach dick on
    // their own Duck, each with that table's tag.
    connect(page->table(), &MyTV::dick, m_folders.get(), [this] { m_folders->dick(Duck::FolderTableTag); });
    connect(page->ruleTable(), &QTableView::doubleClicked, m_rules.get(),
            [this] { m_rules->dick(Duck::RuleTableTag); });
    // Each ruleChanged from the rule model is passed to btnx with the rule table's tag, the same
    // path a sheet button takes.
    connect(page->ruleModel(), &RuleTableModel::ruleChanged, m_rules.get(),
            [this] { m_rules->btnx(Duck::RuleTableTag); });
    connect(m_sheet, &RuleSheet::buttonCommand, m_rules.get(), &Duck::btnx);
    // After the sheet edits a rule, only the row of the current rule selection is redrawn.
    connect(m_sheet, &RuleSheet::ruleEdited, page,
            [this, page] { page->ruleModel()->refreshRow(m_rules->selectionIndex()); });
    connect(m_folders.get(), &Duck::infoWindowRequested, m_info,
            [this] { m_info->showTab(FolderInfoWindow::SettingsTab); });

    // Menu items that depend on the selection (their shortcuts too) follow it.
    for (QItemSelectionModel *selection : {m_folders->selectionModel(), m_rules->selectionModel()})
        connect(selection, &QItemSelectionModel::selectionChanged, &window, &MainWindow::validateMenus);
    // A change of current folder can happen without a selection change, so it revalidates the
    // menus too.
    connect(m_folders.get(), &Duck::currentFolderChanged, &window, &MainWindow::validateMenus);
}

FolderEditor::~FolderEditor() = default;

// Each action carries its tag as data, and triggering it calls command(tag). The table's validator
// enables each action and sets its title through validateMenuItem, so this menu and the main menu
// are enabled and titled by one switch.
QMenu *FolderEditor::buildContextMenu()
{
    auto *menu = new QMenu(&m_window);
    menu->setObjectName(QStringLiteral("folderMenu"));
    const auto item = [this, menu](const QString &title, int tag) {
        QAction *action = menu->addAction(title);
        action->setData(tag);
        connect(action, &QAction::triggered, this, [this, tag] { command(tag); });
    };
    item(tr("Settings..."), FoldersPage::FolderInfoTag);
    item(tr("Preview Next Check..."), FoldersPage::PreviewTag);
    item(tr("Show in File Manager"), Duck::ShowFolderTag);
    item(tr("Refresh"), Duck::RefreshFolderTag);
    menu->addSeparator();
    item(tr("Add Folder..."), Duck::AddFolderTag);
    item(tr("Delete"), Duck::DeleteFolderTag);

    MyTV *table = m_window.foldersPage()->table();
    table->setContextMenu(menu);
    table->setMenuValidator([this](QAction *action) {
        QString title = action->text();
        action->setEnabled(validateMenuItem(action->data().toInt(), &title));
        action->setText(title);
    });
    return menu;
}

// The same tags that command() acts on; anything else is left to other handlers.
bool FolderEditor::handlesTag(int tag)
{
    switch (tag) {
    case Duck::AddRuleTag:
    case Duck::DeleteRuleTag:
    case Duck::RuleTableTag:
    case Duck::AddFolderTag:
    case Duck::ShowFolderTag:
    case Duck::DeleteFolderTag:
    case Duck::RefreshFolderTag:
    case FoldersPage::FolderInfoTag:
    case FoldersPage::PreviewTag: return true;
    default: return false;
    }
}

// Rule add and delete, and every folder tag, are delegated to the Duck that owns them, and that
// Duck may rewrite the title. An unknown tag is reported as disabled.
bool FolderEditor::validateMenuItem(int tag, QString *title) const
{
    switch (tag) {
    case Duck::AddRuleTag:
    case Duck::DeleteRuleTag: return m_rules->validateMenuItem(tag, title);
    // Editing needs a selected rule and no sheet open already.
    case Duck::RuleTableTag: return m_rules->canRemove() && !m_rules->sheetIsOpen();
    case Duck::AddFolderTag:
    case Duck::ShowFolderTag:
    case Duck::DeleteFolderTag:
    case Duck::RefreshFolderTag:
    case FoldersPage::FolderInfoTag:
    case FoldersPage::PreviewTag: return m_folders->validateMenuItem(tag, title);
    default: return false;
    }
}

// Settings and preview do nothing unless m_folders->canRemove() holds, even when the command
// arrives without having been validated first. An unknown tag is ignored.
void FolderEditor::command(int tag)
{
    switch (tag) {
    case Duck::AddFolderTag:
    case Duck::AddRuleTag: (tag == Duck::AddFolderTag ? m_folders : m_rules)->add(tag); break;
    case Duck::DeleteFolderTag: m_folders->remove(tag); break;
    case Duck::DeleteRuleTag: m_rules->remove(tag); break;
    case Duck::RuleTableTag: m_rules->dick(tag); break;
    case Duck::ShowFolderTag:
    case Duck::RefreshFolderTag: m_folders->menu(tag); break;
    case FoldersPage::FolderInfoTag:
        if (m_folders->canRemove())
            m_info->showTab(FolderInfoWindow::SettingsTab);
        break;
    case FoldersPage::PreviewTag:
        if (m_folders->canRemove())
            m_info->startPreview();
        break;
    default: break;
    }
}
