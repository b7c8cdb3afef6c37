#pragma once

#include "FileStat.h"
#include "Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

// The record of a check's actions, kept beside the database ("Tidewick.journal" beside
// "Tidewick.data"), so that the last check can be put back.
//
// Each action is written (and flushed to the disk) before it happens and marked after it, so
// that even a crash in the middle leaves a record of what was about to happen. A check that acts
// on nothing leaves the journal of the last check that did.
//
// The file is text, one record per line, fields separated by one space; paths are the native
// bytes percent-encoded like a URL's path (so spaces, line breaks and any byte survive), "-"
// standing for none:
//
//     tidewick-journal 1
//     begin 2026-04-03T10:00:00Z
//     intent 1 trash /home/u/Downloads/a.txt /home/u/.local/share/Trash
//     done 1 /home/u/.local/share/Trash/files/a.txt 1234 1775210400123456789
//     /home/u/.local/share/Trash/info/a.txt.trashinfo folder /home/u/Old/2026-04-03 intent 2 move
//     /home/u/Downloads/b%20c.pdf /home/u/Old/2026-04-03 done 2 /home/u/Old/2026-04-03/b%20c.pdf 5678
//     1775210400223456789 - intent 3 delete /home/u/Downloads/d.tmp - failed 3 restored 2
//
// "intent" gives the action's number, kind (trash, delete, move), the item's path and the folder
// it goes to; "done" where it went, its file number and birth time (nanoseconds since 1970)
// there and, for the Trash, its .trashinfo;
// "folder" a folder the check made (a dated "Moved To" folder); "restored" an action put back.
// A move across file systems first copies the item under a hidden name: "staging" gives that
// copy's path before it is made, and "staged" says the copy was complete and verified, so that the
// next check can clean up after a run that was killed in the middle (see Leftovers).
class Journal
{
public:
    enum class Kind { Trash, Delete, Move };

    // "<folder>/<base name>.journal" for the database "<folder>/<base name>.<ext>".
    static QString pathFor(const QString &databasePath);

    explicit Journal(const QString &path)
        : m_path(path)
    { }
    ~Journal();
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    // The first record of a check replaces the last check's journal. Answers the action's number.
    // Intents recorded without flushing (a batch) are only collected: they must be flushed before
    // any of them is acted on.
    Result<int> recordIntent(Kind kind, const QByteArray &source, const QByteArray &destinationFolder,
                             const QDateTime &began, bool flush = true);
    // Writes what was collected and waits until it is on the disk.
    Status flush();
    // "done" and "failed" are handed to the system at once, without waiting for the disk: a check
    // that is killed loses no mark, so putting back finds every item that was moved; a power cut
    // may lose the marks since the last flush, and a lost mark only makes putting back look for
    // the item.
    Status recordDone(int number, const QByteArray &where, const FileStat &placed,
                      const QByteArray &infoPath);
    Status recordFailed(int number);
    Status recordMadeFolder(const QByteArray &folder, const QDateTime &began);
    Status recordStaging(int number, const QByteArray &copyPath);
    Status recordStaged(int number);
    // Appends to the existing journal (restoring).
    Status recordRestored(int number);
    // Appends to the existing journal: an action of a check that stopped in the middle, which the
    // next check found undone and cleaned up after. Collected, and written every 256 lines;
    // flush() after the last one.
    Status recordAbandoned(int number);

    struct Entry
    {
        int number = 0;
        Kind kind = Kind::Trash;
        QByteArray source;
        QByteArray destinationFolder;
        bool done = false;
        bool failed = false;
        bool restored = false;
        QByteArray where;
        // Which file it is at its new place: a file put there later under the same name (even
        // one given the same inode number again) has another birth time.
        quint64 inode = 0;
        qint64 createdNs = 0;
        QByteArray infoPath;
        QByteArray staging;  // the hidden copy of a move across file systems
        bool staged = false; // that copy was complete
    };
    struct Contents
    {
        QDateTime began;
        std::vector<Entry> entries; // in the order the actions happened
        std::vector<QByteArray> madeFolders;
    };
    // Reads a journal. A missing file is an empty journal; a damaged line is an error.
    static Result<Contents> read(const QString &path);

    static QByteArray encodePath(const QByteArray &path);
    static QByteArray decodePath(QByteArrayView field);

private:
    Status begin(const QDateTime &began);
    // Ends the line collected in m_pending; with flush, writes everything collected and waits
    // for the disk.
    Status endLine(bool flush);
    // Ends a mark's line and writes everything collected, without waiting for the disk.
    Status endMark();
    Status writePending();
    Status failure(int error) const;
    Status openToAppend();

    QString m_path;
    int m_fd = -1;
    int m_next = 1;
    QByteArray m_pending; // whole lines not written yet
    int m_pendingLines = 0;
    // The last destination folder and its encoding: a batch of intents shares one.
    QByteArray m_folder;
    QByteArray m_folderField;
};
