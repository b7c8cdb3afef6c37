/*
 * Reads the folder database for a check and notes the file's status before and after the read,
 * keeping it only when the two match. Each folder's enabled value is saved before relocation, and
 * for each folder relocation could not find that was on, the value is put back and the folder is
 * added to notFound.
 */
#include "FolderDatabase.h"

#include "FileOps.h"
#include "Folder.h"
#include "FolderRelocation.h"
#include "Keys.h"
#include "Values.h"

#include <QFile>
#include <QHash>

namespace FolderDatabase {

std::optional<FileStat> fileState(const QString &path)
{
    FileStat st;
    if (FileOps().statFollowing(QFile::encodeName(path), &st) != 0)
        return std::nullopt;
    return st;
}

bool isUnchanged(const FileStat &read, const FileStat &now)
{
    return read.isUnchanged(now) && read.changedNs == now.changedNs;
}

Result<Loaded> read(const QString &path, const QString &home)
{
    const std::optional<FileStat> before = fileState(path);
    Result<Database::Contents> contents = Database::readFile(path);
    if (!contents)
        return Error{contents.error()};
    Loaded loaded;
    loaded.folders = std::move(contents->folders);
    // If a write happened between the two looks, or either look failed, file stays empty, so the
    // check cannot take the database as unchanged since it was read.
    if (const std::optional<FileStat> after = fileState(path);
        before && after && isUnchanged(*before, *after))
        loaded.file = after;

    // Keyed by folder pointer and taken before relocate, which can switch a missing folder off.
    QHash<const Folder *, PlistValue> wasOn;
    for (const std::shared_ptr<Folder> &folder : std::as_const(loaded.folders))
        wasOn.insert(folder.get(), folder->data().value(TheEnabledKey));
    const FolderRelocation::Outcome relocated = FolderRelocation::relocate(loaded.folders, home);
    loaded.aliasWasChanged = relocated.databaseNeedsWriting();
    for (const std::shared_ptr<Folder> &folder : relocated.notFound) {
        const PlistValue before = wasOn.value(folder.get());
        // A folder that was already off stays off and is not reported as not found.
        if (!Values::toBool(before))
            continue;
        folder->data().insert(TheEnabledKey, before);
        loaded.notFound.insert(folder.get());
    }
    return loaded;
}

} // namespace FolderDatabase
