#pragma once

#include "FileOps.h"
#include "FileStat.h"
#include "Result.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <algorithm>
#include <functional>
#include <utility>

// Lists the items of a watched folder, one at a time, so that a folder of any size is listed in
// bounded memory (only the folders still to be walked are remembered, and what helpers listed
// ahead, a few tens of thousands of entries at most).
//
// - Without deep checking the items are the folder's direct entries (files, folders, links);
//   with it, every file and link at any depth, the subfolders being walked rather than listed.
// - A symbolic link is an item itself and is never followed.
// - Names beginning with "." are left alone (and hidden folders are not entered), and so are
//   sockets, devices and FIFOs.
// - The walk never enters another mount, nor the folders it is told to avoid (a "Moved To"
//   folder inside the watched folder); without deep checking a folder that holds one of them is
//   not an item either, so it cannot be moved away with them inside.
// - An entry that cannot be read or vanishes while being listed is reported and the walk goes on.
// - Partial downloads (see isPartialDownload) are listed with a mark, so the caller can say that
//   it left them alone.
// - Helper threads may list folders ahead of a deep walk; the caller still gets every item and
//   note on its own thread, in the order of a walk without them.
class Scanner
{
public:
    using FileId = std::pair<quint64, quint64>; // device, inode

    struct Entry
    {
        QByteArray path; // native and absolute: the watched folder's path, then the names below it
        qsizetype nameStart = 0;
        FileStat stat;
        FileId folder; // the folder the entry lies in
        bool partialDownload = false;

        QByteArray name() const { return path.mid(nameStart); }
    };

    struct Settings
    {
        bool deep = false;
        QSet<FileId> neverEnter; // folders never listed
        QSet<FileId> neverItems; // never taken as items (the above and their ancestors, and files)
    };

    // With the system's own calls (ops of the class FileOps itself), a deep walk lists folders
    // ahead on defaultHelpers() threads besides the caller's.
    explicit Scanner(FileOps &ops);
    // How many helper threads a deep walk may use: one fewer than the processors the program may
    // run on, at most three.
    static int defaultHelpers();
    void setHelpers(int helpers) { m_helpers = std::max(helpers, 0); }

    // Lists root and calls found for every item. note receives a sentence for each entry that
    // could not be read; shouldStop, polled now and then, ends the listing early. Fails only when
    // root itself cannot be listed.
    Status scan(const QByteArray &root, const Settings &settings,
                const std::function<void(const Entry &)> &found,
                const std::function<void(const QString &)> &note,
                const std::function<bool()> &shouldStop = {});

    // Names that download programs give a file while it is still arriving: ".part" (browsers,
    // torrent clients), ".partial", ".crdownload", ".download", ".opdownload", ".!qB", ".!ut",
    // ".aria2" (the control file beside an unfinished download) and ".filepart"; compared without
    // regard to case.
    static bool isPartialDownload(const QByteArray &name);

private:
    FileOps &m_ops;
    int m_helpers = 0;
};
