#pragma once

#include <functional>

#include <QAbstractTableModel>
#include <QList>

#include <memory>
#include <optional>

class Folder;
class FolderList;

// The drag type of rows dragged within the folder table. Its data is a property list: an array of
// the dragged row numbers. Only the table itself makes it; other programs offer file lists.
inline const QString FolderRowType = QStringLiteral("Fart");

// The folder table's rows: row n is folder n of the folder list, never sorted or filtered (drops
// and tooltips index the list with the table's row numbers). Column 0 ("ison") is the folder's
// check box, column 1 ("name") its name with the full path as tooltip.
//
// The model follows the list's change signals. It keeps its own copy of the row order, so views
// and proxies see the rows as they were until each change is announced.
//
// Drag and drop: rows are dragged as FolderRowType and dropped back as a move; folders dropped
// from the file manager ("text/uri-list") are added where they land. A drop always goes between
// rows, above the row it names.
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

    // FolderRowType, then "text/uri-list".
    QStringList mimeTypes() const override;
    // FolderRowType holding the rows of the indexes, each once, in ascending order.
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    // A drop goes above `row`; row -1 means above parent's row, or after the last row when parent
    // is invalid. Data without a file list is a row drag of this table and needs MoveAction; a
    // file list needs CopyAction and at least one path that isValidDropPath() accepts.
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    // A row drag moves the first dragged row there and emits folderMoved(), also when it lands
    // where it was. A file list adds a folder for each acceptable path, in the dropped order, all
    // together at the drop position; true when the list grew.
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // Whether a dropped path can become a watched folder: an existing folder (or a link to one)
    // that is not a bundle. The add-folder command's chooser offers folders only, so this refuses
    // plain files too.
    // Asked for each dropped folder that isValidDropPath() accepts, before it is added (the
    // editor asks the user about the home folder there); all are added when none is set.
    void setAdmission(std::function<bool(const QString &path)> admit) { m_admit = std::move(admit); }
    static bool isValidDropPath(const QString &path);

public slots:
    // Tells the views that the folder in that row changed (its name, its texts).
    void refreshRow(int row);

signals:
    // The user changed the folder in that row through the table.
    void folderChanged(int row);
    // A row drag ended with the dragged folder in that row; the view selects it.
    void folderMoved(int row);

private:
    void listAboutToBeReplaced();
    void listReplaced();
    void folderInserted(qsizetype index);
    void folderAboutToBeRemoved(qsizetype index);
    void folderRemoved(qsizetype index);
    void folderReplaced(qsizetype index);

    // The row a drop goes above, or -1 when the position is not one of this table.
    int dropRow(int row, const QModelIndex &parent) const;
    // The rows of a FolderRowType payload in the order it lists them; nothing when the payload is
    // malformed, empty or names a row the table does not have.
    std::optional<QList<int>> draggedRows(const QMimeData *data) const;

    FolderList &m_list;
    QList<std::shared_ptr<Folder>> m_rows;
    // Set while moveRows() changes the list: the removals and insertions it causes are one move.
    bool m_moving = false;
    std::function<bool(const QString &path)> m_admit;
};
