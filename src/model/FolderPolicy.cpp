/*
 * Classifies a folder path as a system folder, the home folder, a folder above home, or none of
 * these. riskOf standardizes both paths and judges them as given; only when that finds nothing
 * does it resolve links and judge the canonical target against the canonical home.
 */
#include "FolderPolicy.h"

#include "Paths.h"

#include <QFileInfo>

namespace FolderPolicy {
namespace {

bool isInsideOrSame(const QString &inner, const QString &outer)
{
    // The added slash stops "/home/al" from counting as above "/home/alice"; "/" is above every
    // path.
    return inner == outer || outer == QStringLiteral("/") || inner.startsWith(outer + u'/');
}

Risk riskOfOne(const QString &path, const QString &home)
{
    // An empty path, which is what a link target that cannot be resolved gives, counts as no risk.
    if (path.isEmpty())
        return Risk::None;
    if (isSystemFolder(path))
        return Risk::SystemFolder;
    if (path == home)
        return Risk::HomeFolder;
    if (isInsideOrSame(home, path))
        return Risk::ContainsHome;
    return Risk::None;
}

} // namespace

bool isSystemFolder(const QString &path)
{
    // With "/lib32", "/lib64", "/libx32" and "/libo32" beside "/lib".
    static const QStringList topLevel = {
        QStringLiteral("/"),       QStringLiteral("/bin"),    QStringLiteral("/boot"),
        QStringLiteral("/dev"),    QStringLiteral("/etc"),    QStringLiteral("/home"),
        QStringLiteral("/lib"),    QStringLiteral("/lib32"),  QStringLiteral("/lib64"),
        QStringLiteral("/libx32"), QStringLiteral("/libo32"), QStringLiteral("/opt"),
        QStringLiteral("/proc"),   QStringLiteral("/run"),    QStringLiteral("/sbin"),
        QStringLiteral("/srv"),    QStringLiteral("/sys"),    QStringLiteral("/usr"),
        QStringLiteral("/var")};
    // Only an exact match counts, so "/usr/local" is not a system folder.
    return topLevel.contains(Paths::standardized(path));
}

Risk riskOf(const QString &path, const QString &home)
{
    const QString given = Paths::standardized(path);
    const QString cleanHome = Paths::standardized(home);
    const Risk asGiven = riskOfOne(given, cleanHome);
    if (asGiven != Risk::None)
        return asGiven;
    // A link to "/" or to the home folder is as dangerous as the folder itself.
    const QString target = QFileInfo(given).canonicalFilePath();
    const QString canonicalHome = QFileInfo(cleanHome).canonicalFilePath();
    // A home that cannot be resolved is compared in its standardized form.
    return riskOfOne(target, canonicalHome.isEmpty() ? cleanHome : canonicalHome);
}

} // namespace FolderPolicy
