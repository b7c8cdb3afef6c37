#include "Scanner.h"

#include "LogText.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

#include <sched.h>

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

// Whether an entry of a listing is looked at at all: hidden names are left alone, and sockets,
// devices and pipes are known from the listing already, without a stat.
bool isWanted(const FileOps::FolderEntry &entry)
{
    return entry.name[0] != '.' &&
           (entry.type == DT_UNKNOWN || entry.type == DT_REG || entry.type == DT_DIR || entry.type == DT_LNK);
}

// A folder listed ahead of the walk by a helper thread: its entries and what their stat answered,
// kept until the walk reaches the folder and takes them in the order they were listed.
struct Listing
{
    enum State { Queued, Taken, Done };
    struct Probe
    {
        quint32 nameAt;
        quint32 nameSize;
        int error; // of the stat
        FileStat stat;
    };
    // A folder with more entries than this is listed again by the walk itself, as it is reached,
    // so that a huge folder is never held whole.
    static constexpr size_t MostEntries = 2048;

    QByteArray path;
    Scanner::FileId id;
    State state = Queued;
    int openError = 0;
    bool replaced = false;
    bool tooLarge = false;
    int listError = 0;
    bool begun = false;
    std::vector<char> names;
    std::vector<Probe> entries;

    size_t weight() const { return entries.size() + 1; }
};

struct Pending
{
    QByteArray path;
    Scanner::FileId id;
    std::unique_ptr<Listing> listing; // with helpers: the folder listed ahead
};

// Opens a folder the walk found, without following a link, and only while it is still the folder
// that was listed (it may have been replaced meanwhile): answers the error of the open, or sets
// replaced (and leaves nothing open) when another folder stands there now.
int openListedFolder(FileOps &ops, const QByteArray &path, Scanner::FileId id, int *fd, bool *replaced)
{
    int opened = -1;
    if (const int error = ops.openFolder(AT_FDCWD, path, true, &opened))
        return error;
    FileStat st;
    if (ops.statAt(opened, QByteArray(""), &st) != 0 || Scanner::FileId{st.device, st.inode} != id) {
        *replaced = true;
        ::close(opened);
        return 0;
    }
    *fd = opened;
    return 0;
}

// The helper threads of a deep walk. They take the folders the walk will reach last (the walk
// itself takes the nearest), so that the two meet in the middle, and stop listing ahead once
// the entries waiting add up to WaitingLimit. Only the walk (the calling thread) reports, so the
// items and notes come in the order of a walk without helpers.
class Walkers
{
public:
    Walkers(FileOps &ops, int threads)
        : m_ops(ops)
    {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    ~Walkers()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_workToDo.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }

    void queue(Listing *listing)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(listing);
        }
        m_workToDo.notify_one();
    }

    // The walk has reached listing: answers true when no helper has begun it (the walk lists it
    // itself), or waits until a helper is done with it and answers false.
    bool reach(Listing *listing)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (listing->state == Listing::Queued) {
            // The folder reached is the last one queued as a rule.
            const auto it = std::find(m_queue.rbegin(), m_queue.rend(), listing);
            m_queue.erase(std::next(it).base());
            listing->state = Listing::Taken;
            return true;
        }
        m_walkWaits = true;
        m_listed.wait(lock, [&] { return listing->state == Listing::Done; });
        m_walkWaits = false;
        return false;
    }
    // The walk has taken the entries of a listing a helper made.
    void consumed(const Listing &listing)
    {
        bool wake = false;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            wake = m_waiting >= WaitingLimit;
            m_waiting -= listing.weight();
            wake = wake && m_waiting < WaitingLimit;
        }
        // Helpers are woken only when they waited for room: every waking costs both threads a
        // round through the kernel.
        if (wake)
            m_workToDo.notify_all();
    }

