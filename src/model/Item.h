#pragma once

#include "Archivable.h"
#include "PlistValue.h"

#include <QString>

#include <memory>

class KeyedUnarchiver;

// One file or folder found inside a watched folder at a check: its path, its file number, size,
// dates, when it was first seen and how many checks counted it. The checking client writes these;
// the application reads them back, counts them and moves their paths along with a moved folder.
class Item : public Archivable
{
public:
    Item() = default;
    explicit Item(PlistDictionary data)
        : m_data(std::move(data))
    { }

    // Describes the item at path without following a symbolic link: a link is described itself.
    // When nothing can be read (the item is gone) the record holds only the path, file number 0
    // and size 0.
    static std::shared_ptr<Item> withPath(const QString &path);

    PlistDictionary &data() { return m_data; }
    const PlistDictionary &data() const { return m_data; }

    QString path() const;
    void setPath(const QString &path);
    quint64 fileNumber() const;
    quint32 hits() const;

    // Counts one more check; the count wraps at 2^32 like the 32-bit counter it was.
    void incrHits();
    // The same file (file number) at the same path: a replaced file or a moved one is another item.
    bool isEqualToItem(const Item &other) const;

    // Archived under "idat": the data dictionary only.
    QString className() const override { return QStringLiteral("Item"); }
    void encodeWithCoder(KeyedArchiver &coder) const override;
    static std::shared_ptr<Item> decode(KeyedUnarchiver &coder);

private:
    PlistDictionary m_data;
};
