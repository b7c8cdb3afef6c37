#pragma once

#include "Workspace.h"

// Files and folders opened the way the desktop does it: the default application through the
// desktop's URL handling, items shown through the file manager's freedesktop.org interface on the
// session bus (org.freedesktop.FileManager1), or their folder opened where no file manager
// offers it.
class DesktopWorkspace : public Workspace
{
public:
    bool openFile(const QString &path) override;
    bool showInFileManager(const QString &path) override;
};
