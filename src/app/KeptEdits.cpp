/*
 * Keeps edits to the folder list in a file of the database format, at the path AppPaths gives for
 * them, and later reads that file back or gets rid of it. Every function that changes files works
 * through the FileOps passed in; when none is passed, a local FileOps made for that one call does
 * the work.
 */
#include "KeptEdits.h"

#include "AppPaths.h"
#include "FileOps.h"
#include "FolderRelocation.h"
#include "TrashCan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace KeptEdits {

bool exist()
{
    return QFileInfo::exists(AppPaths::keptEditsFile());
}

QDateTime keptAt()
{
    return QFileInfo(AppPaths::keptEditsFile()).lastModified();
}

Status keep(const Database::Folders &folders, FileOps *ops)
{
    FileOps realOps;
    FileOps &files = ops ? *ops : realOps;
    const QString path = AppPaths::keptEditsFile();
    // makePath answers 0 on success. Any other answer becomes an Error that names the folder, and
    // nothing is written.
    if (files.makePath(QFile::encodeName(QFileInfo(path).absolutePath())) != 0)
        return Error{QCoreApplication::translate("KeptEdits", "The folder “%1” cannot be created.")
                         .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()))};
    return Database::writeFile(path, folders);
}

Result<Database::Folders> read(const QString &home)
{
    Result<Database::Contents> contents = Database::readFile(AppPaths::keptEditsFile());
    if (!contents)
        return Error{contents.error()};
    // Relocation runs only after a successful read. A failed read hands its error on unchanged.
    FolderRelocation::relocate(contents->folders, home);
    return std::move(contents->folders);
}

void discard(FileOps *ops)
{
    FileOps realOps;
    FileOps &files = ops ? *ops : realOps;
    const QString path = AppPaths::keptEditsFile();
    // When the move to the Trash fails, the file is removed instead. The result of removeFile is
    // not checked.
    if (!TrashCan(files).moveToTrash(path))
        files.removeFile(QFile::encodeName(path));
}

void remove(FileOps *ops)
{
    FileOps realOps;
    (ops ? *ops : realOps).removeFile(QFile::encodeName(AppPaths::keptEditsFile()));
}

} // namespace KeptEdits