private:
    static constexpr size_t WaitingLimit = 32768;

    void work()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_workToDo.wait(lock,
                            [&] { return m_stopping || (!m_queue.empty() && m_waiting < WaitingLimit); });
            if (m_stopping)
                return;
            Listing *listing = m_queue.front();
            m_queue.pop_front();
            listing->state = Listing::Taken;
            lock.unlock();
            list(*listing);
            lock.lock();
            listing->state = Listing::Done;
            m_waiting += listing->weight();
            if (m_walkWaits)
                m_listed.notify_one();
        }
    }

    // Opens the folder as the walk would (not following a link, and only while it is still the
    // folder that was listed), then lists it and asks for the stat of each wanted entry.
    void list(Listing &listing)
    {
        int fd = -1;
        listing.openError = openListedFolder(m_ops, listing.path, listing.id, &fd, &listing.replaced);
        if (fd < 0)
            return;
        const auto take = [&](const FileOps::FolderEntry &entry) {
            if (m_stopping.load(std::memory_order_relaxed))
                return false;
            if (!isWanted(entry))
                return true;
            if (listing.entries.size() == Listing::MostEntries) {
                listing.tooLarge = true;
                return false;
            }
            const size_t size = std::strlen(entry.name);
            Listing::Probe &probe = listing.entries.emplace_back(
                Listing::Probe{quint32(listing.names.size()), quint32(size), 0, {}});
            listing.names.insert(listing.names.end(), entry.name, entry.name + size);
            probe.error = m_ops.statAt(entry.folderFd, QByteArray::fromRawData(entry.name, qsizetype(size)),
                                       &probe.stat);
            return true;
        };
        listing.listError = m_ops.listFolder(fd, take, &listing.begun);
        ::close(fd);
        if (listing.tooLarge) {
            std::vector<char>().swap(listing.names);
            std::vector<Listing::Probe>().swap(listing.entries);
        }
    }

    FileOps &m_ops;
    std::mutex m_mutex;
    std::condition_variable m_workToDo; // for helpers: a folder queued, room made, or stop
    std::condition_variable m_listed;   // for the walk: a listing done
    bool m_walkWaits = false;
    std::deque<Listing *> m_queue; // Queued listings, in the order the walk found them
    size_t m_waiting = 0;          // entries listed ahead and not yet taken by the walk
    std::atomic<bool> m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace

int Scanner::defaultHelpers()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp(cores - 1, 0, 3);
}

