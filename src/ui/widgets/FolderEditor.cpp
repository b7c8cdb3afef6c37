/*
 * Wires two Duck controllers to the folders page: one over the folder table and one over the rule
 * table, the latter also given the folder controller and this editor as its sheet host. The
 * RuleSheetHost overrides forward to a RuleSheet that sheet() makes on first use, and the folder
 * information window is likewise made on first use. Buttons, context-menu actions and table
 * signals arrive as CommandTag values. command() runs them and validateMenuItem() decides whether
 * each is enabled, both answering for the tags handlesTag() lists.
 */
#include "FolderEditor.h"

#include "FolderInfoWindow.h"
#include "FolderTableModel.h"
#include "FoldersPage.h"
#include "MainWindow.h"
#include "MyTV.h"
#include "RuleSheet.h"
#include "RuleTableModel.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

FolderEditor::FolderEditor(MainWindow &window, const Duck::Services &services, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_workspace(services.workspace)
    , m_bert(services.bert)
{
    FoldersPage *page = window.foldersPage();
    m_folders = std::make_unique<Duck>(page->model(), services, page->table()->selectionModel());
    // The folder model asks the folder controller whether a path is admitted; the lambda holds a
    // raw pointer to the controller that m_folders owns.
    page->model()->setAdmission(
        [duck = m_folders.get()](const QString &path) { return duck->mayWatch(path); });
    m_rules = std::make_unique<Duck>(page->ruleModel(), m_folders.get(), services,
                                     page->ruleTable()->selectionModel());
    m_folders->setMain(&window);
    m_rules->setMain(&window);

    // The rule controller reaches its sheet through this editor, so the RuleSheet itself is not
    // made until beginSheet.
    m_rules->setSheet(this);
    m_contextMenu = buildContextMenu();

    connect(page, &FoldersPage::buttonCommand, this, &FolderEditor::command);
    connect(page->table(), &MyTV::dick, m_folders.get(),
            [this] { m_folders->dick(CommandTag::FolderTable); });
    // Activated is a double click and also Enter, so the keyboard can open a rule too.
    connect(page->ruleTable(), &QTableView::activated, m_rules.get(),
            [this] { m_rules->dick(CommandTag::RuleTable); });
    connect(page->ruleModel(), &RuleTableModel::ruleChanged, m_rules.get(),
            [this] { m_rules->btnx(CommandTag::RuleTable); });
    // A request from the folder controller opens the info window on its Settings tab, making the
    // window on first use.
    connect(m_folders.get(), &Duck::infoWindowRequested, this,
            [this] { infoWindow().showTab(FolderInfoWindow::SettingsTab); });

    // Menu items that depend on the selection (their shortcuts too) follow it.
    for (QItemSelectionModel *selection : {m_folders->selectionModel(), m_rules->selectionModel()})
        connect(selection, &QItemSelectionModel::selectionChanged, &window, &MainWindow::validateMenus);
    connect(m_folders.get(), &Duck::currentFolderChanged, &window, &MainWindow::validateMenus);
}

RuleSheet &FolderEditor::sheet()
{
    // Made once and parented to the main window, which deletes it; later calls return the same
    // sheet.
    if (m_sheet)
        return *m_sheet;
    m_sheet = new RuleSheet(&m_window);
    FoldersPage *page = m_window.foldersPage();
    connect(m_sheet, &RuleSheet::buttonCommand, m_rules.get(), &Duck::btnx);
    // After an edit the selected rule's row is reloaded so the table shows the change.
    connect(m_sheet, &RuleSheet::ruleEdited, page,
            [this, page] { page->ruleModel()->refreshRow(m_rules->selectionIndex()); });
    // The rule items are off while the sheet is open, and come back when it has closed (queued:
    // the controller lets go of the sheet's rule after the sheet ends).
    connect(m_sheet, &QDialog::finished, &m_window, &MainWindow::validateMenus, Qt::QueuedConnection);
    return *m_sheet;
}

void FolderEditor::beginSheet(const std::shared_ptr<Rule> &rule)
{
    sheet().beginSheet(rule);
}

bool FolderEditor::commitEditing()
{
    // With no sheet made yet nothing is being edited, so there is nothing to commit and the answer
    // is true.
    return !m_sheet || m_sheet->commitEditing();
}

void FolderEditor::endSheet(int returnCode)
{
    if (m_sheet)
        m_sheet->endSheet(returnCode);
}

FolderInfoWindow &FolderEditor::infoWindow()
{
    if (!m_info)
        m_info = new FolderInfoWindow(*m_folders, m_workspace, m_bert, &m_window);
    return *m_info;
}

FolderEditor::~FolderEditor() = default;

QMenu *FolderEditor::buildContextMenu()
{
    auto *menu = new QMenu(&m_window);
    menu->setObjectName(QStringLiteral("folderMenu"));
    // Each action carries its tag as data; the menu validator reads it back to enable and retitle
    // the action.
    const auto item = [this, menu](const QString &title, CommandTag tag) {
        QAction *action = menu->addAction(title);
        action->setData(QVariant::fromValue(tag));
        connect(action, &QAction::triggered, this, [this, tag] { command(tag); });
    };
    item(tr("Settings..."), CommandTag::FolderInfo);
    item(tr("Preview Next Check..."), CommandTag::Preview);
    item(tr("Show in File Manager"), CommandTag::ShowFolder);
    item(tr("Refresh"), CommandTag::RefreshFolder);
    menu->addSeparator();
    item(tr("Add Folder..."), CommandTag::AddFolder);
    item(tr("Delete"), CommandTag::DeleteFolder);

    MyTV *table = m_window.foldersPage()->table();
    table->setContextMenu(menu);
    table->setMenuValidator([this](QAction *action) {
        QString title = action->text();
        // The title goes by pointer so validation can rename the item; it is written back even
        // when unchanged.
        action->setEnabled(validateMenuItem(action->data().value<CommandTag>(), &title));
        action->setText(title);
    });
    return menu;
}

// The same nine tags that validateMenuItem and command answer for.
bool FolderEditor::handlesTag(CommandTag tag)
{
    switch (tag) {
    case CommandTag::AddRule:
    case CommandTag::DeleteRule:
    case CommandTag::RuleTable:
    case CommandTag::AddFolder:
    case CommandTag::ShowFolder:
    case CommandTag::DeleteFolder:
    case CommandTag::RefreshFolder:
    case CommandTag::FolderInfo:
    case CommandTag::Preview: return true;
    default: return false;
    }
}

bool FolderEditor::validateMenuItem(CommandTag tag, QString *title) const
{
    switch (tag) {
    case CommandTag::AddRule:
    case CommandTag::DeleteRule: return m_rules->validateMenuItem(tag, title);
    // Editing needs a selected rule and no sheet open already.
    case CommandTag::RuleTable: return m_rules->canRemove() && !m_rules->sheetIsOpen();
    case CommandTag::AddFolder:
    case CommandTag::ShowFolder:
    case CommandTag::DeleteFolder:
    case CommandTag::RefreshFolder:
    case CommandTag::FolderInfo:
    case CommandTag::Preview: return m_folders->validateMenuItem(tag, title);
    default: return false;
    }
}

void FolderEditor::command(CommandTag tag)
{
    switch (tag) {
    case CommandTag::AddFolder:
    // Both add tags share one call; the tag picks the folder or the rule controller.
    case CommandTag::AddRule: (tag == CommandTag::AddFolder ? m_folders : m_rules)->add(tag); break;
    case CommandTag::DeleteFolder: m_folders->remove(tag); break;
    case CommandTag::DeleteRule: m_rules->remove(tag); break;
    case CommandTag::RuleTable: m_rules->dick(tag); break;
    case CommandTag::ShowFolder:
    case CommandTag::RefreshFolder: m_folders->menu(tag); break;
    case CommandTag::FolderInfo:
        // Settings and Preview open only when m_folders->canRemove() holds; otherwise the command
        // does nothing.
        if (m_folders->canRemove())
            infoWindow().showTab(FolderInfoWindow::SettingsTab);
        break;
    case CommandTag::Preview:
        if (m_folders->canRemove())
            infoWindow().startPreview();
        break;
    default: break;
    }
}
