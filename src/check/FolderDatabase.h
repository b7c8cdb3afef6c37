#pragma once

#include "Database.h"
#include "Result.h"

#include <QSet>
#include <QString>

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
};

Result<Loaded> read(const QString &path, const QString &home);

} // namespace FolderDatabase
