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
    // Asked for every line of a dry run: eight bytes at a time. In each word a byte below 0x20
    // borrows into its high bit when 0x20 is taken from it (where its own high bit is clear), and
    // a byte of 0x7f or more has its high bit set, or gets it when 1 is added. A borrow or carry
    // into the next byte comes only from a byte that already answers no.
    constexpr quint64 Ones = 0x0101010101010101;
    constexpr quint64 Highs = 0x8080808080808080;
    const auto notPrintable = [](quint64 word) {
        return (((word - 0x20 * Ones) & ~word) | (word + Ones) | word) & Highs;
    };
    const char *p = bytes.data();
    const qsizetype size = bytes.size();
    quint64 word = 0;
    if (size < 8) {
        // The rest of the word filled with a printable letter.
        word = 0x6161616161616161;
        if (size > 0)
            std::memcpy(&word, p, size_t(size));
        return !notPrintable(word);
    }
    // Whole words, then the last eight bytes, which may overlap the word before.
    quint64 found = 0;
    const char *const last = p + size - 8;
    for (; p < last; p += 8) {
        std::memcpy(&word, p, 8);
        found |= notPrintable(word);
    }
    std::memcpy(&word, last, 8);
    return !(found | notPrintable(word));
}

bool appendQuotedPlain(std::string *line, QByteArrayView nativePath)
{
    if (!isPrintableAscii(nativePath))
        return false;
    line->append(OpenQuoteUtf8).append(nativePath.data(), size_t(nativePath.size())).append(CloseQuoteUtf8);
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
