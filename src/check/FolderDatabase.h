#pragma once

#include "Database.h"
#include "FileStat.h"
#include "Result.h"

#include <QSet>
#include <QString>

#include <optional>

class Folder;

// Reading the folder database for a check. After reading, each folder is found again
// (FolderRelocation), which switches off a folder that cannot be found, as the application does
// when it loads; a check must not store that, or a folder on a volume that is merely not mounted
// would stay switched off for good. So the folder's own "ison" value is put back, and the folder
// is only marked as not found.
namespace FolderDatabase {

struct Loaded
{
    Database::Folders folders;
    // A folder was found at a new place: the database should be written even if nothing else
    // changed.
    bool aliasWasChanged = false;
    QSet<const Folder *> notFound;
    // The file as it was read (the same before and after reading), so that the check can tell
    // whether anyone wrote it since; none when that cannot be told.
    std::optional<FileStat> file;
};

// The file at path as it is now, none when it cannot be looked at.
std::optional<FileStat> fileState(const QString &path);
// Whether the file is still the one that was read: the same file (a save puts a new one in its
// place), of the same size, not modified nor its status changed since.
bool isUnchanged(const FileStat &read, const FileStat &now);

Result<Loaded> read(const QString &path, const QString &home);

} // namespace FolderDatabase
