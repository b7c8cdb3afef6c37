#include "CheckRun.h"

#include "DatabaseLock.h"
#include "FileOps.h"
#include "Folder.h"
#include "FolderActions.h"
#include "FolderCheck.h"
#include "FolderDatabase.h"
#include "FolderMerge.h"
#include "Journal.h"
#include "Keys.h"
#include "Leftovers.h"
#include "LogText.h"
#include "Paths.h"
#include "Restorer.h"
#include "TrashCan.h"
#include "Values.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <optional>
#include <utility>

namespace {

// Texts a person reads, in the log or on screen.
struct CheckRunText
{
    Q_DECLARE_TR_FUNCTIONS(CheckRun)
};

} // namespace

namespace CheckRun {
namespace {

// "once": a folder is checked at most once a day, by the calendar of the local time zone, so that
// a daily schedule is never held up by a check that ran a few seconds later the day before.
bool checkedToday(const Folder &folder, const QDateTime &now)
{
    if (!Values::toBool(folder.data().value(TheCheckOnceKey)))
        return false;
    const std::optional<QDateTime> last = folder.dateForKey(TheLastTouchedKey);
    return last && *last <= now && last->toLocalTime().date() == now.toLocalTime().date();
}

void record(Folder &folder, FolderCheck::Plan &plan, int removed, const QDateTime &now)
{
    folder.setItems(std::move(plan.remaining));
    folder.data().insert(TheLastOutCountKey, PlistValue::integer(removed, 4));
    folder.setDate(now, TheLastTouchedKey);
    folder.updateItemCount();
}

QString folderSummary(const Folder &folder, int removed, int total, int leftAlone, bool dryRun)
{
    QString line = dryRun ? CheckRunText::tr("Checked %1 (dry run): would remove %2 of %3 items")
                          : CheckRunText::tr("Checked %1: removed %2 of %3 items");
    line = line.arg(LogText::quoted(folder.name())).arg(removed).arg(total);
    if (leftAlone > 0)
        line += CheckRunText::tr(", left %1 alone").arg(leftAlone);
    return line + u'.';
}

// Under the database lock: the file as it is now (the application may have saved the user's edits
// since the check read it) takes the findings of the folders this check looked at, and is written
// atomically. A folder the user removed in the meantime stays removed. When no one wrote the file
// since the check read it, reading it again would give the folders the check read, so those are
// written as they are (the checked ones hold their findings already): a large folder's items are
// then not held twice.
Status storeFindings(const QString &databasePath, const QString &home, const FolderDatabase::Loaded &loaded,
                     const Database::Folders &checked, const std::function<void()> &waiting)
{
    // The application holds the lock only to write the file, and what was found is worth the wait.
    const Result<DatabaseLock> lock = DatabaseLock::acquire(databasePath, true, {}, waiting);
    if (!lock)
        return Error{lock.error()};
    if (loaded.file) {
        if (const std::optional<FileStat> file = FolderDatabase::fileState(databasePath);
            file && FolderDatabase::isUnchanged(*loaded.file, *file))
            return Database::writeFile(databasePath, loaded.folders);
    }
    const bool aliasWasChanged = loaded.aliasWasChanged;
    Result<FolderDatabase::Loaded> now = FolderDatabase::read(databasePath, home);
    if (!now)
        return Error{
            CheckRunText::tr("It cannot be read any more (%1), so what the check found was not stored.")
                .arg(now.error())};
    const qsizetype stored = FolderMerge::storeFindings(now->folders, checked);
    if (stored == 0 && !aliasWasChanged && !now->aliasWasChanged)
        return {};
    return Database::writeFile(databasePath, now->folders);
}

} // namespace

Result<Summary> run(const Options &options)
{
    const QString databasePath =
        options.databasePath.isEmpty() ? Paths::databaseFile() : options.databasePath;
    const QString home = options.home.isEmpty() ? Paths::home() : options.home;
    const QDateTime now = options.now.isValid() ? options.now : QDateTime::currentDateTime();
    const auto log = [&](const QString &line) {
        if (options.log)
            options.log(line);
    };
    const auto cancelled = [&] { return options.cancelRequested && options.cancelRequested(); };

    if (!QFileInfo::exists(databasePath))
        return Error{CheckRunText::tr("There is no folder database at %1; nothing was checked.")
                         .arg(LogText::quoted(databasePath))};
    // A dry run only reads; the database is replaced by a rename when written, so a reader
    // always sees a whole file and needs no lock.
    std::optional<DatabaseLock> checkLock;
    Result<FolderDatabase::Loaded> loaded = Error{QString()};
    if (options.dryRun) {
        loaded = FolderDatabase::read(databasePath, home);
    } else {
        const std::function<bool()> stopWaiting =
            options.stopWaiting ? options.stopWaiting : std::function<bool()>(cancelled);
        bool told = false;
        const auto waiting = [&] {
            if (std::exchange(told, true))
                return;
            if (options.waiting)
                options.waiting();
            else
                log(CheckRunText::tr(
                    "Another check or the application is using the folder database; waiting."));
        };
        Result<DatabaseLock> turn =
            DatabaseLock::acquireCheck(databasePath, options.waitForLock, stopWaiting, waiting);
        if (!turn)
            return Error{turn.error()};
        checkLock.emplace(std::move(turn).value());
        // Read under the database lock too, so that a run that may not wait gives up while the
        // application saves. It is given back before the first folder is looked at.
        const Result<DatabaseLock> reading =
            DatabaseLock::acquire(databasePath, options.waitForLock, stopWaiting, waiting);
        if (!reading)
            return Error{reading.error()};
        loaded = FolderDatabase::read(databasePath, home);
    }
    if (!loaded)
        return Error{CheckRunText::tr("The folder database %1 cannot be read: %2 Nothing was changed.")
                         .arg(LogText::quoted(databasePath), loaded.error())};

    FileOps realOps;
    FileOps &ops = options.fileOps ? *options.fileOps : realOps;
    // What a check that was stopped in the middle left behind, before this check's journal
    // replaces that check's.
    if (!options.dryRun)
        Leftovers::cleanUp(Journal::pathFor(databasePath), ops, log);
    Journal journal(Journal::pathFor(databasePath));
    TrashCan trash(ops, TrashCan::defaultHomeTrash());
    FolderCheck::Context context;
    context.now = now;
    context.ops = &ops;
    // Never list the program's own folder (the database, its journal) nor the Trash, and never
    // take the program's files or the Trash's own folders as items.
    const FolderCheck::Guarded guarded =
        FolderCheck::guardedPlaces(databasePath, TrashCan::defaultHomeTrash());
    context.avoid = guarded.avoid;
    context.neverItems = guarded.neverItems;
    context.shouldStop = options.cancelRequested;
    context.recordItems = !options.dryRun;

    qsizetype done = 0;
    qsizetype total = 0;
    FolderActions::Settings settings;
    settings.now = now;
    settings.dryRun = options.dryRun;
    settings.journal = options.dryRun ? nullptr : &journal;
    settings.cancelRequested = options.cancelRequested;
    settings.log = log;
    settings.logUtf8 = options.logUtf8;
    settings.itemStarted = [&](const FolderCheck::PlannedAction &action) {
        ++done;
        if (options.tick)
            options.tick();
        if (options.progress)
            options.progress(done, total, action.displayPath());
    };
    settings.pause = options.pause ? options.pause : [&](double seconds) {
        // In slices, so that Cancel is felt within a tenth of a second.
        for (qint64 left = qint64(seconds * 1000); left > 0 && !cancelled(); left -= 100)
            QThread::msleep(ulong(qMin<qint64>(left, 100)));
    };

    Summary summary;
    Database::Folders checked;
    for (const std::shared_ptr<Folder> &folder : std::as_const(loaded->folders)) {
        if (cancelled()) {
            summary.cancelled = true;
            break;
        }
        if (!folder->isEnabled())
            continue;
        if (loaded->notFound.contains(folder.get())) {
            log(CheckRunText::tr("The folder %1 cannot be found at %2; it was not checked.")
                    .arg(LogText::quoted(folder->name()), LogText::quoted(folder->path())));
            continue;
        }
        if (checkedToday(*folder, now)) {
            log(CheckRunText::tr("The folder %1 was checked today already; it is checked once a day.")
                    .arg(LogText::quoted(folder->name())));
            continue;
        }
        FolderCheck::Plan plan = FolderCheck::plan(*folder, context);
        for (const QString &note : std::as_const(plan.notes))
            log(note);
        if (!plan.listed) {
            log(plan.error + CheckRunText::tr(" It was not checked."));
            continue;
        }
        if (cancelled()) { // a listing cut short would record too few items
            summary.cancelled = true;
            break;
        }
        const int planned = int(plan.actions.size());
        total += planned;
        if (options.tick)
            options.tick();
        if (options.progress)
            options.progress(done, total, folder->path());

        bool go = true;
        const bool asks = planned > 0 && Values::toBool(folder->data().value(TheConfirmActionKey));
        if (asks && options.dryRun) {
            log(CheckRunText::tr("The folder %1 asks before its items are removed.")
                    .arg(LogText::quoted(folder->name())));
        } else if (asks) {
            if (options.confirm) {
                QStringList paths;
                paths.reserve(planned);
                for (const FolderCheck::PlannedAction &action : plan.actions)
                    paths.append(action.displayPath());
                go = options.confirm(*folder, paths);
                if (!go)
                    log(CheckRunText::tr(
                            "Not confirmed: the %1 items of %2 that meet its rules were left alone.")
                            .arg(planned)
                            .arg(LogText::quoted(folder->name())));
            } else {
                go = false;
                log(CheckRunText::tr(
                        "The folder %1 asks before its items are removed, and this program cannot ask; "
                        "the %2 items that meet its rules were left alone.")
                        .arg(LogText::quoted(folder->name()))
                        .arg(planned));
            }
        }
        FolderActions::Outcome outcome;
        if (go) {
            FolderActions actions(ops, trash, settings);
            outcome = actions.run(*folder, plan);
        } else {
            FolderActions::keepAll(plan);
            outcome.skipped = planned;
            done += planned;
        }
        summary.itemsRemoved += outcome.removed;
        summary.itemsSkipped += outcome.skipped + plan.leftAlone;
        summary.cancelled = summary.cancelled || outcome.cancelled;
        ++summary.foldersChecked;
        log(folderSummary(*folder, outcome.removed, int(plan.listedItems), plan.leftAlone, options.dryRun));
        if (!options.dryRun) {
            record(*folder, plan, outcome.removed, now);
            checked.append(folder);
        }
        if (outcome.journalFailed)
            break;
    }

    if (!options.dryRun && (!checked.isEmpty() || loaded->aliasWasChanged)) {
        const auto waiting = [&] {
            if (options.waitingToStore)
                options.waitingToStore();
            else
                log(CheckRunText::tr(
                    "Tidewick is saving the folder database; waiting to store what was found."));
        };
        if (const Status written = storeFindings(databasePath, home, *loaded, checked, waiting); !written) {
            const QString why =
                CheckRunText::tr("The folder database %1 could not be written: %2 What was done "
                                 "is listed in the journal %3.")
                    .arg(LogText::quoted(databasePath), written.error(),
                         LogText::quoted(Journal::pathFor(databasePath)));
            // Once something was moved, "nothing was changed" would be untrue.
            if (summary.itemsRemoved == 0)
                return Error{why};
            summary.notRecorded = why;
        }
    }
    return summary;
}

Result<int> restoreLast(const QString &databasePath, const std::function<void(const QString &)> &log,
                        const std::function<bool()> &stopWaiting, const std::function<void()> &waiting)
{
    const QString database = databasePath.isEmpty() ? Paths::databaseFile() : databasePath;
    // The lock file lies beside the database: a mistyped path must not leave one behind. (A
    // journal without its database is still put back.)
    if (!QFileInfo::exists(database) && !QFileInfo::exists(Journal::pathFor(database)))
        return Error{CheckRunText::tr("There is no folder database at %1.").arg(LogText::quoted(database))};
    FileOps ops;
    return Restorer::restoreLast(database, ops, log, stopWaiting, waiting);
}

} // namespace CheckRun
