/*
 * Thin entry points: the header check compares the leading bytes with the format's magic, and each
 * read or write uses a fresh reader or writer.
 */
#include "BinaryPlist.h"

#include "BinaryPlistFormat.h"
#include "BinaryPlistReader.h"
#include "BinaryPlistWriter.h"

namespace BinaryPlist {

bool hasHeader(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArrayView(BinaryPlistFormat::Magic, BinaryPlistFormat::HeaderSize));
}

Result<PlistValue> read(const QByteArray &bytes)
{
    return BinaryPlistReader(bytes).read();
}

Result<QByteArray> write(const PlistValue &value)
{
    return BinaryPlistWriter().write(value);
}

} // namespace BinaryPlist
