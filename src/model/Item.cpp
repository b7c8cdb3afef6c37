/*
 * Holds one item record from a folder's check, either as the archived dictionary or, when that
 * dictionary has exactly the seven expected keys in order with the expected types, as typed fields
 * with the dictionary cleared. Readers (path, value, const data) serve both forms; the mutable
 * data() turns fields back into a dictionary for good, so edits through it land in one place.
 * withPath builds a fresh record from the file's status, and encoding writes whichever form is
 * held as one dictionary.
 */
#include "Item.h"

#include "KeyedArchiver.h"
#include "KeyedUnarchiver.h"
#include "Keys.h"
#include "Paths.h"
#include "Values.h"

#include <QDateTime>
#include <QFile>

#include <array>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

PlistValue dateFrom(const struct statx_timestamp &t)
{
    // Nanoseconds become a fraction: tv_sec 100 and tv_nsec 500000000 give 100.5 seconds since
    // 1970 before the shift to the reference epoch.
    return PlistValue::date(double(t.tv_sec) - PlistValue::UnixToReferenceOffset + double(t.tv_nsec) / 1e9);
}

} // namespace

namespace {

PlistValue integerValue(const PlistValue::Integer &i)
{
    // Keeps the signedness and width the value was read with, so a record rebuilt from fields
    // encodes its integers as they were read.
    return i.isUnsigned ? PlistValue::unsignedInteger(i.bits, i.width)
                        : PlistValue::integer(std::int64_t(i.bits), i.width);
}

} // namespace

Item::Item(PlistDictionary data)
    : m_data(std::move(data))
{
    keepAsFields();
}

bool Item::fitsFields(const PlistDictionary &data)
{
    static const std::array<std::pair<const QString *, PlistValue::Type>, 7> layout{{
        {&ThePathKey, PlistValue::Type::String},
        {&TheFnumKey, PlistValue::Type::Integer},
        {&TheSizeKey, PlistValue::Type::Integer},
        {&TheCrDateKey, PlistValue::Type::Date},
        {&TheMdDateKey, PlistValue::Type::Date},
        {&TheInDateKey, PlistValue::Type::Date},
        {&TheHitCountKey, PlistValue::Type::Integer},
    }};
    const std::vector<PlistDictionary::Entry> &entries = data.entries();
    // An extra, missing or reordered key keeps the record a dictionary, so keys this program does
    // not know survive.
    if (entries.size() != layout.size())
        return false;
    for (size_t i = 0; i < layout.size(); ++i) {
        if (entries[i].first != *layout[i].first || entries[i].second.type() != layout[i].second)
            return false;
    }
    return true;
}

void Item::keepAsFields()
{
    if (!fitsFields(m_data))
        return;
    const std::vector<PlistDictionary::Entry> &entries = m_data.entries();
    Fields fields;
    fields.path = entries[0].second.toString();
    fields.fileNumber = entries[1].second.integerValue();
    fields.size = entries[2].second.integerValue();
    fields.created = entries[3].second.toDate();
    fields.modified = entries[4].second.toDate();
    fields.firstSeen = entries[5].second.toDate();
    fields.hits = entries[6].second.integerValue();
    m_fields = std::move(fields);
    // The fields are now the only copy; m_data stays empty while they are held.
    m_data = PlistDictionary();
}

PlistDictionary Item::fieldsDictionary() const
{
    const Fields &f = *m_fields;
    std::vector<PlistDictionary::Entry> entries;
    entries.reserve(7);
    entries.emplace_back(ThePathKey, PlistValue::string(f.path));
    entries.emplace_back(TheFnumKey, integerValue(f.fileNumber));
    entries.emplace_back(TheSizeKey, integerValue(f.size));
    entries.emplace_back(TheCrDateKey, PlistValue::date(f.created));
    entries.emplace_back(TheMdDateKey, PlistValue::date(f.modified));
    entries.emplace_back(TheInDateKey, PlistValue::date(f.firstSeen));
    entries.emplace_back(TheHitCountKey, integerValue(f.hits));
    return PlistDictionary(std::move(entries));
}

