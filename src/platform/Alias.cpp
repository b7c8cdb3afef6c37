#include "Alias.h"

#include "BinaryPlist.h"
#include "FileOps.h"
#include "PlistValue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <deque>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Alias {
namespace {

const QString KindKey = QStringLiteral("kind");
const QString KindValue = QStringLiteral("tidewick-alias");
const QString VersionKey = QStringLiteral("version");
const QString RelativeKey = QStringLiteral("relative");
const QString AbsoluteKey = QStringLiteral("absolute");
const QString DeviceKey = QStringLiteral("device");
const QString InodeKey = QStringLiteral("inode");
const QString NameKey = QStringLiteral("name");
const QString BirthKey = QStringLiteral("birth");

// A folder is the same folder when device and inode agree. File systems reuse the inode numbers
// of removed files soon, so where the file system records a birth time it must agree as well
// (birth times are as fine as the kernel's clock tick, a few milliseconds, which a folder removed
// and another made in its inode within one tick would share).
struct Identity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 birthNanoseconds = 0; // 0: not recorded

    bool sameAs(const Identity &other) const
    {
        if (device != other.device || inode != other.inode)
            return false;
        return birthNanoseconds == 0 || other.birthNanoseconds == 0 ||
               birthNanoseconds == other.birthNanoseconds;
    }
};

// The folder a path names. The watched folder's own path may well be a symbolic link (a Downloads
// folder that is a link to another disk): the link is the user's choice and is followed. Links met
// while searching for a moved folder are not, so that the search never leaves the tree it looks in.
enum class LastLink { Follow, DoNotFollow };

std::optional<Identity> directoryIdentity(const QString &path, LastLink link = LastLink::Follow)
{
    struct statx st = {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(),
                link == LastLink::Follow ? 0 : AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME,
                &st) != 0 ||
        !S_ISDIR(st.stx_mode))
        return std::nullopt;
    Identity id;
    id.device = (quint64(st.stx_dev_major) << 32) | st.stx_dev_minor;
    id.inode = st.stx_ino;
    if (st.stx_mask & STATX_BTIME)
        id.birthNanoseconds = qint64(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec;
    return id;
}

bool isDirectory(const QString &path)
{
    return directoryIdentity(path).has_value();
}

QString joined(const QString &home, const QString &relative)
{
    if (relative.isEmpty())
        return home;
    if (relative.startsWith(u'/'))
        return relative;
    return QDir::cleanPath(home + u'/' + relative);
}

// One folder's entries as a search sees them: the subfolders (and entries of unknown type) with
// their identity, the other entries only counted.
struct Listing
{
    struct Entry
    {
        QString child;                    // empty for an entry that is no folder
        std::optional<Identity> identity; // a folder on some device, not followed if a link
    };
    bool opened = false;
    std::vector<Entry> entries;
};

// Reads at most limit entries: a search stops at that many anyway.
Listing readListing(const QString &dir, int limit)
{
    Listing listing;
    FileOps ops;
    int fd = -1;
    if (ops.openFolder(AT_FDCWD, QFile::encodeName(dir), false, &fd) != 0)
        return listing;
    listing.opened = true;
    ops.listFolder(fd, [&](const FileOps::FolderEntry &entry) {
        Listing::Entry e;
        if (entry.type == DT_DIR || entry.type == DT_UNKNOWN) {
            e.child = dir + u'/' + QFile::decodeName(entry.name);
            e.identity = directoryIdentity(e.child, LastLink::DoNotFollow);
        }
        listing.entries.push_back(std::move(e));
        return qsizetype(listing.entries.size()) <= qsizetype(limit);
    });
    ::close(fd);
    return listing;
}

} // namespace

struct SearchCache::Listings
{
    QHash<QString, Listing> byFolder;
};

SearchCache::SearchCache()
    : listings(std::make_unique<Listings>())
{ }

SearchCache::~SearchCache() = default;

