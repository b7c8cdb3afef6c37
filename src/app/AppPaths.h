#pragma once

#include <QString>

// The files the launch and quit sequences work with besides the database itself (Paths has
// that). What lies inside the bundle: BundleLayout.
namespace AppPaths {

// "~/Library/Application Support/Tidewick/Tidewick.done": the importer creates it after it has
// written the database, so the application knows the database is complete.
QString importMarker();
// "~/Library/Preferences/com.fenlow.Tidewick.registry": the previous version's folder settings.
QString previousSettingsFile();
// "~/Library/Application Support/Tidewick/Tidewick.unsaved": edits of the folder list that were
// not saved when the desktop session ended; offered again at the next launch.
QString keptEditsFile();

} // namespace AppPaths
