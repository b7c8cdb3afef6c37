#pragma once

#include <QCoreApplication>
#include <QString>

#include <chrono>

// Runs the importer program ("Dunsgrove" in the bundle), which turns the previous version's folder
// settings into the database, and waits for its result.
//
// The importer writes the database file and then the import-finished marker; the marker tells
// that the database is complete. The wait for both is bounded: an importer that hangs or never
// writes its files must not hold the application (and the user) for ever. Nothing is processed
// meanwhile: the launch cannot go on before the folder list is known.
class Importer
{
    Q_DECLARE_TR_FUNCTIONS(Importer)

public:
    enum class Outcome {
        Imported,   // the database and the marker appeared; the marker was removed again
        NotStarted, // the program is missing or cannot be run
        Failed,     // the program ended with an error
        TimedOut,   // the program or its files took longer than the bound
    };

    struct Report
    {
        Outcome outcome = Outcome::Imported;
        // Why the import did not happen, as a sentence for the user; empty when it did.
        QString reason;
    };

    static constexpr std::chrono::milliseconds DefaultBound{30'000};
    static constexpr std::chrono::milliseconds DefaultPollInterval{1'000};

    Importer(const QString &program, const QString &databasePath, const QString &markerPath);

    void setBound(std::chrono::milliseconds bound) { m_bound = bound; }
    std::chrono::milliseconds bound() const { return m_bound; }
    void setPollInterval(std::chrono::milliseconds interval) { m_pollInterval = interval; }

    // Starts the program with no arguments, reads its output to the end (and ignores it), then
    // polls until the database and the marker exist. Blocks for at most the bound.
    Report run() const;

private:
    bool waitFor(const QString &path, std::chrono::steady_clock::time_point deadline) const;

    QString m_program;
    QString m_databasePath;
    QString m_markerPath;
    std::chrono::milliseconds m_bound = DefaultBound;
    std::chrono::milliseconds m_pollInterval = DefaultPollInterval;
};
