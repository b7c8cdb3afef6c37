#pragma once

// Shared by the checking engine's tests: a temporary home folder, files with chosen dates, folder
// records with chosen rules, a picture of a tree to compare before and after, a file-system seam
// whose single steps can be made to fail, and a second mount where the machine allows one.

#include "Database.h"
#include "FileOps.h"
#include "Folder.h"
#include "FolderRelocation.h"
#include "Keys.h"
#include "Rule.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Fixtures {

// Points HOME and the XDG folders at a fresh temporary folder.
inline void useHome(const QTemporaryDir &home)
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + QStringLiteral("/.cache")));
}

inline QString databasePath(const QTemporaryDir &home)
{
    return home.path() + QStringLiteral("/Library/Application Support/Tidewick/Tidewick.data");
}

inline bool setModified(const QString &path, qint64 msSince1970)
{
    struct timespec times[2];
    times[0].tv_sec = time_t(msSince1970 / 1000);
    times[0].tv_nsec = long(msSince1970 % 1000) * 1000000;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Makes the file (and its folder) with content; when modifiedMs is given, sets its date.
inline QString makeFile(const QString &path, const QByteArray &content = "x", qint64 modifiedMs = -1)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    file.close();
    if (modifiedMs >= 0 && !setModified(path, modifiedMs))
        return {};
    return path;
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry under root (hidden ones too, links not followed) with its kind, size, date and,
// for files, content: two equal snapshots mean nothing was touched. (A folder's size depends on
// the file system, so it is left out.)
inline QMap<QString, QString> snapshot(const QString &root)
{
    QMap<QString, QString> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st = {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        QString line = QStringLiteral("%1 %2 %3.%4")
                           .arg(st.st_mode, 0, 8)
                           .arg(S_ISDIR(st.st_mode) ? 0 : qint64(st.st_size))
                           .arg(qint64(st.st_mtim.tv_sec))
                           .arg(qint64(st.st_mtim.tv_nsec));
        if (S_ISREG(st.st_mode))
            line += u' ' + QString::fromLatin1(readAll(path).toHex());
        entries.insert(path.mid(root.size()), line);
    }
    return entries;
}

inline std::shared_ptr<Rule> ageRule(double value, int unit)
{
    auto rule = Rule::withType(Rule::AgeRule);
    rule->data().insert(TheTimeValueKey, PlistValue::real(value));
    rule->data().insert(TheTimeUnitKey, PlistValue::integer(unit, 4));
    rule->update();
    return rule;
}

inline std::shared_ptr<Rule> nameRule(const QString &text, int part = 0, bool invert = false)
{
    auto rule = Rule::withType(Rule::NameRule);
    rule->data().insert(TheNameKey, PlistValue::string(text));
    rule->data().insert(ThePartKey, PlistValue::integer(part, 4));
    rule->data().insert(TheInvertKey, PlistValue::integer(invert ? 1 : 0, 4));
    rule->update();
    return rule;
}

// A folder record for path with the given rules, then the given data values (set after the
// record computed its own, so a test can set "once" as it likes).
inline std::shared_ptr<Folder> folder(const QString &path, const QString &home, Folder::Rules rules,
                                      const QList<std::pair<QString, PlistValue>> &values = {})
{
    QDir().mkpath(path);
    auto record = Folder::withPath(path, home);
    record->setRules(std::move(rules));
    record->update();
    for (const auto &[key, value] : values)
        record->data().insert(key, value);
    return record;
}

inline bool writeDatabase(const QString &path, const Database::Folders &folders)
{
    QDir().mkpath(QFileInfo(path).path());
    return Database::writeFile(path, folders).ok();
}

// The folders as a program loads them: each found again relative to home.
inline Database::Folders readDatabase(const QString &path, const QString &home)
{
    const Result<Database::Contents> contents = Database::readFile(path);
    if (!contents)
        return {};
    FolderRelocation::relocate(contents->folders, home);
    return contents->folders;
}

// The items recorded for a folder ("fist"), by file name.
inline QMap<QString, std::shared_ptr<Item>> recordedItems(const Folder &folder)
{
    QMap<QString, std::shared_ptr<Item>> items;
    if (folder.items()) {
        for (const std::shared_ptr<Item> &item : *folder.items())
            items.insert(QFileInfo(item->path()).fileName(), item);
    }
    return items;
}

// The real file-system calls, each of which a test can intercept: the hook sees the step and its
// paths and answers an errno value to fail the step with, or 0 to let it run.
class HookedOps : public FileOps
{
public:
    enum Step {
        Stat,
        OpenFolder,
        Rename,
        MakeFolder,
        RemoveFile,
        RemoveFolder,
        CheckWritable,
        CopyFile,
        CopyLink,
        Verify,
        WriteNewFile,
        SyncFolder,
        RemoveTree
    };
    std::function<int(Step step, const QByteArray &a, const QByteArray &b)> hook;
    QList<Step> steps; // every step seen, in order

    int statAt(int fd, const QByteArray &name, FileStat *out) override
    {
        return before(Stat, name) ? error : FileOps::statAt(fd, name, out);
    }
    int openFolder(int fd, const QByteArray &name, bool noFollow, int *out) override
    {
        return before(OpenFolder, name) ? error : FileOps::openFolder(fd, name, noFollow, out);
    }
    int renameNoReplace(const QByteArray &from, const QByteArray &to) override
    {
        return before(Rename, from, to) ? error : FileOps::renameNoReplace(from, to);
    }
    int makeFolder(const QByteArray &path, quint32 mode) override
    {
        return before(MakeFolder, path) ? error : FileOps::makeFolder(path, mode);
    }
    int removeFile(const QByteArray &path) override
    {
        return before(RemoveFile, path) ? error : FileOps::removeFile(path);
    }
    int removeFolder(const QByteArray &path) override
    {
        return before(RemoveFolder, path) ? error : FileOps::removeFolder(path);
    }
    int checkWritableFolder(const QByteArray &path) override
    {
        return before(CheckWritable, path) ? error : FileOps::checkWritableFolder(path);
    }
    int copyFile(const QByteArray &from, const QByteArray &to) override
    {
        return before(CopyFile, from, to) ? error : FileOps::copyFile(from, to);
    }
    int copyLink(const QByteArray &from, const QByteArray &to) override
    {
        return before(CopyLink, from, to) ? error : FileOps::copyLink(from, to);
    }
    int verifyCopy(const QByteArray &from, const QByteArray &to, const FileStat &original) override
    {
        return before(Verify, from, to) ? error : FileOps::verifyCopy(from, to, original);
    }
    int writeNewFile(const QByteArray &path, const QByteArray &content, bool flush) override
    {
        return before(WriteNewFile, path) ? error : FileOps::writeNewFile(path, content, flush);
    }
    int syncFolder(const QByteArray &path) override
    {
        return before(SyncFolder, path) ? error : FileOps::syncFolder(path);
    }
    int removeTree(const QByteArray &path) override
    {
        return before(RemoveTree, path) ? error : FileOps::removeTree(path);
    }

private:
    bool before(Step step, const QByteArray &a, const QByteArray &b = {})
    {
        steps.append(step);
        error = hook ? hook(step, a, b) : 0;
        return error != 0;
    }
    int error = 0;
};

// A tmpfs mounted on a folder for the test's lifetime: a second file system. Mounting needs the
// superuser (or a user namespace); where it is not allowed, isMounted() is false and the test
// skips its real-mount variant.
class TmpfsMount
{
public:
    explicit TmpfsMount(const QString &path, bool readOnly = false)
        : m_path(path)
    {
        QDir().mkpath(path);
        m_mounted = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                            "size=64m,mode=0755") == 0;
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;
    bool isMounted() const { return m_mounted; }
    // Turns the mount read-only (after files were put on it).
    bool makeReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       "size=64m") == 0;
    }

private:
    QString m_path;
    bool m_mounted = false;
};

} // namespace Fixtures
