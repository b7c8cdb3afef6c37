#include "WindowedCheck.h"

#include "ClientRun.h"
#include "ConfirmPrompt.h"
#include "ConfirmQuestion.h"
#include "ProgressWindow.h"
#include "StopSignal.h"

#include <QEventLoop>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

namespace {

// The newest progress report of the check's thread. The window takes it a few times a second, so
// a folder of 100,000 items does not flood the window's event queue with one event per item.
class ProgressFeed
{
public:
    struct Report
    {
        qsizetype done = 0;
        qsizetype total = 0;
        QString path;
    };

    void put(qsizetype done, qsizetype total, const QString &path)
    {
        QMutexLocker lock(&m_mutex);
        m_report = Report{done, total, path};
    }

    std::optional<Report> take()
    {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_report, std::nullopt);
    }

private:
    QMutex m_mutex;
    std::optional<Report> m_report;
};

constexpr int RefreshMilliseconds = 100;

} // namespace

WindowedCheck::WindowedCheck(const ClientRun &run, const QString &title, ConfirmAsker *asker)
    : m_run(run)
    , m_title(title)
    , m_asker(asker)
{ }

int WindowedCheck::exec()
{
    ProgressWindow window(m_title);
    ConfirmPrompt prompt(&window, m_title);
    ConfirmAsker &asker = m_asker ? *m_asker : prompt;
    std::atomic<bool> cancelled{false};
    QObject::connect(&window, &ProgressWindow::cancelRequested, &window, [&cancelled] { cancelled = true; });

    ProgressFeed feed;
    QTimer refresh;
    refresh.setInterval(RefreshMilliseconds);
    QObject::connect(&refresh, &QTimer::timeout, &window, [&feed, &window] {
        if (const auto report = feed.take())
            window.showProgress(report->done, report->total, report->path);
    });

    ClientRun::Hooks hooks;
    hooks.cancelRequested = [&cancelled] { return cancelled.load() || StopSignal::requested(); };
    hooks.progress = [&feed](qsizetype done, qsizetype total, const QString &path) {
        feed.put(done, total, path);
    };
    // Called on the check's thread; the question is asked on the window's thread, which the check
    // waits for. The check holds no lock of the database meanwhile, so Tidewick can save.
    hooks.confirm = [&](const Folder &folder, const QStringList &items) {
        const ConfirmQuestion question = ConfirmQuestion::forFolder(folder, items);
        bool yes = false;
        QMetaObject::invokeMethod(
            &window, [&] { yes = !cancelled && asker.ask(question); }, Qt::BlockingQueuedConnection);
        return yes;
    };

    int exitCode = 0;
    std::unique_ptr<QThread> worker(QThread::create([&] { exitCode = m_run.exec(hooks); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);

    window.show();
    refresh.start();
    worker->start();
    loop.exec();
    worker->wait();
    refresh.stop();
    window.closeForGood();
    return exitCode;
}
