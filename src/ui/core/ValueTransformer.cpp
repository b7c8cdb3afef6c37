/*
 * Reads the QVariants that transformers receive: isMissing recognises none, doubleValue takes a
 * number from numeric, boolean or string values, indexValue builds on both for a non-negative
 * index, and fromPlist maps settings values to matching QVariant types.
 */
#include "ValueTransformer.h"

#include <Settings.h>

#include <QDateTime>

#include <cmath>
#include <limits>

namespace TransformerValues {

bool isMissing(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

std::optional<double> doubleValue(const QVariant &value)
{
    switch (value.typeId()) {
    // Booleans count as 1 and 0, so a limit can compare them.
    case QMetaType::Bool: return value.toBool() ? 1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double: return value.toDouble();
    // Strings go through the settings' own number reading, so a view sees the number the settings
    // would.
    case QMetaType::QString: return Settings::doubleFromValue(PlistValue::string(value.toString()));
    default: return std::nullopt;
    }
}

std::optional<quint64> indexValue(const QVariant &value)
{
    if (isMissing(value))
        return 0;
    // Unsigned types are taken directly so values above 2^53 keep every digit the double path
    // would round.
    switch (value.typeId()) {
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar: return value.toULongLong();
    case QMetaType::QString: {
        const qint64 number = Settings::integerFromValue(PlistValue::string(value.toString()));
        return number < 0 ? std::nullopt : std::optional<quint64>(quint64(number));
    }
    default: break;
    }
    const std::optional<double> number = doubleValue(value);
    if (!number || std::isnan(*number) || *number < 0)
        return std::nullopt;
    // Anything at or beyond 2^64 saturates to the largest index, since converting such a double to
    // quint64 is undefined.
    if (*number >= 18446744073709551616.0) // 2^64
        return std::numeric_limits<quint64>::max();
    return quint64(*number);
}

QVariant fromPlist(const PlistValue &value)
{
    switch (value.type()) {
    case PlistValue::Type::Boolean: return value.toBool();
    case PlistValue::Type::Integer:
        if (value.integerValue().isUnsigned)
            return QVariant::fromValue(quint64(value.toUInt64()));
        return QVariant::fromValue(qint64(value.toInt64()));
    case PlistValue::Type::Real: return value.toDouble();
    case PlistValue::Type::String: return value.toString();
    case PlistValue::Type::Date: return value.toDateTime();
    case PlistValue::Type::Data: return value.toData();
    default: return {};
    }
}

} // namespace TransformerValues
