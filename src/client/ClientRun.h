#pragma once

#include "CommandLine.h"

#include <QString>
#include <QStringList>

#include <functional>

class Folder;
class LogWriter;

// One run of a checking program after its command line was read: a check of every folder (or a
// dry run, or putting the last check's items back), logged from start to end, answering the
// program's exit code. The program decides how it is shown: the hooks are empty for Mirefall,
// and the progress window fills them in for the client.
class ClientRun
{
public:
    struct Hooks
    {
        // Asks whether to act on the items of a folder that wants confirmation. Empty: such
        // folders are left alone (the engine logs that).
        std::function<bool(const Folder &folder, const QStringList &itemPaths)> confirm;
        std::function<bool()> cancelRequested;
        std::function<void(qsizetype done, qsizetype total, const QString &currentPath)> progress;
    };

    // programName opens the first and last log lines ("Mirefall", "Tidewick Client").
    ClientRun(ClientOptions options, QString programName, LogWriter &log);

    // The database this run works on: the option, or the default in the home folder.
    QString databasePath() const;

    // Runs the check or the restore to its end and answers the exit code (CommandLine::ExitCode).
    int exec(const Hooks &hooks = {}) const;

private:
    class Wait;

    int check(const Hooks &hooks) const;
    int restoreLast(const Hooks &hooks) const;

    ClientOptions m_options;
    QString m_programName;
    LogWriter &m_log;
};
