#pragma once

#include "Database.h"
#include "FileStamp.h"
#include "Folder.h"
#include "FolderRelocation.h"
#include "Result.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

// The ordered list of watched folders the application edits, with a snapshot taken at the last
// load or successful save; comparing the two tells whether there are unsaved changes.
//
// Observers (the folder table's model) learn of every change through the signals, with the
// indexes it touched.
class FolderList : public QObject
{
    Q_OBJECT

public:
    using Folders = Database::Folders;

    explicit FolderList(QObject *parent = nullptr);

    const Folders &folderList() const { return m_folders; }
    // Replaces the whole list; observers hear of a replacement of the old list's indexes.
    void setFolderList(Folders folders);

    qsizetype countOfFolderList() const { return m_folders.size(); }
    std::shared_ptr<Folder> objectInFolderListAtIndex(qsizetype index) const { return m_folders.at(index); }
    // The index must lie within the list (for insertion: at most the count).
    void insertObjectInFolderListAtIndex(std::shared_ptr<Folder> folder, qsizetype index);
    void removeObjectFromFolderListAtIndex(qsizetype index);
    void replaceObjectInFolderListAtIndex(qsizetype index, std::shared_ptr<Folder> folder);

    // Writes the database file (atomically) and, when that worked, takes a new snapshot. A
    // failure leaves the snapshot, so the list still counts as modified, and the old file.
    Status archiveToFile(const QString &path);
    // Reads the database file, replaces the list and takes a new snapshot. A file that cannot be
    // read leaves the list and the snapshot as they were, and the file untouched; the error says
    // what is wrong. The folders are as stored: see relocateFolders().
    Status unarchiveWithFile(const QString &path);
    // Right after unarchiveWithFile(): finds moved folders again and switches off those that
    // cannot be found (FolderRelocation), then takes a new snapshot, since that is no edit of the
    // user's. Observers hear of a replacement of every folder that changed.
    FolderRelocation::Outcome relocateFolders(const QString &home);

    // The database file as this list last read it (stamped before reading) or wrote it: a save that
    // finds another stamp on disk knows somebody else wrote the file since. Nothing before the
    // first successful load or save.
    const std::optional<FileStamp> &fileStamp() const { return m_fileStamp; }
    // Takes the checking client's findings from the folders as they are on disk now (see
    // FolderMerge); observers hear of a replacement of every folder that took them.
    void keepClientFindings(const Folders &onDisk);

    // Takes a new snapshot; true when it then compares equal to the list.
    bool makeCopy();
    // True when the list differs from the snapshot (in length, or a folder at the same index).
    bool modified() const;

signals:
    // Before and after setFolderList(): the rows of the old list are replaced.
    void folderListAboutToBeReplaced(qsizetype oldCount);
    void folderListReplaced(qsizetype oldCount);
    void folderInserted(qsizetype index);
    void folderAboutToBeRemoved(qsizetype index);
    void folderRemoved(qsizetype index);
    void folderReplaced(qsizetype index);

private:
    Folders m_folders;
    Folders m_snapshot;
    std::optional<FileStamp> m_fileStamp;
};
