#include "Scanner.h"

#include "LogText.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <unistd.h>

namespace {

// Texts a person reads, in an error message or the log.
struct ScannerText
{
    Q_DECLARE_TR_FUNCTIONS(Scanner)
};

} // namespace

namespace {

struct Pending
{
    QByteArray path;
    Scanner::FileId id;
};

// The mount points of the system, from /proc/self/mountinfo: where the kernel gives no mount ids,
// a bind mount of the same file system is known only by its path.
QSet<QByteArray> mountPoints()
{
    QSet<QByteArray> points;
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return points;
    const QByteArray text = file.readAll();
    for (const QByteArray &line : text.split('\n')) {
        // id parent major:minor root mount-point options ...; blanks and such in the mount point
        // are written as octal escapes.
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        const QByteArray &escaped = fields.at(4);
        QByteArray point;
        point.reserve(escaped.size());
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            if (escaped.at(i) == '\\' && i + 3 < escaped.size()) {
                point += char(escaped.mid(i + 1, 3).toInt(nullptr, 8));
                i += 3;
            } else {
                point += escaped.at(i);
            }
        }
        points.insert(point);
    }
    return points;
}

// The folders and items to pass over, asked about every entry: a handful as a rule, looked
// through in a row rather than hashed.
class IdSet
{
public:
    explicit IdSet(const QSet<Scanner::FileId> &ids)
        : m_set(ids)
    {
        if (ids.size() <= 16)
            m_list.assign(ids.cbegin(), ids.cend());
    }
    bool contains(const Scanner::FileId &id) const
    {
        if (m_set.size() > 16)
            return m_set.contains(id);
        return std::find(m_list.cbegin(), m_list.cend(), id) != m_list.cend();
    }

private:
    const QSet<Scanner::FileId> &m_set;
    std::vector<Scanner::FileId> m_list;
};

} // namespace

bool Scanner::isPartialDownload(const QByteArray &name)
{
    // Asked for every item: most names are settled by their last two letters, the rest by the
    // length and first letter of the part from the last dot.
    const qsizetype size0 = name.size();
    if (size0 < 5)
        return false;
    const unsigned last = unsigned(name.at(size0 - 2) | 0x20) << 8 | unsigned(name.at(size0 - 1) | 0x20);
    // "rt" (.part, .filepart), "al" (.partial), "ad" (the .download ones), "qb", "ut", "a2"
    if (last != ('r' << 8 | 't') && last != ('a' << 8 | 'l') && last != ('a' << 8 | 'd') &&
        last != ('q' << 8 | 'b') && last != ('u' << 8 | 't') && last != ('a' << 8 | '2'))
        return false;
    const char *dot = static_cast<const char *>(::memrchr(name.constData(), '.', size_t(name.size())));
    if (!dot || dot == name.constData())
        return false;
    const size_t size = size_t(name.constData() + name.size() - dot);
    if (size < 4)
        return false;
    static const QByteArrayView suffixes[] = {".part", ".partial", ".crdownload", ".download", ".opdownload",
                                              ".!qb",  ".!ut",     ".aria2",      ".filepart"};
    const char first = char(dot[1] | 0x20); // lower case for letters; '!' stays
    for (const QByteArrayView suffix : suffixes) {
        if (size_t(suffix.size()) == size && suffix[1] == first && qstrnicmp(dot, suffix.data(), size) == 0)
            return true;
    }
    return false;
}

