#pragma once

#include "ArchiveClassRegistry.h"
#include "Folder.h"
#include "Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// The folder database: a keyed archive whose root is the array of watched folders, shared with
// the checking client. Class names ("Folder", "Rule", "Item"), coder keys and dictionary keys are
// fixed by that sharing.
namespace Database {

using Folders = QList<std::shared_ptr<Folder>>;

struct Contents
{
    Folders folders;
    // True when a folder was found at a new place (or its reference had to be renewed), so the
    // file should be written again at once.
    bool aliasWasChanged = false;
};

// The classes of the database, decoding folders relative to home. *aliasWasChanged is set when a
// folder was found at a new place.
ArchiveClassRegistry registry(const QString &home, bool *aliasWasChanged);

// Reads the database. A file that is not a keyed archive, whose root is not an array of folders,
// or whose records hold values of the wrong type answers an error saying what is wrong.
Result<Contents> read(const QByteArray &bytes, const QString &home);
Result<Contents> readFile(const QString &path, const QString &home);

// The archive of the folders (binary keyed archive).
Result<QByteArray> encode(const Folders &folders);
// Writes the file atomically: a crash or a full disk leaves the old file as it was.
Status writeFile(const QString &path, const Folders &folders);

} // namespace Database
