#include "Mover.h"

#include "LogText.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cerrno>

#include <unistd.h>

namespace {

// Texts a person reads, in an error message or the log.
struct MoverText
{
    Q_DECLARE_TR_FUNCTIONS(Mover)
};

} // namespace

namespace {

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? QByteArray(folder + name) : QByteArray(folder + '/' + name);
}

// A name nobody else picks, hidden (a leading dot) so that a check running over the target folder
// leaves the unfinished copy alone.
QByteArray stagingName()
{
    return ".tidewick-move-" + QByteArray::number(::getpid()) + '-' +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

} // namespace

QByteArray Mover::numberedName(const QByteArray &name, int number, qsizetype maxBytes)
{
    if (number <= 1 && name.size() <= maxBytes)
        return name; // the name itself, the first one tried for every item
    const qsizetype dot = name.lastIndexOf('.');
    // An extension longer than half the room is part of the stem: better cut than kept whole.
    const bool hasExtension = dot > 0 && name.size() - dot <= maxBytes / 2;
    const QByteArray stem = hasExtension ? name.left(dot) : name;
    const QByteArray tail = (number > 1 ? ' ' + QByteArray::number(number) : QByteArray()) +
                            (hasExtension ? name.mid(dot) : QByteArray());
    if (stem.size() + tail.size() <= maxBytes)
        return stem + tail;
    // Too long for the file system: the stem is shortened, never in the middle of a UTF-8
    // sequence, so that the name stays readable and keeps its extension.
    qsizetype keep = qMax<qsizetype>(1, maxBytes - tail.size());
    while (keep > 1 && (uchar(stem.at(keep)) & 0xC0) == 0x80)
        --keep;
    return stem.left(keep) + tail;
}

Mover::Outcome Mover::moveInto(const QByteArray &source, const FileStat &original, const QByteArray &folder,
                               const QByteArray &name, const NameClaim &claim)
{
    Outcome outcome;
    QByteArray staged; // the verified copy in the target folder, once the move crossed file systems
    std::vector<Copied> copied;
    const auto fail = [&](int error, const QString &why) {
        if (!staged.isEmpty())
            m_ops.removeTree(staged);
        outcome.error = error;
        outcome.message = why;
        return outcome;
    };

    for (int number = 1; number <= MaxNumber; ++number) {
        const QByteArray candidateName = numberedName(name, number, claim.maxNameBytes);
        if (claim.claim) {
            const int error = claim.claim(candidateName);
            if (error == EEXIST)
                continue;
            if (error != 0)
                return fail(error, LogText::systemError(error));
        }
        const QByteArray target = joined(folder, candidateName);
        const int error = m_ops.renameNoReplace(staged.isEmpty() ? source : staged, target);
        if (error == 0) {
            outcome.path = target;
            m_ops.stat(target, &outcome.placed);
            if (staged.isEmpty())
                return outcome;
            // The copy has its final name; now, and only now, the original goes.
            staged.clear();
            m_ops.syncFolder(folder);
            if (original.isDirectory()) {
                outcome.originalPartlyLeft = !removeOriginal(copied);
                return outcome;
            }
            FileStat now;
            int removed = m_ops.stat(source, &now);
            if (removed == 0 && !now.isUnchanged(copied.front().stat))
                removed = EBUSY;
            if (removed == 0)
                removed = m_ops.removeFile(source);
            if (removed != 0) {
                // The original stays; take the copy back so the item is in one place only.
                m_ops.removeFile(target);
                outcome.path.clear();
                outcome.error = removed;
                outcome.message =
                    removed == EBUSY
                        ? MoverText::tr("it changed while it was being copied to the other volume")
                        : MoverText::tr("the original could not be removed after copying it to the "
                                        "other volume (%1)")
                              .arg(LogText::systemError(removed));
                return outcome;
            }
            return outcome;
        }
        if (claim.release)
            claim.release(candidateName);
        if (error == EEXIST || error == ENOTEMPTY)
            continue;
        if (error == EXDEV && staged.isEmpty()) {
            if (const int copyError = stage(source, original, folder, claim.staging, &staged, &copied))
                return fail(copyError,
                            copyError == EBUSY
                                ? MoverText::tr("it changed while it was being copied to the other volume")
                                : MoverText::tr("copying it to the other volume failed (%1)")
                                      .arg(LogText::systemError(copyError)));
            --number; // the same name again, now from the copy
            continue;
        }
        return fail(error, LogText::systemError(error));
    }
    return fail(EEXIST, MoverText::tr("no free name was found in %1").arg(LogText::quoted(folder)));
}

