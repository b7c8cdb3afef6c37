#include "LogWriter.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Lines wait at most this long, or until this much is collected.
constexpr qint64 MaxDelayMs = 100;
constexpr qsizetype MaxPending = 16 * 1024;

LogWriter *g_qtMessageLog = nullptr;

void writeQtMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || !g_qtMessageLog)
        return;
    g_qtMessageLog->write(u"Qt: "_s + message);
    if (type == QtFatalMsg)
        g_qtMessageLog->flush(); // Qt ends the program next
}

bool needsEscape(char16_t u)
{
    return u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029;
}

} // namespace

LogWriter::LogWriter(int fd, Clock clock)
    : m_fd(fd)
    , m_clock(std::move(clock))
    , m_encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless) // each line on its own
{
    m_pending.reserve(MaxPending + 1024);
    m_sinceWrite.start();
}

LogWriter::~LogWriter()
{
    if (g_qtMessageLog == this) {
        qInstallMessageHandler(nullptr);
        g_qtMessageLog = nullptr;
    }
    flush();
}

void LogWriter::takeQtMessages()
{
    g_qtMessageLog = this;
    qInstallMessageHandler(writeQtMessage);
}

void LogWriter::write(const QString &text)
{
    QString escaped;
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return needsEscape(c.unicode()); }))
        appendLine(&escaped, text);
    const QStringView line = escaped.isNull() ? QStringView(text) : QStringView(escaped);

    QMutexLocker lock(&m_mutex);
    const QByteArray time = m_clock ? m_clock().toString(u"yyyy-MM-dd HH:mm:ss"_s).toLatin1() : stamp();
    // Encoded straight into the collected lines: a dry run over many items writes a line per item.
    const qsizetype start = m_pending.size();
    m_pending.resize(start + time.size() + 2 + m_encoder.requiredSpace(line.size()) + 1);
    char *out = m_pending.data() + start;
    out = std::copy(time.cbegin(), time.cend(), out);
    *out++ = ' ';
    *out++ = ' ';
    out = m_encoder.appendToBuffer(out, line);
    *out++ = '\n';
    m_pending.truncate(out - m_pending.constData());
    if (m_pending.size() >= MaxPending || m_sinceWrite.elapsed() >= MaxDelayMs)
        writeOut();
}

void LogWriter::flush()
{
    QMutexLocker lock(&m_mutex);
    writeOut();
}

void LogWriter::flushIfStale()
{
    QMutexLocker lock(&m_mutex);
    if (!m_pending.isEmpty() && m_sinceWrite.elapsed() >= MaxDelayMs)
        writeOut();
}

void LogWriter::writeOut()
{
    if (m_pending.isEmpty()) {
        m_sinceWrite.restart();
        return;
    }
    qsizetype done = 0;
    while (done < m_pending.size()) {
        const ssize_t n = ::write(m_fd, m_pending.constData() + done, size_t(m_pending.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // nowhere to report a log that cannot be written
        done += n;
    }
    m_pending.truncate(0); // keeps its capacity
    m_sinceWrite.restart();
}

const QByteArray &LogWriter::stamp()
{
    // The text changes once a second. localtime_r() reads the time zone once, where QDateTime
    // would look at /etc/localtime again for every line.
    const std::time_t now = std::time(nullptr);
    if (now != m_stampTime) {
        struct tm local = {};
        char text[32];
        if (localtime_r(&now, &local) && std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) > 0)
            m_stamp = QByteArray(text);
        else
            m_stamp = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s).toLatin1();
        m_stampTime = now;
    }
    return m_stamp;
}

QString LogWriter::format(const QDateTime &when, const QString &text)
{
    QString line = when.toString(u"yyyy-MM-dd HH:mm:ss"_s) + u"  "_s;
    appendLine(&line, text);
    return line;
}

void LogWriter::appendLine(QString *line, const QString &text)
{
    line->reserve(line->size() + text.size() + 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!needsEscape(u))
            *line += c;
        else if (u == u'\n')
            *line += u"\\n"_s;
        else if (u == u'\r')
            *line += u"\\r"_s;
        else if (u == u'\t')
            *line += u"\\t"_s;
        else if (u < 0x80)
            *line += u"\\x%1"_s.arg(uint(u), 2, 16, QLatin1Char('0'));
        else // C1 controls and the Unicode line and paragraph separators
            *line += u"\\u%1"_s.arg(uint(u), 4, 16, QLatin1Char('0'));
    }
}
