#pragma once

#include <QString>

// Which folders Tidewick may watch. A watched folder's items can be deleted for good, so a folder
// that holds the system itself is never checked, and one that holds the user's whole home is
// worth a second thought when it is added.
namespace FolderPolicy {

enum class Risk {
    None,
    SystemFolder, // "/", or one of the system's top-level folders itself: never checked
    HomeFolder,   // the home folder itself
    ContainsHome, // a folder above the home folder
};

// Judges path as given and, when it is a link, the folder it leads to; both must pass. Only the
// folders themselves count: a folder below /usr or /home (such as the home folder's own
// subfolders) is any other folder.
Risk riskOf(const QString &path, const QString &home);

// The system's top-level folders: "/", "/bin", "/boot", "/dev", "/etc", "/home", "/lib" and its
// kin ("/lib64", "/libx32"...), "/opt", "/proc", "/run", "/sbin", "/srv", "/sys", "/usr", "/var".
bool isSystemFolder(const QString &path);

} // namespace FolderPolicy
