#pragma once

#include "FileOps.h"
#include "FileStat.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// Moves items without ever overwriting one and without ever losing one.
//
// Within a file system a move is one rename that refuses to replace (RENAME_NOREPLACE); when the
// name is taken, even by a file that appeared a moment ago, the next free name "name 2.ext",
// "name 3.ext", ... is tried. Across file systems (EXDEV) the item is first copied under a hidden
// name into the target folder, flushed and compared with the original byte for byte; only a
// verified copy gets its final name, and only then is the original removed. A failure at any step
// removes the partial copy and leaves the original where it was.
class Mover
{
public:
    static constexpr qsizetype NameMax = 255; // bytes in a file name, on every Linux file system

    explicit Mover(FileOps &ops)
        : m_ops(ops)
    { }

    // Told about the hidden copy a move across file systems makes: starting answers 0 to go on
    // (or an error to give up) before the copy is made at path, complete when it was verified. A
    // journal notes both, so that a copy left behind by a run that was killed can be cleaned up.
    struct Staging
    {
        std::function<int(const QByteArray &path)> starting;
        std::function<void()> complete;
    };

    // Claims a name before the item takes it (the Trash writes the .trashinfo first). claim
    // answers 0, EEXIST to go on with the next name, or another error to give up; release undoes
    // a claim whose move did not happen.
    struct NameClaim
    {
        std::function<int(const QByteArray &name)> claim;
        std::function<void(const QByteArray &name)> release;
        Staging staging;
        // The longest name the item may take (the Trash needs room for ".trashinfo" after it).
        qsizetype maxNameBytes = NameMax;
    };

    struct Outcome
    {
        int error = 0;   // 0 when the item was moved
        QString message; // why not, as a sentence for the log
        QByteArray path; // where the item is now
        FileStat placed; // the item at its new place (which file it is there)
        // Copied across file systems, but parts of the original folder stayed because they
        // changed during the move (nothing was lost; they are still at the old place).
        bool originalPartlyLeft = false;
        bool ok() const { return error == 0; }
    };

    // Moves source, as original described it when it was checked, into folder under name or the
    // first free numbered name.
    Outcome moveInto(const QByteArray &source, const FileStat &original, const QByteArray &folder,
                     const QByteArray &name, const NameClaim &claim);
    Outcome moveInto(const QByteArray &source, const FileStat &original, const QByteArray &folder,
                     const QByteArray &name)
    {
        return moveInto(source, original, folder, name, NameClaim());
    }

    // The hidden names of the copies a move across file systems makes (".tidewick-move-...").
    static bool isStagingName(const QByteArray &name);

    // "name.ext", "name 2.ext", "name 3.ext", ... (1 is the name itself; a leading dot belongs to
    // the name, not to an extension). A name longer than maxBytes has its stem shortened so that
    // it fits with its number and extension.
    static QByteArray numberedName(const QByteArray &name, int number, qsizetype maxBytes = NameMax);
    static constexpr int MaxNumber = 10000;

private:
    struct Copied
    {
        QByteArray source;
        FileStat stat;
    };

    int stage(const QByteArray &source, const FileStat &original, const QByteArray &folder,
              const Staging &staging, QByteArray *staged, std::vector<Copied> *copied);
    int copyTree(const QByteArray &from, const QByteArray &to, const FileStat &st, quint64 device,
                 std::vector<Copied> *copied);
    bool removeOriginal(const std::vector<Copied> &copied);

    FileOps &m_ops;
};
