#pragma once

#include "PlistValue.h"

#include <QString>

// Readable text for property lists and keyed archives, with every value's type shown. Used by
// tidewick-db for people who want to look inside their files.
namespace PlistPrinter {

// One value per line, nested values indented; dictionaries keep their key order.
QString print(const PlistValue &value);

// True when the value has the top-level layout of a keyed archive.
bool isKeyedArchive(const PlistValue &value);

// The object graph of a keyed archive, starting at "$top": references are followed and each
// object is shown with its class name. An object reached again is shown as a back reference, so
// a damaged file with a reference cycle prints in bounded time.
QString printKeyedArchive(const PlistValue &archive);

} // namespace PlistPrinter