Status Scanner::scan(const QByteArray &root, const Settings &settings,
                     const std::function<void(const Entry &)> &found,
                     const std::function<void(const QString &)> &note,
                     const std::function<bool()> &shouldStop)
{
    const auto report = [&](const QString &text) {
        if (note)
            note(text);
    };
    int rootFd = -1;
    // The watched folder itself may be reached through a link: the user chose that path.
    if (const int error = m_ops.openFolder(AT_FDCWD, root, false, &rootFd))
        return Error{ScannerText::tr("The folder %1 cannot be read: %2.")
                         .arg(LogText::quoted(root), LogText::systemError(error))};
    FileStat rootStat;
    if (const int error = m_ops.statAt(rootFd, QByteArray(""), &rootStat);
        error != 0 || !rootStat.isDirectory()) {
        ::close(rootFd);
        return Error{ScannerText::tr("The folder %1 cannot be read: %2.")
                         .arg(LogText::quoted(root), LogText::systemError(error ? error : ENOTDIR))};
    }

    // Another mount inside the folder is never walked nor acted on: known by its device, by its
    // mount id (a bind mount of the same file system has the same device), or by being a mount
    // point itself. Without mount ids the system's list of mount points tells.
    const bool haveMountIds = rootStat.mountId != 0;
    const QSet<QByteArray> points = haveMountIds ? QSet<QByteArray>() : mountPoints();
    const auto isOtherMount = [&](const Entry &item) {
        const FileStat &st = item.stat;
        if (st.device != rootStat.device || st.mountRoot)
            return true;
        if (haveMountIds)
            return st.mountId != 0 && st.mountId != rootStat.mountId;
        return points.contains(item.path);
    };

    const IdSet neverEnter(settings.neverEnter);
    const IdSet neverItems(settings.neverItems);
    std::vector<Pending> pending;
    int fd = rootFd;
    QByteArray folderPath = root;
    FileId folderId{rootStat.device, rootStat.inode};
    qint64 seen = 0;
    // One entry, its path buffer reused from name to name: an entry nobody keeps costs no
    // allocation. A caller keeping the path shares the buffer, and the next name gets a new one.
    Entry item;
    for (;;) {
        QByteArray prefix = folderPath;
        if (!prefix.endsWith('/'))
            prefix += '/';
        item.path = prefix;
        item.nameStart = prefix.size();
        item.folder = folderId;
        const auto take = [&](const FileOps::FolderEntry &entry) {
            // Hidden names are left alone.
            if (entry.name[0] == '.')
                return true;
            if (shouldStop && (++seen % 1024) == 0 && shouldStop())
                return false;
            // Sockets, devices and pipes are known from the listing already, without a stat.
            if (entry.type != DT_UNKNOWN && entry.type != DT_REG && entry.type != DT_DIR &&
                entry.type != DT_LNK)
                return true;

            const qsizetype nameSize = qsizetype(std::strlen(entry.name));
            const qsizetype size = item.nameStart + nameSize;
            if (item.path.isDetached() && item.path.size() >= item.nameStart &&
                item.path.capacity() >= size) {
                item.path.resize(size); // the folder's part stays
            } else {
                // Kept by the caller (or handed on to the folders still to walk): a new buffer of
                // the exact size, as a kept path stays in memory with the plan.
                QByteArray fresh(size, Qt::Uninitialized);
                std::memcpy(fresh.data(), prefix.constData(), size_t(item.nameStart));
                item.path = std::move(fresh);
            }
            std::memcpy(item.path.data() + item.nameStart, entry.name, size_t(nameSize));
            const QByteArray name = QByteArray::fromRawData(item.path.constData() + item.nameStart, nameSize);
            item.partialDownload = false;
            if (const int error = m_ops.statAt(entry.folderFd, name, &item.stat)) {
                report(error == ENOENT ? ScannerText::tr("%1 vanished while its folder was being listed.")
                                             .arg(LogText::quoted(item.path))
                                       : ScannerText::tr("%1 cannot be read (%2); it was left alone.")
                                             .arg(LogText::quoted(item.path), LogText::systemError(error)));
                return true;
            }
            const FileStat &st = item.stat;
            if (!st.isFile() && !st.isDirectory() && !st.isLink())
                return true;
            if (isOtherMount(item)) {
                report(ScannerText::tr("%1 is another volume mounted inside the folder; it was left alone.")
                           .arg(LogText::quoted(item.path)));
                return true;
            }
            const FileId id{st.device, st.inode};
            if (st.isDirectory() && settings.deep) {
                if (!neverEnter.contains(id))
                    pending.push_back({std::move(item.path), id});
                return true;
            }
            if (neverItems.contains(id))
                return true;
            item.partialDownload = isPartialDownload(name);
            found(item);
            return true;
        };
        bool begun = false;
        if (const int error = m_ops.listFolder(fd, take, &begun))
            report((begun ? ScannerText::tr("The folder %1 could not be read to the end (%2).")
                          : ScannerText::tr("The folder %1 cannot be read (%2); it was left alone."))
                       .arg(LogText::quoted(folderPath), LogText::systemError(error)));
        ::close(fd);
        if (shouldStop && shouldStop())
            return {};

        // The next folder to walk: opened without following a link, and only when it is still the
        // folder that was listed (it may have been replaced meanwhile).
        fd = -1;
        while (fd < 0 && !pending.empty()) {
            Pending next = std::move(pending.back());
            pending.pop_back();
            int opened = -1;
            const int error = m_ops.openFolder(AT_FDCWD, next.path, true, &opened);
            FileStat st;
            if (error != 0) {
                report(error == ENOENT
                           ? ScannerText::tr("%1 vanished while the folder was being listed.")
                                 .arg(LogText::quoted(next.path))
                           : ScannerText::tr("The folder %1 cannot be read (%2); it was left alone.")
                                 .arg(LogText::quoted(next.path), LogText::systemError(error)));
                continue;
            }
            if (m_ops.statAt(opened, QByteArray(""), &st) != 0 || FileId{st.device, st.inode} != next.id) {
                report(ScannerText::tr(
                           "The folder %1 was replaced while it was being listed; it was left alone.")
                           .arg(LogText::quoted(next.path)));
                ::close(opened);
                continue;
            }
            fd = opened;
            folderPath = std::move(next.path);
            folderId = next.id;
        }
        if (fd < 0)
            return {};
    }
}
