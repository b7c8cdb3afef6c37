#pragma once

#include "ValueTransformer.h"

// Number to a boolean by comparison with a limit: numbers below the limit answer `value`,
// numbers at or above it the opposite. A number that is not a number at all (NaN) counts as
// below. The settings window uses it to enable controls by the value of another.
class VLimit : public ValueTransformer
{
public:
    VLimit() = default;
    VLimit(bool value, double limit);

    // value: the answer below the limit.
    void setBool(bool value, double belowLimit);
    bool value() const { return m_value; }
    double limit() const { return m_limit; }

    // A missing value gives none; a value without a number gives none here and an error from
    // checkedTransformedValue().
    QVariant transformedValue(const QVariant &value) const override;
    Result<QVariant> checkedTransformedValue(const QVariant &value) const override;

private:
    double m_limit = 0.0;
    bool m_value = true;
};
