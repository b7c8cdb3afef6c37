#include "PlistPrinter.h"

#include <QSet>
#include <QStringBuilder>

namespace PlistPrinter {
namespace {

constexpr int MaxPrintDepth = 256;
constexpr qsizetype MaxDataBytesShown = 32;

QString indent(int depth)
{
    return QString(depth * 2, u' ');
}

QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QString scalar(const PlistValue &value)
{
    switch (value.type()) {
    case PlistValue::Type::Null: return QStringLiteral("null");
    case PlistValue::Type::Boolean:
        return value.toBool() ? QStringLiteral("boolean YES") : QStringLiteral("boolean NO");
    case PlistValue::Type::Integer: {
        const PlistValue::Integer i = value.integerValue();
        if (i.isUnsigned)
            return QStringLiteral("unsigned integer %1").arg(i.bits);
        return QStringLiteral("integer %1").arg(qint64(i.bits));
    }
    case PlistValue::Type::Real:
        return (value.isSinglePrecision() ? QStringLiteral("real (float) %1") : QStringLiteral("real %1"))
            .arg(value.toDouble(), 0, 'g', 17);
    case PlistValue::Type::String: return QStringLiteral("string ") + quoted(value.toString());
    case PlistValue::Type::Date: {
        const QDateTime when = value.toDateTime();
        const QString text =
            when.isValid() ? when.toString(Qt::ISODateWithMs) : QStringLiteral("out of range");
        return QStringLiteral("date %1 (%2 s since 2001)").arg(text).arg(value.toDate(), 0, 'f', 3);
    }
    case PlistValue::Type::Data: {
        const QByteArray bytes = value.toData();
        QString text = QStringLiteral("data (%1 bytes) <%2")
                           .arg(bytes.size())
                           .arg(QString::fromLatin1(bytes.left(MaxDataBytesShown).toHex()));
        if (bytes.size() > MaxDataBytesShown)
            text += QStringLiteral("...");
        return text + u'>';
    }
    case PlistValue::Type::Uid: return QStringLiteral("uid %1").arg(value.toUid());
    case PlistValue::Type::Array:
    case PlistValue::Type::Dictionary: break;
    }
    return {};
}

void printValue(const PlistValue &value, int depth, QString &out)
{
    if (depth > MaxPrintDepth) {
        out += QStringLiteral("...\n");
        return;
    }
    if (value.isArray()) {
        const PlistArray &array = value.toArray();
        out += QStringLiteral("array (%1)\n").arg(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            out += indent(depth + 1) % QStringLiteral("[%1] ").arg(i);
            printValue(array.at(i), depth + 1, out);
        }
        return;
    }
    if (value.isDictionary()) {
        const PlistDictionary &dict = value.toDictionary();
        out += QStringLiteral("dictionary (%1)\n").arg(dict.size());
        for (const auto &[key, child] : dict) {
            out += indent(depth + 1) % quoted(key) % QStringLiteral(": ");
            printValue(child, depth + 1, out);
        }
        return;
    }
    out += scalar(value) + u'\n';
}

// Walks a keyed archive's object table from a reference.
class ArchiveWalker
{
public:
    explicit ArchiveWalker(const PlistArray &objects)
        : m_objects(objects)
    { }

    void printReference(const PlistValue &ref, int depth, QString &out)
    {
        const std::optional<std::uint64_t> uid = uidOf(ref);
        if (!uid) {
            // Numbers, booleans and raw bytes are stored inline in the object's dictionary.
            printValue(ref, depth, out);
            return;
        }
        if (*uid == 0) {
            out += QStringLiteral("nil\n");
            return;
        }
        if (*uid >= std::uint64_t(m_objects.size())) {
            out += QStringLiteral("<reference %1 lies outside the archive's %2 objects>\n")
                       .arg(*uid)
                       .arg(m_objects.size());
            return;
        }
        if (depth > MaxPrintDepth) {
            out += QStringLiteral("...\n");
            return;
        }
        if (m_open.contains(*uid)) {
            out += QStringLiteral("<object %1 again: a reference cycle>\n").arg(*uid);
            return;
        }
        m_open.insert(*uid);
        printObject(*uid, depth, out);
        m_open.remove(*uid);
    }

private:
    static std::optional<std::uint64_t> uidOf(const PlistValue &value)
    {
        if (value.isUid())
            return value.toUid();
        // XML archives spell a reference as a dictionary with the single key "CF$UID".
        if (value.isDictionary() && value.toDictionary().size() == 1) {
            const PlistValue *n = value.toDictionary().find(QStringLiteral("CF$UID"));
            if (n && n->isInteger())
                return n->toUInt64();
        }
        return std::nullopt;
    }

