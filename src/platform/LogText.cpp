#include "LogText.h"

#include <QFile>

#include <cstring>

namespace LogText {

QString quoted(const QString &path)
{
    QString text;
    text.reserve(path.size() + 2);
    text += u'“';
    for (const QChar c : path) {
        if (c == u'\n')
            text += QStringLiteral("\\n");
        else if (c == u'\t')
            text += QStringLiteral("\\t");
        else if (c == u'\r')
            text += QStringLiteral("\\r");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    text += u'”';
    return text;
}

QString quoted(const QByteArray &nativePath)
{
    return quoted(QFile::decodeName(nativePath));
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace LogText
