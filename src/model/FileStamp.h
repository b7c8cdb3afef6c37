#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Which version of a file is on disk: the file (device and inode), its size and its dates. The
// folder database is only ever replaced by a rename, so a write by anybody gives it another inode;
// an inode number can be handed out again, so size and the dates (in nanoseconds) count too.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    // The stamp of the file at path (a symbolic link is followed); nothing when it cannot be read.
    static std::optional<FileStamp> of(const QString &path);

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};
