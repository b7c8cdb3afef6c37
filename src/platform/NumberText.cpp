#include "NumberText.h"

#include <cmath>
#include <limits>

namespace NumberText {
namespace {

qsizetype skipSpace(const QString &text, qsizetype i)
{
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Where the leading number lies in the text.
struct Span
{
    qsizetype start = 0;
    qsizetype end = 0; // empty: no number
    bool exponent = false;
};

Span leadingNumber(const QString &text)
{
    Span span;
    span.start = skipSpace(text, 0);
    qsizetype i = span.start;
    auto digits = [&] {
        const qsizetype from = i;
        while (i < text.size() && isAsciiDigit(text.at(i)))
            ++i;
        return i - from;
    };
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    qsizetype mantissaDigits = digits();
    if (i < text.size() && text.at(i) == u'.') {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0) {
        span.end = span.start;
        return span;
    }
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        const qsizetype mantissaEnd = i;
        ++i;
        if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        if (digits() == 0)
            i = mantissaEnd; // "1e" or "1e+": the exponent is not part of the number
        else
            span.exponent = true;
    }
    span.end = i;
    return span;
}

// The digits from `from` on, with a sign, read exactly; clamped to the 64-bit range.
qint64 exactInteger(const QString &text, qsizetype from)
{
    bool negative = false;
    if (from < text.size() && (text.at(from) == u'+' || text.at(from) == u'-')) {
        negative = text.at(from) == u'-';
        ++from;
    }
    // Accumulated as a negative number, so that the minimum fits.
    constexpr qint64 Min = std::numeric_limits<qint64>::min();
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (qsizetype i = from; i < text.size() && isAsciiDigit(text.at(i)); ++i) {
        const int digit = text.at(i).unicode() - u'0';
        if (value < (Min + digit) / 10)
            return negative ? Min : Max;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    return value == Min ? Max : -value;
}

} // namespace

double toDouble(const QString &text)
{
    const Span span = leadingNumber(text);
    if (span.end == span.start)
        return 0.0;
    // QString::toDouble always reads with the C locale, and answers infinity on overflow and 0
    // on underflow (while reporting failure, which makes no difference here).
    return QStringView(text).mid(span.start, span.end - span.start).toDouble();
}

qint64 toInteger(const QString &text)
{
    const Span span = leadingNumber(text);
    if (span.end == span.start)
        return 0;
    // Without an exponent the digits before the point are the whole number: exact, and truncated.
    if (!span.exponent)
        return exactInteger(text, span.start);
    const double value = toDouble(text);
    constexpr double Limit = 9223372036854775808.0; // 2^63
    if (value >= Limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -Limit)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(value));
}

bool toBool(const QString &text)
{
    qsizetype i = skipSpace(text, 0);
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    while (i < text.size() && text.at(i) == u'0')
        ++i;
    if (i == text.size())
        return false;
    const QChar c = text.at(i);
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

} // namespace NumberText
