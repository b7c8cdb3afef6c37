/*
 * Turns an encoded database date into a local date text: the input is read as a number, decoded by
 * Folder::decodeDate into seconds since 1970, floored, range-checked and then formatted with the
 * zone's offset.
 */
#include "VDater.h"

#include <Folder.h>

#include <cmath>

using namespace Qt::StringLiterals;

QVariant VDater::transformedValue(const QVariant &value) const
{
    if (TransformerValues::isMissing(value))
        return {};
    const std::optional<double> encoded = TransformerValues::doubleValue(value);
    if (!encoded)
        return {};
    const std::optional<QDateTime> date = decodedDate(*encoded);
    return date ? QVariant(description(*date)) : QVariant();
}

std::optional<QDateTime> VDater::decodedDate(double encoded)
{
    const double seconds = Folder::decodeDate(encoded);
    // Whole seconds, as the text shows them; far beyond any calendar the value means nothing.
    const double whole = std::floor(seconds);
    if (!std::isfinite(whole) || std::fabs(whole) > 8.0e12)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(qint64(whole), Qt::UTC).toLocalTime();
}

QString VDater::description(const QDateTime &date)
{
    const int offset = date.offsetFromUtc();
    // The offset is printed as hours and minutes of its absolute value, with the sign put in
    // front: -12600 seconds gives 210 minutes, so " -0330".
    const int minutes = std::abs(offset) / 60;
    return date.toString(u"yyyy-MM-dd HH:mm:ss"_s) + (offset < 0 ? u" -"_s : u" +"_s) +
           u"%1%2"_s.arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}
