#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringEncoder>

#include <ctime>
#include <functional>
#include <vector>

// The checking programs' log: one line per action or summary on standard error, each stamped with
// the local date and time ("2026-12-07 21:40:03  Downloads: moved to the Trash: old.zip").
//
// The crontab line appends standard error to the log file, which other runs may append to as well.
// Lines are collected and written whole, several in one write() (an O_APPEND write is never split
// by another writer's), so lines of two programs never mix, and a dry run over 100,000 items does
// not make 100,000 system calls. Nothing waits long: lines are written out when a tenth of a second
// has passed since the last write, when flush() is called (before the program waits for something)
// and when the log is destroyed.
//
// Safe to use from several threads (the progress window runs the check on a worker thread).
class LogWriter
{
public:
    using Clock = std::function<QDateTime()>;

    // Writes to the file descriptor fd (standard error by default). clock replaces the system's
    // clock for the time stamps (tests).
    explicit LogWriter(int fd = 2, Clock clock = {});
    ~LogWriter();
    LogWriter(const LogWriter &) = delete;
    LogWriter &operator=(const LogWriter &) = delete;

    void write(const QString &text);
    // The same for a line made as UTF-8 (a dry run's line per item), written as it is when it is
    // valid and holds nothing to escape, else as write() would.
    void writeUtf8(QByteArrayView text);
    // The same for a line its maker knows to be valid UTF-8 holding nothing to escape (as
    // writeUtf8 would write it as it is), which is not looked at again.
    void writePlainUtf8(QByteArrayView text);
    // Writes out the lines collected so far.
    void flush();
    // Writes them out when the oldest has waited long enough; cheap to call for every item.
    void flushIfStale();

    // Qt's own warnings ("Qt: ...") become lines of this log until it is destroyed, so that a
    // library's complaint cannot break the log's format; Qt's debug and info messages are dropped.
    void takeQtMessages();

    // The line as written, without its newline. Control characters and line separators (a file
    // name may hold a line break or a tab) are shown escaped ("\n", "\t", "\x1b"), so one entry
    // stays one line.
    static QString format(const QDateTime &when, const QString &text);

private:
    static void appendLine(QString *line, const QString &text);
    // Adds a stamped line to the pending ones, room for up to size bytes of text, which
    // fill(out) writes and answers the end of; then writes out when due.
    template <typename Fill>
    void addLine(qsizetype size, Fill fill);
    const QByteArray &stamp();
    void writeOut();

    QMutex m_mutex;
    int m_fd;
    Clock m_clock;
    QStringEncoder m_encoder;
    std::vector<char> m_pending; // room for the lines collected, m_used bytes of it taken
    size_t m_used = 0;
    qint64 m_lastWrite = 0; // milliseconds on the coarse monotonic clock
    std::time_t m_stampTime = -1;
    QByteArray m_stamp;
};
