/*
 * Carries out one folder's plan, item by item in order: moves each to the Trash, deletes it, or
 * moves it into the “Moved To” folder, and writes each step to the journal. Before an item is
 * touched its intent is already flushed to the journal, in batches that grow with each write. The
 * item is then looked at again, acted on, and marked done or failed. Items left in place (changed,
 * failed, skipped or never reached) are appended to plan.remaining. Outcome counts the items
 * removed and skipped and says why the folder stopped. A dry run writes no journal and touches
 * nothing; it only logs what would happen.
 */
#include "FolderActions.h"

#include "Folder.h"
#include "Keys.h"
#include "LogText.h"
#include "Mover.h"
#include "Values.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>

namespace {

// Texts a person reads, in the log or on screen.
struct FolderActionsText
{
    Q_DECLARE_TR_FUNCTIONS(FolderActions)
};

} // namespace

using FolderCheck::Plan;
using FolderCheck::PlannedAction;

namespace {

// How many intents are written with one flush of the journal: the first batch of a folder is
// small, so that a few items wait for a small write, and each next one twice as large up to the
// most, so that a folder of 50,000 items waits for the disk about thirty times rather than two
// hundred.
constexpr size_t FirstIntentBatch = 256;
// Batch sizes run 256, 512, 1024, then 2048 for every later batch.
constexpr size_t MaxIntentBatch = 2048;

// run turns away every action other than these three before kindOf is reached, so Move here always
// means MoveToFolder.
Journal::Kind kindOf(const FolderCheck::Plan &plan)
{
    return plan.action == FolderCheck::MoveToTrash     ? Journal::Kind::Trash
           : plan.action == FolderCheck::DeleteForGood ? Journal::Kind::Delete
                                                       : Journal::Kind::Move;
}

// Everything after the last '/'; a path without one answers as a whole, since lastIndexOf gives
// -1. For example "/a/b/c.txt" gives "c.txt".
QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Ends a sentence about a folder that checkWritableFolder refused: ENOENT and ENOTDIR get their
// own words, and any other errno is named.
QString whyUnusable(int error)
{
    switch (error) {
    case ENOENT: return FolderActionsText::tr("is missing");
    case ENOTDIR: return FolderActionsText::tr("is not a folder");
    default: return FolderActionsText::tr("cannot be written to (%1)").arg(LogText::systemError(error));
    }
}

// A failure that will repeat for every other item of the folder.
bool isDestinationFailure(int error)
{
    // Consulted only after a failed Trash move: a failed delete never stops the folder, and a
    // failed move asks the destination folder again instead.
    return error == EROFS || error == ENOSPC || error == EDQUOT || error == ENOENT;
}

} // namespace

// Lines are dropped when no log callback is set.
void FolderActions::log(const QString &line) const
{
    if (m_settings.log)
        m_settings.log(line);
}

// Keeps the item as it was planned, with its stat, first-seen date and hit count unchanged, so
// these carry over to the stored findings.
void FolderActions::keep(const PlannedAction &action, Plan &plan)
{
    plan.remaining.append(
        FolderCheck::itemRecord(action.displayPath(), action.stat, action.firstSeen, action.hits));
}

// Keeps every planned item from index from to the end; used once the folder stops, so that nothing
// not acted on is lost from the findings.
void FolderActions::keepAll(Plan &plan, size_t from)
{
    for (size_t i = from; i < plan.actions.size(); ++i)
        keep(plan.actions[i], plan);
}

