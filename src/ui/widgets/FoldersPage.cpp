/*
 * Builds the folders page: a table of watched folders with its add, remove, menu and Settings
 * buttons, and beside it a two-page stack that shows either a note for an empty list or the
 * selected folder's description, move-to folder and rule table. Every button is kept in m_buttons
 * under its CommandTag and, when clicked, only emits buttonCommand with that tag, so the page runs
 * no command itself. Selection changes and the folder model's change, reset, insert and remove
 * signals all lead to showCurrentFolder, directly or through selectFirstFolderIfNone.
 * showCurrentFolder picks the stack page, fills the labels and calls updateButtons. The
 * description widget is put into its scroll area only once the list first has a row.
 */
#include "FoldersPage.h"

#include "Folder.h"
#include "FolderList.h"
#include "FolderTableModel.h"
#include "Keys.h"
#include "MyTV.h"
#include "Paths.h"
#include "RuleTableModel.h"
#include "Values.h"
#include "WrappedLabel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used for the description and moved-to labels: empty until showCurrentFolder sets their text,
// selectable so a path or description can be copied, and aligned to the top so short text does not
// float in the middle.
QLabel *wrappingLabel(QWidget *parent)
{
    auto *label = new WrappedLabel(QString(), parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Fills the note the stack has already shown (made visible with the page): the stack shows the
// first page it is given at once, and a page with its contents would be laid out then, at the
// stack's first small size, only to be laid out again at the window's.
void fillEmptyNote(QWidget *note)
{
    auto *layout = new QVBoxLayout(note);
    auto *title = new QLabel(FoldersPage::tr("No folders are watched yet."), note);
    QFont font = title->font();
    // The heading is 1.2 times the default size: a 10 pt font becomes 12 pt.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto *text =
        new WrappedLabel(FoldersPage::tr("Add a folder with the + button below the list, or drop one from "
                                         "your file manager onto the list. Each watched folder is "
                                         "described here in words, with its rules and what the last "
                                         "check found."),
                         note);
    text->setAlignment(Qt::AlignCenter);
    // The placeholder role dims the explanation so the bold heading above it stands out.
    text->setForegroundRole(QPalette::PlaceholderText);
    layout->setContentsMargins(24, 12, 24, 12);
    // A stretch of 1 above and 2 below puts the text about a third of the way down the free space:
    // 300 spare pixels split as 100 above and 200 below.
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addSpacing(6);
    layout->addWidget(text);
    layout->addStretch(2);
}

// Shared by the folder table and the rule table, so both select whole single rows and never edit a
// cell in place.
void setUpTable(QTableView *table)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    table->setWordWrap(false);
    // No cell opens an editor on a double click or a key; changes go through the buttons'
    // commands.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are chosen with the arrow keys; Tab goes on to the buttons, as in a list.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    // Column 0 shrinks to its contents and column 1 takes the rest of the width.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setHighlightSections(false);
}

} // namespace

