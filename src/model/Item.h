#pragma once

#include "Archivable.h"
#include "PlistValue.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>

class KeyedUnarchiver;

// One file or folder found inside a watched folder at a check: its path, its file number, size,
// dates, when it was first seen and how many checks counted it. The checking client writes these;
// the application reads them back, counts them and moves their paths along with a moved folder.
class Item : public Archivable
{
public:
    Item() = default;
    explicit Item(PlistDictionary data);

    // Describes the item at path without following a symbolic link: a link is described itself.
    // When nothing can be read (the item is gone) the record holds only the path, file number 0
    // and size 0.
    static std::shared_ptr<Item> withPath(const QString &path);

    // The record's data dictionary. Changing it goes through the first: a record kept in its
    // fixed fields (see below) is a dictionary from then on. The second makes the dictionary
    // afresh from the fields each time: readers of a single value ask value() instead.
    PlistDictionary &data();
    PlistDictionary data() const;
    // The value under key, as data().value(key) answers it.
    PlistValue value(const QString &key) const;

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
    // A folder holds many thousands of records, nearly all of them as a check makes them: the
    // same seven keys in the same order, with values of the same types. Such a record keeps its
    // values in fields, a fifth of the memory of a dictionary, and gives the same dictionary
    // back (and the same archive) whenever asked; any other record stays a dictionary.
    struct Fields
    {
        QString path;
        PlistValue::Integer fileNumber;
        PlistValue::Integer size;
        PlistValue::Integer hits;
        double created = 0;
        double modified = 0;
        double firstSeen = 0;
    };
    static bool fitsFields(const PlistDictionary &data);
    void keepAsFields();
    PlistDictionary fieldsDictionary() const;

    PlistDictionary m_data;
    std::optional<Fields> m_fields; // the record in fields; m_data is empty then
};
