#include "XmlPlist.h"

#include "XmlPlistReader.h"
#include "XmlPlistWriter.h"

// The XML form of a property list, as Foundation reads and writes it (PropertyList-1.0.dtd):
// <plist version="1.0"> around one value; <dict> holds <key> and value elements in turn;
// <integer> is decimal (hexadecimal with "0x" is read too), <real> may be "nan" or "inf",
// <date> is "YYYY-MM-DDTHH:MM:SSZ" in UTC (read also with the smaller units left out from the end,
// down to "YYYYZ"), <data> is base64.
//
// What XML cannot keep: whether a real was single precision, the width of an integer, the
// fraction of a second of a date, and UIDs (written as a dictionary with the key "CF$UID", read
// back as that dictionary).
namespace XmlPlist {

Result<PlistValue> read(const QByteArray &bytes)
{
    return XmlPlistReader(bytes).read();
}

Result<QByteArray> write(const PlistValue &value)
{
    return XmlPlistWriter().write(value);
}

} // namespace XmlPlist