// m_ruleTable is not made in this list: buildRules creates it further down, and the connection to
// its selection model must come after that call.
FoldersPage::FoldersPage(FolderList &folders, QWidget *parent)
    : QWidget(parent)
    , m_model(new FolderTableModel(folders, this))
    , m_ruleModel(new RuleTableModel(this))
    , m_table(new MyTV(this))
    , m_detail(new QStackedWidget(this))
    , m_title(new QLabel(this))
    , m_path(new QLabel(this))
    , m_info(wrappingLabel(this))
    , m_movedTo(wrappingLabel(this))
{
    m_table->setObjectName(QStringLiteral("list"));
    m_table->setModel(m_model);
    setUpTable(m_table);
    // The same minimum is set on the detail stack and on the left side, so the splitter can shrink
    // neither side below it.
    m_table->setMinimumWidth(MinimumPaneWidth);
    m_table->setAccessibleName(tr("Watched folders"));
    m_table->setAccessibleDescription(
        tr("The folders Tidewick keeps tidy. Select one to see its rules below; "
           "the check box turns a folder's checks on or off."));
    m_detail->setMinimumWidth(MinimumPaneWidth);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(4);
    leftLayout->addWidget(m_table, 1);
    // Each tool button registers itself in m_buttons through toolButton; updateButtons looks them
    // up by tag.
    auto *folderButtons = new QHBoxLayout;
    folderButtons->setSpacing(2);
    folderButtons->addWidget(toolButton(QStringLiteral("+"), tr("Add Folder"), tr("Add a folder to watch"),
                                        CommandTag::AddFolder));
    folderButtons->addWidget(toolButton(QStringLiteral("\u2212"), tr("Remove Folder"),
                                        tr("Remove the selected folder from the list"),
                                        CommandTag::DeleteFolder));
    folderButtons->addWidget(
        menuButton(tr("More Folder Commands"), tr("Open the Folder menu here"), CommandTag::OpenActionMenu));
    folderButtons->addStretch(1);
    // A push button rather than a tool button, so it is entered in m_buttons by hand below;
    // updateButtons calls setEnabled on whatever m_buttons.value returns for this tag, so the
    // entry must exist.
    auto *infoButton = new QPushButton(tr("Settings..."), left);
    infoButton->setObjectName(QStringLiteral("folderInfo"));
    infoButton->setToolTip(tr("Change what happens to the selected folder's items, see what the last check "
                              "found, and preview the next check"));
    connect(infoButton, &QPushButton::clicked, this, [this] { emit buttonCommand(CommandTag::FolderInfo); });
    m_buttons.insert(CommandTag::FolderInfo, infoButton);
    folderButtons->addWidget(infoButton);
    leftLayout->addLayout(folderButtons);

    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // The title is 1.25 times the default size: 10 pt becomes 12.5 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    m_title->setFont(titleFont);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The path is dimmed to read as secondary to the folder's name.
    m_path->setForegroundRole(QPalette::PlaceholderText);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_info->setObjectName(QStringLiteral("show.info"));
    m_movedTo->setObjectName(QStringLiteral("show.move"));
    // Labels are read by their text; the descriptions say what the text is.
    m_title->setAccessibleDescription(tr("The selected folder"));
    m_path->setAccessibleDescription(tr("Where the selected folder is"));
    m_info->setAccessibleDescription(tr("What Tidewick does with the selected folder, in words"));
    m_movedTo->setAccessibleDescription(tr("Where the folder's items are moved to"));

    // Put in its scroll area when the folder view first shows (placeDescription): the scroll area
    // measures what it is given at once, and with an empty list that was the one reason to load
    // the title's large bold font before the first frame.
    auto *scroll = new QScrollArea;
    // Made without a parent: the scroll area becomes a child when folderLayout takes it, and
    // m_description waits hidden until placeDescription hands it over.
    m_descriptionScroll = scroll;
    auto *description = new QWidget(scroll);
    description->hide();
    m_description = description;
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
    // The description widget is resized to fill the viewport, so the wrapping labels break at the
    // visible width and only a long text scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAccessibleName(tr("About the selected folder"));
    scroll->setAccessibleDescription(
        tr("The folder and what Tidewick does with its items, in words; the arrow "
           "keys scroll a long description"));

    auto *folderView = new QWidget;
    auto *folderLayout = new QVBoxLayout(folderView);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folderLayout->setSpacing(0);
    folderLayout->addWidget(scroll, 1);
    // buildRules sets m_ruleTable, which the connections at the end of the constructor use.
    folderLayout->addWidget(buildRules());

    // Framed and filled like the table beside it.
    m_detail->setFrameShape(QFrame::StyledPanel);
    m_detail->setBackgroundRole(QPalette::Base);
    m_detail->setAutoFillBackground(true);
    auto *note = new QWidget(m_detail);
    // The note is page 0 and the folder view page 1; showCurrentFolder and showsEmptyNote select
    // and test these exact indexes, so the order of the two addWidget calls matters.
    m_detail->addWidget(note);
    fillEmptyNote(note);
    m_detail->addWidget(folderView);

    // Set outright, so the divider stops at this width on either side whatever the contents ask for.
    left->setMinimumWidth(MinimumPaneWidth);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(left);
    splitter->addWidget(m_detail);
    splitter->setChildrenCollapsible(false);
    // Extra width is shared 2 to 3: if the window grows by 100 pixels, the table side gets 40 and
    // the description side 60.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    // The opening split before any resize; the stretch factors decide later growth.
    splitter->setSizes({260, 440});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(splitter);

    // The selection, not the current index, names the folder shown: a right click below the last
    // row leaves nothing selected.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FoldersPage::showCurrentFolder);
    // Valid only because buildRules has already run; the Edit and Delete Rule buttons depend on a
    // rule being selected.
    connect(m_ruleTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FoldersPage::updateButtons);
    // Any change to a folder's row redraws the description and the buttons for the folder shown.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &FoldersPage::showCurrentFolder);
    // After a reset, an insertion or a removal the selection may be empty (removing the selected
    // folder leaves none), so the first row is chosen again if there is one.
    connect(m_model, &QAbstractItemModel::modelReset, this, &FoldersPage::selectFirstFolderIfNone);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &FoldersPage::selectFirstFolderIfNone);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &FoldersPage::selectFirstFolderIfNone);
    // Adding, removing or resetting rules can change whether a rule is selected and whether a rule
    // may be deleted.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_ruleModel, signal, this, &FoldersPage::updateButtons);
    connect(m_ruleModel, &QAbstractItemModel::modelReset, this, &FoldersPage::updateButtons);
    // The table's own delete request is sent as the same command as the minus button.
    connect(m_table, &MyTV::deleteRequested, this, [this] { emit buttonCommand(CommandTag::DeleteFolder); });
    // Fills the detail pane and sets every button's enabled state before the page is first shown,
    // even when the list is empty and no selection signal will come.
    selectFirstFolderIfNone();
}