// Answers the folder to move into, or an empty array after logging why none can be used; run then
// leaves every item alone and stops. The “Moved To” folder must be writable. With a dated folder
// and no dry run, the subfolder is made, the parent flushed so the new entry survives a crash, and
// the new folder recorded in the journal. A dated folder that already exists is used as it is and
// not recorded as made. Last, the destination's device and inode are kept so that items already
// inside it can be skipped.
QByteArray FolderActions::prepareDestination(const Plan &plan, const QString &folderName)
{
    const QString folder = LogText::quoted(folderName);
    if (plan.movedToFolder.isEmpty()) {
        log(FolderActionsText::tr("The folder %1 has no “Moved To” folder; nothing was moved.").arg(folder));
        return {};
    }
    const QByteArray base = QFile::encodeName(plan.movedToFolder);
    if (const int error = m_ops.checkWritableFolder(base)) {
        log(FolderActionsText::tr("The “Moved To” folder %1 of %2 %3; nothing was moved.")
                .arg(LogText::quoted(base), folder, whyUnusable(error)));
        return {};
    }
    const QByteArray destination = QFile::encodeName(plan.destination);
    if (plan.datedFolder && !m_settings.dryRun) {
        const int made = m_ops.makeFolder(destination, 0777);
        if (made == 0) {
            // The result of the flush is not looked at; the folder is made either way.
            m_ops.syncFolder(base);
            if (const Status recorded = m_settings.journal->recordMadeFolder(destination, m_settings.now);
                !recorded) {
                log(recorded.error());
                return {};
            }
        } else if (made != EEXIST) {
            log(FolderActionsText::tr("The dated folder %1 cannot be made (%2); nothing was moved from %3.")
                    .arg(LogText::quoted(destination), LogText::systemError(made), folder));
            return {};
        }
    }
    if (plan.datedFolder && !m_settings.dryRun) {
        if (const int error = m_ops.checkWritableFolder(destination)) {
            log(FolderActionsText::tr("The dated folder %1 %2; nothing was moved from %3.")
                    .arg(LogText::quoted(destination), whyUnusable(error), folder));
            return {};
        }
    }
    FileStat st;
    if (m_ops.statFollowing(destination, &st) == 0)
        m_destinationId = {st.device, st.inode};
    return destination;
}

// Answers true only when the item still has the stat the plan saw. An item that is gone or
// unreadable is skipped and not kept. One replaced by another item is kept as a new item, first
// seen now with no hits. One modified in place keeps its first-seen date but its hit count starts
// again at 0.
bool FolderActions::recheck(const PlannedAction &action, Plan &plan)
{
    FileStat now;
    const int error = m_ops.stat(action.path, &now);
    if (error == 0 && now.isUnchanged(action.stat))
        return true;
    const QString path = LogText::quoted(action.path);
    if (error != 0) {
        log(error == ENOENT ? FolderActionsText::tr("Skipped %1: it is no longer there.").arg(path)
                            : FolderActionsText::tr("Skipped %1: it cannot be read (%2).")
                                  .arg(path, LogText::systemError(error)));
        return false;
    }
    if (!now.isSameFile(action.stat)) {
        log(FolderActionsText::tr("Skipped %1: it was replaced by another item during the check.").arg(path));
        plan.remaining.append(
            FolderCheck::itemRecord(action.displayPath(), now, PlistValue::dateTime(m_settings.now), 0));
        return false;
    }
    if (!now.isUnchanged(action.stat)) {
        log(FolderActionsText::tr("Skipped %1: it was modified during the check.").arg(path));
        plan.remaining.append(FolderCheck::itemRecord(action.displayPath(), now, action.firstSeen, 0));
        return false;
    }
    return true;
}

