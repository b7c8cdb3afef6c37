#include "FolderList.h"

#include "FolderMerge.h"

FolderList::FolderList(QObject *parent)
    : QObject(parent)
{ }

void FolderList::setFolderList(Folders folders)
{
    const qsizetype oldCount = m_folders.size();
    emit folderListAboutToBeReplaced(oldCount);
    m_folders = std::move(folders);
    emit folderListReplaced(oldCount);
}

void FolderList::insertObjectInFolderListAtIndex(std::shared_ptr<Folder> folder, qsizetype index)
{
    Q_ASSERT(index >= 0 && index <= m_folders.size());
    m_folders.insert(index, std::move(folder));
    emit folderInserted(index);
}

void FolderList::removeObjectFromFolderListAtIndex(qsizetype index)
{
    Q_ASSERT(index >= 0 && index < m_folders.size());
    emit folderAboutToBeRemoved(index);
    m_folders.removeAt(index);
    emit folderRemoved(index);
}

void FolderList::replaceObjectInFolderListAtIndex(qsizetype index, std::shared_ptr<Folder> folder)
{
    Q_ASSERT(index >= 0 && index < m_folders.size());
    m_folders[index] = std::move(folder);
    emit folderReplaced(index);
}

Status FolderList::archiveToFile(const QString &path)
{
    const Status written = Database::writeFile(path, m_folders);
    if (!written)
        return written;
    // Stamped after the rename: the caller holds the database lock, so this is still our file.
    m_fileStamp = FileStamp::of(path);
    makeCopy();
    return {};
}

Status FolderList::unarchiveWithFile(const QString &path)
{
    // Stamped before reading: a write that comes in between makes the stamp differ from the file,
    // and the next save takes its findings. Stamped after reading, it would be taken for ours.
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    Result<Database::Contents> contents = Database::readFile(path);
    if (!contents)
        return Error{contents.error()};
    setFolderList(std::move(contents->folders));
    m_fileStamp = stamp;
    makeCopy();
    return {};
}

FolderRelocation::Outcome FolderList::relocateFolders(const QString &home)
{
    const FolderRelocation::Outcome outcome = FolderRelocation::relocate(m_folders, home);
    makeCopy();
    for (qsizetype i = 0; i < m_folders.size(); ++i) {
        const std::shared_ptr<Folder> &folder = m_folders.at(i);
        if (outcome.moved.contains(folder) || outcome.notFound.contains(folder))
            emit folderReplaced(i);
    }
    return outcome;
}

void FolderList::keepClientFindings(const Folders &onDisk)
{
    for (const qsizetype index : FolderMerge::keepClientFindings(m_folders, onDisk)) {
        // The description tells when the folder was last checked and what was removed.
        m_folders.at(index)->update();
        emit folderReplaced(index);
    }
}

bool FolderList::makeCopy()
{
    m_snapshot.clear();
    m_snapshot.reserve(m_folders.size());
    for (const std::shared_ptr<Folder> &folder : std::as_const(m_folders))
        m_snapshot.append(folder->carbonCopy());
    return !modified();
}

bool FolderList::modified() const
{
    if (m_folders.size() != m_snapshot.size())
        return true;
    for (qsizetype i = m_folders.size() - 1; i >= 0; --i) {
        if (m_folders.at(i)->diff(*m_snapshot.at(i)))
            return true;
    }
    return false;
}
