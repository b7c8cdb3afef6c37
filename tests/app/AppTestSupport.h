#pragma once

// Shared pieces of the application's tests: a temporary home folder, the crontab stand-in, and
// folder databases made on the spot.

#include "Database.h"
#include "Folder.h"
#include "Keys.h"
#include "Paths.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace AppTest {

// A home folder of its own for every test, so nothing a test does reaches the real home folder.
using TemporaryHome = TestHome;

// The crontab stand-in of the scheduling tests (tests/data/schedule/crontab-standin.sh): keeps the
// table in "table" beside itself and logs every call in "calls".
class CrontabStandIn
{
public:
    CrontabStandIn()
    {
        const QString source = QStringLiteral(TIDEWICK_TEST_DATA "/schedule/crontab-standin.sh");
        QFile::copy(source, command());
        QFile::setPermissions(command(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString command() const { return m_dir.filePath(QStringLiteral("crontab")); }
    QString folder() const { return m_dir.path(); }

    QString table() const { return read(QStringLiteral("table")); }
    QStringList tableLines() const { return table().split(u'\n', Qt::SkipEmptyParts); }
    void setTable(const QString &text) const { write(QStringLiteral("table"), text); }
    QStringList calls() const { return read(QStringLiteral("calls")).split(u'\n', Qt::SkipEmptyParts); }
    // Writes fail the way the real command fails on a table it does not like.
    void refuseWrites() const { write(QStringLiteral("refuse"), QString()); }

private:
    QString read(const QString &name) const
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void write(const QString &name, const QString &text) const
    {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

    QTemporaryDir m_dir;
};

// A watched folder in the home folder (made on disk), with its default rule.
inline std::shared_ptr<Folder> makeFolder(const TemporaryHome &home, const QString &relative)
{
    return Folder::withPath(home.makeFolder(relative), home.path());
}

// A folder with the move-to-folder action and the given destination.
inline std::shared_ptr<Folder> movingFolder(const TemporaryHome &home, const QString &relative,
                                            const QString &destination)
{
    std::shared_ptr<Folder> folder = makeFolder(home, relative);
    folder->data().insert(TheActionKey, PlistValue::integer(2, 4));
    folder->data().insert(TheMoveToFolderKey, PlistValue::string(destination));
    folder->update();
    return folder;
}

inline bool writeDatabase(const Database::Folders &folders)
{
    QDir().mkpath(Paths::programFolder());
    return Database::writeFile(Paths::databaseFile(), folders).ok();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A program (a shell script) written into folder.
inline QString writeScript(const QString &folder, const QString &name, const QByteArray &body)
{
    const QString path = folder + u'/' + name;
    writeBytes(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

} // namespace AppTest