PlistDictionary &Item::data()
{
    if (m_fields) {
        // Callers may edit the returned dictionary, so the fields are dropped rather than kept
        // beside a copy that could drift apart from them.
        m_data = fieldsDictionary();
        m_fields.reset();
    }
    return m_data;
}

PlistDictionary Item::data() const
{
    return m_fields ? fieldsDictionary() : m_data;
}

PlistValue Item::value(const QString &key) const
{
    if (!m_fields)
        return m_data.value(key);
    const Fields &f = *m_fields;
    if (key == ThePathKey)
        return PlistValue::string(f.path);
    if (key == TheFnumKey)
        return integerValue(f.fileNumber);
    if (key == TheSizeKey)
        return integerValue(f.size);
    if (key == TheCrDateKey)
        return PlistValue::date(f.created);
    if (key == TheMdDateKey)
        return PlistValue::date(f.modified);
    if (key == TheInDateKey)
        return PlistValue::date(f.firstSeen);
    if (key == TheHitCountKey)
        return integerValue(f.hits);
    // Any other key gives an empty value, since a record held in fields has no other keys.
    return {};
}

std::shared_ptr<Item> Item::withPath(const QString &path)
{
    auto item = std::make_shared<Item>();
    const QString standard = Paths::standardized(path);
    item->m_data.append(ThePathKey, PlistValue::string(standard));

    struct statx st = {};
    const QByteArray native = QFile::encodeName(standard);
    // AT_SYMLINK_NOFOLLOW describes a link itself, not the file it leads to.
    if (::statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) !=
        0) {
        // A file that cannot be examined gets only path, file number 0 and size 0; with three keys
        // it never fits the fields and stays a dictionary.
        item->m_data.append(TheFnumKey, PlistValue::unsignedInteger(0));
        item->m_data.append(TheSizeKey, PlistValue::unsignedInteger(0));
        return item;
    }
    item->m_data.append(TheFnumKey, PlistValue::unsignedInteger(st.stx_ino));
    item->m_data.append(TheSizeKey, PlistValue::unsignedInteger(st.stx_size));
    // The creation date is the birth time where the file system records one; elsewhere the
    // status-change time, the nearest thing Linux keeps (it is never later than a rename or a
    // change of owner or mode, and never earlier than the birth).
    item->m_data.append(TheCrDateKey, dateFrom((st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime));
    item->m_data.append(TheMdDateKey, dateFrom(st.stx_mtime));
    item->m_data.append(TheInDateKey, PlistValue::dateTime(QDateTime::currentDateTimeUtc()));
    item->m_data.append(TheHitCountKey, PlistValue::unsignedInteger(0));
    item->keepAsFields();
    return item;
}

QString Item::path() const
{
    if (m_fields)
        return m_fields->path;
    return Values::toString(m_data.value(ThePathKey));
}

void Item::setPath(const QString &path)
{
    if (m_fields)
        m_fields->path = path;
    else
        m_data.insert(ThePathKey, PlistValue::string(path));
}

quint64 Item::fileNumber() const
{
    return Values::toUnsigned(value(TheFnumKey));
}

quint32 Item::hits() const
{
    return quint32(Values::toUnsigned(value(TheHitCountKey)));
}

void Item::incrHits()
{
    // The count wraps within 32 bits: 4294967295 plus one stores 0.
    const PlistValue counted = PlistValue::unsignedInteger(quint32(hits() + 1u));
    if (m_fields)
        m_fields->hits = counted.integerValue();
    else
        m_data.insert(TheHitCountKey, counted);
}

bool Item::isEqualToItem(const Item &other) const
{
    // Dates, size and hits play no part, so a changed path alone makes two items unequal.
    return fileNumber() == other.fileNumber() && path() == other.path();
}

void Item::encodeWithCoder(KeyedArchiver &coder) const
{
    // Made afresh for a record kept in fields: the archiver keeps copies of the values.
    coder.encodeObject(m_fields ? fieldsDictionary() : m_data, ItemDataCoderKey);
}

std::shared_ptr<Item> Item::decode(KeyedUnarchiver &coder)
{
    // The constructor picks the form, so a decoded record that fits the layout is held as fields.
    return std::make_shared<Item>(coder.decodeDictionary(ItemDataCoderKey));
}
