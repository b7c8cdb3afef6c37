/*
 * Runs another program synchronously through QProcess and turns what happened into an Outcome.
 * run() starts the program, feeds it the input, waits for it within the timeout and kills it if it
 * overruns. failureReason() then reads the resulting flags in a fixed order to pick one sentence.
 */
#include "Task.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

// Texts a person reads, in an error message or the log.
struct TaskText
{
    Q_DECLARE_TR_FUNCTIONS(Task)
};

} // namespace

namespace Task {

QString Outcome::failureReason(const QString &program) const
{
    if (succeeded())
        return {};
    // The order matters: a program killed after the timeout also has exitedNormally false, so
    // timedOut must be tested before it to get the more precise sentence.
    if (!started)
        return TaskText::tr("The program \"%1\" could not be started.").arg(program);
    if (timedOut)
        return TaskText::tr("The program \"%1\" did not finish in time and was stopped.").arg(program);
    if (!exitedNormally)
        return TaskText::tr("The program \"%1\" ended unexpectedly.").arg(program);
    const QString detail = QString::fromUtf8(errorOutput).trimmed();
    if (detail.isEmpty())
        return TaskText::tr("The program \"%1\" failed (exit status %2).").arg(program).arg(exitCode);
    return TaskText::tr("The program \"%1\" failed (exit status %2): %3")
        .arg(program)
        .arg(exitCode)
        .arg(detail);
}

Outcome run(const QString &program, const QStringList &arguments, const Options &options)
{
    Outcome outcome;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (!options.keepErrorOutput)
        process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadWrite);
    // The timeout bounds starting and finishing separately, so with the default 60 s the wait can
    // reach 120 s, plus 5 s after a kill.
    if (!process.waitForStarted(static_cast<int>(options.timeout.count())))
        return outcome;
    outcome.started = true;

    if (!options.input.isEmpty())
        process.write(options.input);
    // Closed even when there is no input, so a program that reads standard input sees end of file
    // instead of waiting until the timeout.
    process.closeWriteChannel();

    if (!process.waitForFinished(static_cast<int>(options.timeout.count()))) {
        // waitForFinished also answers false for a process that has already ended, so only a
        // process still running counts as timed out.
        if (process.state() != QProcess::NotRunning) {
            outcome.timedOut = true;
            process.kill();
            process.waitForFinished(5'000);
        }
    }
    outcome.output = process.readAllStandardOutput();
    if (options.keepErrorOutput)
        outcome.errorOutput = process.readAllStandardError();
    // The state is checked too because a process that has not stopped within the 5 s after kill()
    // is still running, and its exit status means nothing yet.
    outcome.exitedNormally = !outcome.timedOut && process.exitStatus() == QProcess::NormalExit &&
                             process.state() == QProcess::NotRunning;
    outcome.exitCode = outcome.exitedNormally ? process.exitCode() : -1;
    return outcome;
}

} // namespace Task
