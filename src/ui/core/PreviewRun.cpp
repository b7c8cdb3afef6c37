#include "PreviewRun.h"

#include "Folder.h"
#include "FolderCheck.h"
#include "Paths.h"
#include "PreviewReason.h"
#include "RuleMatcher.h"
#include "TrashCan.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <mutex>

namespace {

constexpr qsizetype BatchRows = 500;
constexpr std::chrono::milliseconds BatchInterval(100);

bool isSameFolder(const QString &a, const QString &b)
{
    if (Paths::standardized(a) == Paths::standardized(b))
        return true;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

// What the worker and the owning thread share. The worker holds its own reference, so the state
// outlives a run that was stopped while a delivery was still queued.
struct PreviewRun::State
{
    // Set before the worker starts, read-only afterwards.
    std::shared_ptr<Folder> folder; // the private copy
    QDateTime now;
    QStringList avoid;
    QString actionText;

    std::atomic<bool> cancel{false};
    // A delivery is queued and has not begun to take what is waiting.
    std::atomic<bool> deliveryQueued{false};

    std::mutex mutex;
    // Guarded by mutex.
    QList<PreviewRow> rows;
    qsizetype listed = 0;
    qsizetype matched = 0;
    bool done = false;
    bool cancelled = false;
    QString error;
    QStringList notes;
};

PreviewRun::PreviewRun(QObject *parent)
    : QObject(parent)
{ }

PreviewRun::~PreviewRun()
{
    stop();
}

QStringList PreviewRun::avoidedFolders(const QString &watchedFolder)
{
    // The same places as a check (the path only: looking must not make a Trash folder where there
    // is none); a watched Trash is listed, of course.
    QStringList avoid = FolderCheck::guardedPlaces(Paths::databaseFile(), TrashCan::defaultHomeTrash()).avoid;
    avoid.removeIf([&](const QString &place) { return isSameFolder(watchedFolder, place); });
    return avoid;
}

void PreviewRun::start(const Folder &folder, const QDateTime &now)
{
    stop();
    auto state = std::make_shared<State>();
    // The copy is made here, on the caller's thread: from now on the worker reads nothing the
    // caller may change. The items are copied too (their paths change when the folder moves);
    // the hits are counted against them.
    state->folder = folder.carbonCopy();
    if (folder.items()) {
        Folder::Items items;
        items.reserve(folder.items()->size());
        for (const std::shared_ptr<Item> &item : *folder.items()) {
            if (item)
                items.append(std::make_shared<Item>(*item));
        }
        state->folder->setItems(std::move(items));
    }
    state->folder->update();
    state->now = now.isValid() ? now : QDateTime::currentDateTimeUtc();
    state->avoid = avoidedFolders(folder.path());
    state->actionText = PreviewReason::actionText(*state->folder, state->now);
    m_state = state;
    m_thread = std::thread(&PreviewRun::work, state, this);
}

void PreviewRun::cancel()
{
    if (m_state)
        m_state->cancel.store(true);
}

void PreviewRun::stop()
{
    if (m_state)
        m_state->cancel.store(true);
    if (m_thread.joinable())
        m_thread.join();
    m_state.reset();
}

bool PreviewRun::isRunning() const
{
    return m_state != nullptr;
}

void PreviewRun::work(const std::shared_ptr<State> &state, PreviewRun *receiver)
{
    using Clock = std::chrono::steady_clock;
    const Folder &folder = *state->folder;
    const PreviewReason reasons(folder);
    const qint64 nowMs = state->now.toMSecsSinceEpoch();
    QString root = folder.path();
    if (!root.endsWith(u'/'))
        root += u'/';

    // The receiver outlives this thread (its destructor joins it); a delivery still queued when
    // it goes is dropped with it.
    const auto queueDelivery = [&] {
        if (!state->deliveryQueued.exchange(true))
            QMetaObject::invokeMethod(
                receiver, [receiver, state] { receiver->deliver(state); }, Qt::QueuedConnection);
    };

    QList<PreviewRow> batch;
    qsizetype listed = 0;
    qsizetype matched = 0;
    Clock::time_point lastHandOver = Clock::now();
    const auto handOver = [&] {
        {
            std::lock_guard lock(state->mutex);
            state->rows.append(std::move(batch));
            state->listed = listed;
            state->matched = matched;
        }
        batch.clear();
        lastHandOver = Clock::now();
        queueDelivery();
    };

    FolderCheck::Context context;
    context.now = state->now;
    context.avoid = state->avoid;
    context.neverItems =
        FolderCheck::guardedPlaces(Paths::databaseFile(), TrashCan::defaultHomeTrash()).neverItems;
    context.recordItems = false;
    context.shouldStop = [&state] { return state->cancel.load(std::memory_order_relaxed); };
    context.onEntry = [&](const FolderCheck::PlannedAction *action, qsizetype listedSoFar) {
        listed = listedSoFar;
        if (action) {
            ++matched;
            PreviewRow row;
            row.path = action->displayPath();
            row.displayPath = row.path.startsWith(root) ? row.path.mid(root.size()) : row.path;
            row.size = action->stat.size;
            row.modified = QDateTime::fromMSecsSinceEpoch(action->stat.modifiedNs / 1000000);
            row.action = state->actionText;
            RuleMatcher::Facts facts;
            facts.name = QStringView(row.path).mid(row.path.lastIndexOf(u'/') + 1);
            facts.ageSeconds = RuleMatcher::ageSeconds(nowMs, action->stat.modifiedNs);
            facts.hits = action->hits;
            row.reason = reasons.reason(facts);
            batch.append(std::move(row));
        }
        if (batch.size() >= BatchRows || Clock::now() - lastHandOver >= BatchInterval)
            handOver();
    };

    const FolderCheck::Plan plan = FolderCheck::plan(folder, context);
    {
        std::lock_guard lock(state->mutex);
        state->rows.append(std::move(batch));
        state->listed = plan.listedItems;
        state->matched = qsizetype(plan.actions.size());
        state->done = true;
        state->cancelled = state->cancel.load();
        state->error = plan.listed ? QString() : plan.error;
        state->notes = plan.notes;
    }
    queueDelivery();
}

void PreviewRun::deliver(std::shared_ptr<State> state)
{
    // A delivery of a run that was stopped or replaced.
    if (state != m_state)
        return;
    // Cleared before taking, so whatever the worker adds from now on queues another delivery.
    state->deliveryQueued.store(false);
    QList<PreviewRow> rows;
    qsizetype listed = 0;
    qsizetype matched = 0;
    bool done = false;
    {
        std::lock_guard lock(state->mutex);
        rows.swap(state->rows);
        listed = state->listed;
        matched = state->matched;
        done = state->done;
    }

    // A receiver of these signals may start another run, stop this one or delete this object.
    const QPointer<PreviewRun> self(this);
    const auto replaced = [&] { return !self || m_state != state; };
    if (!rows.isEmpty()) {
        emit rowsReady(rows);
        if (replaced())
            return;
    }
    emit progress(listed, matched);
    if (!done || replaced())
        return;
    if (m_thread.joinable())
        m_thread.join();
    m_state.reset();
    // Done: the worker writes nothing more.
    emit finished(state->cancelled, state->error, listed, matched, state->notes);
}
