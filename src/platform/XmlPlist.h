#pragma once

#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>

#include <cstdint>

// The XML property list format (the "plist" document type, version 1.0).
namespace XmlPlist {

// Reads an XML property list. Malformed input answers an error naming the line and what is wrong.
// Integers may be decimal or "0x" hexadecimal, up to UINT64_MAX; reals may be "nan" and "inf";
// a "CF$UID" dictionary stays a dictionary; a date may leave out its smaller units from the end
// ("2004-10-26T10:33Z", "2004Z"), which then read as the start of the period. Text holding half
// of a UTF-16 surrogate pair is refused. Containers nest at most BinaryPlist::MaxDepth deep.
Result<PlistValue> read(const QByteArray &bytes);

// Writes value as an XML property list with the usual header and tab indentation, as
// Foundation lays it out (base64 lines as wide as Foundation makes them). UIDs, which have no
// XML element, are written as Foundation does: a dictionary with the key "CF$UID". Reals are
// written in the shortest form that reads back to the same double; dates in whole seconds.
// Fails for a null value and for text with control characters, which XML cannot hold, and
// for values whose XML form would be larger than MaxSize (binary files may share one container
// between many places; XML writes it out at each).
Result<QByteArray> write(const PlistValue &value);

inline constexpr std::uint64_t MaxSize = std::uint64_t(256) << 20;

} // namespace XmlPlist
