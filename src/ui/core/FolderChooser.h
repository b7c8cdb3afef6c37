#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

// One folder chooser as a command asks for it: folders only, one choice, new folders may be made.
struct FolderChooserRequest
{
    // The chooser's window title; the desktop's own when empty.
    QString title;
    // Where the chooser starts.
    QString startDirectory;
    // Show the accessory button that chooses the user's Trash folder at once (CommandTag::TrashButton).
    bool trashButton = false;
    // The window the chooser belongs to, or none.
    QPointer<QObject> parent;
};

// Asks the user for a folder. The real one is FileDialogChooser; tests answer from a script.
class FolderChooser
{
public:
    virtual ~FolderChooser() = default;
    // The chosen folder's path, or nothing when the user cancelled.
    virtual std::optional<QString> chooseFolder(const FolderChooserRequest &request) = 0;
};
