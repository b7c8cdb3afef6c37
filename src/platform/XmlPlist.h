#pragma once

#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>

// The XML property list format (the "plist" document type, version 1.0).
namespace XmlPlist {

// Reads an XML property list. Malformed input answers an error naming the line and what is wrong.
Result<PlistValue> read(const QByteArray &bytes);

// Writes value as an XML property list with the usual header and tab indentation. UIDs, which
// have no XML element, are written as Foundation does: a dictionary with the key "CF$UID".
Result<QByteArray> write(const PlistValue &value);

} // namespace XmlPlist
