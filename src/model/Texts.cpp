/*
 * Fills translated formats in one left-to-right pass, copying all other characters as they stand.
 */
#include "Texts.h"

namespace Texts {

QString fill(const QString &format, const QStringList &args)
{
    QString out;
    out.reserve(format.size() + 32);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A lone "%" is copied. Each placeholder uses up an argument index even when none is left,
        // so fill("%@ and %@", {"a"}) gives "a and ".
        if (c == u'%' && i + 1 < format.size()) {
            const QChar kind = format.at(i + 1);
            if (kind == u'@' || kind == u'd') {
                if (next < args.size())
                    out += args.at(next);
                ++next;
                ++i;
                continue;
            }
            if (kind == u'%') {
                out += u'%';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace Texts