// Builds the rules area below the description and sets m_ruleTable as it goes.
QWidget *FoldersPage::buildRules()
{
    auto *rules = new QWidget;
    auto *layout = new QVBoxLayout(rules);
    layout->setContentsMargins(12, 6, 12, 10);
    layout->setSpacing(4);
    auto *heading = new QLabel(tr("Rules"), rules);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    m_ruleTable = new QTableView(rules);
    m_ruleTable->setObjectName(QStringLiteral("rules"));
    m_ruleTable->setModel(m_ruleModel);
    setUpTable(m_ruleTable);
    // Room for four rules; more scroll.
    m_ruleTable->setMinimumHeight(m_ruleTable->verticalHeader()->defaultSectionSize() * 4 +
                                  m_ruleTable->horizontalHeader()->sizeHint().height() + 4);
    m_ruleTable->setMaximumHeight(m_ruleTable->minimumHeight() * 3 / 2);
    m_ruleTable->setToolTip(tr("Double-click a rule to change it."));
    m_ruleTable->setAccessibleName(tr("Rules of the selected folder"));
    m_ruleTable->setAccessibleDescription(tr(
        "Select a rule and press Enter or the Edit button to change it; the check box turns it on or off."));
    layout->addWidget(m_ruleTable);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(toolButton(QStringLiteral("+"), tr("Add Rule"),
                                  tr("Add a rule to the selected folder"), CommandTag::AddRule));
    buttons->addWidget(toolButton(QStringLiteral("\u2212"), tr("Delete Rule"),
                                  tr("Delete the selected rule (a folder keeps at least one)"),
                                  CommandTag::DeleteRule));
    buttons->addWidget(
        menuButton(tr("More Rule Commands"), tr("Open the Rule menu here"), CommandTag::OpenRuleMenu));
    // Like the Settings button, a push button entered in m_buttons by hand; it sends the RuleTable
    // tag.
    auto *edit = new QPushButton(tr("Edit..."), rules);
    edit->setObjectName(QStringLiteral("editRule"));
    edit->setToolTip(tr("Change the selected rule"));
    connect(edit, &QPushButton::clicked, this, [this] { emit buttonCommand(CommandTag::RuleTable); });
    m_buttons.insert(CommandTag::RuleTable, edit);
    buttons->addSpacing(6);
    buttons->addWidget(edit);
    buttons->addStretch(1);
    auto *preview = new QPushButton(tr("Preview..."), rules);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setToolTip(tr("List what the next check would do with this folder's items, without changing "
                           "anything"));
    connect(preview, &QPushButton::clicked, this, [this] { emit buttonCommand(CommandTag::Preview); });
    m_buttons.insert(CommandTag::Preview, preview);
    buttons->addWidget(preview);
    layout->addLayout(buttons);
    return rules;
}

// Makes a small button with a sign, registers it under its tag and makes its click emit that tag;
// a second button with the same tag would replace the first in m_buttons.
QToolButton *FoldersPage::toolButton(const QString &text, const QString &name, const QString &toolTip,
                                     CommandTag tag)
{
    // The button shows a sign; a screen reader says the command's name instead.
    auto *button = new QToolButton(this);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setAccessibleName(name);
    button->setAccessibleDescription(toolTip);
    // A fixed size keeps every sign button the same width whatever its character.
    button->setFixedSize(26, 24);
    button->setObjectName(QStringLiteral("button%1").arg(int(tag)));
    connect(button, &QToolButton::clicked, this, [this, tag] { emit buttonCommand(tag); });
    m_buttons.insert(tag, button);
    return button;
}

