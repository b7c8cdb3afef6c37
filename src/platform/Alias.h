#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>

// A persistent reference to a folder that finds it again after it was moved or given a new name:
// the stand-in for the desktop's alias records, stored as bytes in the folder database.
//
// Our bytes are a small binary property list holding the folder's path relative to the home
// folder (absolute when it lies outside), its device and inode numbers and its name. Resolving
// tries the recorded path first, then looks for the same device and inode near the last place
// within a bounded time. Alias records written by the original platform are read for the path
// they carry where the format allows.
namespace Alias {

// The reference to the folder at path (absolute), relative to home.
QByteArray create(const QString &path, const QString &home);

struct Resolution
{
    enum class Outcome {
        Unchanged, // found where the reference says, the same folder
        Updated,   // found, but the reference must be written anew (moved, renamed, foreign bytes)
        NotFound,  // nowhere to be found
    };
    Outcome outcome = Outcome::NotFound;
    QString path; // the folder's current path when found

    bool found() const { return outcome != Outcome::NotFound; }
    bool wasUpdated() const { return outcome == Outcome::Updated; }
};

struct SearchLimits
{
    std::chrono::milliseconds time{1500}; // for the whole search of one reference
    int maxEntries = 50000;               // folder entries looked at, at most
    int depth = 3;                        // levels below each place searched
};

// Folder listings shared by the searches of several references resolved one after another (the
// folders of one database, which mostly search the same places): each folder is listed once. The
// listings are not read again, so a cache lives only as long as one round of resolving.
class SearchCache
{
public:
    SearchCache();
    ~SearchCache();
    SearchCache(const SearchCache &) = delete;
    SearchCache &operator=(const SearchCache &) = delete;

    struct Listings;
    std::unique_ptr<Listings> listings;
};

// Finds the folder. storedPath is the path the database holds beside the reference: when the
// bytes are empty or cannot be read, a folder at that path is taken (and reported as Updated, so
// the next save stores a reference of ours).
Resolution resolve(const QByteArray &bytes, const QString &storedPath, const QString &home,
                   const SearchLimits &limits = {}, SearchCache *cache = nullptr);

// The path carried by an alias record of the original platform, or an empty string when the bytes
// are not such a record or carry no path.
QString pathFromForeignAlias(const QByteArray &bytes);

} // namespace Alias
