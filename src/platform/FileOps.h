#pragma once

#include "FileStat.h"

#include <QByteArray>

#include <functional>

#include <fcntl.h>

// The file-system calls of the checking engine and of the application's own files, one virtual
// function each, so that tests can make any single step fail (a rename that answers EXDEV, a full
// disk while copying, a file that appears just before a move) and see that nothing is lost. The
// real calls are the defaults.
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

    // One entry of a folder being listed.
    struct FolderEntry
    {
        int folderFd;       // the folder being listed, for calls relative to it
        const char *name;   // the native name, valid during the call only
        unsigned char type; // DT_REG, DT_DIR, DT_LNK, ...; DT_UNKNOWN when the file system does not say
    };
    // Lists the open folder folderFd from its beginning, calling each for every entry but "." and
    // ".." until each answers false; folderFd stays open (the caller closes it). A folder changed
    // while it is listed may show an entry twice or not at all, so a caller that changes it
    // collects the names first. Answers 0 or the errno value that ended the listing; begun tells
    // whether reading had begun (the folder could not be read to the end) or not (it cannot be
    // listed at all).
    virtual int listFolder(int folderFd, const std::function<bool(const FolderEntry &)> &each,
                           bool *begun = nullptr);

    // Renames without ever replacing an existing item: EEXIST when the target is taken, also on
    // file systems without RENAME_NOREPLACE (a hard link refuses an existing name; folders are
    // checked first). EXDEV when the two lie on different file systems.
    virtual int renameNoReplace(const QByteArray &from, const QByteArray &to);

    virtual int makeFolder(const QByteArray &path, quint32 mode);
    // Makes path and the missing folders above it with makeFolder; 0 when path is a folder (or a
    // link to one) afterwards, also when it was one before.
    int makePath(const QByteArray &path, quint32 mode = 0777);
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

    // Creates path exclusively (EEXIST when it exists, also as a link) with mode (less the umask)
    // and writes content; with flush, to the disk. Nothing is left behind when it fails.
    virtual int writeNewFile(const QByteArray &path, const QByteArray &content, bool flush = true,
                             quint32 mode = 0600);
    // Flushes a folder, so that a rename or a new entry in it survives a crash.
    virtual int syncFolder(const QByteArray &path);

    // Removes path and, for a folder, everything in it, never following a link and never
    // entering another mount.
    virtual int removeTree(const QByteArray &path);
};
