#pragma once

#include <QString>

// The desktop's own handling of files and addresses: what the user expects when a program
// "opens" a folder or "shows" a file. The real one is DesktopWorkspace; tests record the requests.
class Workspace
{
public:
    virtual ~Workspace() = default;

    // Opens the file or folder with the desktop's default application for it (a folder in the
    // file manager). Answers false when nothing could be started.
    virtual bool openFile(const QString &path) = 0;
    // Shows the item in the file manager, selected inside the folder that contains it.
    virtual bool showInFileManager(const QString &path) = 0;
};
