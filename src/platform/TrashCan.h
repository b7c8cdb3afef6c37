#pragma once

#include "FileOps.h"
#include "FileStat.h"
#include "Mover.h"
#include "Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

// Moves items into the Trash as the freedesktop.org Trash specification lays it out, so that a
// file manager can put them back:
//
// - an item on the file system of the home trash ("$XDG_DATA_HOME/Trash") goes there, and its
//   .trashinfo records the absolute original path;
// - an item on another file system goes to that volume's own trash at its top folder ($topdir,
//   the mount point): "$topdir/.Trash/$uid" when "$topdir/.Trash" is a folder with the sticky bit
//   that is not a link (the administrator's shared trash), otherwise "$topdir/.Trash-$uid"; its
//   .trashinfo records the path relative to $topdir, as the specification asks for trash folders
//   on other volumes;
// - when neither can be used, the item is copied into the home trash (copy, verify, then remove).
//
// The name in the trash is claimed by creating info/<name>.trashinfo exclusively before the item
// is renamed to files/<name>, so two programs trashing at once never take the same name and
// nothing in the trash is overwritten.
//
// The checking engine's actions and the application's own files (edits it kept, the previous
// version's settings) go to the Trash the same way.
class TrashCan
{
public:
    // homeTrash is the home trash's path (made when first needed); the environment's default
    // when none is given.
    explicit TrashCan(FileOps &ops, const QString &homeTrash = {});

    struct Trashed
    {
        QByteArray path;     // the item inside the trash's files/
        QByteArray infoPath; // its .trashinfo
        FileStat placed;
    };

    // Where the item would go (the trash folder), without making anything: for the dry run.
    QByteArray trashFolderFor(const QByteArray &path, const FileStat &st);

    // Moves the item into its trash. On failure error is set and the item is where it was.
    Trashed moveToTrash(const QByteArray &path, const FileStat &st, const QDateTime &when, int *error,
                        QString *message, const Mover::Staging &staging = {});
    // The same for an item named by the application (made absolute; a link is moved, never
    // followed), as it is now. Answers the item's path inside the trash.
    Result<QString> moveToTrash(const QString &path, const QDateTime &when = QDateTime::currentDateTime());

    // The home trash, made (with files/ and info/, private to the user) when it is missing. Empty
    // when it cannot be made.
    QString homeTrash();

    // The home trash's path; the environment's default when none is given.
    static QString defaultHomeTrash();

    // The .trashinfo text for an item that came from originalPath (native bytes: absolute, or
    // relative to the top folder of a volume's trash): Path= percent-encoded like a URL's path, so
    // any name survives, DeletionDate= in local time without a zone.
    static QByteArray trashInfo(const QByteArray &originalPath, const QDateTime &when);

private:
    struct Place
    {
        QByteArray folder; // the trash folder (holding files/ and info/)
        QByteArray topDir; // the mount point for a volume's trash; empty for the home trash
    };

    Place placeFor(const QByteArray &path, const FileStat &st, bool make, QString *why);
    bool makeTrashFolder(const QByteArray &folder);
    QByteArray topDirOf(const QByteArray &path, quint64 device);

    FileOps &m_ops;
    QByteArray m_homeTrash;
    QHash<quint64, QByteArray> m_topDirs; // mount point by device, found once per run
    QSet<QByteArray> m_made;              // trash folders made (or found in order) this run
};
