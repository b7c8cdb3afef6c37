#pragma once

#include <QString>

// Reading a number from text: one set of rules for every stored or typed value that should be a
// number but is a string (the settings store, the records' values).
//
// The number is the longest leading decimal number after white space: an optional sign, digits,
// an optional fraction and an optional exponent ("1e3" is 1000; "1e" and "1e+" end before the
// "e"). Whatever follows it is ignored ("12abc" is 12); text without one reads as 0. Only the ASCII
// digits count, and the decimal separator is always ".", whatever the user's locale.
namespace NumberText {

// Out of range: plus or minus infinity; too small to tell from 0: 0.
double toDouble(const QString &text);
// Truncated toward 0 ("2.9" is 2, "2.5e1" is 25) and clamped to the 64-bit range; digits alone
// are read exactly, also beyond what a double holds.
qint64 toInteger(const QString &text);
// After white space, a sign and any zeros, the first character decides: "Y", "y", "T", "t" or a
// digit 1-9 is true, anything else is false ("YES", "true" and "1" are true; "NO", "0" and ".5"
// are false).
bool toBool(const QString &text);

} // namespace NumberText
