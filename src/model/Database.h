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
    // As stored: a folder that was moved since is found again by FolderRelocation.
    Folders folders;
};

// The classes of the database.
ArchiveClassRegistry registry();

// Reads the database. A file that is not a keyed archive, whose root is not an array of folders,
// or whose records hold values of the wrong type answers an error saying what is wrong.
Result<Contents> read(const QByteArray &bytes);
Result<Contents> readFile(const QString &path);

// The archive of the folders (binary keyed archive).
Result<QByteArray> encode(const Folders &folders);
// Writes the file atomically: a crash or a full disk leaves the old file as it was.
Status writeFile(const QString &path, const Folders &folders);

} // namespace Database
