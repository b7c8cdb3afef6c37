#pragma once

#include "FileOps.h"
#include "FolderCheck.h"
#include "Journal.h"
#include "TrashCan.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Folder;

// Carries out one folder's plan: each item is looked at again right before its action, and one
// that was modified, replaced or removed since it was listed is skipped and reported; each action
// is on the disk in the journal before it happens (written in batches, one flush for each). A "Moved To"
// folder that is missing or not writable stops the folder's actions before anything is moved; a destination
// that fails on the way stops the rest. Items not acted on go back to the plan's remaining records.
class FolderActions
{
public:
    struct Settings
    {
        QDateTime now;
        bool dryRun = false;
        Journal *journal = nullptr; // none in a dry run
        std::function<bool()> cancelRequested;
        std::function<void(const QString &line)> log;
        // The same log for lines made as UTF-8 (a dry run's line per item, which then needs no
        // text conversion), each valid and holding nothing to escape; log when none.
        std::function<void(QByteArrayView line)> logUtf8;
        std::function<void(const FolderCheck::PlannedAction &action)> itemStarted; // for the progress
        // Waits between items ("slow"); polls cancelRequested.
        std::function<void(double seconds)> pause;
    };

    struct Outcome
    {
        int removed = 0; // or, in a dry run, that would be removed
        int skipped = 0;
        bool cancelled = false;
        bool stopped = false;       // the destination failed: the rest was left alone
        bool journalFailed = false; // the journal could not be written: nothing more is done at all
    };

    FolderActions(FileOps &ops, TrashCan &trash, Settings settings)
        : m_ops(ops)
        , m_trash(trash)
        , m_settings(std::move(settings))
    { }

    Outcome run(const Folder &folder, FolderCheck::Plan &plan);

    // Leaves every planned item where it is (not confirmed, unknown action): they join the
    // remaining records.
    static void keepAll(FolderCheck::Plan &plan, size_t from = 0);
    static void keep(const FolderCheck::PlannedAction &action, FolderCheck::Plan &plan);

private:
    void log(const QString &line) const;
    // The destination folder of a move, made (the dated folder) and checked; empty on failure.
    QByteArray prepareDestination(const FolderCheck::Plan &plan, const QString &folderName);
    // The action of one item, whose intent (number) is in the journal on the disk already.
    bool act(const FolderCheck::PlannedAction &action, FolderCheck::Plan &plan, const QByteArray &destination,
             int number, Outcome *outcome);
    // Writes the intents of the actions [from, to) and flushes them once; false (logged) when
    // the journal cannot be written.
    bool recordIntents(const FolderCheck::Plan &plan, size_t from, size_t to, const QByteArray &destination,
                       std::vector<int> &numbers);
    // Marks intents that were written but will not be acted on.
    void dropIntents(const std::vector<int> &numbers, size_t from, size_t to);
    bool recheck(const FolderCheck::PlannedAction &action, FolderCheck::Plan &plan);

    // The log lines written for every item, made as UTF-8 from plain paths (no text conversion).
    enum class Line { WouldTrash, WouldDelete, WouldMove, MovedToTrash, Deleted, Moved, Count };
    // Logs line with its places filled with first and second quoted; false (nothing logged) when
    // a path is not plain printable ASCII or the translated text does not allow it.
    bool logPlain(Line line, QByteArrayView first, QByteArrayView second = {});

    FileOps &m_ops;
    TrashCan &m_trash;
    Settings m_settings;
    Scanner::FileId m_destinationId{0, 0};
    // A line's text, cut at the places of its paths.
    struct LineText
    {
        std::string before, between, after; // UTF-8
        bool two = false;                   // a second place
        bool usable = false;
    };
    static LineText lineText(Line line);

    // The last line logged: its first m_head bytes and m_tail (what follows its first path)
    // are those of m_lineMadeFor with m_secondMadeFor.
    std::string m_line;
    size_t m_head = 0;
    std::string m_tail;
    Line m_lineMadeFor = Line::Count;
    QByteArray m_secondMadeFor;
    std::array<std::optional<LineText>, size_t(Line::Count)> m_lineTexts;
};
