#include "FolderRelocation.h"

#include "Alias.h"
#include "Folder.h"
#include "Keys.h"
#include "Paths.h"

namespace FolderRelocation {

Outcome relocate(const Database::Folders &folders, const QString &home)
{
    Outcome outcome;
    // Folders kept near each other search the same places when they are missing.
    Alias::SearchCache cache;
    for (const std::shared_ptr<Folder> &folder : folders) {
        const QString oldPath = folder->path();
        const Alias::Resolution found = Alias::resolve(folder->alias(), oldPath, home, {}, &cache);
        if (!found.found()) {
            folder->setEnabled(false);
            outcome.notFound.append(folder);
            continue;
        }
        if (!found.wasUpdated())
            continue;
        folder->data().insert(ThePathKey, PlistValue::string(found.path));
        folder->data().insert(TheNameKey, PlistValue::string(Paths::displayName(found.path)));
        // The next save stores a reference of ours to the folder's new place.
        folder->setAlias(Alias::create(found.path, home));
        if (!oldPath.isEmpty() && oldPath != found.path)
            folder->rewriteItemPaths(oldPath, found.path);
        // The description names the folder.
        folder->update();
        outcome.moved.append(folder);
    }
    return outcome;
}

} // namespace FolderRelocation
