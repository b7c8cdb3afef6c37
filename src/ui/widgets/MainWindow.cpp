/*
 * Builds the main window: a tab widget with the folders page and two empty places whose Schedule
 * and Options pages are made only when their tab is first shown or asked for, a bottom bar with
 * the Enable box and Check Now, and the menus. Commands from menus, pages and buttons leave as
 * signals (menuCommand, buttonCommand, quitRequested, helpRequested); the window itself only pops
 * menus, shows status and keeps the menus and the modified mark in step through validateMenus.
 * Settings reach every page through one PageBinder.
 */
#include "MainWindow.h"

#include "FolderList.h"
#include "FolderTableModel.h"
#include "FoldersPage.h"
#include "MainWindowMenus.h"
#include "OptionsPage.h"
#include "PageBinder.h"
#include "SchedulePage.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "WrappedLabel.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

MainWindow::MainWindow(Settings &settings, FolderList &folders, const ValueTransformerRegistry &transformers,
                       QWidget *parent)
    : QMainWindow(parent)
    , m_binder(new PageBinder(settings, transformers, this))
    , m_tabs(new QTabWidget(this))
    , m_folders(new FoldersPage(folders, m_tabs))
    , m_schedulePlace(new QWidget(m_tabs))
    , m_optionsPlace(new QWidget(m_tabs))
    , m_menus(new MainWindowMenus(menuBar(), this))
    , m_folderList(folders)
{
    setObjectName(QStringLiteral("main"));
    // The mark shows while the folder list has unsaved changes.
    setWindowTitle(QStringLiteral("Tidewick[*]"));
    m_tabs->setObjectName(QStringLiteral("tabv"));
    m_tabs->setDocumentMode(false);
    m_tabs->addTab(m_folders, tr("Folders"));
    m_tabs->addTab(m_schedulePlace, tr("Schedule"));
    m_tabs->addTab(m_optionsPlace, tr("Options"));
    // Each place gets its layout now because makePage adds the page through
    // parentWidget()->layout(), which must already exist.
    for (QWidget *place : {m_schedulePlace, m_optionsPlace}) {
        auto *placeLayout = new QVBoxLayout(place);
        placeLayout->setContentsMargins(0, 0, 0, 0);
    }
    // The stack has shown the tab's empty place when this comes, before anything is painted.
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::makePage);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(10, 10, 10, 8);
    layout->setSpacing(8);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buildBottomBar(settings));
    setCentralWidget(central);

    connect(m_menus, &MainWindowMenus::menuCommand, this, &MainWindow::menuCommand);
    connect(m_menus->quitAction(), &QAction::triggered, this, &MainWindow::quitRequested);
    connect(m_menus->helpAction(), &QAction::triggered, this, [this] { emit helpRequested(QString()); });
    connect(m_menus->aboutAction(), &QAction::triggered, this, &MainWindow::showAbout);
    // The folder page's own buttons are the editor's; the two that open menus are the window's.
    connect(m_folders, &FoldersPage::buttonCommand, this, [this](CommandTag tag) {
        // Every other tag from the folders page is dropped here.
        if (tag == CommandTag::OpenActionMenu || tag == CommandTag::OpenRuleMenu)
            emit buttonCommand(tag, false);
    });

    // Save and Revert follow the unsaved changes of the folder list.
    connect(&folders, &FolderList::folderListReplaced, this, &MainWindow::validateMenus);
    connect(&folders, &FolderList::folderInserted, this, &MainWindow::validateMenus);
    connect(&folders, &FolderList::folderRemoved, this, &MainWindow::validateMenus);
    connect(&folders, &FolderList::folderReplaced, this, &MainWindow::validateMenus);
    // Folder rows changed in the table, such as a check box toggled, can also change the unsaved
    // state.
    connect(m_folders->model(), &QAbstractItemModel::dataChanged, this, &MainWindow::validateMenus);

    resize(defaultSize());
    validateMenus();
}

MainWindow::~MainWindow() = default;

SchedulePage *MainWindow::schedulePage()
{
    // makePage builds the page only the first time; later calls just return it.
    makePage(ScheduleTab);
    return m_schedule;
}

OptionsPage *MainWindow::optionsPage()
{
    makePage(OptionsTab);
    return m_options;
}

// Does nothing for the Folders tab or for a page already made, so currentChanged may call it on
// every tab switch.
void MainWindow::makePage(int tab)
{
    QWidget *page = nullptr;
    if (tab == ScheduleTab && !m_schedule) {
        m_schedule = new SchedulePage(*m_binder, m_schedulePlace);
        connect(m_schedule, &SchedulePage::buttonCommand, this, &MainWindow::buttonCommand);
        connect(m_schedule, &SchedulePage::fieldEditingEnded, this, &MainWindow::fieldEditingEnded);
        page = m_schedule;
    } else if (tab == OptionsTab && !m_options) {
        m_options = new OptionsPage(*m_binder, m_optionsPlace);
        connect(m_options, &OptionsPage::buttonCommand, this, &MainWindow::buttonCommand);
        // A summary that arrived before the page existed is replayed into it.
        if (m_warningsSummary)
            m_options->showWarningsSummary(m_warningsSummary->first, m_warningsSummary->second);
        page = m_options;
    }
    if (!page)
        return;
    page->parentWidget()->layout()->addWidget(page);
    // A child made after its parent was shown stays hidden until shown itself.
    page->show();
    // A widget made now joins the end of the window's focus chain, after the bottom bar: Tab
    // would leave the tab bar for "Enable" before the page's fields. The bottom bar goes back
    // behind the page, as when every page was made with the window.
    QWidget *last = nullptr;
    // Walks the focus chain from the page while the widgets are its descendants, keeping the last
    // one that takes focus.
    for (QWidget *widget = page->nextInFocusChain(); page->isAncestorOf(widget);
         widget = widget->nextInFocusChain()) {
        if (widget->focusPolicy() != Qt::NoFocus)
            last = widget;
    }
    if (last) {
        // Puts Enable and Check Now after that widget: with page fields A and B, Tab then goes A,
        // B, Enable, Check Now.
        QWidget::setTabOrder(last, m_enable);
        QWidget::setTabOrder(m_enable, m_checkNow);
    }
}

