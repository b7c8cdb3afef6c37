#pragma once

#include <QWidget>

#include <memory>

class Folder;
class FolderList;
class FolderTableModel;
class QLabel;
class QStackedWidget;
class QTableView;

// The first tab of the main window: the watched folders in a table (on/off and name) beside the
// selected folder's description ("show.info") and where its items are moved to.
class FoldersPage : public QWidget
{
    Q_OBJECT

public:
    // The smallest width of the folder table beside the description.
    static constexpr int MinimumListWidth = 160;

    explicit FoldersPage(FolderList &folders, QWidget *parent = nullptr);

    QTableView *table() const { return m_table; }
    FolderTableModel *model() const { return m_model; }
    std::shared_ptr<Folder> currentFolder() const;

    // What the description shows now: the folder's texts, or the note for an empty list.
    QString descriptionText() const;
    QString movedToText() const;
    bool showsEmptyNote() const;

public slots:
    void showCurrentFolder();

private:
    void selectFirstFolderIfNone();

    FolderTableModel *m_model;
    QTableView *m_table;
    QStackedWidget *m_detail;
    QLabel *m_title;
    QLabel *m_path;
    QLabel *m_info;
    QLabel *m_movedTo;
};
