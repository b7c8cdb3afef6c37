/*
 * Builds the folders tab: a table view over a FolderTableModel beside a stacked detail pane, whose
 * page 0 is the note for an empty list and page 1 a scrollable description of the current folder.
 * Moves of the current row, data changes, resets, insertions and removals all end in
 * showCurrentFolder(). The last three go through selectFirstFolderIfNone() first, so whenever the
 * list has rows and no row is current, row 0 becomes current. Only showCurrentFolder() fills the
 * detail labels, and the text getters read them back.
 */
#include "FoldersPage.h"

#include "Folder.h"
#include "FolderList.h"
#include "FolderTableModel.h"
#include "Keys.h"
#include "Paths.h"
#include "Values.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QLabel *wrappingLabel(QWidget *parent)
{
    // Wrapping, mouse-selectable text aligned top-left, for the description and destination labels
    // whose text can run long.
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QWidget *emptyNote(QWidget *parent)
{
    auto *note = new QWidget(parent);
    auto *layout = new QVBoxLayout(note);
    auto *title = new QLabel(FoldersPage::tr("No folders are watched yet."), note);
    QFont font = title->font();
    // The title is 1.2 times the base size, so a 10 pt font becomes 12 pt.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(FoldersPage::tr("Each watched folder is listed here. Its rules are described in "
                                            "words beside the list, with what the last check found."),
                            note);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setForegroundRole(QPalette::PlaceholderText);
    // Twice as much stretch below as above sets the text at about one third of the free height
    // instead of in the middle.
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addStretch(2);
    return note;
}

} // namespace

FoldersPage::FoldersPage(FolderList &folders, QWidget *parent)
    : QWidget(parent)
    , m_model(new FolderTableModel(folders, this))
    , m_table(new QTableView(this))
    , m_detail(new QStackedWidget(this))
    , m_title(new QLabel(this))
    , m_path(new QLabel(this))
    , m_info(wrappingLabel(this))
    , m_movedTo(wrappingLabel(this))
{
    m_table->setObjectName(QStringLiteral("list"));
    // setModel() gives the table a new selection model, so the connection to currentRowChanged
    // below has to come after this line.
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // The check-box column keeps to its contents' width and the name column takes the rest.
    m_table->horizontalHeader()->setSectionResizeMode(FolderTableModel::EnabledColumn,
                                                      QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(FolderTableModel::NameColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->setMinimumWidth(MinimumListWidth);

    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    m_title->setFont(titleFont);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_path->setForegroundRole(QPalette::PlaceholderText);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_info->setObjectName(QStringLiteral("show.info"));
    m_movedTo->setObjectName(QStringLiteral("show.move"));

    // Made without a parent because the scroll area takes it over in setWidget(), and the stack
    // then takes the scroll area.
    auto *description = new QWidget;
    auto *descriptionLayout = new QVBoxLayout(description);
    descriptionLayout->setContentsMargins(12, 10, 12, 10);
    descriptionLayout->setSpacing(6);
    descriptionLayout->addWidget(m_title);
    descriptionLayout->addWidget(m_path);
    descriptionLayout->addSpacing(8);
    descriptionLayout->addWidget(m_info);
    descriptionLayout->addSpacing(4);
    descriptionLayout->addWidget(m_movedTo);
    descriptionLayout->addStretch(1);
    description->setBackgroundRole(QPalette::Base);
    description->setAutoFillBackground(true);
    auto *scroll = new QScrollArea;
    scroll->setWidget(description);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    // Framed and filled like the table beside it.
    m_detail->setFrameShape(QFrame::StyledPanel);
    m_detail->setBackgroundRole(QPalette::Base);
    m_detail->setAutoFillBackground(true);
    // The order of these two pages is their index: showCurrentFolder() and showsEmptyNote() take 0
    // for the empty note and 1 for the description.
    m_detail->addWidget(emptyNote(m_detail));
    m_detail->addWidget(scroll);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_table);
    splitter->addWidget(m_detail);
    // Neither side can be dragged down to nothing; extra width goes 2:3 to table and description,
    // starting from 260 and 420 pixels.
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({260, 420});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(splitter);

    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FoldersPage::showCurrentFolder);
    // A change to any row's data, not only the current one, re-reads the current folder's texts.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &FoldersPage::showCurrentFolder);
    connect(m_model, &QAbstractItemModel::modelReset, this, &FoldersPage::selectFirstFolderIfNone);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &FoldersPage::selectFirstFolderIfNone);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &FoldersPage::selectFirstFolderIfNone);
    // Run once at construction, so a list that already has folders opens with its first row
    // current and the right detail page.
    selectFirstFolderIfNone();
}

std::shared_ptr<Folder> FoldersPage::currentFolder() const
{
    const QModelIndex current = m_table->selectionModel()->currentIndex();
    return current.isValid() ? m_model->folderAt(current.row()) : nullptr;
}

void FoldersPage::selectFirstFolderIfNone()
{
    // A current row the user chose is kept; only a missing one is replaced by row 0.
    if (!m_table->selectionModel()->currentIndex().isValid() && m_model->rowCount() > 0)
        m_table->selectRow(0);
    showCurrentFolder();
}

void FoldersPage::showCurrentFolder()
{
    const std::shared_ptr<Folder> folder = currentFolder();
    // The page depends on the row count, not on the current folder: rows with none current show
    // the description page with empty labels.
    m_detail->setCurrentIndex(m_model->rowCount() == 0 ? 0 : 1);
    if (!folder) {
        m_title->clear();
        m_path->clear();
        m_info->clear();
        m_movedTo->clear();
        // Hidden as well as emptied, so it takes no room below the description.
        m_movedTo->hide();
        return;
    }
    m_title->setText(folder->name());
    m_path->setText(Paths::abbreviated(folder->path()));
    m_info->setText(folder->info());
    // Only the move-to-folder action (2) sends items anywhere but the Trash.
    const bool moves = Values::toInt(folder->data().value(TheActionKey)) == 2;
    const QString movedTo = moves ? Values::toString(folder->show().value(TheMoveToFolderKey)) : QString();
    m_movedTo->setText(movedTo);
    m_movedTo->setVisible(!movedTo.isEmpty());
}

QString FoldersPage::descriptionText() const
{
    // These read the labels, so they report what the last showCurrentFolder() put there.
    return m_info->text();
}

QString FoldersPage::movedToText() const
{
    return m_movedTo->text();
}

bool FoldersPage::showsEmptyNote() const
{
    return m_detail->currentIndex() == 0;
}
