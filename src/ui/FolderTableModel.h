#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <memory>

class Folder;
class FolderList;

// The folder table's rows: row n is folder n of the folder list, never sorted or filtered (drops
// and tooltips index the list with the table's row numbers). Column 0 ("ison") is the folder's
// check box, column 1 ("name") its name with the full path as tooltip.
//
// The model follows the list's change signals. It keeps its own copy of the row order, so views
// and proxies see the rows as they were until each change is announced.
class FolderTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { EnabledColumn = 0, NameColumn = 1, ColumnCount };
    // headerData() answers the column's identifier for this role.
    static constexpr int ColumnIdentifierRole = Qt::UserRole + 1;

    // The list must outlive the model.
    explicit FolderTableModel(FolderList &list, QObject *parent = nullptr);

    // "ison" and "name"; empty for any other column.
    static QString columnIdentifier(int column);
    // The column with that identifier, or -1.
    static int columnForIdentifier(const QString &identifier);

    FolderList &folderList() const { return m_list; }
    std::shared_ptr<Folder> folderAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The check box of the "ison" column switches the folder on or off and rebuilds its texts.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Moves folders within the list (as a drag inside the table does): the rows are taken out
    // and put back before destinationChild, an index of the list as it was before the move.
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;

public slots:
    // Tells the views that the folder in that row changed (its name, its texts).
    void refreshRow(int row);

signals:
    // The user changed the folder in that row through the table.
    void folderChanged(int row);

private:
    void listAboutToBeReplaced();
    void listReplaced();
    void folderInserted(qsizetype index);
    void folderAboutToBeRemoved(qsizetype index);
    void folderRemoved(qsizetype index);
    void folderReplaced(qsizetype index);

    FolderList &m_list;
    QList<std::shared_ptr<Folder>> m_rows;
    // Set while moveRows() changes the list: the removals and insertions it causes are one move.
    bool m_moving = false;
};
