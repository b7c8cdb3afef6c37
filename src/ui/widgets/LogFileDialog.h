#pragma once

#include "LogFileChooser.h"

// The log-file chooser as Qt's own file dialog (not the desktop's, which cannot be asked before it
// closes), window-modal on the main window.
class LogFileDialog : public LogFileChooser
{
public:
    int run(QObject *window, const Request &request, QString *chosen) override;
};
