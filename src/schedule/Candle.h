#pragma once

#include "Task.h"

#include <Result.h>

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class Settings;

// Everything Tidewick does to the user's crontab: reading it through the crontab command,
// appending the two lines that start the checking client (a marker comment and the schedule
// line), removing them again, and writing the table back.
//
// The lines exist only while the application is not running: the launch sequence calls
// uninstall(), the quit sequence install() or custom(). Nothing is written through a file with a
// fixed name: the table goes to "crontab -" on standard input.
//
// Text that goes into the crontab is escaped for the shell and may not hold a line break: a
// path like "Tide wick's $(folder)" must stay one path when cron's shell starts the client, and a
// line break would add lines of its own to the user's table.
class Candle
{
public:
    // Called with the number of the desktop notification to post: InstalledMessage after the
    // lines were written, RemovedMessage after uninstall(). Only called while the setting
    // "GrowlMsg" is on. The application wires it to its notification bridge.
    using Notifier = std::function<void(int number)>;
    static constexpr int InstalledMessage = 9;
    static constexpr int RemovedMessage = 12;

    static const QString DefaultCrontabCommand; // "/usr/bin/crontab"
    static const QString MarkerLine;

    // Reads "GrowlMsg" and the schedule phases from the settings, which must outlive it.
    explicit Candle(const Settings &settings);

    // The application bundle ("Tidewick.app") holding the checking programs (see BundleLayout);
    // the program's main gives the one it runs from.
    void setBundlePath(const QString &bundlePath) { m_bundlePath = bundlePath; }
    QString bundlePath() const { return m_bundlePath; }

    // The crontab command; tests give a stand-in.
    void setCrontabCommand(const QString &path) { m_crontab = path; }
    QString crontabCommand() const { return m_crontab; }

    void setNotifier(Notifier notifier) { m_notifier = std::move(notifier); }
    // How long a crontab command may take before it is stopped.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Runs a program to its end and answers its standard output as UTF-8 text, or nothing when
    // it wrote nothing (or could not be started). Standard error is discarded; standard input is
    // at its end. A program still running after the timeout is killed.
    static std::optional<QString> exe(const QString &program, const QStringList &arguments,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(60));

    // The current table as lines without terminators. A table that ends with a newline loses
    // the white space and blank lines at both of its ends; empty lines inside it stay. No table
    // reads as an empty list. Fails only when the crontab command cannot be run to its end, so a
    // table that could not be read is never replaced by a shorter one.
    Result<QStringList> read() const;

    // Replaces the table with the lines, each ending in a newline. An empty list removes the
    // table ("crontab -r"); removing a table that does not exist is no error.
    Status save(const QStringList &lines) const;

    // The path escaped for the shell: every character that the shell (or cron, for "%") treats
    // specially is preceded by a backslash, so a space becomes "\ "; a backslash itself is quoted
    // ("'\'"). Line breaks cannot be escaped in a crontab line; the callers refuse them.
    static QString shellPath(const QString &path);
    // As shellPath(), but a leading "~/" stays as it is so that the shell still expands it.
    static QString shellLogPath(const QString &path);

    // The command that starts the checking client. Hidden: "Mirefall", run directly. Otherwise
    // the bundle's launcher with the client's bundle, standard output discarded and error output
    // appended to the log file when one is given (discarded otherwise). Fails when a path holds
    // a line break.
    Result<QString> startCommand(bool hidden, const std::optional<QString> &logPath) const;

    // Appends the marker line and the schedule line (schedule, TAB, start command) to the table.
    // A schedule that is not one line of five fields (or one of cron's "@" names such as
    // "@daily") installs nothing and answers why: cron would read a four-field schedule's
    // command as its fifth field. A log file whose folder is missing gets its folder made; when
    // it cannot be written even so, the line is written without it (the checks still run) and
    // warning() says why.
    Status custom(const QString &schedule, bool hidden, const std::optional<QString> &logPath);
    // What the last custom() or install() had to leave out of the line, or nothing.
    QString warning() const { return m_warning; }

    // Whether cron can take the schedule: five fields, or one "@" name.
    static bool isCronSchedule(const QString &schedule);
    // As custom() with the standard schedule at the index (VCronos); an index above 15 installs
    // nothing.
    Status install(qint64 index, bool hidden, const std::optional<QString> &logPath);
    // Removes every line that names the client bundle ("Tidewick\ Client.app"), ends with
    // "Mirefall", or is the marker line. The table is rewritten only when a line was removed.
    Status uninstall();

    // The part of uninstall() that decides: the lines that stay.
    static QStringList withoutOwnLines(const QStringList &lines);

private:
    void notify(int number) const;
    Task::Outcome runCrontab(const QStringList &arguments, const QByteArray &input) const;

    const Settings &m_settings;
    QString m_bundlePath;
    QString m_crontab;
    Notifier m_notifier;
    std::chrono::milliseconds m_timeout{60'000};
    QString m_warning;
};