bool Mover::isStagingName(const QByteArray &name)
{
    return name.startsWith(".tidewick-move-");
}

int Mover::stage(const QByteArray &source, const FileStat &original, const QByteArray &folder,
                 const Staging &staging, QByteArray *staged, std::vector<Copied> *copied)
{
    FileStat now;
    if (const int error = m_ops.stat(source, &now))
        return error;
    if (!now.isUnchanged(original))
        return EBUSY;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray target = joined(folder, stagingName());
        if (staging.starting) {
            if (const int error = staging.starting(target))
                return error;
        }
        copied->clear();
        const int error = copyTree(source, target, now, now.device, copied);
        if (error == EEXIST && copied->empty())
            continue; // the hidden name was taken after all
        if (error != 0) {
            m_ops.removeTree(target);
            return error;
        }
        *staged = target;
        // The original must still be what was copied: a file written to during the copy may
        // have been copied half old, half new.
        if (m_ops.stat(source, &now) != 0 || !now.isUnchanged(original))
            return EBUSY;
        if (staging.complete)
            staging.complete();
        return 0;
    }
    return EEXIST;
}

int Mover::copyTree(const QByteArray &from, const QByteArray &to, const FileStat &st, quint64 device,
                    std::vector<Copied> *copied)
{
    if (st.device != device)
        return EXDEV; // a mount inside a folder is never carried along
    if (st.isLink() || st.isFile()) {
        int error = st.isLink() ? m_ops.copyLink(from, to) : m_ops.copyFile(from, to);
        if (error == 0)
            copied->push_back({from, st});
        if (error == 0)
            error = m_ops.verifyCopy(from, to, st);
        return error;
    }
    if (!st.isDirectory())
        return EOPNOTSUPP; // sockets, devices and pipes cannot be copied faithfully
    if (const int error = m_ops.makeFolder(to, 0700))
        return error;
    copied->push_back({from, st});

    int fd = -1;
    if (const int error = m_ops.openFolder(AT_FDCWD, from, true, &fd))
        return error;
    std::vector<QByteArray> names;
    const int listed = m_ops.listFolder(fd, [&](const FileOps::FolderEntry &entry) {
        names.emplace_back(entry.name);
        return true;
    });
    ::close(fd);
    // A folder that cannot be read to the end is not carried across in part.
    if (listed != 0)
        return listed;
    for (const QByteArray &name : names) {
        const QByteArray child = joined(from, name);
        FileStat childStat;
        if (const int error = m_ops.stat(child, &childStat))
            return error;
        if (const int error = copyTree(child, joined(to, name), childStat, device, copied))
            return error;
    }
    if (const int error = m_ops.syncFolder(to))
        return error;
    return m_ops.copyFolderAttributes(st, to);
}

bool Mover::removeOriginal(const std::vector<Copied> &copied)
{
    // Entries were recorded parents first; going backwards removes children before their folder.
    // Only what was copied and is still as it was copied goes: a file that changed or appeared
    // meanwhile stays, and so does its folder.
    bool complete = true;
    for (auto it = copied.rbegin(); it != copied.rend(); ++it) {
        FileStat now;
        if (m_ops.stat(it->source, &now) != 0) {
            complete = false;
            continue;
        }
        if (it->stat.isDirectory()) {
            if (!now.isSameFile(it->stat) || m_ops.removeFolder(it->source) != 0)
                complete = false;
        } else if (!now.isUnchanged(it->stat) || m_ops.removeFile(it->source) != 0) {
            complete = false;
        }
    }
    return complete;
}
