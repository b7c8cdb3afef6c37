#pragma once

#include "CommandTag.h"

#include <QHash>
#include <QWidget>

#include <memory>

class Folder;
class QAbstractButton;
class FolderList;
class FolderTableModel;
class MyTV;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableView;
class QToolButton;
class RuleTableModel;

// The first tab of the main window: the watched folders in a table (on/off and name) with the
// buttons that add and remove them, and beside it the selected folder's description
// ("show.info"), where its items are moved to, and its rules with the buttons that edit them.
// The page only shows; the buttons send their tags through buttonCommand().
class FoldersPage : public QWidget
{
    Q_OBJECT

public:
    // The smallest width of either side of the split between the folder table and the
    // description: the divider stops there.
    static constexpr int MinimumPaneWidth = 160;

    explicit FoldersPage(FolderList &folders, QWidget *parent = nullptr);

    MyTV *table() const { return m_table; }
    FolderTableModel *model() const { return m_model; }
    QTableView *ruleTable() const { return m_ruleTable; }
    RuleTableModel *ruleModel() const { return m_ruleModel; }
    // The button with that tag, or null.
    QAbstractButton *button(CommandTag tag) const;
    std::shared_ptr<Folder> currentFolder() const;

    // What the description shows now: the folder's texts, or the note for an empty list.
    QString descriptionText() const;
    QString movedToText() const;
    bool showsEmptyNote() const;

public slots:
    void showCurrentFolder();
    // Enables the buttons: rule commands need a folder, deleting a rule a second rule.
    void updateButtons();

signals:
    void buttonCommand(CommandTag tag);

private:
    // Puts the folder's description in its scroll area, once.
    void placeDescription();
    void selectFirstFolderIfNone();
    QToolButton *toolButton(const QString &text, const QString &name, const QString &toolTip, CommandTag tag);
    // The button that opens the pop-up menu of the folder or rule commands.
    QToolButton *menuButton(const QString &name, const QString &toolTip, CommandTag tag);
    QWidget *buildRules();

    FolderTableModel *m_model;
    RuleTableModel *m_ruleModel;
    MyTV *m_table;
    QTableView *m_ruleTable = nullptr;
    QStackedWidget *m_detail;
    QLabel *m_title;
    QLabel *m_path;
    QLabel *m_info;
    QLabel *m_movedTo;
    QScrollArea *m_descriptionScroll = nullptr;
    QWidget *m_description = nullptr;
    QHash<CommandTag, QAbstractButton *> m_buttons;
};
