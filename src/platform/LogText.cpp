#include "LogText.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace LogText {
namespace {

constexpr char16_t OpenQuote = u'“';
constexpr char16_t CloseQuote = u'”';

bool isControl(char16_t c)
{
    return c < 0x20 || c == 0x7f;
}

void appendEscaped(QString *text, QStringView path)
{
    for (const QChar c : path) {
        if (c == u'\n')
            *text += QLatin1StringView("\\n");
        else if (c == u'\t')
            *text += QLatin1StringView("\\t");
        else if (c == u'\r')
            *text += QLatin1StringView("\\r");
        else if (isControl(c.unicode()))
            *text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            *text += c;
    }
}

} // namespace

QString quoted(const QString &path)
{
    QString text;
    text.reserve(path.size() + 2);
    text += OpenQuote;
    const auto *begin = reinterpret_cast<const char16_t *>(path.utf16());
    const char16_t *end = begin + path.size();
    // Almost every path holds no control character: copied whole.
    if (std::none_of(begin, end, isControl))
        text += path;
    else
        appendEscaped(&text, path);
    text += CloseQuote;
    return text;
}

bool isPrintableAscii(QByteArrayView bytes)
{
    // One branch-free pass the compiler can vectorize: a byte is printable ASCII when it is at
    // least 0x20 and neither it nor the byte after it in value (0x7f + 1) has the high bit.
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    unsigned char high = 0;
    unsigned char lowest = 0xff;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char c = data[i];
        high |= c | static_cast<unsigned char>(c + 1);
        lowest = c < lowest ? c : lowest;
    }
    return !(high & 0x80) && lowest >= 0x20;
}

bool appendQuotedPlain(std::string *line, QByteArrayView nativePath)
{
    if (!isPrintableAscii(nativePath))
        return false;
    // “ and ” in UTF-8.
    line->append("\xE2\x80\x9C").append(nativePath.data(), size_t(nativePath.size())).append("\xE2\x80\x9D");
    return true;
}

void appendQuoted(QString *text, const QByteArray &nativePath)
{
    // A log line per item of a large folder comes through here. Printable ASCII, the common
    // case, needs neither decoding nor escaping and is widened straight into the text.
    const auto *bytes = reinterpret_cast<const unsigned char *>(nativePath.constData());
    const qsizetype size = nativePath.size();
    if (isPrintableAscii(nativePath)) {
        const qsizetype start = text->size();
        text->resize(start + size + 2);
        auto *out = reinterpret_cast<char16_t *>(text->data()) + start;
        out[0] = OpenQuote;
        for (qsizetype i = 0; i < size; ++i)
            out[i + 1] = bytes[i];
        out[size + 1] = CloseQuote;
        return;
    }
    // Decoding yields no control character that the bytes did not hold: without one the
    // decoded text needs no escape.
    if (std::any_of(bytes, bytes + size, [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        *text += quoted(QFile::decodeName(nativePath));
    else
        *text += OpenQuote + QFile::decodeName(nativePath) + CloseQuote;
}

QString quoted(const QByteArray &nativePath)
{
    QString text;
    appendQuoted(&text, nativePath);
    return text;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace LogText
