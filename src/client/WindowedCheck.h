#pragma once

#include <QString>

class ClientRun;
class ConfirmAsker;

// Runs a check with the progress window: the check works on a thread of its own while the window
// stays responsive; Cancel (or closing the window, or a stop signal) stops it after the item at
// hand, and folders set to ask first are asked about in a message box. Needs a QApplication.
class WindowedCheck
{
public:
    // asker answers the questions before acting; none asks the person in a message box.
    WindowedCheck(const ClientRun &run, const QString &title, ConfirmAsker *asker = nullptr);

    // Shows the window, runs the check to its end, closes the window; answers the exit code.
    int exec();

private:
    const ClientRun &m_run;
    QString m_title;
    ConfirmAsker *m_asker;
};
