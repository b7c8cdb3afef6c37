/*
 * Shows the items of one folder's last check as a read-only table of name, size, modified date and
 * created date. setFolder() resets the model and copies each item into a Row, so later changes to
 * the folder are not seen until setFolder() is called again. data() answers the locale's text for
 * DisplayRole and the raw size or date for SortRole. countLine() tells apart no folder, a folder
 * never checked, and a checked folder with its count.
 */
#include "ItemTableModel.h"

#include "Folder.h"
#include "Keys.h"
#include "Texts.h"
#include "Values.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// A missing key or a value that is not a date gives an invalid QDateTime, which sorts as no date
// and shows as empty text.
QDateTime dateOf(const Item &item, const QString &key)
{
    const PlistValue value = item.value(key);
    return value.isDate() ? value.toDateTime() : QDateTime();
}

QString dateText(const QDateTime &date)
{
    // Dates are shown in local time in the locale's short format. An invalid date gives an empty
    // string.
    return date.isValid() ? QLocale().toString(date.toLocalTime(), QLocale::ShortFormat) : QString();
}

} // namespace

ItemTableModel::ItemTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void ItemTableModel::setFolder(std::shared_ptr<const Folder> folder)
{
    beginResetModel();
    m_rows.clear();
    // m_hasFolder and m_checked are set inside the reset so countLine() and the rows change
    // together.
    m_hasFolder = folder != nullptr;
    m_checked = folder && folder->items().has_value();
    if (m_checked) {
        QString prefix = folder->path();
        // The trailing slash keeps a sibling such as "/a/Docs2/x" from being treated as inside
        // "/a/Docs".
        if (!prefix.endsWith(u'/'))
            prefix += u'/';
        m_rows.reserve(folder->items()->size());
        for (const std::shared_ptr<Item> &item : *folder->items()) {
            // Null entries are skipped, so the row count can be lower than the size reserved.
            if (!item)
                continue;
            Row row;
            row.path = item->path();
            // With deep checking the items lie at any depth: the path inside the folder tells
            // them apart where the bare names would not.
            row.name = row.path.startsWith(prefix) ? row.path.mid(prefix.size()) : row.path;
            row.size = Values::toUnsigned(item->value(TheSizeKey));
            row.modified = dateOf(*item, TheMdDateKey);
            row.created = dateOf(*item, TheCrDateKey);
            m_rows.append(std::move(row));
        }
    }
    endResetModel();
}

QString ItemTableModel::countLine() const
{
    if (!m_hasFolder)
        return {};
    if (!m_checked)
        return tr("Tidewick has not checked this folder yet.");
    // Worded as the folder's own count (Folder::updateItemCount).
    const qsizetype count = m_rows.size();
    // The "Folder" translation context is used so this line reads the same as the folder's own
    // count wherever it is translated.
    return count == 1
               ? QCoreApplication::translate("Folder", "1 item")
               : Texts::fill(QCoreApplication::translate("Folder", "%d items"), {QString::number(count)});
}

QString ItemTableModel::pathAt(int row) const
{
    // Rows out of range give an empty path instead of an assertion.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).path : QString();
}

int ItemTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ItemTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant ItemTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    // The full path answers in every column, so a tooltip or a path lookup works whichever column
    // the view asks.
    if (role == Qt::ToolTipRole || role == PathRole)
        return row.path;
    const int column = index.column();
    if (role == Qt::TextAlignmentRole && column == SizeColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != SortRole)
        return {};
    const bool display = role == Qt::DisplayRole;
    switch (column) {
    case NameColumn: return row.name;
    // DisplayRole gets the formatted size and SortRole the raw number, so 900 bytes sorts before 2
    // KiB.
    case SizeColumn: return display ? QVariant(ItemTableModel::sizeText(row.size)) : QVariant(row.size);
    case ModifiedColumn: return display ? QVariant(dateText(row.modified)) : QVariant(row.modified);
    case CreatedColumn: return display ? QVariant(dateText(row.created)) : QVariant(row.created);
    default: return {};
    }
}

QVariant ItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn: return tr("Name");
    case SizeColumn: return tr("Size");
    case ModifiedColumn: return tr("Modified");
    // The range check above leaves only CreatedColumn for the default case.
    default: return tr("Created");
    }
}

Qt::ItemFlags ItemTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QString ItemTableModel::sizeText(quint64 bytes)
{
    // The locale's own text reads "1 bytes".
    return bytes == 1 ? tr("1 byte") : QLocale().formattedDataSize(qint64(bytes));
}
