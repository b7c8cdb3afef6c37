/*
 * Reads plist values that may be stored either as text or as a number, parsing text with
 * NumberText and otherwise asking the value itself.
 */
#include "Values.h"

#include "NumberText.h"

#include <algorithm>

namespace Values {

qint64 toInt(const PlistValue &value)
{
    if (value.isString())
        return NumberText::toInteger(value.toString());
    return value.toInt64();
}

quint64 toUnsigned(const PlistValue &value)
{
    // Negative text clamps to 0: "-5" gives 0.
    if (value.isString())
        return quint64(std::max<qint64>(0, toInt(value)));
    return value.toUInt64();
}

double toDouble(const PlistValue &value)
{
    if (value.isString())
        return NumberText::toDouble(value.toString());
    return value.toDouble();
}

bool toBool(const PlistValue &value)
{
    if (value.isString())
        return NumberText::toBool(value.toString());
    return value.toBool();
}

QString toString(const PlistValue &value)
{
    switch (value.type()) {
    case PlistValue::Type::String: return value.toString();
    case PlistValue::Type::Integer:
        // Unsigned integers print through the unsigned reading, so values above the signed range
        // keep their digits.
        return value.integerValue().isUnsigned ? QString::number(value.toUInt64())
                                               : QString::number(value.toInt64());
    // 17 significant digits are enough to read back the same double.
    case PlistValue::Type::Real: return QString::number(value.toDouble(), 'g', 17);
    case PlistValue::Type::Boolean: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return {};
    }
}

} // namespace Values
