/*
 * File helpers for tests. makeFile writes a file and can set its date through setModified.
 * snapshot walks a tree with lstat and builds one comparable line per entry, keyed by its path
 * below root.
 */
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace TestFiles {

bool setModified(const QString &path, qint64 msSince1970)
{
    struct timespec times[2];
    times[0].tv_sec = time_t(msSince1970 / 1000);
    // The remainder becomes nanoseconds: 1500 ms gives 1 s and 500000000 ns. Access and
    // modification times get the same value.
    times[0].tv_nsec = long(msSince1970 % 1000) * 1000000;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

QString makeFile(const QString &path, const QByteArray &content, qint64 modifiedMs)
{
    // Parent folders are made first. If that fails, the open below fails and the empty answer
    // follows.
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

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QMap<QString, QString> snapshot(const QString &root)
{
    QMap<QString, QString> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st = {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        // The line holds the mode in octal, the size (0 for folders) and the modification time to
        // the nanosecond: a 3-byte regular file gives "100644 3 <seconds>.<nanoseconds>".
        QString line = QStringLiteral("%1 %2 %3.%4")
                           .arg(st.st_mode, 0, 8)
                           .arg(S_ISDIR(st.st_mode) ? 0 : qint64(st.st_size))
                           .arg(qint64(st.st_mtim.tv_sec))
                           .arg(qint64(st.st_mtim.tv_nsec));
        if (S_ISREG(st.st_mode))
            line += u' ' + QString::fromLatin1(readAll(path).toHex());
        // Keys drop the root prefix, so the snapshots of two roots with the same contents compare
        // equal.
        entries.insert(path.mid(root.size()), line);
    }
    return entries;
}

} // namespace TestFiles
