/*
 * Presents a FolderList as a table model with an on/off checkbox column and a name column, and
 * keeps its own copy of the list's folder pointers in m_rows. Each change signal from the list
 * becomes the matching begin/end notification for views, with m_rows changed between the two
 * calls. Ticking the checkbox changes the folder and asks it to update. Rows are moved by removing
 * them from the list and inserting them again; m_moving is set meanwhile so that the list's own
 * insert and remove signals are ignored and views see one move instead.
 */
#include "FolderTableModel.h"

#include <Folder.h>
#include <FolderList.h>
#include <Keys.h>

// m_rows starts as a copy of the list's folders; from then on the signal handlers keep it equal to
// the list.
FolderTableModel::FolderTableModel(FolderList &list, QObject *parent)
    : QAbstractTableModel(parent)
    , m_list(list)
    , m_rows(list.folderList())
{
    connect(&m_list, &FolderList::folderListAboutToBeReplaced, this,
            &FolderTableModel::listAboutToBeReplaced);
    connect(&m_list, &FolderList::folderListReplaced, this, &FolderTableModel::listReplaced);
    connect(&m_list, &FolderList::folderInserted, this, &FolderTableModel::folderInserted);
    connect(&m_list, &FolderList::folderAboutToBeRemoved, this, &FolderTableModel::folderAboutToBeRemoved);
    connect(&m_list, &FolderList::folderRemoved, this, &FolderTableModel::folderRemoved);
    connect(&m_list, &FolderList::folderReplaced, this, &FolderTableModel::folderReplaced);
}

// Identifiers are the folder key strings; a column without one gives an empty string, and
// columnForIdentifier answers -1 when no column matches.
QString FolderTableModel::columnIdentifier(int column)
{
    switch (column) {
    case EnabledColumn: return TheEnabledKey;
    case NameColumn: return TheNameKey;
    default: return {};
    }
}

int FolderTableModel::columnForIdentifier(const QString &identifier)
{
    for (int column = 0; column < ColumnCount; ++column) {
        if (columnIdentifier(column) == identifier)
            return column;
    }
    return -1;
}

// Out-of-range rows give a null pointer instead of asserting, so callers can pass a selection row
// unchecked.
std::shared_ptr<Folder> FolderTableModel::folderAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    return m_rows.at(row);
}

int FolderTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FolderTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

// checkIndex rejects rows and columns out of range and any index with a parent. The name cell
// shows the folder's name, with its full path as the tooltip.
QVariant FolderTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return {};
    const Folder &folder = *m_rows.at(index.row());
    switch (index.column()) {
    case EnabledColumn:
        if (role == Qt::CheckStateRole)
            return folder.isEnabled() ? Qt::Checked : Qt::Unchecked;
        break;
    case NameColumn:
        if (role == Qt::DisplayRole)
            return folder.name();
        if (role == Qt::ToolTipRole)
            return folder.path();
        break;
    default: break;
    }
    return {};
}

// Vertical headers and out-of-range sections go to the base class. ColumnIdentifierRole gives the
// same key that columnForIdentifier takes.
QVariant FolderTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == ColumnIdentifierRole)
        return columnIdentifier(section);
    if (role == Qt::DisplayRole)
        return section == EnabledColumn ? tr("On") : tr("Folder");
    if (role == Qt::ToolTipRole && section == EnabledColumn)
        return tr("Only folders that are on are checked.");
    return {};
}

Qt::ItemFlags FolderTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == EnabledColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

// Only the checkbox is editable. Any value other than Qt::Checked, PartiallyChecked included,
// turns the folder off. Setting the state the folder already has returns true without calling
// update() or emitting anything.
bool FolderTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return false;
    if (index.column() != EnabledColumn || role != Qt::CheckStateRole)
        return false;
    const bool on = value.toInt() == Qt::Checked;
    Folder &folder = *m_rows.at(index.row());
    if (folder.isEnabled() == on)
        return true;
    folder.setEnabled(on);
    folder.update();
    // The whole row is reported, from column 0 to the last, not only the checkbox cell.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    emit folderChanged(index.row());
    return true;
}

// Works on the list itself rather than only on m_rows, so the new order reaches the FolderList and
// everything else that observes it.
bool FolderTableModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                                const QModelIndex &destinationParent, int destinationChild)
{
    const int rows = int(m_rows.size());
    if (sourceParent.isValid() || destinationParent.isValid() || count < 1 || sourceRow < 0 ||
        sourceRow + count > rows || destinationChild < 0 || destinationChild > rows)
        return false;
    // Moving rows into their own range or right behind themselves changes nothing.
    if (destinationChild >= sourceRow && destinationChild <= sourceRow + count)
        return false;
    // beginMoveRows also refuses moves it considers invalid, and then nothing has been changed
    // yet.
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild))
        return false;

    // Must be set before the first removal: the list emits a signal for every removal and
    // insertion, and handling them as well would report the rows twice inside the move.
    m_moving = true;
    QList<std::shared_ptr<Folder>> moved;
    for (int i = 0; i < count; ++i) {
        moved.append(m_list.objectInFolderListAtIndex(sourceRow));
        m_list.removeObjectFromFolderListAtIndex(sourceRow);
    }
    // The removal shifted later entries up.
    int to = destinationChild > sourceRow ? destinationChild - count : destinationChild;
    for (const std::shared_ptr<Folder> &folder : std::as_const(moved))
        m_list.insertObjectInFolderListAtIndex(folder, to++);
    // m_rows is taken whole from the list once it has settled, before endMoveRows lets views read
    // it again.
    m_rows = m_list.folderList();
    m_moving = false;

    endMoveRows();
    return true;
}

void FolderTableModel::refreshRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void FolderTableModel::listAboutToBeReplaced()
{
    beginResetModel();
}

// m_rows is replaced only between beginResetModel and endResetModel, so views never see the old
// row count with the new folders.
void FolderTableModel::listReplaced()
{
    m_rows = m_list.folderList();
    endResetModel();
}

// The list has already inserted the folder, so it is read back from the list at the same index.
void FolderTableModel::folderInserted(qsizetype index)
{
    if (m_moving)
        return;
    beginInsertRows(QModelIndex(), int(index), int(index));
    m_rows.insert(index, m_list.objectInFolderListAtIndex(index));
    endInsertRows();
}

// beginRemoveRows here and endRemoveRows in folderRemoved must come as a pair; the list emits
// these two signals around the removal.
void FolderTableModel::folderAboutToBeRemoved(qsizetype index)
{
    if (m_moving)
        return;
    beginRemoveRows(QModelIndex(), int(index), int(index));
}

void FolderTableModel::folderRemoved(qsizetype index)
{
    if (m_moving)
        return;
    m_rows.removeAt(index);
    endRemoveRows();
}

// A replacement keeps the row count, so only a change of the row's data is reported.
void FolderTableModel::folderReplaced(qsizetype index)
{
    if (m_moving)
        return;
    m_rows[index] = m_list.objectInFolderListAtIndex(index);
    emit dataChanged(this->index(int(index), 0), this->index(int(index), ColumnCount - 1));
}
