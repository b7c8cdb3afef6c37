#pragma once

#include <QString>

#include <functional>

class QObject;

// The chooser of the checking client's log file: a save chooser on the main window whose name field
// reads "Log File:" and whose confirm button reads "Select". Every name the user confirms goes to
// approve first; a refused one keeps the chooser open. The real one is LogFileDialog.
class LogFileChooser
{
public:
    struct Request
    {
        QString folder; // where the chooser starts
        QString name;   // the name it proposes
        std::function<bool(const QString &path)> approve;
    };

    virtual ~LogFileChooser() = default;

    // Answers 1 with the approved path in *chosen, or 0 when the user cancelled.
    virtual int run(QObject *window, const Request &request, QString *chosen) = 0;
};
