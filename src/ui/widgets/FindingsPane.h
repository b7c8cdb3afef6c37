#pragma once

#include <QWidget>

#include <memory>

class Folder;
class ItemTableModel;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class Workspace;

// The "Last Check" tab of the folder information window: how many items the last check found,
// and those items in a table sorted by a click on a column's header. "Show in File Manager" (or
// a double click on a row) shows the selected item in the file manager.
class FindingsPane : public QWidget
{
    Q_OBJECT

public:
    // workspace may be null: then items cannot be shown and the button is hidden. It must
    // outlive the pane.
    explicit FindingsPane(Workspace *workspace, QWidget *parent = nullptr);

    // Shows the items of the folder's last check; nullptr shows nothing.
    void setFolder(std::shared_ptr<const Folder> folder);

    ItemTableModel *model() const { return m_model; }
    QSortFilterProxyModel *proxy() const { return m_proxy; }
    QTableView *table() const { return m_table; }
    QLabel *countLabel() const { return m_count; }
    QPushButton *showButton() const { return m_show; }

public slots:
    // Shows the selected item in the file manager; nothing without a selection.
    void showSelectedItem();

private:
    void showItem(int sourceRow);
    void updateButton();
    int selectedSourceRow() const;

    Workspace *m_workspace;
    ItemTableModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QLabel *m_count;
    QTableView *m_table;
    QPushButton *m_show;
};
