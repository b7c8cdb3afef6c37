#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

// Running another program to its end: the small process runner the crontab installer and the
// launch sequence use. A program that hangs is killed after a bounded wait, so it never hangs
// the application.
namespace Task {

struct Options
{
    // Written to the program's standard input, which is then closed (the program reads end of
    // file at once when this is empty).
    QByteArray input;
    // Collect standard error too; otherwise it goes nowhere.
    bool keepErrorOutput = false;
    std::chrono::milliseconds timeout{60'000};
};

struct Outcome
{
    bool started = false;
    // False when the program was killed after the timeout or ended through a signal.
    bool exitedNormally = false;
    bool timedOut = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errorOutput;

    bool succeeded() const { return started && exitedNormally && exitCode == 0; }
    // A sentence for the user about why the program did not succeed; empty when it did.
    QString failureReason(const QString &program) const;
};

Outcome run(const QString &program, const QStringList &arguments, const Options &options = {});

} // namespace Task
