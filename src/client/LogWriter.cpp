#include "LogWriter.h"

#include "LogText.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <time.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Lines wait at most this long, or until this much is collected.
constexpr qint64 MaxDelayMs = 100;
constexpr qsizetype MaxPending = 16 * 1024;

LogWriter *g_qtMessageLog = nullptr;

// A clock read for every line: the coarse one costs no hardware access, and its few
// milliseconds of grain do not matter to a delay of a tenth of a second.
qint64 coarseNowMs()
{
    struct timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void writeQtMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || !g_qtMessageLog)
        return;
    g_qtMessageLog->write(u"Qt: "_s + message);
    if (type == QtFatalMsg)
        g_qtMessageLog->flush(); // Qt ends the program next
}

// Whether any character of a line needs an escape (LogText::needsEscape): one branch-free pass, as every line
// of a dry run over a large folder is looked at.
bool anyNeedsEscape(QStringView text)
{
    const char16_t *chars = text.utf16();
    unsigned short found = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = chars[i];
        found |= static_cast<unsigned short>((u < 0x20) | (u == 0x7f) | (char16_t(u - 0x80) < 0x20) |
                                             (char16_t(u - 0x2028) < 2));
    }
    return found != 0;
}

// Whether a line of UTF-8 can be written as it is: valid, and without a character that needs an
// escape (see LogText::needsEscape). Eight bytes are looked at in one go; only the bytes of multi-byte
// characters are decoded.
bool isPlainUtf8(QByteArrayView text)
{
    constexpr quint64 Ones = 0x0101010101010101;
    constexpr quint64 Highs = 0x8080808080808080;
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        if (end - p >= 8) {
            const quint64 word = qFromLittleEndian<quint64>(p);
            const quint64 del = word ^ (0x7f * Ones);
            // Exact tests for a byte below 0x20 and for a byte 0x7f among the eight.
            if (((word - 0x20 * Ones) & ~word & Highs) || ((del - Ones) & ~del & Highs))
                return false;
            const quint64 high = word & Highs;
            if (!high) {
                p += 8;
                continue;
            }
            p += qCountTrailingZeroBits(high) / 8; // the first byte of a multi-byte character
        } else if (*p < 0x80) {
            if (LogText::needsEscape(char16_t(*p)))
                return false;
            ++p;
            continue;
        }
        const unsigned c = *p;
        int extra = 0;
        char32_t code = 0;
        if ((c & 0xe0) == 0xc0) {
            extra = 1;
            code = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            code = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (p[k] & 0x3f);
        }
        static constexpr char32_t Shortest[] = {0, 0x80, 0x800, 0x10000};
        if (code < Shortest[extra] || code > 0x10ffff || (code >= 0xd800 && code < 0xe000))
            return false;
        if (code <= 0xffff && LogText::needsEscape(char16_t(code)))
            return false;
        p += extra + 1;
    }
    return true;
}

} // namespace

LogWriter::LogWriter(int fd, Clock clock)
    : m_fd(fd)
    , m_clock(std::move(clock))
    , m_encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless) // each line on its own
{
    m_pending.resize(size_t(MaxPending) + 1024);
    m_lastWrite = coarseNowMs();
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
    if (anyNeedsEscape(text))
        appendLine(&escaped, text);
    const QStringView line = escaped.isNull() ? QStringView(text) : QStringView(escaped);
    // Encoded straight into the collected lines: a dry run over many items writes a line per item.
    addLine(m_encoder.requiredSpace(line.size()),
            [&](char *out) { return m_encoder.appendToBuffer(out, line); });
}

void LogWriter::writeUtf8(QByteArrayView text)
{
    if (!isPlainUtf8(text)) {
        write(QString::fromUtf8(text));
        return;
    }
    writePlainUtf8(text);
}

void LogWriter::writePlainUtf8(QByteArrayView text)
{
    Q_ASSERT(isPlainUtf8(text));
    addLine(text.size(), [&](char *out) { return std::copy(text.begin(), text.end(), out); });
}

template <typename Fill>
void LogWriter::addLine(qsizetype size, Fill fill)
{
    QMutexLocker lock(&m_mutex);
    const QByteArray time = m_clock ? m_clock().toString(u"yyyy-MM-dd HH:mm:ss"_s).toLatin1() : stamp();
    // Lines are written whole: one that does not fit in what is left goes after the others
    // are written out.
    const size_t most = size_t(time.size()) + 2 + size_t(size) + 1;
    if (m_pending.size() - m_used < most) {
        writeOut();
        if (m_pending.size() < most)
            m_pending.resize(most);
    }
    char *const start = m_pending.data() + m_used;
    char *out = std::copy(time.cbegin(), time.cend(), start);
    *out++ = ' ';
    *out++ = ' ';
    out = fill(out);
    *out++ = '\n';
    m_used += size_t(out - start);
    if (m_used >= size_t(MaxPending) || coarseNowMs() - m_lastWrite >= MaxDelayMs)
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
    if (m_used > 0 && coarseNowMs() - m_lastWrite >= MaxDelayMs)
        writeOut();
}

void LogWriter::writeOut()
{
    size_t done = 0;
    while (done < m_used) {
        const ssize_t n = ::write(m_fd, m_pending.data() + done, m_used - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // nowhere to report a log that cannot be written
        done += size_t(n);
    }
    m_used = 0;
    m_lastWrite = coarseNowMs();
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
        if (!LogText::needsEscape(u))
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