namespace {

// Looks for the directory with the given identity below start, breadth first, without following
// links or leaving start's device, within the limits. Hidden folders are searched too: a folder
// may well be moved into one.
QString searchBelow(const QString &start, const Identity &wanted, const SearchLimits &limits,
                    const QElapsedTimer &clock, int &entriesSeen, SearchCache *cache)
{
    const std::optional<Identity> root = directoryIdentity(start);
    if (!root || root->device != wanted.device)
        return {};
    std::deque<std::pair<QString, int>> queue;
    queue.emplace_back(start, 0);
    while (!queue.empty()) {
        const QString dir = queue.front().first;
        const int depth = queue.front().second;
        queue.pop_front();
        Listing own;
        const Listing *listing = &own;
        if (cache) {
            auto known = cache->listings->byFolder.find(dir);
            if (known == cache->listings->byFolder.end())
                known = cache->listings->byFolder.insert(dir, readListing(dir, limits.maxEntries));
            listing = &known.value();
        } else {
            own = readListing(dir, limits.maxEntries - entriesSeen);
        }
        if (!listing->opened)
            continue;
        for (const Listing::Entry &entry : listing->entries) {
            if (++entriesSeen > limits.maxEntries || clock.elapsed() > limits.time.count())
                return {};
            if (entry.child.isEmpty() || !entry.identity || entry.identity->device != wanted.device)
                continue;
            if (entry.identity->sameAs(wanted))
                return entry.child;
            if (depth + 1 < limits.depth)
                queue.emplace_back(entry.child, depth + 1);
        }
    }
    return {};
}

// The places a moved folder is most likely to be: below its old parent, then below each folder
// further up, as far as the home folder (or the root for folders outside it).
QString searchNear(const QString &lastPath, const QString &home, const Identity &wanted,
                   const SearchLimits &limits, SearchCache *cache)
{
    QElapsedTimer clock;
    clock.start();
    int entriesSeen = 0;
    QString place = QFileInfo(lastPath).path();
    QString previous;
    for (;;) {
        if (isDirectory(place)) {
            const QString found = searchBelow(place, wanted, limits, clock, entriesSeen, cache);
            if (!found.isEmpty())
                return found;
            if (clock.elapsed() > limits.time.count() || entriesSeen > limits.maxEntries)
                return {};
        }
        if (place == home || place == QStringLiteral("/") || place == previous)
            return {};
        previous = place;
        place = QFileInfo(place).path();
    }
}

Resolution foundAt(const QString &path, Resolution::Outcome outcome)
{
    Resolution r;
    r.outcome = outcome;
    r.path = QDir::cleanPath(path);
    return r;
}

Resolution fallBackOnPath(const QString &path)
{
    if (!path.isEmpty() && isDirectory(path))
        return foundAt(path, Resolution::Outcome::Updated);
    return {};
}

// Pascal-style and tagged fields of the original platform's alias records (version 2): a fixed
// header of 150 bytes, then tagged fields of a big-endian 16-bit tag, a 16-bit length and the
// data padded to an even length, ending with the tag -1. Tag 18 holds the target's POSIX path
// within its volume, tag 19 the volume's mount point.
QString pathFromVersion2(const QByteArray &bytes)
{
    constexpr qsizetype HeaderSize = 150;
    if (bytes.size() < HeaderSize + 4)
        return {};
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    QString posixPath;
    QString volumePath;
    qsizetype at = HeaderSize;
    while (at + 4 <= bytes.size()) {
        const qint16 tag = qFromBigEndian<qint16>(data + at);
        const quint16 length = qFromBigEndian<quint16>(data + at + 2);
        at += 4;
        if (tag == -1 || at + length > bytes.size())
            break;
        const QString text = QString::fromUtf8(bytes.constData() + at, length);
        if (tag == 18)
            posixPath = text;
        else if (tag == 19)
            volumePath = text;
        at += length + (length & 1);
    }
    if (posixPath.isEmpty())
        return {};
    if (!posixPath.startsWith(u'/'))
        posixPath.prepend(u'/');
    if (volumePath.isEmpty() || volumePath == QStringLiteral("/"))
        return QDir::cleanPath(posixPath);
    return QDir::cleanPath(volumePath + posixPath);
}

} // namespace

