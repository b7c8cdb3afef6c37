#pragma once

#include "PlistValue.h"
#include "Result.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

// Reads one XML property list (see XmlPlist.h); XmlPlist::read is the way in. Errors name the
// line they were found on.
class XmlPlistReader
{
public:
    explicit XmlPlistReader(const QByteArray &bytes);

    Result<PlistValue> read();

private:
    bool fail(const QString &message);
    bool failXml();
    bool nextChild(bool &isEnd);
    bool readValue(int depth, PlistValue &out);
    bool readText(QString &text);
    bool checkText(const QString &text);
    bool readEmpty();
    bool readDictionary(int depth, PlistValue &out);
    bool readArray(int depth, PlistValue &out);

    QXmlStreamReader m_xml;
    qint64 m_skippedLines = 0;
    bool m_empty = false;
    QString m_error;
};
