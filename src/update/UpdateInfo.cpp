/*
 * Reads the update file's bytes into an UpdateInfo: the property list must be a dictionary whose
 * download addresses are a non-empty list of texts with a non-empty first one. Version, notes and
 * size are then taken leniently, and a missing or mistyped value becomes 0 or empty text.
 * decimalVersion turns numbers and version texts into one double, so versions compare with >.
 */
#include "UpdateInfo.h"

#include "Plist.h"
#include "PlistValue.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("UpdateInfo", text);
}

QString text(const PlistDictionary &info, const QString &key)
{
    const PlistValue value = info.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

double UpdateInfo::decimalVersion(const QString &text)
{
    // Optional spaces and sign, then digits with at most one point, matched from the start only:
    // "2.0.1" gives 2.0, ".5b" gives 0.5, and "v2" matches nothing and gives 0.
    static const QRegularExpression leadingNumber(QStringLiteral(R"(^\s*([+-]?(?:\d+(?:\.\d*)?|\.\d+)))"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

double UpdateInfo::decimalVersion(const PlistValue &value)
{
    if (value.isInteger() || value.isReal())
        return value.toDouble();
    if (value.isString())
        return decimalVersion(value.toString());
    return 0.0;
}

Result<UpdateInfo> UpdateInfo::parse(const QByteArray &bytes)
{
    const Result<PlistValue> plist = Plist::read(bytes);
    if (!plist)
        return Error{plist.error()};
    if (!plist->isDictionary())
        return Error{tr("The update information is not a dictionary.")};
    const PlistDictionary &dictionary = plist->toDictionary();
    const PlistValue addresses = dictionary.value(QStringLiteral("productDownloadURL"));
    const auto isText = [](const PlistValue &value) { return value.isString(); };
    // Every entry must be text, not only the first one that is used.
    if (!addresses.isArray() || addresses.toArray().isEmpty() ||
        !std::all_of(addresses.toArray().begin(), addresses.toArray().end(), isText) ||
        addresses.toArray().constFirst().toString().isEmpty())
        return Error{tr("The update information gives no download address.")};
    UpdateInfo info;
    info.version = decimalVersion(dictionary.value(QStringLiteral("productVersion")));
    info.releaseNotes = text(dictionary, QStringLiteral("productReleaseNotes"));
    info.fileSize = text(dictionary, QStringLiteral("productFileSize"));
    info.downloadUrl = addresses.toArray().constFirst().toString();
    return info;
}
