#pragma once

#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>
#include <QString>

// Reading and writing property lists in either format, from bytes or files.
namespace Plist {

enum class Format { Binary, Xml };

// Reads binary or XML, told apart by the header.
Result<PlistValue> read(const QByteArray &bytes);
Result<PlistValue> readFile(const QString &path);
// The bytes of a file, with readFile()'s checks (it exists, is no folder, is not over 1 GiB).
Result<QByteArray> readFileBytes(const QString &path);
// How readFile() begins its message about a file whose contents are damaged.
QString unreadableFileMessage(const QString &path);

Result<QByteArray> write(const PlistValue &value, Format format);

// Writes the file atomically: a temporary file in the same folder, flushed, then renamed over
// the old one, so a crash or a full disk leaves the old file as it was.
Status writeFile(const QString &path, const PlistValue &value, Format format);

} // namespace Plist
