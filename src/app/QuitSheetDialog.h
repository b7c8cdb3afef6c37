#pragma once

#include "QuitSheet.h"

#include <QCoreApplication>

class QMessageBox;

// The quit sheet as a window-modal message box over the main window: "Save and Quit" (the
// default button), "Cancel" (also Escape) and "Don't Save".
class QuitSheetDialog : public QuitSheet
{
    Q_DECLARE_TR_FUNCTIONS(QuitSheetDialog)

public:
    int runQuitSheet(QObject *window) override;

    // The message box, filled in, for the window; the caller shows it. Public for tests that
    // press its buttons.
    static QMessageBox *createBox(QWidget *window);
    // The code of the button the box was closed with.
    static int codeFor(const QMessageBox &box);
};
