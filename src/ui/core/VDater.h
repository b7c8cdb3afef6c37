#pragma once

#include "ValueTransformer.h"

#include <QDateTime>

#include <optional>

// An encoded date of the database (446547.23981 minus the seconds since 1970, the form of the
// folder dates "type" and "last") to a date text: "2024-03-05 17:23:00 +0100", the date and time
// in the local time zone followed by that zone's offset from UTC.
class VDater : public ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override;

    // The date an encoded value stands for; nothing for a value without a number or a date out
    // of range.
    static std::optional<QDateTime> decodedDate(double encoded);
    static QString description(const QDateTime &date);
};
