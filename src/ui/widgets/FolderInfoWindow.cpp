/*
 * A separate top-level window for the folder controller's current folder: a header of name, path
 * and info text, then Settings, Last Check and Preview tabs. Data flows both ways. refresh()
 * copies the folder's stored values into the widgets with m_filling set, and each widget's signal
 * writes its value back through the controller unless m_filling is set, so filling never writes.
 * m_shown is the folder whose panes are loaded; folderSelectionChanged() swaps it when the current
 * folder differs, and refresh() hands off to it on a mismatch. The Moved To field stores only text
 * the user changed, then runs a path check guarded against re-entry.
 */
#include "FolderInfoWindow.h"

#include "Duck.h"
#include "FieldChecks.h"
#include "FindingsPane.h"
#include "Folder.h"
#include "Keys.h"
#include "Paths.h"
#include "PreviewPane.h"
#include "Values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

// Qt::Window makes it a window of its own even with a parent, which still deletes it.
FolderInfoWindow::FolderInfoWindow(Duck &folders, Workspace *workspace, Bert *bert, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_folders(folders)
    , m_bert(bert)
    , m_title(new QLabel(this))
    , m_path(new QLabel(this))
    , m_info(new QLabel(this))
    , m_tabs(new QTabWidget(this))
    , m_findings(new FindingsPane(workspace, this))
    , m_preview(new PreviewPane(this))
{
    setObjectName(QStringLiteral("info"));
    setWindowTitle(tr("Folder Information"));

    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // A quarter larger than the label's font, e.g. 12 points becomes 15.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    m_title->setFont(titleFont);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The placeholder text colour dims the path beneath the name.
    m_path->setForegroundRole(QPalette::PlaceholderText);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_info->setObjectName(QStringLiteral("show.info"));
    m_info->setWordWrap(true);
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // showTab passes its Tab value as the tab index, so this order must match the Tab values.
    m_tabs->addTab(buildSettings(), tr("Settings"));
    m_tabs->addTab(m_findings, tr("Last Check"));
    m_tabs->addTab(m_preview, tr("Preview"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(6);
    layout->addWidget(m_title);
    layout->addWidget(m_path);
    layout->addSpacing(4);
    layout->addWidget(m_info);
    layout->addSpacing(6);
    layout->addWidget(m_tabs, 1);

    connect(m_folders.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FolderInfoWindow::folderSelectionChanged);
    // A reset of the folder model can change the current folder with no selection signal, so it
    // reloads the window too.
    connect(m_folders.selectionModel()->model(), &QAbstractItemModel::modelReset, this,
            &FolderInfoWindow::folderSelectionChanged);
    connect(&m_folders, &Duck::currentFolderChanged, this, &FolderInfoWindow::refresh);
    // The window's own keys: the main window's menu shortcuts do not reach another window.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this), &QShortcut::activated, this,
            &FolderInfoWindow::startPreview);
    connect(new QShortcut(QKeySequence::Close, this), &QShortcut::activated, this, &QWidget::close);
    // Escape first cancels a running preview; only when no preview is running does it close the
    // window.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (m_preview->isRunning())
            m_preview->cancelPreview();
        else
            close();
    });
    resize(defaultSize());
    // Fills the window for whatever folder is current at construction, or shows the no-folder
    // text.
    folderSelectionChanged();
}