Scanner::Scanner(FileOps &ops)
    : m_ops(ops)
    // Only the system's own calls are made from several threads; a test's hooked calls expect
    // the order of one.
    , m_helpers(typeid(ops) == typeid(FileOps) ? defaultHelpers() : 0)
{ }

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
    // Made when the walk first meets a folder to enter; declared after pending, whose listings
    // they fill, so that they are stopped and waited for before those go.
    std::unique_ptr<Walkers> walkers;
    int fd = rootFd;
    std::unique_ptr<Listing> listed; // the folder's entries, when a helper listed them
    QByteArray folderPath = root;
    FileId folderId{rootStat.device, rootStat.inode};
    qint64 seen = 0;
    // One entry, its path buffer reused from name to name: an entry nobody keeps costs no
    // allocation. A caller keeping the path shares the buffer, and the next name gets a new one.
    Entry item;
    // Takes one wanted entry whose stat (in item.stat) answered error.
    const auto take = [&](const QByteArray &prefix, const char *name, qsizetype nameSize, int error) {
        if (shouldStop && (++seen % 1024) == 0 && shouldStop())
            return false;
        const qsizetype size = item.nameStart + nameSize;
        if (item.path.isDetached() && item.path.size() >= item.nameStart && item.path.capacity() >= size) {
            item.path.resize(size); // the folder's part stays
        } else {
            // Kept by the caller (or handed on to the folders still to walk): a new buffer of the
            // exact size, as a kept path stays in memory with the plan.
            QByteArray fresh(size, Qt::Uninitialized);
            std::memcpy(fresh.data(), prefix.constData(), size_t(item.nameStart));
            item.path = std::move(fresh);
        }
        std::memcpy(item.path.data() + item.nameStart, name, size_t(nameSize));
        item.partialDownload = false;
        if (error) {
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
            if (neverEnter.contains(id))
                return true;
            Pending &next = pending.emplace_back(Pending{std::move(item.path), id, nullptr});
            if (m_helpers > 0) {
                if (!walkers)
                    walkers = std::make_unique<Walkers>(m_ops, m_helpers);
                next.listing = std::make_unique<Listing>();
                next.listing->path = next.path;
                next.listing->id = id;
                walkers->queue(next.listing.get());
            }
            return true;
        }
        if (neverItems.contains(id))
            return true;
        item.partialDownload = isPartialDownload(QByteArray::fromRawData(name, nameSize));
        found(item);
        return true;
    };

    for (;;) {
        QByteArray prefix = folderPath;
        if (!prefix.endsWith('/'))
            prefix += '/';
        item.path = prefix;
        item.nameStart = prefix.size();
        item.folder = folderId;
        int error = 0;
        bool begun = false;
        if (listed) {
            for (const Listing::Probe &probe : listed->entries) {
                item.stat = probe.stat;
                if (!take(prefix, listed->names.data() + probe.nameAt, qsizetype(probe.nameSize),
                          probe.error))
                    break;
            }
            error = listed->listError;
            begun = listed->begun;
            walkers->consumed(*listed);
            listed.reset();
        } else {
            error = m_ops.listFolder(
                fd,
                [&](const FileOps::FolderEntry &entry) {
                    if (!isWanted(entry))
                        return true;
                    const qsizetype nameSize = qsizetype(std::strlen(entry.name));
                    const int statError = m_ops.statAt(
                        entry.folderFd, QByteArray::fromRawData(entry.name, nameSize), &item.stat);
                    return take(prefix, entry.name, nameSize, statError);
                },
                &begun);
            ::close(fd);
        }
        if (error)
            report((begun ? ScannerText::tr("The folder %1 could not be read to the end (%2).")
                          : ScannerText::tr("The folder %1 cannot be read (%2); it was left alone."))
                       .arg(LogText::quoted(folderPath), LogText::systemError(error)));
        if (shouldStop && shouldStop())
            return {};

        // The next folder to walk.
        fd = -1;
        while (fd < 0 && !listed && !pending.empty()) {
            Pending next = std::move(pending.back());
            pending.pop_back();
            int openError = 0;
            bool replaced = false;
            if (next.listing && !walkers->reach(next.listing.get())) {
                // Listed by a helper: its entries, or what stopped it (a folder too large to hold
                // is listed here instead).
                const Listing &done = *next.listing;
                if (!done.openError && !done.replaced && !done.tooLarge) {
                    listed = std::move(next.listing);
                    folderPath = std::move(next.path);
                    folderId = next.id;
                    break;
                }
                openError = done.openError;
                replaced = done.replaced;
                walkers->consumed(done);
            }
            int opened = -1;
            if (!openError && !replaced)
                openError = openListedFolder(m_ops, next.path, next.id, &opened, &replaced);
            if (openError != 0) {
                report(openError == ENOENT
                           ? ScannerText::tr("%1 vanished while the folder was being listed.")
                                 .arg(LogText::quoted(next.path))
                           : ScannerText::tr("The folder %1 cannot be read (%2); it was left alone.")
                                 .arg(LogText::quoted(next.path), LogText::systemError(openError)));
                continue;
            }
            if (replaced) {
                report(ScannerText::tr(
                           "The folder %1 was replaced while it was being listed; it was left alone.")
                           .arg(LogText::quoted(next.path)));
                continue;
            }
            fd = opened;
            folderPath = std::move(next.path);
            folderId = next.id;
        }
        if (fd < 0 && !listed)
            return {};
    }
}
