#pragma once

// Files made on the spot with chosen contents and dates, and a picture of a tree to compare
// before and after.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace TestFiles {

// Sets the modification (and access) date of path itself, a link not followed.
bool setModified(const QString &path, qint64 msSince1970);

// Makes the file (and its folder) with content; when modifiedMs is given, sets its date. Answers
// the path, or nothing when the file could not be made.
QString makeFile(const QString &path, const QByteArray &content = "x", qint64 modifiedMs = -1);

// The file's bytes; nothing when it cannot be read.
QByteArray readAll(const QString &path);

// Every entry under root (hidden ones too, links not followed) by its path below root, with its
// kind, size, date and, for files, content: two equal snapshots mean nothing was touched. (A
// folder's size depends on the file system, so it is left out.)
QMap<QString, QString> snapshot(const QString &root);

} // namespace TestFiles
