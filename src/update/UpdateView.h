#pragma once

#include <QString>

// What the update check shows: application-modal panels with a title, a message and one button
// (they cannot be switched off), and the update window with its message line and release notes.
// The real one is UpdateWindow; tests record what would be shown.
class UpdateView
{
public:
    enum class PanelKind { Warning, Information };

    virtual ~UpdateView() = default;

    virtual void showPanel(PanelKind kind, const QString &title, const QString &message,
                           const QString &button) = 0;
    // Shows the update window in front (centred the first time, then where the user left it).
    virtual void showUpdate(const QString &message, const QString &releaseNotes) = 0;
};
