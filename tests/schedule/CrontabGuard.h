#pragma once

// Keeps the crontab of the user running the tests exactly as it was: saves its bytes (or that
// there was none) when made, and puts them back on restore() and when destroyed, so a failing
// test never leaves Tidewick's lines, or a missing table, behind.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

class CrontabGuard
{
public:
    static constexpr const char *Command = "/usr/bin/crontab";

    // The table as the crontab command lists it; nothing when the user has none.
    struct Table
    {
        bool readable = false;
        std::optional<QByteArray> bytes;
    };

    static Table current()
    {
        QProcess process;
        process.start(QString::fromLatin1(Command), {QStringLiteral("-l")});
        Table table;
        if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit)
            return table;
        table.readable = true;
        const QByteArray output = process.readAllStandardOutput();
        if (process.exitCode() == 0)
            table.bytes = output;
        return table;
    }

    // Replaces the table with these bytes, or removes it.
    static bool replace(const std::optional<QByteArray> &bytes)
    {
        QProcess process;
        process.start(QString::fromLatin1(Command), {bytes ? QStringLiteral("-") : QStringLiteral("-r")});
        if (!process.waitForStarted(60'000))
            return false;
        if (bytes)
            process.write(*bytes);
        process.closeWriteChannel();
        if (!process.waitForFinished(60'000))
            return false;
        const Table now = current();
        return now.readable && now.bytes == bytes;
    }

    CrontabGuard()
        : m_original(current())
    { }
    ~CrontabGuard() { restore(); }
    CrontabGuard(const CrontabGuard &) = delete;
    CrontabGuard &operator=(const CrontabGuard &) = delete;

    bool saved() const { return m_original.readable; }
    const std::optional<QByteArray> &original() const { return m_original.bytes; }

    // Puts the saved table back unless it is already there; true when it is there afterwards.
    bool restore() const
    {
        if (!m_original.readable)
            return false;
        const Table now = current();
        if (now.readable && now.bytes == m_original.bytes)
            return true;
        return replace(m_original.bytes);
    }

private:
    Table m_original;
};
