#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class Folder;

// The items the last check of a folder found ("fist"), one row each: the name (the path inside
// the folder, with the full path as tooltip), the size and the two dates. The texts are the
// locale's; SortRole answers the raw values so a sorting proxy orders sizes as numbers and dates
// as dates.
//
// The model keeps its own copy of what it shows, taken by setFolder().
class ItemTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn = 0, SizeColumn, ModifiedColumn, CreatedColumn, ColumnCount };
    static constexpr int SortRole = Qt::UserRole + 1;
    // The item's full path, in every column.
    static constexpr int PathRole = Qt::UserRole + 2;

    explicit ItemTableModel(QObject *parent = nullptr);

    // Shows the folder's items; nullptr shows nothing.
    void setFolder(std::shared_ptr<const Folder> folder);
    // "1 item", "12 items", or that the folder was never checked; empty without a folder.
    QString countLine() const;

    // A size as people read it ("1 byte", "12 bytes", "3.4 MiB"), in the locale's format.
    static QString sizeText(quint64 bytes);
    QString pathAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Row
    {
        QString path;
        QString name;
        quint64 size = 0;
        QDateTime modified;
        QDateTime created;
    };

    QList<Row> m_rows;
    bool m_hasFolder = false;
    bool m_checked = false; // the folder has items of a check, maybe none
};
