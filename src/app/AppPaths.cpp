/*
 * Builds each path by appending a fixed file name to a base folder from Paths: the program folder,
 * or the home folder for the previous settings.
 */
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

} // namespace AppPaths
