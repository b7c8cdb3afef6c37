#pragma once

#include "Database.h"
#include "Result.h"

#include <QDateTime>
#include <QString>

class FileOps;

// Edits of the folder list that could not be saved or asked about when the program had to end
// without questions (the desktop session ended, or a termination signal came). Rather than
// writing edits into the database that the user never agreed to save, they are kept beside it in
// a file of the same format and offered again at the next launch.
//
// The file work goes through ops, so that a test can make a step fail; without ops it is done with
// the real calls.
namespace KeptEdits {

// Whether edits are waiting to be offered.
bool exist();
// When the edits were kept.
QDateTime keptAt();

// Writes the folders to the kept-edits file (atomically), making the program folder if needed.
Status keep(const Database::Folders &folders, FileOps *ops = nullptr);
// Reads the kept folders, finding each folder relative to home.
Result<Database::Folders> read(const QString &home);
// The file goes: to the Trash when the user turned the edits down (so they can still be found),
// removed when they were taken back into the list.
void discard(FileOps *ops = nullptr);
void remove(FileOps *ops = nullptr);

} // namespace KeptEdits
