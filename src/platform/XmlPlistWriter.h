#pragma once

#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

// Writes one XML property list (see XmlPlist.h) laid out as Foundation does; XmlPlist::write is
// the way in. The white space between elements is written by hand: Foundation does not indent
// the top-level value, which QXmlStreamWriter's automatic formatting would.
class XmlPlistWriter
{
public:
    XmlPlistWriter()
        : m_xml(&m_out)
    { }

    Result<QByteArray> write(const PlistValue &value);

private:
    bool writeValue(const PlistValue &value, int depth);
    bool writeText(const QString &element, const QString &text);
    void newLine(int depth) { m_xml.writeCharacters(QLatin1Char('\n') + QString(depth, QLatin1Char('\t'))); }

    QByteArray m_out;
    QXmlStreamWriter m_xml;
    QString m_error;
};
