#pragma once

#include "CommandTag.h"
#include "PlistValue.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Bert;
class Folder;
class FolderChooser;
class FolderTableModel;
class QItemSelectionModel;
class Rule;
class RuleSheetHost;
class RuleTableModel;
class Workspace;

// The controller behind the two editable lists of the main window: as the folder-list
// controller it adds, removes, opens and refreshes watched folders and shows the folder
// information window; as the rule-list controller (whose "bank" is the folder-list controller) it
// adds, deletes and edits the rules of the folder selected there, through the rule sheet.
//
// Commands arrive as tags, as the buttons and menu items send them; a tag a command does not
// know does nothing. Duck holds no widgets: the choosers, the alerts, the workspace and the
// rule sheet are services, and the views share its selection model.
class Duck : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        Bert *bert = nullptr;
        FolderChooser *chooser = nullptr;
        Workspace *workspace = nullptr;
        // An application-modal panel with a title, a message and one button (not through Bert:
        // it cannot be switched off).
        std::function<void(const QString &title, const QString &message, const QString &button)> alertPanel;
        // Whether the user may delete the folder / create files in it; FileAccess when empty.
        std::function<bool(const QString &path)> mayDelete;
        std::function<bool(const QString &path)> mayWrite;
        // The home folder new folders' references are relative to and choosers start in;
        // Paths::home() when empty.
        QString home;
    };

    // The folder-list controller over the folder table's model. The selection model is the one
    // the views share (the controller makes its own when none is given).
    Duck(FolderTableModel *folders, const Services &services, QItemSelectionModel *selection = nullptr,
         QObject *parent = nullptr);
    // The rule-list controller: its content follows the selection of bank.
    Duck(RuleTableModel *rules, Duck *bank, const Services &services,
         QItemSelectionModel *selection = nullptr, QObject *parent = nullptr);
    ~Duck() override;

    bool isFolderList() const { return m_folders != nullptr; }
    // The views of this controller's list use this selection model.
    QItemSelectionModel *selectionModel() const { return m_selection; }
    // The selected row, -1 when nothing is selected.
    int selectionIndex() const;
    void setSelectionIndex(int row);
    bool canRemove() const { return selectionIndex() >= 0; }

    // The folder the rule commands work on: the folder selected in the folder-list controller.
    std::shared_ptr<Folder> currentFolder() const;
    int currentFolderRow() const;
    std::shared_ptr<Rule> selectedRule() const;

    // The main window, which alerts and choosers belong to.
    void setMain(QObject *main) { m_main = main; }
    void setSheet(RuleSheetHost *sheet) { m_sheet = sheet; }
    // While the rule sheet is open: the rule's data as it was when the sheet opened.
    const std::optional<PlistDictionary> &savedRuleData() const { return m_data; }
    bool sheetIsOpen() const { return m_data.has_value(); }

    // Whether a menu item with the tag is enabled; for the delete items, *title (when given) is
    // set to what the item reads.
    bool validateMenuItem(CommandTag tag, QString *title = nullptr) const;

    // Changes one setting of the current folder (the information window's controls) and lets it
    // rebuild its description. Keys whose stored type is fixed keep it.
    void setFolderValue(const QString &key, const PlistValue &value);
    // Sets the action ("play"). Choosing the "Moved To" folder action without a destination asks
    // for one; when the user cancels, the action stays as it was. Answers whether it changed.
    bool setFolderAction(qint64 action);

    // Whether a folder the user chose or dropped may be watched: never a system folder; the home
    // folder, or one holding it, only when the user says so.
    bool mayWatch(const QString &path);

public slots:
    void add(CommandTag tag);
    void remove(CommandTag tag);
    void btnx(CommandTag tag);
    void menu(CommandTag tag);
    void dick(CommandTag tag);
    // The current folder rebuilds its description; the views hear of it.
    void refreshCurrentFolder();

signals:
    // The folder information window should come to the front (folder table's double click).
    void infoWindowRequested();
    // The current folder's data or texts changed.
    void currentFolderChanged();

private:
    void addFolder();
    void removeFolder();
    void addRule(CommandTag tag);
    void deleteRule();
    void acceptSheet();
    void cancelSheet();
    bool chooseMoveToFolder();
    void followBank();
    Duck &folderList();
    const Duck &folderList() const;
    bool mayDelete(const QString &path) const;
    bool mayWrite(const QString &path) const;
    QString home() const;

    Services m_services;
    FolderTableModel *m_folders = nullptr;
    RuleTableModel *m_rules = nullptr;
    Duck *m_bank = nullptr;
    QItemSelectionModel *m_selection = nullptr;
    QPointer<QObject> m_main;
    RuleSheetHost *m_sheet = nullptr;
    std::optional<PlistDictionary> m_data;
};
