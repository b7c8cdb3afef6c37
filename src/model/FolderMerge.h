#pragma once

#include "Database.h"

#include <QList>

// Two programs write the folder database: the application (the user's edits) and the checking
// client (what a check found). Neither may lose what the other wrote in between, so each owns
// some of a folder's keys and, when it writes, takes the other's keys from the file as it is on
// disk at that moment (under the database lock, see DatabaseLock):
//
// - The client owns the findings: the items ("fist", with their "hits"), how many items the last
//   check removed ("loud") and when it ran ("last"); the item count shown in lists ("earl") is
//   derived from the items.
// - The user owns everything else: which folders there are and in which order, their places,
//   rules, actions and switches.
//
// A folder is the same folder in both lists when it has the same path and the same creation date
// ("type", set once when the folder was added); its row does not count, since the user may have
// reordered, removed or added folders. A folder found in one list only keeps what it has: one the
// user removed is not brought back, one the user added stays. A folder the user gave another path
// meets none, so a check's items are never given to a folder they do not lie in.
namespace FolderMerge {

// Whether a and b are the same watched folder: same path, and the same creation date (or none
// in both).
bool isSameFolder(const Folder &a, const Folder &b);

// Copies the client's keys from every folder of `from` into the same folder of `into`, each folder
// of `from` to one folder of `into` at most (folders with equal path and date are paired in
// order). Answers the indexes in `into` that took them.
QList<qsizetype> copyFindings(const Database::Folders &from, Database::Folders &into);

// The application's side: the user's folders in memory take the findings from the folders on
// disk. Answers the indexes in memory that took them.
inline QList<qsizetype> keepClientFindings(Database::Folders &inMemory, const Database::Folders &onDisk)
{
    return copyFindings(onDisk, inMemory);
}

// The client's side: the folders on disk (the user's, as they are now) take the findings of the
// folders this check looked at. Answers how many folders took them.
inline qsizetype storeFindings(Database::Folders &onDisk, const Database::Folders &checked)
{
    return copyFindings(checked, onDisk).size();
}

} // namespace FolderMerge
