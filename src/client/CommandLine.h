#pragma once

#include "Result.h"

#include <QString>
#include <QStringList>

#include <optional>

// What a checking program was asked to do. From cron it gets no arguments: check every folder of
// the default database.
struct ClientOptions
{
    enum class Action { Check, RestoreLast, Help, Version };

    Action action = Action::Check;
    bool dryRun = false;  // say what would happen, change nothing
    QString databasePath; // empty: the default (~/Library/Application Support/Tidewick/Tidewick.data)
    // How long to wait for another check (or the application's save) to finish with the database.
    // Bounded so that checks started every minute by cron cannot pile up behind a long one.
    int waitSeconds = DefaultWaitSeconds;

    static constexpr int DefaultWaitSeconds = 120;
};

// The command line of the checking programs, for people who run them by hand.
namespace CommandLine {

// The exit codes of both programs; the help text lists them.
enum ExitCode {
    Finished = 0,    // the check (or the restore) ran to its end; --help and --version
    Failed = 1,      // the database or its journal could not be read or written; nothing was changed
    UsageError = 2,  // the command line was wrong
    Cancelled = 3,   // stopped by Cancel or a signal after the item at hand; what was done is recorded
    Busy = 4,        // another check kept the database longer than the wait allows; nothing was done
    NotRecorded = 5, // items were acted on, but the findings could not be stored; the journal has them
};

// Reads the arguments (without the program's own name) with QCommandLineParser. "--database FILE"
// and "--database=FILE" both work (so do "--wait N" and "--wait=N"); a relative FILE is taken from
// the current folder, and "--" ends the options. Answers an error sentence, naming the argument as
// it was typed, for an unknown option, a missing file name, or options that do not go together.
Result<ClientOptions> parse(const QStringList &arguments);

// The text --help prints, with the options and the exit codes. showsProgress: the program has a
// progress window (the client) or not (Mirefall).
QString helpText(const QString &programName, bool showsProgress);
// The text --version prints.
QString versionText(const QString &programName);

// Prints the help or version text (standard output) or a usage error (standard error) and answers
// the exit code; nothing when a check or a restore is to run.
std::optional<int> respond(const Result<ClientOptions> &parsed, const QString &programName,
                           bool showsProgress);

} // namespace CommandLine