// Answers true when the item was removed (in a dry run, when its line was logged). number is the
// journal entry written by recordIntents for this item, 0 in a dry run; outcome is marked when the
// rest of the folder must not go on.
bool FolderActions::act(const PlannedAction &action, Plan &plan, const QByteArray &destination, int number,
                        Outcome *outcome)
{
    // A dry run touches no file and writes no journal.
    if (m_settings.dryRun) {
        // A dry run logs a line per item: made as UTF-8 from a plain path where it can be, else
        // with arg().
        const Line line = plan.action == FolderCheck::MoveToTrash     ? Line::WouldTrash
                          : plan.action == FolderCheck::DeleteForGood ? Line::WouldDelete
                                                                      : Line::WouldMove;
        if (logPlain(line, action.path, destination))
            return true;
        const QString path = LogText::quoted(action.path);
        switch (plan.action) {
        case FolderCheck::MoveToTrash:
            log(FolderActionsText::tr("Would move %1 to the Trash.").arg(path));
            break;
        case FolderCheck::DeleteForGood:
            log(FolderActionsText::tr("Would delete %1 for good.").arg(path));
            break;
        default:
            log(FolderActionsText::tr("Would move %1 to %2.").arg(path, LogText::quoted(destination)));
            break;
        }
        return true;
    }

    const Journal::Kind kind = kindOf(plan);
    int error = 0;
    QString why;
    QByteArray where;
    QByteArray infoPath;
    FileStat placed;
    bool partlyLeft = false;
    // A move across file systems names its hidden copy in the journal before making it.
    Mover::Staging staging;
    // These callbacks write the path of the mover's hidden copy under this item's entry before the
    // copy is made, and mark it staged once it is complete. A journal that cannot be written
    // answers EIO, so the copy is not made.
    staging.starting = [&](const QByteArray &copyPath) {
        const Status recorded = m_settings.journal->recordStaging(number, copyPath);
        return recorded ? 0 : EIO;
    };
    staging.complete = [&] { m_settings.journal->recordStaged(number); };
    if (kind == Journal::Kind::Trash) {
        const TrashCan::Trashed trashed =
            m_trash.moveToTrash(action.path, action.stat, m_settings.now, &error, &why, staging);
        where = trashed.path;
        infoPath = trashed.infoPath;
        placed = trashed.placed;
    } else if (kind == Journal::Kind::Delete) {
        error = m_ops.removeTree(action.path);
        if (error != 0)
            why = LogText::systemError(error);
    } else {
        Mover mover(m_ops);
        Mover::NameClaim claim;
        claim.staging = staging;
        const Mover::Outcome moved =
            mover.moveInto(action.path, action.stat, destination, nameOf(action.path), claim);
        error = moved.error;
        why = moved.message;
        where = moved.path;
        placed = moved.placed;
        partlyLeft = moved.originalPartlyLeft;
    }

    // On failure the intent is marked failed, and the item, when it is still there, is kept with
    // its stat as it is now; its hits survive only when it is unchanged.
    if (error != 0) {
        m_settings.journal->recordFailed(number);
        const QString path = LogText::quoted(action.path);
        switch (kind) {
        case Journal::Kind::Trash:
            log(FolderActionsText::tr("%1 could not be moved to the Trash: %2.").arg(path, why));
            break;
        case Journal::Kind::Delete:
            log(FolderActionsText::tr("%1 could not be deleted: %2.").arg(path, why));
            break;
        case Journal::Kind::Move:
            log(FolderActionsText::tr("%1 could not be moved to %2: %3.")
                    .arg(path, LogText::quoted(destination), why));
            break;
        }
        FileStat now;
        if (m_ops.stat(action.path, &now) == 0)
            plan.remaining.append(FolderCheck::itemRecord(action.displayPath(), now, action.firstSeen,
                                                          now.isUnchanged(action.stat) ? action.hits : 0));
        // For a move the destination folder is checked again, and any fault in it stops the
        // folder. For the Trash only the errno classes of isDestinationFailure do; a failed delete
        // never stops it.
        const bool destinationGone = kind == Journal::Kind::Move ? m_ops.checkWritableFolder(destination) != 0
                                                                 : isDestinationFailure(error);
        if (destinationGone && kind != Journal::Kind::Delete) {
            log(FolderActionsText::tr("The remaining items were left alone."));
            outcome->stopped = true;
        }
        return false;
    }

    // The item has already been acted on and still counts as removed, but journalFailed makes run
    // stop after it.
    if (const Status recorded = m_settings.journal->recordDone(number, where, placed, infoPath); !recorded) {
        log(recorded.error() + FolderActionsText::tr(" Nothing more is done."));
        outcome->journalFailed = true;
    }
    // An item taken out of a Trash takes its information along, which would otherwise show a
    // ghost entry in the file manager's Trash.
    if (kind != Journal::Kind::Trash) {
        // Only when trashInfoFor names an information file for this path; an information file that
        // is already gone (ENOENT) is not reported.
        if (const QByteArray info = FolderCheck::trashInfoFor(action.path); !info.isEmpty()) {
            if (const int infoError = m_ops.removeFile(info); infoError != 0 && infoError != ENOENT)
                log(FolderActionsText::tr("The Trash information %1 could not be removed: %2.")
                        .arg(LogText::quoted(info), LogText::systemError(infoError)));
        }
    }
    switch (kind) {
    case Journal::Kind::Trash:
        // The Trash may store the item under another name when its own is taken; the short line is
        // only used when the name stayed.
        if (nameOf(where) == nameOf(action.path)) {
            if (!logPlain(Line::MovedToTrash, action.path))
                log(FolderActionsText::tr("Moved %1 to the Trash.").arg(LogText::quoted(action.path)));
        } else {
            log(FolderActionsText::tr("Moved %1 to the Trash as %2.")
                    .arg(LogText::quoted(action.path), LogText::quoted(nameOf(where))));
        }
        break;
    case Journal::Kind::Delete:
        if (!logPlain(Line::Deleted, action.path))
            log(FolderActionsText::tr("Deleted %1 for good.").arg(LogText::quoted(action.path)));
        break;
    case Journal::Kind::Move:
        // With partlyLeft the line is always made through tr, because the extra sentence is not
        // part of the cached text.
        if (partlyLeft || !logPlain(Line::Moved, action.path, where))
            log(FolderActionsText::tr("Moved %1 to %2.")
                    .arg(LogText::quoted(action.path), LogText::quoted(where)) +
                (partlyLeft ? FolderActionsText::tr(
                                  " Parts of it changed during the move and stayed at the old place.")
                            : QString()));
        break;
    }
    return true;
}

