/*
 * Exposes the folder list as a two-column table of check box and name, and turns drags inside the
 * table and folder drops from the file manager into changes of that list. The model keeps a copy
 * of the list's order in m_rows and updates it only in the slots that answer the list's change
 * signals, each between the matching begin and end calls, so views see every change announced. Row
 * moves go through moveRows(), which edits the list itself and sets m_moving so those slots stay
 * silent while it does. Drops pass canDropMimeData() first, which uses dropRow(), localPaths(),
 * isValidDropPath() and draggedRows() to decide.
 */
#include "FolderTableModel.h"

#include "BundleLayout.h"
#include "FolderPolicy.h"
#include "Paths.h"

#include <Folder.h>
#include <FolderList.h>
#include <Keys.h>
#include <Paths.h>
#include <Plist.h>

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

// The local paths of a dropped file list, in the order they were dragged.
QStringList localPaths(const QMimeData *data)
{
    // Non-local URLs and URLs with an empty local path are skipped. The rest are cleaned, so
    // "/a/b/../c/" becomes "/a/c".
    QStringList paths;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(QDir::cleanPath(url.toLocalFile()));
    }
    return paths;
}

// On Linux a bundle is a folder laid out like ours (Contents/Info.plist) or named like one. A
// link is judged by its own name and by its target's.
bool isBundle(const QString &path)
{
    // The suffix test ignores case, so "Tool.APP" counts as a bundle just as "Tool.app" does.
    const auto bundleName = [](const QString &p) {
        return QFileInfo(p).fileName().endsWith(QLatin1StringView(".app"), Qt::CaseInsensitive);
    };
    // canonicalFilePath() resolves links and is empty for a path that does not exist, so a missing
    // target adds nothing to the name test.
    return bundleName(path) || bundleName(QFileInfo(path).canonicalFilePath()) ||
           QFileInfo::exists(BundleLayout(path).infoPlist());
}

} // namespace

// m_rows starts as a copy of the list's current order. From then on it changes only through the
// slots connected below.
FolderTableModel::FolderTableModel(FolderList &list, QObject *parent)
    : QAbstractTableModel(parent)
    , m_list(list)
    , m_rows(list.folderList())
{
    // The about-to and done signals are connected in pairs, so each begin call made by a slot is
    // closed by its partner.
    connect(&m_list, &FolderList::folderListAboutToBeReplaced, this,
            &FolderTableModel::listAboutToBeReplaced);
    connect(&m_list, &FolderList::folderListReplaced, this, &FolderTableModel::listReplaced);
    connect(&m_list, &FolderList::folderInserted, this, &FolderTableModel::folderInserted);
    connect(&m_list, &FolderList::folderAboutToBeRemoved, this, &FolderTableModel::folderAboutToBeRemoved);
    connect(&m_list, &FolderList::folderRemoved, this, &FolderTableModel::folderRemoved);
    connect(&m_list, &FolderList::folderReplaced, this, &FolderTableModel::folderReplaced);
}

// The column's identifier comes from the shared keys, and headerData() answers it for
// ColumnIdentifierRole.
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
    // Scans every column, so a new column needs only a case in columnIdentifier() to be found here
    // as well.
    for (int column = 0; column < ColumnCount; ++column) {
        if (columnIdentifier(column) == identifier)
            return column;
    }
    return -1;
}

std::shared_ptr<Folder> FolderTableModel::folderAt(int row) const
{
    // Out-of-range rows, including negative ones, give nullptr rather than an assertion.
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

QVariant FolderTableModel::data(const QModelIndex &index, int role) const
{
    // checkIndex() with ParentIsInvalid rejects an index from another model or one outside the
    // rows and columns, so the at() below stays in range.
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return {};
    const Folder &folder = *m_rows.at(index.row());
    switch (index.column()) {
    case EnabledColumn:
        if (role == Qt::CheckStateRole)
            return folder.isEnabled() ? Qt::Checked : Qt::Unchecked;
        // The check box shows no text; a screen reader names the folder it turns on.
        if (role == Qt::AccessibleTextRole)
            return tr("Check %1").arg(folder.name());
        // The same text as the column's header tooltip, so a screen reader gives the rule on each
        // check box.
        if (role == Qt::AccessibleDescriptionRole)
            return tr("Only folders that are on are checked.");
        break;
    case NameColumn:
        if (role == Qt::DisplayRole)
            return folder.name();
        if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole)
            return folder.path();
        break;
    default: break;
    }
    return {};
}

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

