#include "XmlPlistWriter.h"

#include "BinaryPlist.h"
#include "PlistText.h"
#include "XmlPlist.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Texts a person reads, in an error message or the log.
struct XmlPlistWriterText
{
    Q_DECLARE_TR_FUNCTIONS(XmlPlistWriter)
};

} // namespace

namespace {

constexpr int MaxDepth = BinaryPlist::MaxDepth;

QString formatReal(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // QString::number drops the sign of -0.0; the XML form keeps it, as "-0".
    if (value == 0 && std::signbit(value))
        return QStringLiteral("-0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// At least how many bytes the XML form of value takes, stopping once past limit. A binary file
// may refer to one container from many places; XML spells out every reference, so a small file
// can stand for an XML form larger than any memory. Shared containers are counted once each
// (remembered by address), which keeps this linear in the value as it is held.
class XmlSize
{
public:
    explicit XmlSize(std::uint64_t limit)
        : m_limit(limit)
    { }

    std::uint64_t of(const PlistValue &value, int depth = 0)
    {
        // The smallest element, "<true/>", and its line break; text comes on top of it.
        constexpr std::uint64_t Element = 8;
        switch (value.type()) {
        case PlistValue::Type::String: return Element + std::uint64_t(value.toString().size());
        case PlistValue::Type::Data: return Element + std::uint64_t(value.toData().size()) / 3 * 4;
        case PlistValue::Type::Array:
        case PlistValue::Type::Dictionary: break;
        default: return Element;
        }
        // Deeper nesting is refused by the writer itself.
        if (depth > MaxDepth)
            return Element;
        const void *identity = value.isArray() ? static_cast<const void *>(&value.toArray())
                                               : static_cast<const void *>(&value.toDictionary());
        if (const auto it = m_known.constFind(identity); it != m_known.constEnd())
            return *it;
        // A container that holds itself (a misuse of arrayRef) would be endless.
        m_known.insert(identity, m_limit + 1);
        std::uint64_t total = 2 * Element;
        if (value.isArray()) {
            for (const PlistValue &child : value.toArray())
                total = std::min(total + of(child, depth + 1), m_limit + 1);
        } else {
            for (const PlistDictionary::Entry &entry : value.toDictionary()) {
                total = std::min(total + Element + std::uint64_t(entry.first.size()) +
                                     of(entry.second, depth + 1),
                                 m_limit + 1);
            }
        }
        m_known.insert(identity, total);
        return total;
    }

private:
    std::uint64_t m_limit;
    QHash<const void *, std::uint64_t> m_known;
};

} // namespace

// XML 1.0 cannot hold most control characters, nor U+FFFE and U+FFFF, at all; and a parser
// turns a carriage return in text into a line feed unless it is written as a character reference.
bool XmlPlistWriter::writeText(const QString &element, const QString &text)
{
    if (const qsizetype lone = PlistText::unpairedSurrogate(text); lone >= 0) {
        m_error = PlistText::unpairedSurrogateError(text, lone);
        return false;
    }
    for (const QChar c : text) {
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() >= 0xFFFE) {
            m_error = XmlPlistWriterText::tr(
                          "The text “%1” contains the character U+%2, which an XML property list "
                          "cannot hold.")
                          .arg(text.left(40))
                          .arg(c.unicode(), 4, 16, QLatin1Char('0'));
            return false;
        }
    }
    m_xml.writeStartElement(element);
    qsizetype from = 0;
    for (qsizetype cr = text.indexOf(u'\r'); cr >= 0; cr = text.indexOf(u'\r', from)) {
        m_xml.writeCharacters(text.mid(from, cr - from));
        m_xml.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    m_xml.writeCharacters(from == 0 ? text : text.mid(from));
    m_xml.writeEndElement();
    return true;
}

bool XmlPlistWriter::writeValue(const PlistValue &value, int depth)
{
    newLine(depth);
    switch (value.type()) {
    case PlistValue::Type::Null:
        m_error = XmlPlistWriterText::tr("A property list with a null value cannot be written as XML.");
        return false;
    case PlistValue::Type::Boolean:
        m_xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return true;
    case PlistValue::Type::Integer: {
        const PlistValue::Integer i = value.integerValue();
        m_xml.writeTextElement(QStringLiteral("integer"), i.isUnsigned
                                                              ? QString::number(i.bits)
                                                              : QString::number(std::int64_t(i.bits)));
        return true;
    }
    case PlistValue::Type::Real:
        m_xml.writeTextElement(QStringLiteral("real"), formatReal(value.toDouble()));
        return true;
    case PlistValue::Type::String: return writeText(QStringLiteral("string"), value.toString());
    case PlistValue::Type::Date: {
        // Whole seconds only; the fraction is dropped toward the past, as Foundation does.
        const double seconds = std::floor(value.toDate()) + PlistValue::UnixToReferenceOffset;
        const QDateTime dateTime = std::isfinite(seconds) && std::fabs(seconds) < 1.0e13
                                       ? QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC)
                                       : QDateTime();
        if (!dateTime.isValid() || dateTime.date().year() < 1 || dateTime.date().year() > 9999) {
            m_error = XmlPlistWriterText::tr("The date %1 cannot be written in an XML property list.")
                          .arg(value.toDate());
            return false;
        }
        m_xml.writeTextElement(QStringLiteral("date"),
                               dateTime.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
        return true;
    }
    case PlistValue::Type::Data: {
        // Base64 in lines at the element's own indentation, as wide as Foundation makes them:
        // 76 columns less 8 for each tab, at least 16.
        const QByteArray base64 = value.toData().toBase64();
        const qsizetype lineLength = std::max(16, 76 - 8 * depth) / 4 * 4;
        const QString indent(depth, QLatin1Char('\t'));
        QString text;
        text.reserve(base64.size() + (base64.size() / lineLength + 2) * (depth + 1));
        for (qsizetype i = 0; i < base64.size(); i += lineLength)
            text += QLatin1Char('\n') + indent + QLatin1String(base64.mid(i, lineLength));
        text += QLatin1Char('\n') + indent;
        m_xml.writeTextElement(QStringLiteral("data"), text);
        return true;
    }
    case PlistValue::Type::Uid:
        m_xml.writeStartElement(QStringLiteral("dict"));
        newLine(depth + 1);
        m_xml.writeTextElement(QStringLiteral("key"), QStringLiteral("CF$UID"));
        newLine(depth + 1);
        m_xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toUid()));
        newLine(depth);
        m_xml.writeEndElement();
        return true;
    case PlistValue::Type::Array:
    case PlistValue::Type::Dictionary: break;
    }

