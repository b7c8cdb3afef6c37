#pragma once

#include "Database.h"

#include <QList>
#include <QString>

#include <memory>

class Folder;

// Finding the watched folders again after they were moved or renamed while no program looked.
// Reading the database only decodes it; whoever loads the folders to work with them (the
// application, a check, the tool that describes a database) runs this step right after, so that
// a program which only copies the file never searches the disk.
//
// Each folder's reference (its alias) is resolved relative to home. A folder found at a new place
// takes the new path and name and a fresh reference of ours, and its items' paths move along; the
// database should then be written again, so that the next reader finds the folder at once. A
// folder that cannot be found (gone, or on a volume that is not mounted) keeps its last known path
// and is switched off.
namespace FolderRelocation {

struct Outcome
{
    // Found at a new place, or found through a reference that had to be renewed.
    QList<std::shared_ptr<Folder>> moved;
    // Nowhere to be found, and so switched off (also those that were off already).
    QList<std::shared_ptr<Folder>> notFound;

    // True when the folder database should be written again at once to keep what was found.
    bool databaseNeedsWriting() const { return !moved.isEmpty(); }
};

Outcome relocate(const Database::Folders &folders, const QString &home);

} // namespace FolderRelocation
