#pragma once

#include <QString>

// Paths as the records keep them, and where the files shared by the application and the checking
// client lie.
namespace Paths {

// The user's home folder (HOME, so tests can point it elsewhere).
QString home();

// A leading "~" expanded to the home folder, then redundant "/" and "." components removed and
// ".." resolved lexically. An empty path stays empty.
QString standardized(const QString &path);

// A path inside the home folder written with a leading "~" (the form settings keep).
QString abbreviated(const QString &path);

// The name a file manager shows for the path: its last component ("/" for the root).
QString displayName(const QString &path);

// "~/Library/Application Support/Tidewick": the program folder.
QString programFolder();
// "~/Library/Application Support/Tidewick/Tidewick.data": the folder database.
QString databaseFile();
// "~/Library/Logs/Tidewick.log": where the checking client's output goes by default.
QString defaultLogFile();
// "~/Library/Preferences/se.fenlow.tidewick.plist": the settings.
QString preferencesFile();

} // namespace Paths
