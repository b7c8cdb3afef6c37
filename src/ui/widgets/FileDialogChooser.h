#pragma once

#include "FolderChooser.h"

// The folder chooser the user sees: Qt's own file dialog (the desktop's native one cannot carry
// the Trash button), folders only, with a button that chooses the user's Trash folder at once.
class FileDialogChooser : public FolderChooser
{
public:
    std::optional<QString> chooseFolder(const FolderChooserRequest &request) override;
};
