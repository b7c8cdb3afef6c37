#pragma once

#include <QChar>
#include <QCoreApplication>
#include <QString>
#include <QStringView>

// Checks of text that the property-list codecs share.
namespace PlistText {

// The index of the first UTF-16 surrogate that is not half of a pair, or -1 when there is none.
// Such text has no UTF-8 form and is no Unicode text at all: it comes only from damage, so the
// codecs refuse it rather than change it on the way through.
inline qsizetype unpairedSurrogate(QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (!QChar::isSurrogate(c))
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        else
            return i;
    }
    return -1;
}

// What the writers answer for such text, with the text's start to find it by.
inline QString unpairedSurrogateError(const QString &text, qsizetype at)
{
    return QCoreApplication::translate(
               "PlistText", "The text “%1” holds half of a UTF-16 surrogate pair (U+%2 at character %3), "
                            "which a property list cannot hold.")
        .arg(text.left(40), QStringLiteral("%1").arg(text.at(at).unicode(), 4, 16, QLatin1Char('0')),
             QString::number(at));
}

} // namespace PlistText