QWidget *MainWindow::buildBottomBar(Settings &settings)
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 0);
    m_enable = new QCheckBox(tr("Enable"), bar);
    m_enable->setObjectName(QStringLiteral("RunClient"));
    auto *state = new WrappedLabel(QString(), bar);
    state->setForegroundRole(QPalette::PlaceholderText);
    m_checkStatus = new WrappedLabel(QString(), bar);
    m_checkStatus->setObjectName(QStringLiteral("checkStatus"));
    // Hidden until showCheckStatus gives it text.
    m_checkStatus->hide();
    m_checkNow = new QPushButton(tr("Check Now"), bar);
    m_checkNow->setObjectName(QStringLiteral("checkNow"));
    m_checkNow->setToolTip(tr("Checks every enabled folder now, showing the progress."));
    m_enable->setAccessibleDescription(
        tr("While this is on, cron checks your folders after you quit Tidewick"));
    m_tabs->setAccessibleName(tr("Pages"));
    m_tabs->setAccessibleDescription(tr("The watched folders, the schedule and the options"));
    row->addWidget(m_enable);
    row->addSpacing(10);
    row->addWidget(state, 1);
    row->addWidget(m_checkStatus, 1);
    row->addWidget(m_checkNow);
    // The button is the menu item's twin: it sends the same command and is enabled with it.
    QAction *item = m_menus->actionForTag(CommandTag::CheckNow);
    connect(m_checkNow, &QPushButton::clicked, this, [this] { emit menuCommand(CommandTag::CheckNow); });
    // QAction::changed also fires when the action is enabled or disabled, so the button follows
    // each change.
    connect(item, &QAction::changed, m_checkNow, [this, item] { m_checkNow->setEnabled(item->isEnabled()); });

    m_binder->bindChecked(m_enable, SettingsKeys::RunClient);
    // The binder is given the key the text depends on and the function that words it; settings is
    // captured by reference, so it must outlive the window.
    m_binder->bindLabel(state, {SettingsKeys::RunClient}, [&settings] {
        return settings.boolForKey(SettingsKeys::RunClient)
                   ? tr("Your folders are checked on schedule while Tidewick is not open.")
                   : tr("Checking is off: no folder is checked until you turn it on and quit.");
    });
    return bar;
}

// The short form ignores the title argument of the full form.
void MainWindow::setMenuValidator(std::function<bool(CommandTag tag)> validator)
{
    setMenuValidator(
        [validator = std::move(validator)](CommandTag tag, QString *) { return validator(tag); });
}

void MainWindow::setMenuValidator(std::function<bool(CommandTag tag, QString *title)> validator)
{
    m_menus->setValidator(std::move(validator));
    // Runs at once, so the menus reflect the new validator without waiting for a change.
    validateMenus();
}

void MainWindow::validateMenus()
{
    m_menus->validate();
    setWindowModified(m_folderList.modified());
}

// Only the two menu tags have a menu; any other tag, or a missing button, does nothing.
void MainWindow::popUpMenu(CommandTag tag)
{
    QMenu *menu = tag == CommandTag::OpenActionMenu ? m_menus->folderMenu()
                  : tag == CommandTag::OpenRuleMenu ? m_menus->ruleMenu()
                                                    : nullptr;
    QAbstractButton *button = m_folders->button(tag);
    if (!menu || !button)
        return;
    // Validated first so the menu opens with current enabled states.
    m_menus->validate();
    // The menu opens at the button's bottom-left corner.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void MainWindow::activate()
{
    // A minimised window is restored; show alone would leave it minimised.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void MainWindow::showCheckRunning(bool running)
{
    m_checkNow->setText(running ? tr("Checking…") : tr("Check Now"));
    // The running state can change which commands are enabled.
    validateMenus();
}

void MainWindow::showCheckStatus(const QString &text)
{
    m_checkStatus->setText(text);
    // Hidden when empty, so it takes no room beside the state text.
    m_checkStatus->setVisible(!text.isEmpty());
}

void MainWindow::showWarningsSummary(bool noneSuppressed, const QString &text)
{
    // Kept so that an Options page made later can be given it.
    m_warningsSummary.emplace(noneSuppressed, text);
    if (m_options)
        m_options->showWarningsSummary(noneSuppressed, text);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window is quitting: the delegate asks what must be asked and ends the program
    // itself when it may.
    event->ignore();
    emit quitRequested();
}

void MainWindow::showAbout()
{
    // The version comes from the application's own version setting.
    QMessageBox::about(this, tr("About Tidewick"),
                       tr("<p><b>Tidewick %1</b></p><p>Keeps your folders tidy: watched folders with rules, "
                          "checked on a schedule by cron.</p>")
                           .arg(QCoreApplication::applicationVersion()));
}
