#include "Values.h"

#include <algorithm>
#include <cmath>

namespace Values {
namespace {

// The leading number of a string, as Foundation's number readings take it: leading white space,
// an optional sign, digits, and for doubles a fraction and exponent. Anything else reads as 0.
double leadingDouble(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    const qsizetype n = trimmed.size();
    if (end < n && (trimmed[end] == u'+' || trimmed[end] == u'-'))
        ++end;
    while (end < n && trimmed[end].isDigit())
        ++end;
    if (end < n && trimmed[end] == u'.') {
        ++end;
        while (end < n && trimmed[end].isDigit())
            ++end;
    }
    if (end < n && (trimmed[end] == u'e' || trimmed[end] == u'E')) {
        qsizetype exp = end + 1;
        if (exp < n && (trimmed[exp] == u'+' || trimmed[exp] == u'-'))
            ++exp;
        if (exp < n && trimmed[exp].isDigit()) {
            end = exp;
            while (end < n && trimmed[end].isDigit())
                ++end;
        }
    }
    bool ok = false;
    const double value = trimmed.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

qint64 toInt(const PlistValue &value)
{
    if (value.isString()) {
        const double d = leadingDouble(value.toString());
        return std::isfinite(d) ? qint64(std::trunc(std::clamp(d, -9.2e18, 9.2e18))) : 0;
    }
    return value.toInt64();
}

quint64 toUnsigned(const PlistValue &value)
{
    if (value.isString())
        return quint64(std::max<qint64>(0, toInt(value)));
    return value.toUInt64();
}

double toDouble(const PlistValue &value)
{
    if (value.isString())
        return leadingDouble(value.toString());
    return value.toDouble();
}

bool toBool(const PlistValue &value)
{
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return false;
        const QChar first = text.at(0).toUpper();
        if (first == u'Y' || first == u'T')
            return true;
        return toInt(value) != 0;
    }
    return value.toBool();
}

QString toString(const PlistValue &value)
{
    switch (value.type()) {
    case PlistValue::Type::String: return value.toString();
    case PlistValue::Type::Integer:
        return value.integerValue().isUnsigned ? QString::number(value.toUInt64())
                                               : QString::number(value.toInt64());
    case PlistValue::Type::Real: return QString::number(value.toDouble(), 'g', 17);
    case PlistValue::Type::Boolean: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return {};
    }
}

} // namespace Values
