#pragma once

#include "Result.h"

#include <QDateTime>
#include <QString>

// The user's Trash as the freedesktop.org Trash specification lays it out: the home trash
// "$XDG_DATA_HOME/Trash" (by default "~/.local/share/Trash") with the trashed items in files/ and,
// for each, a "<name>.trashinfo" file in info/ that records where it came from and when, so a file
// manager can put it back.
namespace Trash {

// The home trash folder, made (with files/ and info/, private to the user) when it is missing.
// Empty when it cannot be made.
QString homeTrash();

// Moves the item at path (a file, folder or link; a link is moved, never followed) into the home
// trash under a name that is free there ("name 2.ext", "name 3.ext", ... when the name is taken)
// and writes its .trashinfo. Nothing is ever overwritten. Answers the item's path inside the trash.
// Items on another file system than the home trash are refused: they belong in that volume's own
// trash.
Result<QString> moveToTrash(const QString &path, const QDateTime &when = QDateTime::currentDateTime());

// Renames from to to, failing with EEXIST instead of replacing an item at to, also on file
// systems that cannot do that in one step. Answers 0 or the errno value.
int renameNoReplace(const QString &from, const QString &to);

// The ".trashinfo" text for an item that came from originalPath (absolute), percent-encoded as the
// specification asks.
QByteArray trashInfo(const QString &originalPath, const QDateTime &when);

// "name.ext", "name 2.ext", "name 3.ext", ...: the candidate with the given number (1 is the name
// itself). A leading dot is part of the name, not an extension.
QString numberedName(const QString &name, int number);

} // namespace Trash
