/*
 * Compares a number with a limit and answers a boolean; transformedValue turns the error that
 * checkedTransformedValue reports into none.
 */
#include "VLimit.h"

#include <QCoreApplication>
#include <QMetaType>

VLimit::VLimit(bool value, double limit)
    : m_limit(limit)
    , m_value(value)
{ }

void VLimit::setBool(bool value, double belowLimit)
{
    m_value = value;
    m_limit = belowLimit;
}

QVariant VLimit::transformedValue(const QVariant &value) const
{
    Result<QVariant> result = checkedTransformedValue(value);
    // Errors are dropped here, so a view bound through transformedValue sees none, never a
    // message.
    return result ? std::move(result).value() : QVariant();
}

Result<QVariant> VLimit::checkedTransformedValue(const QVariant &value) const
{
    // A missing value is a successful none, not an error.
    if (TransformerValues::isMissing(value))
        return QVariant();
    // With m_value false and limit 2, 1.5 gives (false != false) = false and 3 gives (true !=
    // false) = true; a string goes through Settings::doubleFromValue.
    const std::optional<double> number = TransformerValues::doubleValue(value);
    if (!number) {
        return Error{QCoreApplication::translate("VLimit", "A value of type %1 has no number to compare with "
                                                           "the limit %2.")
                         .arg(QString::fromLatin1(value.metaType().name()))
                         .arg(m_limit)};
    }
    // NaN compares false, so it counts as below the limit.
    return QVariant((*number >= m_limit) != m_value);
}