// An invalid index is the table's empty area, which is the only target that takes drops.
Qt::ItemFlags FolderTableModel::flags(const QModelIndex &index) const
{
    // Only the table itself takes drops, never a row, so every drop lands between rows.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    if (!checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == EnabledColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsDragEnabled;
}

bool FolderTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return false;
    if (index.column() != EnabledColumn || role != Qt::CheckStateRole)
        return false;
    // A partly checked or unreadable value counts as off.
    const bool on = value.toInt() == Qt::Checked;
    Folder &folder = *m_rows.at(index.row());
    // When the state is already the one asked for, this succeeds without emitting anything, so
    // views see no change.
    if (folder.isEnabled() == on)
        return true;
    folder.setEnabled(on);
    // update() may change the folder's texts, so dataChanged below covers the whole row and not
    // just the check box.
    folder.update();
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    emit folderChanged(index.row());
    return true;
}

bool FolderTableModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                                const QModelIndex &destinationParent, int destinationChild)
{
    // Example with 5 rows: sourceRow 3 and count 2 are accepted, but count 3 is refused because 3
    // + 3 > 5. destinationChild may be 5, meaning after the last row.
    const int rows = int(m_rows.size());
    if (sourceParent.isValid() || destinationParent.isValid() || count < 1 || sourceRow < 0 ||
        sourceRow + count > rows || destinationChild < 0 || destinationChild > rows)
        return false;
    // Moving rows into their own range or right behind themselves changes nothing.
    if (destinationChild >= sourceRow && destinationChild <= sourceRow + count)
        return false;
    // Qt rejects moves it cannot express as well, and then no signal has been sent.
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild))
        return false;

    // Each removal and insertion below makes the list emit its own signals. m_moving makes the row
    // slots ignore them, because beginMoveRows() already announced the whole move.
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
    // The copy is read back only after every change, so views see the new order right at
    // endMoveRows().
    m_rows = m_list.folderList();
    m_moving = false;

    endMoveRows();
    return true;
}

QStringList FolderTableModel::mimeTypes() const
{
    return {FolderRowType, QStringLiteral("text/uri-list")};
}

QMimeData *FolderTableModel::mimeData(const QModelIndexList &indexes) const
{
    // Several indexes of one row, one per column, give a single entry, and indexes of other models
    // are ignored.
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && index.model() == this && !rows.contains(index.row()))
            rows.append(index.row());
    }
    if (rows.isEmpty())
        return nullptr;
    // The rows are sorted so the payload is in ascending order whatever order the view selected
    // them in.
    std::sort(rows.begin(), rows.end());
    PlistArray array;
    for (int row : std::as_const(rows))
        array.append(PlistValue::integer(row, 4));
    const Result<QByteArray> bytes = Plist::write(PlistValue::array(array), Plist::Format::Binary);
    // If the list cannot be written there is nothing to drag, so nullptr is returned and no drag
    // starts.
    if (!bytes)
        return nullptr;
    auto *data = new QMimeData;
    data->setData(FolderRowType, *bytes);
    return data;
}

Qt::DropActions FolderTableModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions FolderTableModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

bool FolderTableModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                       const QModelIndex &parent) const
{
    Q_UNUSED(column);
    // A position outside this table refuses every drop, whatever the data holds.
    if (!data || dropRow(row, parent) < 0)
        return false;
    if (data->hasUrls()) {
        const QStringList paths = localPaths(data);
        // One acceptable path is enough to allow the drop. dropMimeData() then skips the others.
        return action == Qt::CopyAction && std::any_of(paths.cbegin(), paths.cend(), isValidDropPath);
    }
    return action == Qt::MoveAction && draggedRows(data).has_value();
}

