#pragma once

#include "Launcher.h"

#include <QStringList>

#include <optional>

// Applications found the freedesktop.org way: desktop entries in the applications folders of
// $XDG_DATA_HOME and $XDG_DATA_DIRS, the default application for plain text from the
// mimeapps.list files (then the desktop database's cache), and programs in PATH. Addresses go to
// the desktop's URL handling.
class DesktopLauncher : public Launcher
{
public:
    bool openFileWithApplication(const QString &path, const QString &application) override;
    bool openUrl(const QUrl &url) override;

    // The command line that opens path with application (program first), or nothing when the
    // application cannot be found.
    static std::optional<QStringList> commandFor(const QString &path, const QString &application);
    // The arguments of a desktop entry's Exec value, its field codes filled in for path.
    static QStringList expandExec(const QString &exec, const QString &path, const QString &entryFile,
                                  const QString &name);
};