QByteArray create(const QString &path, const QString &home)
{
    const QString absolute = QDir::cleanPath(path);
    const QString cleanHome = QDir::cleanPath(home);
    QString relative = absolute;
    if (absolute == cleanHome)
        relative = QString();
    else if (absolute.startsWith(cleanHome + u'/'))
        relative = absolute.mid(cleanHome.size() + 1);

    PlistDictionary dict;
    dict.append(KindKey, PlistValue::string(KindValue));
    dict.append(VersionKey, PlistValue::integer(1));
    dict.append(RelativeKey, PlistValue::string(relative));
    dict.append(AbsoluteKey, PlistValue::string(absolute));
    if (const std::optional<Identity> id = directoryIdentity(absolute)) {
        dict.append(DeviceKey, PlistValue::unsignedInteger(id->device));
        dict.append(InodeKey, PlistValue::unsignedInteger(id->inode));
        if (id->birthNanoseconds != 0)
            dict.append(BirthKey, PlistValue::integer(id->birthNanoseconds));
    }
    dict.append(NameKey, PlistValue::string(QFileInfo(absolute).fileName()));
    const Result<QByteArray> bytes = BinaryPlist::write(PlistValue::dictionary(dict));
    return bytes ? *bytes : QByteArray();
}

QString pathFromForeignAlias(const QByteArray &bytes)
{
    // Header: a 4-byte creator code, the record's 16-bit total size and its 16-bit version.
    if (bytes.size() < 8)
        return {};
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const quint16 size = qFromBigEndian<quint16>(data + 4);
    const quint16 version = qFromBigEndian<quint16>(data + 6);
    if (size > bytes.size() || size < 8)
        return {};
    if (version == 2)
        return pathFromVersion2(bytes.left(size));
    return {};
}

Resolution resolve(const QByteArray &bytes, const QString &storedPath, const QString &home,
                   const SearchLimits &limits, SearchCache *cache)
{
    const QString cleanHome = QDir::cleanPath(home);
    const QString stored = storedPath.isEmpty() ? QString() : QDir::cleanPath(storedPath);

    if (!BinaryPlist::hasHeader(bytes)) {
        const QString foreign = pathFromForeignAlias(bytes);
        if (!foreign.isEmpty() && isDirectory(foreign))
            return foundAt(foreign, Resolution::Outcome::Updated);
        return fallBackOnPath(stored);
    }
    const Result<PlistValue> parsed = BinaryPlist::read(bytes);
    const PlistDictionary &dict = parsed ? parsed->toDictionary() : PlistDictionary();
    if (dict.value(KindKey).toString() != KindValue)
        return fallBackOnPath(stored);

    const QString recorded = joined(cleanHome, dict.value(RelativeKey).toString());
    const bool hasIdentity = dict.contains(DeviceKey) && dict.contains(InodeKey);
    const Identity wanted{dict.value(DeviceKey).toUInt64(), dict.value(InodeKey).toUInt64(),
                          dict.value(BirthKey).toInt64()};

    const std::optional<Identity> here = directoryIdentity(recorded);
    if (here && (!hasIdentity || here->sameAs(wanted)))
        return foundAt(recorded, hasIdentity ? Resolution::Outcome::Unchanged : Resolution::Outcome::Updated);

    if (hasIdentity) {
        const QString found = searchNear(recorded, cleanHome, wanted, limits, cache);
        if (!found.isEmpty())
            return foundAt(found, Resolution::Outcome::Updated);
    }
    // Not the same folder any more, but a folder stands where it was (restored from a backup,
    // say): take it, and write a fresh reference.
    if (here)
        return foundAt(recorded, Resolution::Outcome::Updated);
    return {};
}

} // namespace Alias
