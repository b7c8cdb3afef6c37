#pragma once

#include <QtGlobal>

#include <sys/stat.h>

// What the checking engine needs to know about one directory entry, read without following a
// symbolic link: which file it is (device and inode), what kind, how large, and its dates.
struct FileStat
{
    quint64 device = 0;
    quint64 inode = 0;
    quint32 mode = 0;
    quint32 owner = 0;
    quint64 size = 0;
    qint64 modifiedNs = 0; // modification time, nanoseconds since 1970-01-01 UTC
    qint64 changedNs = 0;  // status-change time
    qint64 createdNs = 0;  // birth time where the file system keeps one, else the status-change time
    qint64 accessedNs = 0;
    // The mount the entry belongs to (0 where the kernel does not say), and whether the entry is
    // the root of a mount itself. Bind mounts of the same file system share the device number,
    // so only these tell them apart.
    quint64 mountId = 0;
    bool mountRoot = false;

    bool isDirectory() const { return S_ISDIR(mode); }
    bool isFile() const { return S_ISREG(mode); }
    bool isLink() const { return S_ISLNK(mode); }

    bool isSameFile(const FileStat &other) const { return device == other.device && inode == other.inode; }
    // The same file, of the same kind, with the same size and modification date: nothing was
    // written to it (or put into it, for a folder) since this was read.
    bool isUnchanged(const FileStat &other) const
    {
        return isSameFile(other) && (mode & S_IFMT) == (other.mode & S_IFMT) && size == other.size &&
               modifiedNs == other.modifiedNs;
    }
};
