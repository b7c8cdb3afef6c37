#pragma once

#include "PreviewRow.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>
#include <thread>

class Folder;

// A dry run of the next check of one folder, on a worker thread: lists the folder, decides with
// FolderCheck::plan what the check would act on and reports those items while the listing goes
// on. Nothing on disk and nothing of the caller's folder changes: the worker reads a private copy
// of the folder made by start().
//
// Every signal comes on the thread that owns the run (the main thread), and rowsReady comes in
// batches (about every 100 ms, or sooner once 500 rows are waiting) so that a folder of 100,000
// items neither floods the event loop nor leaves the window without a repaint.
class PreviewRun : public QObject
{
    Q_OBJECT

public:
    explicit PreviewRun(QObject *parent = nullptr);
    // Cancels a running preview and waits for its thread; nothing more is reported.
    ~PreviewRun() override;

    // Starts the preview of folder as of now (an invalid now: the current time). A preview that
    // is still running is stopped first and reports nothing more.
    void start(const Folder &folder, const QDateTime &now = QDateTime());
    // Asks the running preview to end soon; it reports finished() with cancelled set.
    void cancel();
    // Ends the running preview at once (waits for its thread); it reports nothing more.
    void stop();
    // From start() until finished() is reported (or stop()).
    bool isRunning() const;

    // The folders the preview never lists nor takes as items: the program folder and the Trash,
    // except that the Trash is listed when it is the watched folder itself.
    static QStringList avoidedFolders(const QString &watchedFolder);

signals:
    void rowsReady(const QList<PreviewRow> &rows);
    // listed: the items looked at so far; matched: those the check would act on.
    void progress(qsizetype listed, qsizetype matched);
    // error: why the folder could not be listed (then nothing was found). notes: the entries that
    // could not be read, the downloads in progress that were left alone.
    void finished(bool cancelled, const QString &error, qsizetype listed, qsizetype matched,
                  const QStringList &notes);

private:
    struct State;

    static void work(const std::shared_ptr<State> &state, PreviewRun *receiver);
    void deliver(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state; // of the run in progress
    std::thread m_thread;
};
