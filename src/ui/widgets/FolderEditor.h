#pragma once

#include "Duck.h"
#include "RuleSheetHost.h"

#include <QObject>

#include <memory>

class FolderInfoWindow;
class MainWindow;
class QMenu;
class RuleSheet;

// Puts the editor together on a main window: the folder-list and rule-list controllers over the
// folders page's tables, the rule sheet, the folder information window and the folder table's
// context menu, and routes the buttons and menu items to them by tag.
class FolderEditor : public QObject, private RuleSheetHost
{
    Q_OBJECT

public:
    // The window and the services must outlive the editor.
    FolderEditor(MainWindow &window, const Duck::Services &services, QObject *parent = nullptr);
    ~FolderEditor() override;

    Duck &folders() { return *m_folders; }
    Duck &rules() { return *m_rules; }
    // Both made the first time they are needed: they are not part of the main window's first
    // frame.
    RuleSheet &sheet();
    FolderInfoWindow &infoWindow();
    QMenu *contextMenu() const { return m_contextMenu; }

    // Whether the editor answers for menu items with the tag.
    static bool handlesTag(CommandTag tag);
    // Whether the item is enabled; the delete items' *title is set to what they read.
    bool validateMenuItem(CommandTag tag, QString *title = nullptr) const;

public slots:
    // A menu item or button of the editor; other tags do nothing.
    void command(CommandTag tag);

private:
    // The rule controller's sheet: the real one, made when the first rule is edited.
    void beginSheet(const std::shared_ptr<Rule> &rule) override;
    bool commitEditing() override;
    void endSheet(int returnCode) override;
    QMenu *buildContextMenu();

    MainWindow &m_window;
    std::unique_ptr<Duck> m_folders;
    std::unique_ptr<Duck> m_rules;
    RuleSheet *m_sheet = nullptr;
    FolderInfoWindow *m_info = nullptr;
    Workspace *m_workspace;
    Bert *m_bert;
    QMenu *m_contextMenu;
};