    if (depth >= MaxDepth) {
        m_error =
            XmlPlistWriterText::tr("The property list nests containers deeper than %1 levels.").arg(MaxDepth);
        return false;
    }
    if (value.isArray()) {
        const PlistArray &array = value.toArray();
        if (array.isEmpty()) {
            m_xml.writeEmptyElement(QStringLiteral("array"));
            return true;
        }
        m_xml.writeStartElement(QStringLiteral("array"));
        for (const PlistValue &item : array) {
            if (!writeValue(item, depth + 1))
                return false;
        }
    } else {
        const PlistDictionary &dictionary = value.toDictionary();
        if (dictionary.isEmpty()) {
            m_xml.writeEmptyElement(QStringLiteral("dict"));
            return true;
        }
        m_xml.writeStartElement(QStringLiteral("dict"));
        for (const PlistDictionary::Entry &entry : dictionary) {
            newLine(depth + 1);
            if (!writeText(QStringLiteral("key"), entry.first) || !writeValue(entry.second, depth + 1))
                return false;
        }
    }
    newLine(depth);
    m_xml.writeEndElement();
    return true;
}

Result<QByteArray> XmlPlistWriter::write(const PlistValue &value)
{
    if (XmlSize(XmlPlist::MaxSize).of(value) > XmlPlist::MaxSize)
        return Error{
            XmlPlistWriterText::tr("The property list would take more than %1 MiB as XML, so it is not "
                                   "written: it refers to the same containers many times over, and XML "
                                   "has to spell out each of them every time.")
                .arg(XmlPlist::MaxSize >> 20)};
    m_xml.writeStartDocument();
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeStartElement(QStringLiteral("plist"));
    m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    if (!writeValue(value, 0))
        return Error{m_error};
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeEndElement();
    m_xml.writeEndDocument(); // ends the last line
    if (m_xml.hasError())
        return Error{XmlPlistWriterText::tr("The property list could not be written as XML.")};
    return m_out;
}