// Writes the intents of actions [from, to) and stores each entry's number at its action's index,
// then flushes once for the whole batch. A Trash intent names the Trash folder for the item, a
// move the destination, and a delete nothing. Any failure answers false, and run then stops the
// folder.
bool FolderActions::recordIntents(const Plan &plan, size_t from, size_t to, const QByteArray &destination,
                                  std::vector<int> &numbers)
{
    const Journal::Kind kind = kindOf(plan);
    for (size_t i = from; i < to; ++i) {
        const PlannedAction &action = plan.actions[i];
        const QByteArray towards = kind == Journal::Kind::Trash
                                       ? m_trash.trashFolderFor(action.path, action.stat)
                                   : kind == Journal::Kind::Move ? destination
                                                                 : QByteArray();
        const Result<int> number =
            m_settings.journal->recordIntent(kind, action.path, towards, m_settings.now, false);
        if (!number) {
            log(number.error() + FolderActionsText::tr(" Nothing more is done."));
            return false;
        }
        numbers[i] = *number;
    }
    if (const Status flushed = m_settings.journal->flush(); !flushed) {
        log(flushed.error() + FolderActionsText::tr(" Nothing more is done."));
        return false;
    }
    return true;
}

// Marks the entries [from, to) failed: their intents were written, but the items were skipped or
// never reached.
void FolderActions::dropIntents(const std::vector<int> &numbers, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        m_settings.journal->recordFailed(numbers[i]);
}

