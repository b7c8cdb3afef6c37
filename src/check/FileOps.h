#pragma once

#include "FileStat.h"

#include <QByteArray>

#include <fcntl.h>

// The file-system calls the checking engine makes, one virtual function each, so that tests can
// make any single step fail (a rename that answers EXDEV, a full disk while copying, a file that
// appears just before a move) and see that nothing is lost. The real calls are the defaults.
//
// Paths are native (the bytes the kernel knows), not QStrings: a name that is not valid UTF-8 is
// still acted on exactly. Every call answers 0 or an errno value.
class FileOps
{
public:
    virtual ~FileOps() = default;

    // lstat relative to a folder (AT_FDCWD for a path), never following a link nor triggering an
    // automount. An empty name describes the open folder folderFd itself.
    virtual int statAt(int folderFd, const QByteArray &name, FileStat *out);
    int stat(const QByteArray &path, FileStat *out) { return statAt(AT_FDCWD, path, out); }
    // stat that follows links (for folders the user named, such as the "Moved To" folder).
    virtual int statFollowing(const QByteArray &path, FileStat *out);

    // Opens a folder for listing. With noFollow a link in the last component is refused.
    virtual int openFolder(int parentFd, const QByteArray &name, bool noFollow, int *fdOut);

    // Renames without ever replacing an existing item: EEXIST when the target is taken, also on
    // file systems without RENAME_NOREPLACE (a hard link refuses an existing name; folders are
    // checked first). EXDEV when the two lie on different file systems.
    virtual int renameNoReplace(const QByteArray &from, const QByteArray &to);

    virtual int makeFolder(const QByteArray &path, quint32 mode);
    virtual int removeFile(const QByteArray &path);
    virtual int removeFolder(const QByteArray &path); // only when empty

    // 0 when path is a folder the process can create entries in.
    virtual int checkWritableFolder(const QByteArray &path);

    // Makes to (which must not exist) a copy of the regular file from, with its permissions and
    // dates, flushed to the disk.
    virtual int copyFile(const QByteArray &from, const QByteArray &to);
    // Makes to a symbolic link with the same target as the link from.
    virtual int copyLink(const QByteArray &from, const QByteArray &to);
    // Compares a copy with its original: the same size and the same bytes (read back from the
    // disk, not from the cache), or the same link target.
    virtual int verifyCopy(const QByteArray &from, const QByteArray &to, const FileStat &original);
    // Gives a copied folder the permissions and dates of the original (after its entries were
    // made, which changes its dates).
    virtual int copyFolderAttributes(const FileStat &original, const QByteArray &to);

    // Creates path exclusively (EEXIST when it exists) and writes content; with flush, to the disk.
    virtual int writeNewFile(const QByteArray &path, const QByteArray &content, bool flush = true);
    // Flushes a folder, so that a rename or a new entry in it survives a crash.
    virtual int syncFolder(const QByteArray &path);

    // Removes path and, for a folder, everything in it, never following a link and never
    // entering another mount.
    virtual int removeTree(const QByteArray &path);
};