    QString className(const PlistDictionary &object) const
    {
        const std::optional<std::uint64_t> uid = uidOf(object.value(QStringLiteral("$class")));
        if (!uid || *uid >= std::uint64_t(m_objects.size()))
            return {};
        return m_objects.at(qsizetype(*uid)).toDictionary().value(QStringLiteral("$classname")).toString();
    }

    void printObject(std::uint64_t uid, int depth, QString &out)
    {
        const PlistValue &object = m_objects.at(qsizetype(uid));
        if (!object.isDictionary() || !object.toDictionary().contains(QStringLiteral("$class"))) {
            printValue(object, depth, out);
            return;
        }
        const PlistDictionary &dict = object.toDictionary();
        const QString name = className(dict);
        const QString shownName = name.isEmpty() ? QStringLiteral("<unknown class>") : name;
        const PlistArray keys = dict.value(QStringLiteral("NS.keys")).toArray();
        const PlistArray values = dict.value(QStringLiteral("NS.objects")).toArray();

        if (dict.contains(QStringLiteral("NS.keys"))) {
            out += QStringLiteral("%1 (%2)\n").arg(shownName).arg(values.size());
            for (qsizetype i = 0; i < values.size(); ++i) {
                out += indent(depth + 1);
                const std::optional<std::uint64_t> k = i < keys.size() ? uidOf(keys.at(i)) : std::nullopt;
                if (k && *k < std::uint64_t(m_objects.size()))
                    out += quoted(m_objects.at(qsizetype(*k)).toString());
                else
                    out += QStringLiteral("<bad key>");
                out += QStringLiteral(": ");
                printReference(values.at(i), depth + 1, out);
            }
            return;
        }
        if (dict.contains(QStringLiteral("NS.objects"))) {
            out += QStringLiteral("%1 (%2)\n").arg(shownName).arg(values.size());
            for (qsizetype i = 0; i < values.size(); ++i) {
                out += indent(depth + 1) % QStringLiteral("[%1] ").arg(i);
                printReference(values.at(i), depth + 1, out);
            }
            return;
        }
        if (dict.contains(QStringLiteral("NS.time"))) {
            out += shownName % u' ' %
                   scalar(PlistValue::date(dict.value(QStringLiteral("NS.time")).toDouble())) % u'\n';
            return;
        }
        out += shownName + u'\n';
        for (const auto &[key, child] : dict) {
            if (key == QStringLiteral("$class"))
                continue;
            out += indent(depth + 1) % quoted(key) % QStringLiteral(": ");
            printReference(child, depth + 1, out);
        }
    }

    const PlistArray &m_objects;
    QSet<std::uint64_t> m_open;
};

} // namespace

QString print(const PlistValue &value)
{
    QString out;
    printValue(value, 0, out);
    return out;
}

bool isKeyedArchive(const PlistValue &value)
{
    const PlistDictionary &top = value.toDictionary();
    return top.value(QStringLiteral("$archiver")).isString() &&
           top.value(QStringLiteral("$objects")).isArray() &&
           top.value(QStringLiteral("$top")).isDictionary();
}

QString printKeyedArchive(const PlistValue &archive)
{
    const PlistDictionary &top = archive.toDictionary();
    QString out = QStringLiteral("keyed archive (%1, version %2)\n")
                      .arg(top.value(QStringLiteral("$archiver")).toString())
                      .arg(top.value(QStringLiteral("$version")).toInt64());
    ArchiveWalker walker(top.value(QStringLiteral("$objects")).toArray());
    for (const auto &[key, ref] : top.value(QStringLiteral("$top")).toDictionary()) {
        out += indent(1) % quoted(key) % QStringLiteral(": ");
        walker.printReference(ref, 1, out);
    }
    return out;
}

} // namespace PlistPrinter
