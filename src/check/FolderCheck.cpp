#include "FolderCheck.h"

#include "DatabaseLock.h"
#include "FolderPolicy.h"
#include "Journal.h"
#include "Keys.h"
#include "LogText.h"
#include "Paths.h"
#include "RuleMatcher.h"
#include "Values.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Texts a person reads, in the log or on screen.
struct FolderCheckText
{
    Q_DECLARE_TR_FUNCTIONS(FolderCheck)
};

} // namespace

namespace FolderCheck {
namespace {

// An item of the last check is the same item when both its path and its file number match
// (Item::isEqualToItem); the first such record counts, as with Folder::indexOfItem. A hash keeps
// finding it constant-time for folders of many thousands of items.
struct ItemKey
{
    QString path;
    quint64 fileNumber = 0;
    bool operator==(const ItemKey &other) const = default;
};

size_t qHash(const ItemKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.path, key.fileNumber);
}

QHash<ItemKey, qsizetype> previousItems(const Folder &folder)
{
    QHash<ItemKey, qsizetype> found;
    if (!folder.items())
        return found;
    const Folder::Items &items = *folder.items();
    found.reserve(items.size());
    // Backwards, so that the first of equal records is the one kept.
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        found.insert(ItemKey{items.at(i)->path(), items.at(i)->fileNumber()}, i);
    return found;
}

// The folder and every folder above it, so that without deep checking none of them is taken as
// an item (moving a folder that holds the "Moved To" folder would carry it along).
void addAvoided(FileOps &ops, const QString &path, Scanner::Settings *settings)
{
    if (path.isEmpty())
        return;
    QByteArray native = QFile::encodeName(path);
    char buffer[PATH_MAX];
    if (::realpath(native.constData(), buffer))
        native = buffer;
    FileStat st;
    if (ops.statFollowing(native, &st) != 0)
        return;
    settings->neverEnter.insert({st.device, st.inode});
    for (;;) {
        settings->neverItems.insert({st.device, st.inode});
        const qsizetype slash = native.lastIndexOf('/');
        if (slash < 0 || native == "/")
            break;
        native = slash == 0 ? QByteArray("/") : native.left(slash);
        if (ops.statFollowing(native, &st) != 0)
            break;
    }
}

void addNeverItem(FileOps &ops, const QString &path, Scanner::Settings *settings)
{
    FileStat st;
    if (!path.isEmpty() && ops.stat(QFile::encodeName(path), &st) == 0)
        settings->neverItems.insert({st.device, st.inode});
}

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray() : path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

bool isFolder(const QByteArray &path)
{
    struct stat st = {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder laid out as a Trash: "files" and "info" inside, and named as the home Trash or as the
// Trash folders at the top of a volume (".Trash-UID", or ".Trash/UID").
bool isTrashFolder(const QByteArray &folder)
{
    const QByteArray name = nameOf(folder);
    const bool named = name == "Trash" || name.startsWith(".Trash-") || nameOf(parentOf(folder)) == ".Trash";
    return named && isFolder(folder + "/files") && isFolder(folder + "/info");
}

} // namespace

Guarded guardedPlaces(const QString &databasePath, const QString &homeTrash)
{
    Guarded guarded;
    guarded.avoid = {QFileInfo(databasePath).absolutePath()};
    guarded.neverItems = {databasePath, DatabaseLock::pathFor(databasePath), Journal::pathFor(databasePath)};
    if (!homeTrash.isEmpty()) {
        // The Trash is never entered from a folder above it; watched itself, its trashed items
        // can be checked, but its own folders are never items, and the information is never
        // listed apart from the items it describes.
        guarded.avoid.append({homeTrash, homeTrash + QStringLiteral("/info")});
        guarded.neverItems.append(
            {homeTrash + QStringLiteral("/files"), homeTrash + QStringLiteral("/info")});
    }
    return guarded;
}

QByteArray trashOf(const QByteArray &path)
{
    // Asked for every matching item: a path without a "files" folder in it settles it at once.
    if (!::memmem(path.constData(), size_t(path.size()), "/files/", 7))
        return {};
    for (QByteArray folder = parentOf(path); !folder.isEmpty(); folder = parentOf(folder)) {
        if (nameOf(folder) == "files" && isTrashFolder(parentOf(folder)))
            return parentOf(folder);
    }
    return {};
}

QByteArray trashInfoFor(const QByteArray &path)
{
    // Nearly every item is in a folder not named "files", which says it is not in a Trash before
    // anything is looked at on the disk.
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArrayView folder = slash > 0 ? QByteArrayView(path).first(slash) : QByteArrayView();
    if (!folder.endsWith("files") || (folder.size() > 5 && folder.at(folder.size() - 6) != '/'))
        return {};
    const QByteArray files = parentOf(path);
    if (nameOf(files) != "files" || !isTrashFolder(parentOf(files)))
        return {};
    return parentOf(files) + "/info/" + nameOf(path) + ".trashinfo";
}

QString PlannedAction::displayPath() const
{
    return QFile::decodeName(path);
}

double referenceSeconds(qint64 ns)
{
    // The same arithmetic as Item::withPath, so equal dates compare equal.
    qint64 seconds = ns / 1000000000;
    qint64 rest = ns % 1000000000;
    if (rest < 0) {
        rest += 1000000000;
        --seconds;
    }
    return double(seconds) - PlistValue::UnixToReferenceOffset + double(rest) / 1e9;
}

std::shared_ptr<Item> itemRecord(const QString &path, const FileStat &st, const PlistValue &firstSeen,
                                 quint32 hits)
{
    std::vector<PlistDictionary::Entry> entries;
    entries.reserve(7);
    entries.emplace_back(ThePathKey, PlistValue::string(path));
    entries.emplace_back(TheFnumKey, PlistValue::unsignedInteger(st.inode));
    entries.emplace_back(TheSizeKey, PlistValue::unsignedInteger(st.size));
    entries.emplace_back(TheCrDateKey, PlistValue::date(referenceSeconds(st.createdNs)));
    entries.emplace_back(TheMdDateKey, PlistValue::date(referenceSeconds(st.modifiedNs)));
    entries.emplace_back(TheInDateKey, firstSeen);
    entries.emplace_back(TheHitCountKey, PlistValue::unsignedInteger(hits));
    return std::make_shared<Item>(PlistDictionary(std::move(entries)));
}

Plan plan(const Folder &folder, const Context &context)
{
    FileOps realOps;
    FileOps &ops = context.ops ? *context.ops : realOps;
    const QDateTime now = context.now.isValid() ? context.now : QDateTime::currentDateTimeUtc();
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const PlistValue seenNow = PlistValue::dateTime(now);

    Plan plan;
    const QString canonical = QFileInfo(folder.path()).canonicalFilePath();
    if (FolderPolicy::isSystemFolder(folder.path()) ||
        (!canonical.isEmpty() && FolderPolicy::isSystemFolder(canonical))) {
        plan.error =
            FolderCheckText::tr("The folder %1 is one of the system's own folders, which Tidewick never "
                                "checks whatever the rules say.")
                .arg(LogText::quoted(folder.path()));
        return plan;
    }
    const PlistDictionary &data = folder.data();
    plan.action = Values::toInt(data.value(TheActionKey));
    Scanner::Settings settings;
    settings.deep = Values::toBool(data.value(TheDeepCheckingKey));
    if (plan.action == MoveToFolder) {
        plan.movedToFolder = Paths::standardized(Values::toString(data.value(TheMoveToFolderKey)));
        plan.destination = plan.movedToFolder;
        plan.datedFolder = Values::toBool(data.value(TheDatedFolderKey));
        if (plan.datedFolder && !plan.destination.isEmpty())
            plan.destination += u'/' + now.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
        addAvoided(ops, plan.movedToFolder, &settings);
    }
    for (const QString &path : context.avoid)
        addAvoided(ops, path, &settings);
    for (const QString &path : context.neverItems)
        addNeverItem(ops, path, &settings);

    const RuleMatcher matcher(folder.rules(), Values::toInt(data.value(TheTestAllKey)) != 0);
    const QHash<ItemKey, qsizetype> previous = previousItems(folder);
    const Folder::Items noItems;
    const Folder::Items &lastItems = folder.items() ? *folder.items() : noItems;

    const bool lookUp = !previous.isEmpty();
    const bool needPath = lookUp || context.recordItems || matcher.needsName();
    // Whether the items of a folder lie in the Trash depends on the folder only: asked once per
    // folder rather than for every item.
    Scanner::FileId askedFolder{~quint64(0), ~quint64(0)};
    bool folderInTrash = false;
    const auto inTrash = [&](const Scanner::Entry &entry) {
        if (entry.folder != askedFolder) {
            askedFolder = entry.folder;
            folderInTrash = !trashOf(entry.path).isEmpty();
        }
        return folderInTrash;
    };
    const auto found = [&](const Scanner::Entry &entry) {
        ++plan.listedItems;
        // The path as text only where something needs it (a record, a look-up, a name rule): a
        // dry run over a large folder stays close to the cost of listing it.
        QString path = needPath ? QFile::decodeName(entry.path) : QString();
        const PlistValue *firstSeen = &seenNow; // copied only where it is kept
        quint32 hits = 0;
        PlistValue seen;
        const auto last = lookUp ? previous.constFind(ItemKey{path, entry.stat.inode}) : previous.cend();
        if (last != previous.cend()) {
            const Item &item = *lastItems.at(*last);
            // The same text: the new record shares the old one's instead of holding a copy.
            path = last.key().path;
            if (seen = item.value(TheInDateKey); seen.isDate())
                firstSeen = &seen;
            // Counted only while unmodified: a new modification date starts the count again.
            const PlistValue modified = item.value(TheMdDateKey);
            if (modified.isDate() &&
                std::abs(modified.toDate() - referenceSeconds(entry.stat.modifiedNs)) < 1e-6)
                hits = quint32(item.hits() + 1u);
        }
        RuleMatcher::Facts facts;
        facts.ageSeconds = RuleMatcher::ageSeconds(nowMs, entry.stat.modifiedNs);
        facts.hits = hits;
        if (needPath)
            facts.name = QStringView(path).mid(path.lastIndexOf(u'/') + 1);
        if (!matcher.matches(facts)) {
            if (context.recordItems)
                plan.remaining.append(itemRecord(path, entry.stat, *firstSeen, hits));
            if (context.onEntry)
                context.onEntry(nullptr, plan.listedItems);
        } else if (entry.partialDownload) {
            if (path.isEmpty())
                path = QFile::decodeName(entry.path);
            if (context.recordItems)
                plan.remaining.append(itemRecord(path, entry.stat, *firstSeen, hits));
            ++plan.leftAlone;
            plan.notes.append(FolderCheckText::tr("%1 looks like a download in progress; it was left alone.")
                                  .arg(LogText::quoted(path)));
            if (context.onEntry)
                context.onEntry(nullptr, plan.listedItems);
        } else if (plan.action == MoveToTrash && inTrash(entry)) {
            // Moving an item of the Trash to the Trash would only give it another name there.
            if (path.isEmpty())
                path = QFile::decodeName(entry.path);
            if (context.recordItems)
                plan.remaining.append(itemRecord(path, entry.stat, *firstSeen, hits));
            ++plan.leftAlone;
            plan.notes.append(FolderCheckText::tr("%1 is in the Trash already; it was left alone.")
                                  .arg(LogText::quoted(path)));
            if (context.onEntry)
                context.onEntry(nullptr, plan.listedItems);
        } else {
            plan.actions.push_back({entry.path, entry.stat, entry.folder, hits, *firstSeen});
            if (context.onEntry)
                context.onEntry(&plan.actions.back(), plan.listedItems);
        }
    };
    Scanner scanner(ops);
    const Status listed = scanner.scan(
        QFile::encodeName(folder.path()), settings, found,
        [&](const QString &note) { plan.notes.append(note); }, context.shouldStop);
    plan.listed = listed.ok();
    plan.error = listed.error();
    return plan;
}

} // namespace FolderCheck