// Writes a line as UTF-8 and answers true, or answers false so that the caller makes it with tr
// and arg instead. That happens without logUtf8, with an unusable translation, with a first path
// that is not printable ASCII, or with a second path that cannot be quoted plainly. m_line keeps
// the text before the first path up to m_head, and m_tail everything after it. For "Moved %1 to
// %2." and a destination "/d", m_tail is the closing quote, " to ", the quoted "/d" and ".".
bool FolderActions::logPlain(Line line, QByteArrayView first, QByteArrayView second)
{
    if (!m_settings.logUtf8)
        return false;
    std::optional<LineText> &cached = m_lineTexts[size_t(line)];
    if (!cached)
        cached = lineText(line);
    const LineText &text = *cached;
    if (!text.usable || !LogText::isPrintableAscii(first))
        return false;
    // What stands before and after the first path is made once for all the items moved to one
    // place; only the path changes from line to line.
    if (line != m_lineMadeFor || second != QByteArrayView(m_secondMadeFor)) {
        // The cache is marked invalid first, so that a failed quoting of the second path leaves no
        // half-made tail marked as ready.
        m_lineMadeFor = Line::Count;
        m_line.assign(text.before).append(LogText::OpenQuoteUtf8);
        m_head = m_line.size();
        m_tail.assign(LogText::CloseQuoteUtf8).append(text.between);
        if (text.two) {
            if (!LogText::appendQuotedPlain(&m_tail, second))
                return false;
            m_tail += text.after;
        }
        m_secondMadeFor = second.toByteArray();
        m_lineMadeFor = line;
    }
    // Only the bytes after m_head change from item to item.
    m_line.resize(m_head);
    m_line.append(first.data(), size_t(first.size())).append(m_tail);
    m_settings.logUtf8(QByteArrayView(m_line.data(), qsizetype(m_line.size())));
    return true;
}

// Cuts the translation at its places: "Would move %1 to %2." gives before "Would move ", between "
// to " and after ".". For a line with one path, second is the text's length, so between runs to
// the end. A place that is missing, repeated or out of order, or any character that needs an
// escape, makes the cut unusable, and the callers then use tr and arg. Count shares the text of
// Moved only so that every value of the switch is covered.
FolderActions::LineText FolderActions::lineText(Line line)
{
    // The translated text, cut at its places; usable only with each place once and in order.
    QString text;
    switch (line) {
    case Line::WouldTrash: text = FolderActionsText::tr("Would move %1 to the Trash."); break;
    case Line::WouldDelete: text = FolderActionsText::tr("Would delete %1 for good."); break;
    case Line::WouldMove: text = FolderActionsText::tr("Would move %1 to %2."); break;
    case Line::MovedToTrash: text = FolderActionsText::tr("Moved %1 to the Trash."); break;
    case Line::Deleted: text = FolderActionsText::tr("Deleted %1 for good."); break;
    case Line::Moved:
    case Line::Count: text = FolderActionsText::tr("Moved %1 to %2."); break;
    }
    LineText cut;
    cut.two = line == Line::WouldMove || line == Line::Moved;
    const qsizetype first = text.indexOf(u"%1");
    const qsizetype second = cut.two ? text.indexOf(u"%2") : text.size();
    // Nothing in a translation may need an escape, as the lines are written as they are made.
    const bool plain =
        std::none_of(text.cbegin(), text.cend(), [](QChar c) { return LogText::needsEscape(c.unicode()); });
    cut.usable = plain && first >= 0 && second > first && text.count(u"%1") == 1 &&
                 (!cut.two || text.count(u"%2") == 1);
    if (!cut.usable)
        return cut;
    cut.before = text.left(first).toStdString();
    cut.between = text.mid(first + 2, second - first - 2).toStdString();
    if (cut.two)
        cut.after = text.mid(second + 2).toStdString();
    return cut;
}

