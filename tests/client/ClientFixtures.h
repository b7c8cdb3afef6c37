#pragma once

// Helpers shared by the checking programs' tests: a temporary home with watched folders and a
// real folder database, files with chosen ages, the built programs run as a user would run them,
// and a snapshot of a tree to prove that nothing changed.

#include "BundleLayout.h"
#include "Database.h"
#include "Folder.h"
#include "Keys.h"
#include "Paths.h"
#include "Rule.h"
#include "TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace ClientFixtures {

using namespace Qt::StringLiterals;

// The bundle the build lays out.
inline BundleLayout builtBundle()
{
    return BundleLayout(QStringLiteral(TIDEWICK_BUNDLE_DIR));
}

inline QString mirefall()
{
    return builtBundle().hiddenClient();
}

inline QString client()
{
    return builtBundle().clientExecutable();
}

#ifdef TIDEWICK_TEST_CLIENT
// The test build of the client: its "ask first" questions are answered from the file named as its
// first argument (tests/client/test_client_main.cpp).
inline QString testClient()
{
    return QStringLiteral(TIDEWICK_TEST_CLIENT);
}
#endif

inline QString launcher()
{
    return builtBundle().launcher();
}

// A home folder of its own for the test and the programs it starts (TestHome), with the place of
// its folder database.
class TempHome : public TestHome
{
public:
    QString database() const { return Paths::databaseFile(); }
};

// Writes a file whose modification date lies ageSeconds in the past.
inline bool makeFile(const QString &path, const QByteArray &bytes, qint64 ageSeconds = 0)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush())
        return false;
    return file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                            QFileDevice::FileModificationTime);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr qint64 Day = 86400;

inline std::shared_ptr<Rule> ageRule(double value, qint64 unit)
{
    auto rule = Rule::withType(Rule::AgeRule);
    rule->data().insert(TheTimeValueKey, PlistValue::real(value));
    rule->data().insert(TheTimeUnitKey, PlistValue::integer(unit));
    rule->update();
    return rule;
}

// part: 0 is, 1 contains, 2 starts with, 3 ends with.
inline std::shared_ptr<Rule> nameRule(qint64 part, const QString &name)
{
    auto rule = Rule::withType(Rule::NameRule);
    rule->data().insert(ThePartKey, PlistValue::integer(part));
    rule->data().insert(TheNameKey, PlistValue::string(name));
    rule->update();
    return rule;
}

// A watched folder with one rule. action: 0 Trash, 1 delete, 2 move into moveTo. Age rules of two
// days keep "once" off, so a test may check the same folder twice in a row.
inline std::shared_ptr<Folder> watchedFolder(const QString &path, const QString &home,
                                             const std::shared_ptr<Rule> &rule, qint64 action = 0,
                                             const QString &moveTo = QString(), bool confirm = false)
{
    QDir().mkpath(path);
    auto folder = Folder::withPath(path, home);
    folder->setRules({rule});
    folder->data().insert(TheActionKey, PlistValue::integer(action, 4));
    folder->data().insert(TheMoveToFolderKey, PlistValue::string(moveTo));
    folder->data().insert(TheConfirmActionKey, PlistValue::boolean(confirm));
    folder->update();
    return folder;
}

inline bool writeDatabase(const QString &path, const Database::Folders &folders)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const Status status = Database::writeFile(path, folders);
    if (!status)
        qWarning("%s", qPrintable(status.error()));
    return status.ok();
}

// The paths of a folder's items as the database records them ("fist").
inline QSet<QString> itemPaths(const Folder &folder)
{
    QSet<QString> paths;
    if (folder.items())
        for (const auto &item : *folder.items())
            paths.insert(item->path());
    return paths;
}

// Every entry under root (hidden ones too), with its kind, size and modification date: two equal
// snapshots mean the tree was left exactly as it was.
inline QMap<QString, QString> snapshot(const QString &root)
{
    QMap<QString, QString> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries.insert(info.filePath(),
                       u"%1 %2 %3"_s.arg(info.isSymLink() ? u"link"_s
                                         : info.isDir()   ? u"dir"_s
                                                          : u"file"_s)
                           .arg(info.isDir() ? 0 : info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    return entries;
}

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
    QStringList lines() const { return err.split(u'\n', Qt::SkipEmptyParts); }
};

// The environment of a program started without a desktop session (as cron starts it).
inline QProcessEnvironment sessionlessEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        env.remove(name);
    return env;
}

inline Run run(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = sessionlessEnvironment(), int timeoutMs = 120'000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.err = u"timed out: "_s + QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Every log line starts with the local date and time and two spaces.
inline bool isLogLine(const QString &line)
{
    static const QRegularExpression pattern(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  \\S"_s);
    return pattern.match(line).hasMatch();
}

} // namespace ClientFixtures
