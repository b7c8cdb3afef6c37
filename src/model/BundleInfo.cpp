/*
 * Reads the bundle's Info.plist through Plist::readFile and copies five string keys into a
 * BundleInfo; an unreadable file or a root that is not a dictionary is an error, while each
 * missing or non-string key just leaves its field empty.
 */
#include "BundleInfo.h"

#include "Plist.h"
#include "PlistValue.h"

#include <QCoreApplication>

namespace {

QString text(const PlistDictionary &info, const QString &key)
{
    const PlistValue value = info.value(key);
    // Any other type, such as a number stored under a version key, counts as absent rather than
    // being converted.
    return value.isString() ? value.toString() : QString();
}

} // namespace

Result<BundleInfo> BundleInfo::read(const QString &infoPlistPath)
{
    Result<PlistValue> plist = Plist::readFile(infoPlistPath);
    if (!plist)
        return Error{plist.error()};
    if (!plist.value().isDictionary())
        return Error{QCoreApplication::translate("BundleInfo", "The file “%1” holds no dictionary.")
                         .arg(infoPlistPath)};
    const PlistDictionary &info = plist.value().toDictionary();
    BundleInfo result;
    result.name = text(info, QStringLiteral("CFBundleName"));
    result.shortVersion = text(info, QStringLiteral("CFBundleShortVersionString"));
    result.helpBookName = text(info, QStringLiteral("CFBundleHelpBookName"));
    result.homePage = text(info, QStringLiteral("TidewickHomePage"));
    result.supportAddress = text(info, QStringLiteral("TidewickSupportAddress"));
    return result;
}