QWidget *FolderInfoWindow::buildSettings()
{
    m_settings = new QWidget(this);
    m_testAll = new QComboBox(m_settings);
    m_testAll->setObjectName(QStringLiteral("gran"));
    // Index 0 is "any" (gran 0), index 1 "all" (gran 1): the index is the stored value.
    m_testAll->addItem(tr("any one of its rules is met"));
    m_testAll->addItem(tr("all of its rules are met"));

    m_action = new QComboBox(m_settings);
    m_action->setObjectName(QStringLiteral("play"));
    // Each item's data is the stored action value; refresh() finds the item by it, and only value
    // 2 enables the move fields.
    m_action->addItem(tr("Move them to the Trash"), 0);
    m_action->addItem(tr("Delete them immediately"), 1);
    m_action->addItem(tr("Move them into a folder"), 2);

    m_moveTo = new QLineEdit(m_settings);
    m_moveTo->setObjectName(QStringLiteral("move"));
    m_moveTo->setProperty("tag", FieldChecks::FolderPathTag);
    m_moveTo->setPlaceholderText(tr("Type a folder's path or select one"));
    m_moveTo->setToolTip(tr("A path starting with \"~/\" is in your home folder."));
    m_choose = new QPushButton(tr("Select Folder"), m_settings);
    m_choose->setObjectName(QStringLiteral("chooseMoveTo"));
    m_choose->setProperty("tag", int(CommandTag::MoveToFolder));
    auto *moveRow = new QHBoxLayout;
    moveRow->setContentsMargins(0, 0, 0, 0);
    moveRow->addWidget(m_moveTo, 1);
    moveRow->addWidget(m_choose);

    m_dated = new QCheckBox(tr("Put them into a folder named by the date of the check"), m_settings);
    m_dated->setObjectName(QStringLiteral("datf"));
    m_confirm = new QCheckBox(tr("Ask me before anything is done"), m_settings);
    m_confirm->setObjectName(QStringLiteral("conf"));
    m_deep = new QCheckBox(tr("Look at the files inside subfolders too"), m_settings);
    m_deep->setObjectName(QStringLiteral("shit"));

    m_slow = new QDoubleSpinBox(m_settings);
    m_slow->setObjectName(QStringLiteral("slow"));
    // Up to a minute in tenths, half a second per step; the minimum 0.0 shows as No pause.
    m_slow->setRange(0.0, 60.0);
    m_slow->setDecimals(1);
    m_slow->setSingleStep(0.5);
    m_slow->setSuffix(tr(" seconds"));
    m_slow->setSpecialValueText(tr("No pause"));
    m_slow->setToolTip(tr("A pause between items keeps a slow disk or a network folder responsive."));

    m_testAll->setAccessibleDescription(
        tr("Whether all of the folder's rules must hold, or any one of them"));
    m_action->setAccessibleDescription(tr("What happens to the items the rules hold for"));
    m_moveTo->setAccessibleName(tr("Moved To"));
    m_moveTo->setAccessibleDescription(
        tr("The folder items are moved into; a path starting with \"~/\" is in "
           "your home folder"));
    m_choose->setAccessibleDescription(tr("Choose the folder items are moved into"));
    m_dated->setAccessibleDescription(
        tr("Each check's items go into a folder of their own, named by the date"));
    m_confirm->setAccessibleDescription(tr("The check lists what it would do and asks before doing it"));
    m_deep->setAccessibleDescription(tr("Items in subfolders at any depth are checked, not only the folder's "
                                        "own items"));
    m_slow->setAccessibleDescription(m_slow->toolTip());

    auto *form = new QFormLayout(m_settings);
    form->setContentsMargins(12, 12, 12, 12);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->addRow(tr("Act on an item when:"), m_testAll);
    form->addRow(tr("What happens to items:"), m_action);
    form->addRow(tr("Moved To:"), moveRow);
    form->addRow(QString(), m_dated);
    form->addRow(tr("Checking:"), m_confirm);
    form->addRow(QString(), m_deep);
    form->addRow(tr("Pause between items:"), m_slow);

    connect(m_testAll, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling && index >= 0)
            m_folders.setFolderValue(TheTestAllKey, PlistValue::integer(index, 4));
    });
    connect(m_action, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        m_folders.setFolderAction(m_action->itemData(index).toLongLong());
        // Cancelling the destination chooser keeps the action as it was.
        refresh();
    });
    // Choosing a folder is left to the folder controller's btnx with the MoveToFolder tag.
    connect(m_choose, &QPushButton::clicked, this, [this] { m_folders.btnx(CommandTag::MoveToFolder); });
    // Fires on Enter and on focus leaving the field; moveToEdited filters out the runs that
    // changed nothing.
    connect(m_moveTo, &QLineEdit::editingFinished, this, &FolderInfoWindow::moveToEdited);
    // One guarded write per box: a toggle while filling is ignored, and any other toggle stores
    // the box's state under its key.
    const auto bindCheck = [this](QCheckBox *box, const QString &key) {
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
            if (!m_filling)
                m_folders.setFolderValue(key, PlistValue::boolean(on));
        });
    };
    bindCheck(m_dated, TheDatedFolderKey);
    bindCheck(m_confirm, TheConfirmActionKey);
    bindCheck(m_deep, TheDeepCheckingKey);
    // Each step of the spin box is stored as it changes.
    connect(m_slow, &QDoubleSpinBox::valueChanged, this, [this](double seconds) {
        if (!m_filling)
            m_folders.setFolderValue(TheSlowMotionKey, PlistValue::real(seconds));
    });
    return m_settings;
}

