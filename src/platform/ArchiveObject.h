#pragma once

#include "Archivable.h"
#include "PlistValue.h"

#include <QList>
#include <QString>

#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// One node of an object graph as a keyed archive holds it: nothing (nil), a plain value, an
// array or a dictionary of further nodes, or one of the program's own records.
//
// Plain values are what property lists can hold: strings, numbers (booleans stay booleans,
// integers keep their signedness), dates and data, and arrays and dictionaries made only of
// those. They travel as one PlistValue, so a record's data dictionary goes in and comes out
// without being taken apart. Containers that hold records are arrays and dictionaries of
// ArchiveObject instead; the unarchiver answers a plain PlistValue for every container that turns
// out to hold plain values only.
//
// Copies share their contents. The archiver uses that sharing to tell objects apart: a record (the
// same pointer) or a container (the same shared contents) that is encoded twice is archived once
// and referred to twice, as Foundation does for the same object.
class ArchiveObject
{
public:
    enum class Kind { Null, Value, Array, Dictionary, Record };
    using List = QList<ArchiveObject>;
    using Entry = std::pair<QString, ArchiveObject>;
    using Entries = std::vector<Entry>;

    ArchiveObject() = default;
    // A null PlistValue makes a null object.
    ArchiveObject(const PlistValue &value);
    ArchiveObject(const QString &string);
    // A null pointer makes a null object.
    template <typename T, std::enable_if_t<std::is_base_of_v<Archivable, T>, int> = 0>
    ArchiveObject(std::shared_ptr<T> record)
    {
        if (record)
            m_value = std::shared_ptr<Archivable>(std::move(record));
    }

    static ArchiveObject array(List items);
    // Keys are kept in the order given; a later entry with the same key replaces an earlier one.
    static ArchiveObject dictionary(const Entries &entries);
    static ArchiveObject dictionary(Entries &&entries);
    template <typename T>
    static ArchiveObject records(const QList<std::shared_ptr<T>> &records)
    {
        List items;
        items.reserve(records.size());
        for (const std::shared_ptr<T> &record : records)
            items.append(ArchiveObject(record));
        return array(std::move(items));
    }

    Kind kind() const { return Kind(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isRecord() const { return kind() == Kind::Record; }
    // A plain value, scalar or container.
    bool isValue() const { return kind() == Kind::Value; }
    // True for both kinds of array (a plain PlistValue array, or a list of objects), and the same
    // for dictionaries.
    bool isArray() const;
    bool isDictionary() const;
    // Null, or a value, or containers holding nothing but those.
    bool isPlain() const;
    // The plain value the object holds when it is one (scalar or plain container), without a
    // copy; null for nil, records and containers of objects.
    const PlistValue *asValue() const { return std::get_if<PlistValue>(&m_value); }
    // Moves the plain value out (a null value unless the object is one); the object is null
    // afterwards.
    PlistValue takeValue();

    // The object as a plain value: the value itself, or containers converted; a null value when
    // the object is null or holds a record anywhere inside (see isPlain()).
    PlistValue toPlist() const;
    // The elements of an array of either kind; empty for anything else.
    List toList() const;
    // The entries of a dictionary of either kind, in their order; empty for anything else.
    Entries toEntries() const;
    // The number of elements or entries of a container; 0 for anything else.
    qsizetype count() const;
    // The value under key in a dictionary; null when there is none or this is no dictionary.
    ArchiveObject objectForKey(const QString &key) const;

    std::shared_ptr<Archivable> toRecord() const;
    template <typename T>
    std::shared_ptr<T> recordAs() const
    {
        return std::dynamic_pointer_cast<T>(toRecord());
    }
    // The records of an array, each of type T. *ok (when given) turns false and the list is
    // empty when an element is anything else; an empty array and null answer an empty list.
    template <typename T>
    QList<std::shared_ptr<T>> recordsAs(bool *ok = nullptr) const
    {
        QList<std::shared_ptr<T>> result;
        const List items = toList();
        result.reserve(items.size());
        for (const ArchiveObject &item : items) {
            std::shared_ptr<T> record = item.recordAs<T>();
            if (!record) {
                if (ok)
                    *ok = false;
                return {};
            }
            result.append(std::move(record));
        }
        if (ok)
            *ok = true;
        return result;
    }

    // What the archiver tells shared objects apart by: the record, or the shared contents of a
    // container. Null for scalars and nil, which are archived by value.
    const void *identity() const;

    // Values compare as PlistValue does, an array of objects equals a plain array with equal
    // elements (and the same for dictionaries, in any key order), records compare by identity.
    bool operator==(const ArchiveObject &other) const;
    bool operator!=(const ArchiveObject &other) const { return !(*this == other); }

private:
    // The order of the alternatives follows Kind.
    using Storage = std::variant<std::monostate, PlistValue, std::shared_ptr<const List>,
                                 std::shared_ptr<const Entries>, std::shared_ptr<Archivable>>;
    Storage m_value;
};