bool FolderTableModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                    const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    int at = dropRow(row, parent);

    if (data->hasUrls()) {
        // The count is taken first so the answer below tells whether anything was added.
        const qsizetype before = m_list.countOfFolderList();
        const QStringList paths = localPaths(data);
        const QString home = Paths::home();
        for (const QString &path : paths) {
            // Each accepted path goes in at the next position, keeping the dragged order. m_moving
            // is false here, so folderInserted() announces each one.
            if (isValidDropPath(path) && (!m_admit || m_admit(path)))
                m_list.insertObjectInFolderListAtIndex(Folder::withPath(path, home), at++);
        }
        return m_list.countOfFolderList() > before;
    }

    // Single selection: a drag carries one row, and should it carry more only the first moves.
    const int from = draggedRows(data)->constFirst();
    // Example: from 0 dropped at 3 moves below the old row 2 and ends at row 2. A drop at the
    // row's own position, or the one just after it, leaves to equal to from.
    const int to = from < at ? at - 1 : at;
    // When to equals from nothing moves, and moveRows() would refuse it anyway, but folderMoved
    // still goes out so the view selects the row.
    if (to != from && !moveRows(QModelIndex(), from, 1, QModelIndex(), at))
        return false;
    emit folderMoved(to);
    return true;
}

bool FolderTableModel::isValidDropPath(const QString &path)
{
    if (path.isEmpty())
        return false;
    // The path is cleaned again here because the method is also called with paths that did not
    // come from localPaths().
    const QString clean = QDir::cleanPath(path);
    // isDir() follows links and is false for paths that do not exist. The system's own folders
    // are never checked, so they are not taken either.
    return QFileInfo(clean).isDir() && !isBundle(clean) &&
           FolderPolicy::riskOf(clean, Paths::home()) != FolderPolicy::Risk::SystemFolder;
}

// Example with 3 rows and an invalid parent: row 3 gives 3 (after the last row), row -1 gives 3 as
// well, and row 4 gives -1.
int FolderTableModel::dropRow(int row, const QModelIndex &parent) const
{
    const int rows = int(m_rows.size());
    if (parent.isValid()) {
        // A drop onto a row only counts when Qt leaves row at -1; the drop then goes above that
        // row.
        if (parent.model() != this || row != -1 || parent.row() >= rows)
            return -1;
        return parent.row();
    }
    if (row == -1)
        return rows;
    return row >= 0 && row <= rows ? row : -1;
}

std::optional<QList<int>> FolderTableModel::draggedRows(const QMimeData *data) const
{
    // Anything that is not this table's own row type is no row drag.
    if (!data->hasFormat(FolderRowType))
        return std::nullopt;
    const Result<PlistValue> payload = Plist::read(data->data(FolderRowType));
    if (!payload || !payload->isArray() || payload->toArray().isEmpty())
        return std::nullopt;
    QList<int> rows;
    for (const PlistValue &value : payload->toArray()) {
        // A single entry that is not an integer, or that names a missing row, refuses the whole
        // payload, so a drag from an older table layout moves nothing.
        if (!value.isInteger())
            return std::nullopt;
        const std::int64_t row = value.toInt64();
        if (row < 0 || row >= m_rows.size())
            return std::nullopt;
        rows.append(int(row));
    }
    return rows;
}

void FolderTableModel::refreshRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // Both columns are refreshed, since the name and the tooltip path may both have changed.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void FolderTableModel::listAboutToBeReplaced()
{
    // The reset starts before the list changes, so views do not read rows while m_rows is out of
    // date.
    beginResetModel();
}

void FolderTableModel::listReplaced()
{
    m_rows = m_list.folderList();
    endResetModel();
}

void FolderTableModel::folderInserted(qsizetype index)
{
    // During moveRows() the list's own insert, remove and replace signals belong to the move
    // already announced and must not be announced again.
    if (m_moving)
        return;
    beginInsertRows(QModelIndex(), int(index), int(index));
    // The inserted folder is read from the list at the same index, which the list has already
    // filled.
    m_rows.insert(index, m_list.objectInFolderListAtIndex(index));
    endInsertRows();
}

void FolderTableModel::folderAboutToBeRemoved(qsizetype index)
{
    if (m_moving)
        return;
    // Only begins the removal. folderRemoved() drops the row from the copy and ends it, so the two
    // signals must come as a pair.
    beginRemoveRows(QModelIndex(), int(index), int(index));
}

void FolderTableModel::folderRemoved(qsizetype index)
{
    if (m_moving)
        return;
    m_rows.removeAt(index);
    endRemoveRows();
}

void FolderTableModel::folderReplaced(qsizetype index)
{
    if (m_moving)
        return;
    // The replaced folder may have a new name and path, so the whole row is refreshed.
    m_rows[index] = m_list.objectInFolderListAtIndex(index);
    emit dataChanged(this->index(int(index), 0), this->index(int(index), ColumnCount - 1));
}
