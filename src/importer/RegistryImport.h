#pragma once

#include "Database.h"
#include "PlistValue.h"
#include "Result.h"

#include <QCoreApplication>
#include <QStringList>

// Turns the previous version's folder settings ("com.fenlow.Tidewick.registry", a property list in
// either format) into the records of the folder database.
//
// The file's root is a dictionary:
//   "Version"  integer, 1 (absent: 1). A later version is refused rather than half understood.
//   "Folders"  array of dictionaries, one per watched folder:
//     "Path"         string, required; a leading "~" is the home folder
//     "Enabled"      boolean (default true)
//     "MatchAll"     boolean: all enabled rules must hold (default true), else any one
//     "Action"       "Trash" (default), "Delete" or "Move"
//     "MoveTo"       string: the "Moved To" folder of the "Move" action
//     "DatedFolders" boolean: move into a subfolder named by the date (default false)
//     "Deep"         boolean: check files at every depth (default false)
//     "Confirm"      boolean: ask before acting (default false)
//     "Pause"        number: seconds between items (default 0)
//     "Rules"        array of dictionaries (absent or empty: one rule, not modified for 13 weeks):
//        "Kind"    "Age" or "Name"
//        "Enabled" boolean (default true)
//        Age:  "Amount" number (default 13), "Unit" "Minutes", "Hours", "Days", "Weeks" (default),
//              "Months", "Years", "Always" or "Checks"
//        Name: "Match" "Is" (default), "Contains", "StartsWith" or "EndsWith"; "Text" string;
//              "Negate" boolean (default false)
// Names of keys' values are compared without regard to case. A folder entry without a path, or a
// rule of an unknown kind, is left out and noted.
namespace RegistryImport {

inline constexpr qint64 SupportedVersion = 1;

struct Outcome
{
    Database::Folders folders;
    // One sentence per entry that was left out or changed.
    QStringList notes;
};

Result<Outcome> convert(const PlistValue &root, const QString &home);
Result<Outcome> readFile(const QString &path, const QString &home);

} // namespace RegistryImport
