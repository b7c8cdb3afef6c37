#pragma once

#include <QString>

// What the current user may do with a file, by the POSIX permission bits (no access control
// lists): the questions a file manager asks before it offers to delete or to copy into a folder.
namespace FileAccess {

// Whether the user may remove the item at path from the folder that contains it: write and
// search permission on that folder and, where the folder has the sticky bit (as /tmp has),
// ownership of the item or of the folder. The item itself need not be writable. False for a path
// whose containing folder cannot be examined.
bool isDeletable(const QString &path);

// Whether the user may create files inside the folder at path: it exists, is a folder (a link to
// one counts), and grants write and search permission.
bool isWritableFolder(const QString &path);

} // namespace FileAccess
