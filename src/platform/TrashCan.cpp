/*
 * Chooses a trash for each item and moves the item into it through FileOps and Mover, keeping
 * per-run caches of mount points and of trash folders already checked. placeFor() uses the home
 * trash when the item shares its device. Otherwise it finds the volume's top folder and its
 * .Trash/$uid or .Trash-$uid folder, falling back to the home trash. moveToTrash() writes the
 * .trashinfo inside Mover's name claim, so the record and the item get the same free name. The
 * QString overload turns a user-given path into bytes and any failure into a sentence.
 */
#include "TrashCan.h"

#include "LogText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Texts a person reads, in an error message or the log.
struct TrashCanText
{
    Q_DECLARE_TR_FUNCTIONS(TrashCan)
};

} // namespace

namespace {

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    // Avoids a doubled slash at the root: joined("/", ".Trash") is "/.Trash".
    return folder.endsWith('/') ? QByteArray(folder + name) : QByteArray(folder + '/' + name);
}

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // parentOf("/mnt/usb") is "/mnt" and parentOf("/mnt") is "/". A path with no slash also gives
    // "/".
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray canonical(const QByteArray &path)
{
    char buffer[PATH_MAX];
    // Resolves links and dots; answers an empty array when realpath fails.
    return ::realpath(path.constData(), buffer) ? QByteArray(buffer) : QByteArray();
}

} // namespace

TrashCan::TrashCan(FileOps &ops, const QString &homeTrash)
    : m_ops(ops)
    , m_homeTrash(QFile::encodeName(homeTrash.isEmpty() ? defaultHomeTrash() : homeTrash))
{ }

QString TrashCan::defaultHomeTrash()
{
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME is used; an empty or relative one falls back to HOME.
    if (xdg.startsWith('/'))
        return QFile::decodeName(xdg) + QStringLiteral("/Trash");
    const QByteArray home = qgetenv("HOME");
    return (home.isEmpty() ? QDir::homePath() : QFile::decodeName(home)) +
           QStringLiteral("/.local/share/Trash");
}

QByteArray TrashCan::trashInfo(const QByteArray &originalPath, const QDateTime &when)
{
    // Slashes are kept and other bytes outside the unreserved set are escaped, so a name in any
    // encoding survives. The path is relative for a volume's trash.
    return "[Trash Info]\nPath=" + originalPath.toPercentEncoding("/") +
           "\nDeletionDate=" + when.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
           '\n';
}

QString TrashCan::homeTrash()
{
    return makeTrashFolder(m_homeTrash) ? QFile::decodeName(m_homeTrash) : QString();
}

QByteArray TrashCan::trashFolderFor(const QByteArray &path, const FileStat &st)
{
    QString why;
    // With make false nothing is created and the reason is discarded; the answer is only the
    // folder placeFor() would pick.
    return placeFor(path, st, false, &why).folder;
}

bool TrashCan::makeTrashFolder(const QByteArray &folder)
{
    // m_made lets each folder be made and checked once per TrashCan. A folder that failed is not
    // remembered and is tried again on the next call.
    if (m_made.contains(folder))
        return true;
    for (const QByteArray &dir : {folder, QByteArray(folder + "/files"), QByteArray(folder + "/info")}) {
        int error = m_ops.makeFolder(dir, 0700);
        // Only the trash folder itself may need missing parents made, since files/ and info/ sit
        // inside it. EEXIST is accepted because the checks below decide.
        if (error == ENOENT && dir == folder && m_ops.makePath(parentOf(folder)) == 0)
            error = m_ops.makeFolder(dir, 0700);
        if (error != 0 && error != EEXIST)
            return false;
        FileStat st;
        // Never a link, and private to the user: a trash somebody else prepared is not used.
        if (m_ops.stat(dir, &st) != 0 || !st.isDirectory() || st.owner != ::getuid())
            return false;
    }
    m_made.insert(folder);
    return true;
}

QByteArray TrashCan::topDirOf(const QByteArray &path, quint64 device)
{
    // Each device's top folder is found once and then answered from m_topDirs, for any later path
    // on that device.
    if (const auto found = m_topDirs.constFind(device); found != m_topDirs.cend())
        return *found;
    // Climbs from the item's resolved parent while the next parent is on the same device; the last
    // such folder is the mount point. For example, /media/usb/docs/a.txt gives /media/usb when
    // /media lies on another device.
    QByteArray current = canonical(parentOf(path));
    if (current.isEmpty())
        return {};
    while (current != "/") {
        const QByteArray parent = parentOf(current);
        FileStat st;
        if (m_ops.statFollowing(parent, &st) != 0 || st.device != device)
            break;
        current = parent;
    }
    m_topDirs.insert(device, current);
    return current;
}

