#pragma once

#include "Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Replaces a file's whole content so that a reader (or a crash) sees the old file or the new one,
// never a mixture: the bytes go to a new file beside it, are flushed to the disk, and the new file
// is renamed over the old one. A reader holding the old file open keeps reading the old bytes.
// The file keeps its permissions; a new file gets 0666 less the umask.
namespace AtomicFile {

// On failure nothing was changed, and the error says why in words ("the disk is full").
Status write(const QString &path, const QByteArray &bytes);

// The same for bytes that come in pieces, so that a large file need not be held whole: the pieces
// go to the new file at their places (a piece may be written again), and commit() puts the file in
// place. Until then, and when anything fails, the old file stays as it was; a writer that is not
// committed takes its new file away again.
class Writer
{
public:
    explicit Writer(const QString &path);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Makes the new file beside the old one.
    Status open();
    // Once a piece failed, nothing more is written and commit() fails the same way.
    Status writeAt(qint64 offset, QByteArrayView bytes);
    Status commit();

private:
    Error failed(const QString &doing, int error) const;
    void discard();

    QString m_path;
    QByteArray m_target;
    QByteArray m_folder;
    QByteArray m_temporary;
    int m_fd = -1;
    int m_error = 0;
};

} // namespace AtomicFile