QToolButton *FoldersPage::menuButton(const QString &name, const QString &toolTip, CommandTag tag)
{
    // Shown as a menu button; the menu itself is the window's, opened in this button's place. It
    // reads "…" in every theme: looking up a themed icon would load the icon theme and its SVG
    // support before the window's first frame.
    QToolButton *button = toolButton(QStringLiteral("\u2026"), name, toolTip, tag);
    // Text only, so the "…" shows even where a style would put an icon.
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// QHash::value gives null for a tag with no button.
QAbstractButton *FoldersPage::button(CommandTag tag) const
{
    return m_buttons.value(tag);
}

// Single selection allows at most one row; the row number goes to the model as is, since the table
// has no proxy model. Null when nothing is selected.
std::shared_ptr<Folder> FoldersPage::currentFolder() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->folderAt(rows.constFirst().row());
}

// showCurrentFolder is called in every case, since an empty list or a selection that already
// exists sends no selectionChanged.
void FoldersPage::selectFirstFolderIfNone()
{
    if (m_table->selectionModel()->selectedRows().isEmpty() && m_model->rowCount() > 0)
        m_table->selectRow(0);
    showCurrentFolder();
}

// AddFolder is never touched here, so it stays enabled; every other command needs a selected
// folder.
void FoldersPage::updateButtons()
{
    const std::shared_ptr<Folder> folder = currentFolder();
    const bool ruleSelected = !m_ruleTable->selectionModel()->selectedRows().isEmpty();
    m_buttons.value(CommandTag::DeleteFolder)->setEnabled(folder != nullptr);
    m_buttons.value(CommandTag::FolderInfo)->setEnabled(folder != nullptr);
    m_buttons.value(CommandTag::Preview)->setEnabled(folder != nullptr);
    m_buttons.value(CommandTag::AddRule)->setEnabled(folder != nullptr);
    m_buttons.value(CommandTag::RuleTable)->setEnabled(folder && ruleSelected);
    // Deleting a rule also needs the folder's "carm" value from show() to read as true.
    m_buttons.value(CommandTag::DeleteRule)
        ->setEnabled(folder && ruleSelected && Values::toBool(folder->show().value(QStringLiteral("carm"))));
}

// widget() is null only until the first call, so the scroll area is given the description once and
// later calls do nothing.
void FoldersPage::placeDescription()
{
    if (!m_descriptionScroll->widget())
        m_descriptionScroll->setWidget(m_description);
}

void FoldersPage::showCurrentFolder()
{
    const std::shared_ptr<Folder> folder = currentFolder();
    // With an empty list the description stays out of its scroll area and the note is shown
    // instead.
    if (m_model->rowCount() > 0)
        placeDescription();
    m_detail->setCurrentIndex(m_model->rowCount() == 0 ? 0 : 1);
    updateButtons();
    // With rows but no selection the description asks for one; with no rows it stays empty, since
    // the note covers it.
    if (!folder) {
        m_title->clear();
        m_path->clear();
        m_info->setText(m_model->rowCount() == 0 ? QString() : tr("Select a folder to see its rules."));
        m_movedTo->clear();
        m_movedTo->hide();
        return;
    }
    m_title->setText(folder->name());
    // Abbreviated for display; the full path is not shown here.
    m_path->setText(Paths::abbreviated(folder->path()));
    m_info->setText(folder->info());
    // Only the move-to-folder action (2) sends items anywhere but the Trash.
    const bool moves = Values::toInt(folder->data().value(TheActionKey)) == 2;
    // The move-to folder comes from the folder's show() map, not from its raw data.
    const QString movedTo = moves ? Values::toString(folder->show().value(TheMoveToFolderKey)) : QString();
    m_movedTo->setText(movedTo);
    // Hidden when empty, so the label takes no room under the description.
    m_movedTo->setVisible(!movedTo.isEmpty());
}

QString FoldersPage::descriptionText() const
{
    return m_info->text();
}

QString FoldersPage::movedToText() const
{
    return m_movedTo->text();
}

// True while the stack shows page 0, the note for an empty list.
bool FoldersPage::showsEmptyNote() const
{
    return m_detail->currentIndex() == 0;
}
