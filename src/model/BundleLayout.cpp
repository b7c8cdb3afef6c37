/*
 * Builds every path inside the bundle by joining strings onto m_path, through contents() or
 * resources(), so nothing here touches the disk or checks that a path exists; a default-built
 * layout has an empty path, and contents() is then "/Contents".
 */
#include "BundleLayout.h"

#include <QDir>

BundleLayout::BundleLayout(const QString &bundlePath)
    : m_path(bundlePath)
{ }

BundleLayout BundleLayout::aroundExecutableIn(const QString &executableFolder)
{
    // Two levels up from the executable's folder, tidied by cleanPath:
    // "/x/Tidewick.app/Contents/MacOS" gives "/x/Tidewick.app".
    return BundleLayout(QDir::cleanPath(executableFolder + QStringLiteral("/../..")));
}

QString BundleLayout::contents() const
{
    return m_path + QStringLiteral("/Contents");
}

QString BundleLayout::infoPlist() const
{
    return contents() + QStringLiteral("/Info.plist");
}

QString BundleLayout::executable() const
{
    return contents() + QStringLiteral("/MacOS/Tidewick");
}

QString BundleLayout::resources() const
{
    return contents() + QStringLiteral("/Resources");
}

QString BundleLayout::hiddenClient() const
{
    return resources() + QStringLiteral("/Mirefall");
}

QString BundleLayout::clientBundle() const
{
    return resources() + QStringLiteral("/Tidewick Client.app");
}

QString BundleLayout::clientExecutable() const
{
    // The client's bundle is laid out like ours, around an executable of its own name.
    return BundleLayout(clientBundle()).contents() + QStringLiteral("/MacOS/Tidewick Client");
}

QString BundleLayout::launcher() const
{
    return resources() + QStringLiteral("/launch-client");
}

QString BundleLayout::importer() const
{
    return resources() + QStringLiteral("/Dunsgrove");
}

QString BundleLayout::helpFolder() const
{
    return resources() + QStringLiteral("/help");
}

QString BundleLayout::networkPlugin() const
{
    // The plug-in lies under Contents rather than Resources, so it is joined onto contents().
    return contents() + QStringLiteral("/PlugIns/libtidewick_network.so");
}
