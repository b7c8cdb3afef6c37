#include "KeptEdits.h"

#include "AppPaths.h"
#include "FolderRelocation.h"
#include "Trash.h"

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

Status keep(const Database::Folders &folders)
{
    const QString path = AppPaths::keptEditsFile();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Error{QCoreApplication::translate("KeptEdits", "The folder “%1” cannot be created.")
                         .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()))};
    return Database::writeFile(path, folders);
}

Result<Database::Folders> read(const QString &home)
{
    Result<Database::Contents> contents = Database::readFile(AppPaths::keptEditsFile());
    if (!contents)
        return Error{contents.error()};
    FolderRelocation::relocate(contents->folders, home);
    return std::move(contents->folders);
}

void discard()
{
    const QString path = AppPaths::keptEditsFile();
    if (!Trash::moveToTrash(path))
        QFile::remove(path);
}

void remove()
{
    QFile::remove(AppPaths::keptEditsFile());
}

} // namespace KeptEdits
