#pragma once

#include "CommandTag.h"

#include <QMainWindow>

#include <functional>
#include <optional>
#include <utility>

class FolderList;
class FoldersPage;
class MainWindowMenus;
class OptionsPage;
class PageBinder;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class SchedulePage;
class Settings;
class ValueTransformerRegistry;

// The main window ("main"): the tab view ("tabv") with the folders, the schedule and the options,
// the "Enable" check box at the bottom, and the menu bar. It shows and forwards; the delegate
// decides what the commands do and when the program may close.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum Tab { FoldersTab = 0, ScheduleTab = 1, OptionsTab = 2 };

    // Everything must outlive the window.
    MainWindow(Settings &settings, FolderList &folders, const ValueTransformerRegistry &transformers,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    QTabWidget *tabView() const { return m_tabs; }
    FoldersPage *foldersPage() const { return m_folders; }
    // The Schedule and Options pages are made the first time their tab is chosen, or asked for
    // here: the first frame shows only the Folders page.
    SchedulePage *schedulePage();
    OptionsPage *optionsPage();
    MainWindowMenus *menus() const { return m_menus; }
    QCheckBox *enableBox() const { return m_enable; }
    // The bottom bar's Check Now button, and the line saying how the last check went.
    QPushButton *checkNowButton() const { return m_checkNow; }
    QLabel *checkStatus() const { return m_checkStatus; }

    // Whether a menu item with the tag is enabled (the delegate's validateMenuItem).
    void setMenuValidator(std::function<bool(CommandTag tag)> validator);
    // The same, where the validator may also change what an item reads (the delete items).
    void setMenuValidator(std::function<bool(CommandTag tag, QString *title)> validator);

    // The default size: everything fits without scrolling.
    static QSize defaultSize() { return {780, 520}; }

public slots:
    // Checks the tagged menu items again (after the folder list was loaded, saved or changed).
    void validateMenus();
    // Brings the window to the front (a second start of the program asks for this).
    void activate();
    // Opens the menu of the folder commands (OpenActionMenu) or of the rule commands
    // (OpenRuleMenu) in the place of the button that asked for it.
    void popUpMenu(CommandTag tag);
    // A check started from here runs (the button says so) or ended.
    void showCheckRunning(bool running);
    // How the check started from here goes, or how it ended.
    void showCheckStatus(const QString &text);
    // The Options page's warnings check box and the line beside it (kept until the page is made).
    void showWarningsSummary(bool noneSuppressed, const QString &text);

signals:
    void menuCommand(CommandTag tag);
    // A button or check box of a page; checked is the check box's state now.
    void buttonCommand(CommandTag tag, bool checked);
    // The user finished typing into a field of the Schedule page (SchedulePage::fieldEditingEnded).
    void fieldEditingEnded(int tag);
    // Help with an anchor; empty for the book's contents.
    void helpRequested(const QString &anchor);
    // The window's close button or the Quit item: the delegate decides whether the program ends.
    void quitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildBottomBar(Settings &settings);
    // Makes the page of that tab if it is not made yet.
    void makePage(int tab);
    void showAbout();

    PageBinder *m_binder;
    QTabWidget *m_tabs;
    FoldersPage *m_folders;
    // The tabs' widgets of the pages made later, which take the page when it is made.
    QWidget *m_schedulePlace;
    QWidget *m_optionsPlace;
    SchedulePage *m_schedule = nullptr;
    OptionsPage *m_options = nullptr;
    std::optional<std::pair<bool, QString>> m_warningsSummary;
    QCheckBox *m_enable = nullptr;
    QPushButton *m_checkNow = nullptr;
    QLabel *m_checkStatus = nullptr;
    MainWindowMenus *m_menus;
    FolderList &m_folderList;
};
