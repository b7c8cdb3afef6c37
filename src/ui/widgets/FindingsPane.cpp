/*
 * Shows the items a folder's last check found: ItemTableModel holds them, a QSortFilterProxyModel
 * sorts them and the QTableView shows the proxy. Rows the view reports are proxy rows, so each is
 * mapped back to a source row before the model is asked for its path, which goes to the workspace.
 * The button's enabled state is recomputed on every selection change, every model reset and every
 * setFolder call.
 */
#include "FindingsPane.h"

#include "ItemTableModel.h"
#include "Workspace.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

FindingsPane::FindingsPane(Workspace *workspace, QWidget *parent)
    : QWidget(parent)
    , m_workspace(workspace)
    , m_model(new ItemTableModel(this))
    , m_proxy(new QSortFilterProxyModel(this))
    , m_count(new QLabel(this))
    , m_table(new QTableView(this))
    , m_show(new QPushButton(tr("Show in File Manager"), this))
{
    m_count->setObjectName(QStringLiteral("count"));
    m_table->setObjectName(QStringLiteral("items"));
    m_show->setObjectName(QStringLiteral("showInFileManager"));
    m_table->setAccessibleName(tr("Items found by the last check"));
    m_table->setAccessibleDescription(tr("What the last check found in the folder; press Enter on an item to "
                                         "show it in your file manager"));
    m_show->setAccessibleDescription(tr("Open the folder of the selected item in your file manager"));

    m_proxy->setSourceModel(m_model);
    // Sorting compares each cell's SortRole data rather than its displayed text.
    m_proxy->setSortRole(ItemTableModel::SortRole);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setSortLocaleAware(true);
    m_table->setModel(m_proxy);
    m_table->setSortingEnabled(true);
    // Unsorted until the user clicks a header: the check's own order.
    m_table->sortByColumn(-1, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(ItemTableModel::NameColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setHighlightSections(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_show);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_count);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    m_show->setVisible(m_workspace != nullptr);
    connect(m_show, &QPushButton::clicked, this, &FindingsPane::showSelectedItem);
    connect(m_table, &QTableView::activated, this,
            [this](const QModelIndex &index) { showItem(m_proxy->mapToSource(index).row()); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FindingsPane::updateButton);
    // A model reset empties the selection without emitting selectionChanged, so the button is
    // rechecked here too.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &FindingsPane::updateButton);

    // Starts empty: the count line for no folder and a disabled button.
    setFolder(nullptr);
}

void FindingsPane::setFolder(std::shared_ptr<const Folder> folder)
{
    m_model->setFolder(std::move(folder));
    m_count->setText(m_model->countLine());
    // Dates and sizes whole; the name takes the rest.
    for (int column :
         {ItemTableModel::SizeColumn, ItemTableModel::ModifiedColumn, ItemTableModel::CreatedColumn})
        m_table->resizeColumnToContents(column);
    updateButton();
}

int FindingsPane::selectedSourceRow() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    // With single selection of whole rows, the first selected row is the only one.
    return m_proxy->mapToSource(rows.constFirst()).row();
}

void FindingsPane::showSelectedItem()
{
    showItem(selectedSourceRow());
}

void FindingsPane::showItem(int sourceRow)
{
    // A -1 from selectedSourceRow, a stale row past the model's end, or no workspace all do
    // nothing.
    if (!m_workspace || sourceRow < 0 || sourceRow >= m_model->rowCount())
        return;
    m_workspace->showInFileManager(m_model->pathAt(sourceRow));
}

void FindingsPane::updateButton()
{
    // Enabled only with a workspace and a selected row; a null workspace also hides the button.
    m_show->setEnabled(m_workspace && selectedSourceRow() >= 0);
}
