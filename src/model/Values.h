#pragma once

#include "PlistValue.h"

#include <QString>

// Reading stored values the way the records read them: numbers convert between each other, and a
// string is read by its leading number (NumberText, the rules the settings store follows too), so a
// value of an unexpected type gives a sensible reading instead of failing.
namespace Values {

qint64 toInt(const PlistValue &value);
quint64 toUnsigned(const PlistValue &value);
double toDouble(const PlistValue &value);
bool toBool(const PlistValue &value);
QString toString(const PlistValue &value);

} // namespace Values
