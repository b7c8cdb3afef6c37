#include "Item.h"

#include "KeyedArchiver.h"
#include "KeyedUnarchiver.h"
#include "Keys.h"
#include "Paths.h"
#include "Values.h"

#include <QDateTime>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

PlistValue dateFrom(const struct statx_timestamp &t)
{
    return PlistValue::date(double(t.tv_sec) - PlistValue::UnixToReferenceOffset + double(t.tv_nsec) / 1e9);
}

} // namespace

std::shared_ptr<Item> Item::withPath(const QString &path)
{
    auto item = std::make_shared<Item>();
    const QString standard = Paths::standardized(path);
    item->m_data.append(ThePathKey, PlistValue::string(standard));

    struct statx st = {};
    const QByteArray native = QFile::encodeName(standard);
    if (::statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) !=
        0) {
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
    return item;
}

QString Item::path() const
{
    return Values::toString(m_data.value(ThePathKey));
}

void Item::setPath(const QString &path)
{
    m_data.insert(ThePathKey, PlistValue::string(path));
}

quint64 Item::fileNumber() const
{
    return Values::toUnsigned(m_data.value(TheFnumKey));
}

quint32 Item::hits() const
{
    return quint32(Values::toUnsigned(m_data.value(TheHitCountKey)));
}

void Item::incrHits()
{
    m_data.insert(TheHitCountKey, PlistValue::unsignedInteger(quint32(hits() + 1u)));
}

bool Item::isEqualToItem(const Item &other) const
{
    return fileNumber() == other.fileNumber() && path() == other.path();
}

void Item::encodeWithCoder(KeyedArchiver &coder) const
{
    coder.encodeObject(m_data, ItemDataCoderKey);
}

std::shared_ptr<Item> Item::decode(KeyedUnarchiver &coder)
{
    return std::make_shared<Item>(coder.decodeDictionary(ItemDataCoderKey));
}
