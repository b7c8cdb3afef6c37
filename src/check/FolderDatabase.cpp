#include "FolderDatabase.h"

#include "Folder.h"
#include "FolderRelocation.h"
#include "Keys.h"
#include "Values.h"

#include <QHash>

namespace FolderDatabase {

Result<Loaded> read(const QString &path, const QString &home)
{
    Result<Database::Contents> contents = Database::readFile(path);
    if (!contents)
        return Error{contents.error()};
    Loaded loaded;
    loaded.folders = std::move(contents->folders);

    QHash<const Folder *, PlistValue> wasOn;
    for (const std::shared_ptr<Folder> &folder : std::as_const(loaded.folders))
        wasOn.insert(folder.get(), folder->data().value(TheEnabledKey));
    const FolderRelocation::Outcome relocated = FolderRelocation::relocate(loaded.folders, home);
    loaded.aliasWasChanged = relocated.databaseNeedsWriting();
    for (const std::shared_ptr<Folder> &folder : relocated.notFound) {
        const PlistValue before = wasOn.value(folder.get());
        if (!Values::toBool(before))
            continue;
        folder->data().insert(TheEnabledKey, before);
        loaded.notFound.insert(folder.get());
    }
    return loaded;
}

} // namespace FolderDatabase