// Runs the plan of one folder. An unknown action, or a destination that cannot be used, keeps
// every item and counts them all as skipped; only the unusable destination also sets stopped.
FolderActions::Outcome FolderActions::run(const Folder &folder, Plan &plan)
{
    Outcome outcome;
    if (plan.actions.empty())
        return outcome;
    const int count = int(plan.actions.size());
    if (plan.action != FolderCheck::MoveToTrash && plan.action != FolderCheck::DeleteForGood &&
        plan.action != FolderCheck::MoveToFolder) {
        log(FolderActionsText::tr("The folder %1 has an unknown action (%2); its items were left alone.")
                .arg(LogText::quoted(folder.name()))
                .arg(plan.action));
        outcome.skipped = count;
        keepAll(plan);
        return outcome;
    }
    QByteArray destination;
    if (plan.action == FolderCheck::MoveToFolder) {
        destination = prepareDestination(plan, folder.name());
        if (destination.isEmpty()) {
            outcome.stopped = true;
            outcome.skipped = count;
            keepAll(plan);
            return outcome;
        }
    }
    // The seconds to wait between the items of this folder; zero or less means no waiting.
    const double slow = Values::toDouble(folder.data().value(TheSlowMotionKey));
    // The intents reach the disk a batch at a time, before any item of the batch is touched: one
    // flush per batch rather than per item. Paced items ("slow") are written one by one, so
    // that a pause never holds intents that are not acted on yet.
    size_t batch = slow > 0 ? 1 : FirstIntentBatch;
    // One journal entry number per action; a dry run records none, so the vector stays empty.
    std::vector<int> numbers(m_settings.dryRun ? 0 : plan.actions.size(), 0);
    size_t recorded = 0; // the intents of the actions before this one are written
    for (size_t i = 0; i < plan.actions.size(); ++i) {
        if (m_settings.cancelRequested && m_settings.cancelRequested()) {
            outcome.cancelled = true;
            outcome.skipped += count - int(i);
            if (!m_settings.dryRun)
                dropIntents(numbers, i, recorded);
            keepAll(plan, i);
            break;
        }
        // When i reaches the end of what is already written, the next batch is written. With 600
        // items, entries 0 to 255 are written at i = 0 and batch grows to 512; at i = 256,
        // recorded becomes min(600, 768) = 600.
        if (!m_settings.dryRun && i == recorded) {
            recorded = std::min(plan.actions.size(), i + batch);
            if (slow <= 0)
                batch = std::min(batch * 2, MaxIntentBatch);
            if (!recordIntents(plan, i, recorded, destination, numbers)) {
                outcome.journalFailed = true;
                // Nothing in the failed batch has been acted on, so every item from i on is
                // skipped and kept.
                outcome.skipped += count - int(i);
                keepAll(plan, i);
                break;
            }
        }
        const PlannedAction &action = plan.actions[i];
        if (m_settings.itemStarted)
            m_settings.itemStarted(action);
        // A dry run acts on nothing, so it has nothing to look at again.
        if (!m_settings.dryRun && !recheck(action, plan)) {
            dropIntents(numbers, i, i + 1);
            ++outcome.skipped;
            continue;
        }
        // action.folder equals the device and inode found for the destination, so the item already
        // lies in the “Moved To” folder.
        if (plan.action == FolderCheck::MoveToFolder && action.folder == m_destinationId) {
            log(FolderActionsText::tr("Skipped %1: it is in the “Moved To” folder already.")
                    .arg(LogText::quoted(action.path)));
            if (!m_settings.dryRun)
                dropIntents(numbers, i, i + 1);
            keep(action, plan);
            ++outcome.skipped;
            continue;
        }
        if (act(action, plan, destination, m_settings.dryRun ? 0 : numbers[i], &outcome)) {
            ++outcome.removed;
            // The pause comes only between items, never after the last one and never in a dry run.
            if (slow > 0 && !m_settings.dryRun && i + 1 < plan.actions.size() && m_settings.pause)
                m_settings.pause(slow);
        } else {
            ++outcome.skipped;
        }
        // After a stop or a journal failure, every later item counts as skipped and is kept. After
        // a journal failure the intents are not marked failed, since nothing more is written to
        // the journal.
        if (outcome.stopped || outcome.journalFailed) {
            outcome.skipped += count - int(i) - 1;
            if (!m_settings.dryRun && !outcome.journalFailed)
                dropIntents(numbers, i + 1, recorded);
            keepAll(plan, i + 1);
            break;
        }
    }
    return outcome;
}
