#pragma once

class QObject;

// Asks whether to save the folder list's changes before quitting, with the three answers of the
// quit sheet. The real one is QuitSheetDialog; tests answer it themselves.
class QuitSheet
{
public:
    // The return codes of the sheet's buttons.
    static constexpr int SaveAndQuit = 1;
    static constexpr int Cancel = 0;
    static constexpr int DontSave = -1;

    virtual ~QuitSheet() = default;
    // Shows the question on the window (free-standing without one) and answers the code of the
    // button pressed.
    virtual int runQuitSheet(QObject *window) = 0;
};
