#pragma once

#include "PlistValue.h"
#include "Result.h"

#include <QVariant>

#include <optional>

// A one-way converter that views refer to by name (the registry of ValueTransformerRegistry):
// a stored value in, the value to show out. An invalid QVariant stands for "none", both as
// input (a missing value) and as answer.
class ValueTransformer
{
public:
    virtual ~ValueTransformer() = default;

    virtual QVariant transformedValue(const QVariant &value) const = 0;
    virtual bool allowsReverseTransformation() const { return false; }

    // The answer, or an error for a value the transformer cannot work with at all (a limit
    // asked about something that has no number). Transformers that take any value never fail.
    virtual Result<QVariant> checkedTransformedValue(const QVariant &value) const
    {
        return transformedValue(value);
    }
};

// Reading the values that come into transformers: numbers of any kind, booleans, and strings
// read by their leading number the way the settings read them.
namespace TransformerValues {

// True for an invalid or null value.
bool isMissing(const QVariant &value);
// The number a value holds; nothing for a value that has none (a date, bytes, a list).
std::optional<double> doubleValue(const QVariant &value);
// A value as an index: a missing value is 0; nothing for a negative number or a value without
// a number.
std::optional<quint64> indexValue(const QVariant &value);
// A settings value as a transformer takes it (null: invalid; numbers, strings, dates as such).
QVariant fromPlist(const PlistValue &value);

} // namespace TransformerValues
