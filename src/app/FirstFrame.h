#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

// Calls back once a window has shown its first frame after arm(): after the first paint of the
// window that follows arm(), once the whole frame is painted. A window painted before arm() is
// painted again then, so that the frame shows what was done before arm(). The launch uses it to
// leave the work that can wait until the user sees the window, and the start-up benchmark to stop
// its clock (bench/README.md). Header-only, so that the benchmark's bare peer window uses the same
// definition without linking the application.
class FirstFrame : public QObject
{
public:
    explicit FirstFrame(QWidget *window, QObject *parent = nullptr)
        : QObject(parent)
        , m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // Several callbacks may wait; they run in the order given, once.
    void onShown(std::function<void()> callback) { m_callbacks.push_back(std::move(callback)); }

    // From now on the next frame counts. With a bound, the callbacks run at the latest after it,
    // frame or not (a window that is never painted).
    void arm(std::chrono::milliseconds bound = std::chrono::milliseconds(-1))
    {
        m_armed = true;
        if (m_painted && m_window)
            m_window->update();
        if (bound.count() >= 0)
            QTimer::singleShot(bound, this, [this] { fire(); });
    }
    bool hasFired() const { return m_fired; }

    // The variable that asks a program to time its start-up: its value names a file.
    static constexpr const char *ReportVariable = "TIDEWICK_STARTUP_REPORT";

    // Appends one line to the file: the monotonic clock in nanoseconds, the processor time used
    // so far in seconds (user + system) and the peak memory in kilobytes.
    static bool writeReport(const QString &path)
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "a");
        if (!file)
            return false;
        const int written = std::fprintf(file, "%lld %.6f %ld\n",
                                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, cpu,
                                         usage.ru_maxrss);
        return std::fclose(file) == 0 && written > 0;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_fired && m_window && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window) {
            m_painted = true;
            // The rest of this frame's widgets are painted before a queued call runs.
            if (m_armed && !m_pending) {
                m_pending = true;
                QTimer::singleShot(0, this, [this] { fire(); });
            }
        }
        return false;
    }

private:
    void fire()
    {
        if (m_fired)
            return;
        m_fired = true;
        QCoreApplication::instance()->removeEventFilter(this);
        const std::vector<std::function<void()>> callbacks = std::exchange(m_callbacks, {});
        for (const std::function<void()> &callback : callbacks)
            callback();
    }

    QPointer<QWidget> m_window;
    std::vector<std::function<void()>> m_callbacks;
    bool m_armed = false;
    bool m_painted = false;
    bool m_pending = false;
    bool m_fired = false;
};
