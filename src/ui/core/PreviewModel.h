#pragma once

#include "PreviewRow.h"

#include <QAbstractTableModel>
#include <QList>

// The preview's rows: what the next check would do with each item and why. Rows only arrive (a
// batch at a time, as PreviewRun finds them) or all go at once; SortRole answers the raw values
// so a sorting proxy orders sizes as numbers and dates as dates.
class PreviewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ItemColumn = 0, ActionColumn, ReasonColumn, SizeColumn, ModifiedColumn, ColumnCount };
    static constexpr int SortRole = Qt::UserRole + 1;
    // The item's absolute path, in every column.
    static constexpr int PathRole = Qt::UserRole + 2;

    explicit PreviewModel(QObject *parent = nullptr);

    // Adds the rows at the end, announced as one insertion.
    void appendRows(const QList<PreviewRow> &rows);
    void clear();
    const PreviewRow &rowAt(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<PreviewRow> m_rows;
};
