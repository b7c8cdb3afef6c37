#pragma once

#include "Result.h"

#include <QByteArray>
#include <QString>

// Replaces a file's whole content so that a reader (or a crash) sees the old file or the new one,
// never a mixture: the bytes go to a new file beside it, are flushed to the disk, and the new file
// is renamed over the old one. A reader holding the old file open keeps reading the old bytes.
// The file keeps its permissions; a new file gets 0666 less the umask.
namespace AtomicFile {

// On failure nothing was changed, and the error says why in words ("the disk is full").
Status write(const QString &path, const QByteArray &bytes);

} // namespace AtomicFile
