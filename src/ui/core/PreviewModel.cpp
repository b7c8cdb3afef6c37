/*
 * Holds the preview rows in arrival order and shows them as a read-only table of item, action,
 * reason, size and modified date. appendRows() adds each batch at the end as one insertion, and
 * clear() removes everything with a single reset. data() answers the locale's text for DisplayRole
 * and raw values for SortRole, which a sorting proxy uses.
 */
#include "PreviewModel.h"

#include "ItemTableModel.h"

#include <QLocale>

PreviewModel::PreviewModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void PreviewModel::appendRows(const QList<PreviewRow> &rows)
{
    // An empty batch returns early, because an insertion with last below first would be an invalid
    // range.
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    // Example: with 5 rows and a batch of 3, the insertion covers rows 5 to 7.
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.append(rows);
    endInsertRows();
}

void PreviewModel::clear()
{
    // An empty model returns without a reset, so views keep their state when there is nothing to
    // remove.
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int PreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant PreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return {};
    const PreviewRow &row = m_rows.at(index.row());
    // PathRole gives the absolute path in any column, while the item column shows displayPath and
    // uses the full path as its tooltip.
    if (role == PathRole || (role == Qt::ToolTipRole && index.column() == ItemColumn))
        return row.path;
    const int column = index.column();
    if (role == Qt::ToolTipRole && column == ReasonColumn)
        return row.reason; // long reasons are cut off in the column
    if (role == Qt::TextAlignmentRole && column == SizeColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != SortRole)
        return {};
    const bool display = role == Qt::DisplayRole;
    switch (column) {
    case ItemColumn: return row.displayPath;
    case ActionColumn: return row.action;
    case ReasonColumn: return row.reason;
    case SizeColumn: return display ? QVariant(ItemTableModel::sizeText(row.size)) : QVariant(row.size);
    case ModifiedColumn:
        // The date is converted to local time before the locale formats it, and SortRole keeps the
        // QDateTime so dates sort in time order.
        return display ? QVariant(QLocale().toString(row.modified.toLocalTime(), QLocale::ShortFormat))
                       : QVariant(row.modified);
    default: return {};
    }
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ItemColumn: return tr("Item");
    case ActionColumn: return tr("Action");
    case ReasonColumn: return tr("Reason");
    case SizeColumn: return tr("Size");
    // The range check above leaves only ModifiedColumn for the default case.
    default: return tr("Modified");
    }
}

Qt::ItemFlags PreviewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