TrashCan::Place TrashCan::placeFor(const QByteArray &path, const FileStat &st, bool make, QString *why)
{
    if (make && !makeTrashFolder(m_homeTrash)) {
        *why = TrashCanText::tr("the Trash folder %1 cannot be made").arg(LogText::quoted(m_homeTrash));
        return {};
    }
    // Before the home trash exists (a dry run) the folder it would be made in tells its volume.
    QByteArray probe = m_homeTrash;
    FileStat homeStat;
    // Climbs until some folder exists, so while ~/.local/share is still missing the device of the
    // home folder decides. The loop stops at "/" even if stat fails there.
    while (m_ops.statFollowing(probe, &homeStat) != 0 && probe != "/")
        probe = parentOf(probe);
    if (homeStat.device == st.device)
        return {m_homeTrash, {}};

    const QByteArray topDir = topDirOf(path, st.device);
    if (!topDir.isEmpty()) {
        const QByteArray uid = QByteArray::number(::getuid());
        const QByteArray shared = joined(topDir, ".Trash");
        FileStat sharedStat;
        // The shared .Trash is used only when it is a folder with the sticky bit set.
        if (m_ops.stat(shared, &sharedStat) == 0 && sharedStat.isDirectory() && (sharedStat.mode & S_ISVTX)) {
            const QByteArray mine = joined(shared, uid);
            // In a dry run the folder is answered unchecked. Otherwise a $uid folder that cannot
            // be made falls through to .Trash-$uid.
            if (!make || makeTrashFolder(mine))
                return {mine, topDir};
        }
        const QByteArray own = joined(topDir, ".Trash-" + uid);
        if (!make || makeTrashFolder(own))
            return {own, topDir};
    }
    // No trash can be used on the item's volume: it is copied into the home trash instead.
    return {m_homeTrash, {}};
}

TrashCan::Trashed TrashCan::moveToTrash(const QByteArray &path, const FileStat &st, const QDateTime &when,
                                        int *error, QString *message, const Mover::Staging &staging)
{
    Trashed trashed;
    // With make true, placeFor() creates the trash folders and writes its reason into message when
    // it fails. ENOENT then stands for having no usable trash.
    const Place place = placeFor(path, st, true, message);
    if (place.folder.isEmpty()) {
        *error = ENOENT;
        return trashed;
    }
    QByteArray original = path;
    // For a volume's trash, Path= is relative to the top folder. Resolving the parent makes the
    // path start with topDir, so /media/usb/docs/a.txt with topDir /media/usb is recorded as
    // docs/a.txt. With topDir "/", only the leading slash is dropped.
    if (!place.topDir.isEmpty()) {
        const QByteArray parent = canonical(parentOf(path));
        original = joined(parent, path.mid(path.lastIndexOf('/') + 1));
        original = place.topDir == "/" ? original.mid(1) : original.mid(place.topDir.size() + 1);
    }
    const QByteArray info = trashInfo(original, when);
    const QByteArray infoFolder = place.folder + "/info/";
    QByteArray claimed;
    Mover::NameClaim claim;
    // Mover calls claim with each candidate name. Creating the .trashinfo reserves the name before
    // the item is renamed, and claimed keeps the path of the one that succeeded, for
    // Trashed::infoPath.
    claim.claim = [&](const QByteArray &name) {
        // Not flushed one by one: the journal, flushed before each action, already says where
        // the item went, and a file manager's own trashing does not flush either.
        const int result = m_ops.writeNewFile(infoFolder + name + ".trashinfo", info, false);
        if (result == 0)
            claimed = infoFolder + name + ".trashinfo";
        return result;
    };
    claim.release = [&](const QByteArray &name) { m_ops.removeFile(infoFolder + name + ".trashinfo"); };
    // The information's name is the item's with ".trashinfo" after it, and must fit too.
    claim.staging = staging;
    // Ten bytes less than Mover::NameMax, the length of ".trashinfo" without its terminating NUL.
    claim.maxNameBytes = Mover::NameMax - qsizetype(sizeof(".trashinfo") - 1);

    Mover mover(m_ops);
    const Mover::Outcome outcome =
        mover.moveInto(path, st, place.folder + "/files", path.mid(path.lastIndexOf('/') + 1), claim);
    *error = outcome.error;
    if (!outcome.ok()) {
        *message = outcome.message;
        return trashed;
    }
    trashed.path = outcome.path;
    trashed.infoPath = claimed;
    trashed.placed = outcome.placed;
    return trashed;
}

Result<QString> TrashCan::moveToTrash(const QString &path, const QDateTime &when)
{
    // Made absolute and cleaned, so "./x/../y" names the same item as its absolute form, then
    // encoded into the file system's bytes.
    const QByteArray source = QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    FileStat st;
    int error = m_ops.stat(source, &st);
    QString why;
    if (error == 0) {
        const Trashed trashed = moveToTrash(source, st, when, &error, &why);
        if (error == 0)
            return QFile::decodeName(trashed.path);
    }
    return Error{TrashCanText::tr("%1 cannot be moved to the Trash: %2.")
                     .arg(LogText::quoted(source), why.isEmpty() ? LogText::systemError(error) : why)};
}
