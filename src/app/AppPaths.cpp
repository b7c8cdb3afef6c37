#include "AppPaths.h"

#include "Paths.h"

namespace AppPaths {

QString importMarker()
{
    return Paths::programFolder() + QStringLiteral("/Tidewick.done");
}

QString previousSettingsFile()
{
    return Paths::home() + QStringLiteral("/Library/Preferences/com.fenlow.Tidewick.registry");
}

QString keptEditsFile()
{
    return Paths::programFolder() + QStringLiteral("/Tidewick.unsaved");
}

QString resourcesDir(const QString &bundlePath)
{
    return bundlePath + QStringLiteral("/Contents/Resources");
}

QString importer(const QString &bundlePath)
{
    return resourcesDir(bundlePath) + QStringLiteral("/Dunsgrove");
}

QString helpFolder(const QString &bundlePath)
{
    return resourcesDir(bundlePath) + QStringLiteral("/help");
}

} // namespace AppPaths