void FolderInfoWindow::moveToEdited()
{
    // Only what the user changed is checked: the focus passing through leaves it alone, and so
    // does the focus going to the check's own questions.
    if (m_filling || m_checkingMoveTo || !m_moveTo->isModified())
        return;
    // Cleared before the check, so a later editingFinished skips it, and the next refresh finds
    // text and stored value equal and leaves the text as typed.
    m_moveTo->setModified(false);
    const QString typed = m_moveTo->text();
    // The destination is what was typed, whatever the check finds.
    m_folders.setFolderValue(TheMoveToFolderKey, PlistValue::string(typed));
    // Set for the length of the check so a nested editingFinished returns at once.
    m_checkingMoveTo = true;
    const QPointer<FolderInfoWindow> self(this);
    FieldChecks::checkFolderPath(typed, Paths::home(), m_bert, this);
    // The check may end with this window deleted; the QPointer tells whether the member can still
    // be reset.
    if (self)
        m_checkingMoveTo = false;
}

void FolderInfoWindow::showTab(Tab tab)
{
    m_tabs->setCurrentIndex(tab);
    // m_placed makes this placement happen once, and only when there is a parent to place against.
    if (!m_placed && parentWidget()) {
        // The first time beside the main window's centre, a little down and to the right, so that
        // both stay in view; later where the user left it.
        const QRect main = parentWidget()->window()->frameGeometry();
        // E.g. a main frame centred at (800, 500) and a 400×300 window give a top-left corner of
        // (660, 390).
        move(main.center() - QPoint(width() / 2, height() / 2) + QPoint(60, 40));
        m_placed = true;
    }
    // show() alone does not restore a minimized window; showNormal() does.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void FolderInfoWindow::startPreview()
{
    showTab(PreviewTab);
    // With no folder shown the Preview tab is brought up but no preview starts.
    if (m_shown)
        m_preview->startPreview();
}

void FolderInfoWindow::folderSelectionChanged()
{
    const std::shared_ptr<Folder> folder = m_folders.currentFolder();
    // Compares pointers, so the panes reload only when a different folder object becomes current.
    if (folder != m_shown) {
        m_shown = folder;
        // A path half typed for the folder shown before is not this folder's.
        m_moveTo->setModified(false);
        m_findings->setFolder(folder);
        m_preview->setFolder(folder);
    }
    refresh();
}

void FolderInfoWindow::refresh()
{
    const std::shared_ptr<Folder> folder = m_folders.currentFolder();
    // folderSelectionChanged() sets m_shown and calls back here, where the folders then match, so
    // there is no loop.
    if (folder != m_shown) {
        folderSelectionChanged();
        return;
    }
    // Held until each return below, so the setters' signals do not write back.
    m_filling = true;
    m_settings->setEnabled(folder != nullptr);
    m_tabs->setEnabled(folder != nullptr);
    // No folder: a placeholder header, the settings and tabs disabled, and an empty Moved To
    // field.
    if (!folder) {
        setWindowTitle(tr("Folder Information"));
        m_title->setText(tr("No folder is selected"));
        m_path->clear();
        m_info->setText(tr("Select a folder in Tidewick's folder list to see and change its settings here."));
        m_moveTo->clear();
        m_filling = false;
        return;
    }
    const PlistDictionary &data = folder->data();
    setWindowTitle(tr("%1 Information").arg(folder->name()));
    m_title->setText(folder->name());
    m_path->setText(Paths::abbreviated(folder->path()));
    m_path->setToolTip(folder->path());
    m_info->setText(folder->info());

    // Any non-zero stored value shows as all; e.g. a stored 3 selects index 1.
    m_testAll->setCurrentIndex(Values::toInt(data.value(TheTestAllKey)) != 0 ? 1 : 0);
    const qint64 action = Values::toInt(data.value(TheActionKey));
    const int actionIndex = m_action->findData(action);
    // An action value with no matching item gives -1, which leaves the combo box showing no item.
    m_action->setCurrentIndex(actionIndex);
    const bool moves = action == 2;
    const QString destination = Values::toString(data.value(TheMoveToFolderKey));
    // The path as the user typed it stays, also while it is being typed; a chosen one shows with
    // "~" for the home folder.
    if (!m_moveTo->isModified() && m_moveTo->text() != destination)
        m_moveTo->setText(Paths::abbreviated(destination));
    // The destination field, the Select Folder button and the dated-folder box are enabled only
    // for the move action.
    m_moveTo->setEnabled(moves);
    m_choose->setEnabled(moves);
    m_dated->setEnabled(moves);
    m_dated->setChecked(Values::toBool(data.value(TheDatedFolderKey)));
    m_confirm->setChecked(Values::toBool(data.value(TheConfirmActionKey)));
    m_deep->setChecked(Values::toBool(data.value(TheDeepCheckingKey)));
    m_slow->setValue(Values::toDouble(data.value(TheSlowMotionKey)));
    // The Last Check table is reloaded on each refresh, not only when the folder changes.
    m_findings->setFolder(folder);
    m_filling = false;
}
