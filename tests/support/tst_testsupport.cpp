// The shared test support the other suites stand on: every way the program finds the home folder
// leads into the temporary home, also in the programs a test starts; snapshots notice every kind
// of change a "nothing was touched" assertion relies on; files get exact dates; and the file-system
// seam fails exactly the step it is told to.

#include "CheckFixtures.h"
#include "FileOps.h"
#include "Paths.h"
#include "Settings.h"
#include "TestHome.h"
#include "TrashCan.h"

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

class TestTestSupport : public QObject
{
    Q_OBJECT

private slots:
    void homeIsWhereTheProgramLooks_data();
    void homeIsWhereTheProgramLooks();
    void startedProgramsShareTheHome();
    void theLastHomeMadeIsTheHome();
    void homeInsideAGivenFolder();

    void snapshotSeesEveryChange_data();
    void snapshotSeesEveryChange();
    void madeFilesHaveExactDates();

    void hookedOpsFailOnlyTheHookedStep();
};

void TestTestSupport::homeIsWhereTheProgramLooks_data()
{
    QTest::addColumn<QString>("place");
    // An empty expected value means the home folder itself.
    QTest::addColumn<QString>("expected"); // relative to the home; "*": anywhere inside it
    QTest::newRow("home folder") << u"QDir::homePath"_s << QString();
    QTest::newRow("model's home") << u"Paths::home"_s << QString();
    QTest::newRow("folder database") << u"Paths::databaseFile"_s
                                     << u"Library/Application Support/Tidewick/Tidewick.data"_s;
    QTest::newRow("settings") << u"Settings::preferencesFolder"_s << u"Library/Preferences"_s;
    QTest::newRow("application's trash") << u"TrashCan::homeTrash"_s << u".local/share/Trash"_s;
    QTest::newRow("check's trash") << u"TrashCan::defaultHomeTrash"_s << u".local/share/Trash"_s;
    QTest::newRow("Qt's configuration") << u"QStandardPaths config"_s << u"*"_s;
    QTest::newRow("Qt's data") << u"QStandardPaths data"_s << u"*"_s;
    QTest::newRow("Qt's cache") << u"QStandardPaths cache"_s << u"*"_s;
    // The runtime location must be exactly the home's ".run" folder, not just any folder inside
    // the home.
    QTest::newRow("Qt's runtime") << u"QStandardPaths runtime"_s << u".run"_s;
}

void TestTestSupport::homeIsWhereTheProgramLooks()
{
    QFETCH(QString, place);
    QFETCH(QString, expected);
    const TestHome home;
    QVERIFY(home.isValid());
    // Maps each data row's place name to a call that asks the program, or Qt, where that place is.
    const QHash<QString, std::function<QString()>> places{
        {u"QDir::homePath"_s, [] { return QDir::homePath(); }},
        {u"Paths::home"_s, [] { return Paths::home(); }},
        {u"Paths::databaseFile"_s, [] { return Paths::databaseFile(); }},
        {u"Settings::preferencesFolder"_s, [] { return Settings::preferencesFolder(); }},
        {u"TrashCan::homeTrash"_s,
         [] {
             FileOps ops;
             return TrashCan(ops).homeTrash();
         }},
        {u"TrashCan::defaultHomeTrash"_s, [] { return TrashCan::defaultHomeTrash(); }},
        {u"QStandardPaths config"_s,
         [] { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }},
        {u"QStandardPaths data"_s,
         [] { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }},
        {u"QStandardPaths cache"_s,
         [] { return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation); }},
        {u"QStandardPaths runtime"_s,
         [] { return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation); }},
    };
    // A place name that is missing here fails the row, instead of calling an empty function.
    QVERIFY(places.contains(place));
    // cleanPath strips trailing and doubled slashes before the comparison.
    const QString found = QDir::cleanPath(places.value(place)());
    if (expected == u"*"_s)
        QVERIFY2(found.startsWith(home.path() + u'/'), qPrintable(found));
    else
        QCOMPARE(found, QDir::cleanPath(home.filePath(expected)));
}

void TestTestSupport::startedProgramsShareTheHome()
{
    const TestHome home;
    QVERIFY(home.isValid());
    QProcess shell;
    // A real shell prints each variable on its own line, which shows the environment is passed on
    // to child processes and not only changed inside this one.
    shell.start(u"/bin/sh"_s, {u"-c"_s, u"printf '%s\\n' \"$HOME\" \"$XDG_CONFIG_HOME\" \"$XDG_DATA_HOME\" "
                                        "\"$XDG_STATE_HOME\" \"$XDG_CACHE_HOME\" \"$XDG_RUNTIME_DIR\""_s});
    QVERIFY(shell.waitForFinished(30'000));
    const QStringList lines = QString::fromLocal8Bit(shell.readAllStandardOutput()).split(u'\n');
    // printf ends the last line with a newline, so split leaves an empty last element, which is
    // why the list ends with QString().
    QCOMPARE(lines, (QStringList{home.path(), home.filePath(u".config"_s), home.filePath(u".local/share"_s),
                                 home.filePath(u".local/state"_s), home.filePath(u".cache"_s),
                                 home.runtimeFolder(), QString()}));
    // The runtime folder exists and is the user's alone, as the XDG rules ask (Qt and the local
    // sockets of the single-instance check refuse one that is not).
    const QFileInfo runtime(home.runtimeFolder());
    QVERIFY(runtime.isDir());
    // Every group and other permission bit must be clear, so only the owner can use the folder.
    QCOMPARE(runtime.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
}

void TestTestSupport::theLastHomeMadeIsTheHome()
{
    auto first = std::make_unique<TestHome>();
    // Made while the first home still exists, so the two homes overlap in time.
    const TestHome second;
    QVERIFY(first->isValid() && second.isValid());
    QVERIFY(first->path() != second.path());
    // The first going away does not take the second's variables with it.
    first.reset();
    // The model's home is still the second one after the first is destroyed.
    QCOMPARE(Paths::home(), second.path());
    QVERIFY(QFileInfo(second.runtimeFolder()).isDir());

    // When the last one goes, HOME stays on the removed folder instead of going back to the
    // user's real one.
    QString removed;
    {
        const TestHome last;
        // The path is taken while the home exists, so it can be checked after the home is
        // destroyed.
        removed = last.path();
    }
    // Destroying the home removes its folder from disk.
    QVERIFY(!QFileInfo::exists(removed));
    QCOMPARE(Paths::home(), removed);
}

void TestTestSupport::homeInsideAGivenFolder()
{
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    const TestHome home(parent.path());
    QVERIFY(home.isValid());
    // The home is a direct child of the given folder.
    QCOMPARE(QFileInfo(home.path()).path(), parent.path());
    QCOMPARE(Paths::home(), home.path());
    // makeFolder creates the nested folders and returns their full path inside the home.
    QCOMPARE(home.makeFolder(u"Downloads/New"_s), home.filePath(u"Downloads/New"_s));
    QVERIFY(QFileInfo(home.filePath(u"Downloads/New"_s)).isDir());
}

void TestTestSupport::snapshotSeesEveryChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("seen");
    // Each row makes one kind of change; seen says whether the snapshot must differ afterwards.
    QTest::newRow("nothing") << u"nothing"_s << false;
    QTest::newRow("a file read") << u"read"_s << false;
    // Same length and same date, so only the file's contents can reveal the change.
    QTest::newRow("same size, same date, other bytes") << u"bytes"_s << true;
    QTest::newRow("a file's date") << u"date"_s << true;
    QTest::newRow("a folder's date") << u"folder date"_s << true;
    QTest::newRow("permissions") << u"mode"_s << true;
    QTest::newRow("a hidden file added") << u"hidden"_s << true;
    QTest::newRow("a file removed") << u"remove"_s << true;
    QTest::newRow("a file replaced by a link") << u"link"_s << true;
}

void TestTestSupport::snapshotSeesEveryChange()
{
    QFETCH(QString, change);
    QFETCH(bool, seen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A fixed date in milliseconds, used for every file so that only the change under test
    // differs.
    const qint64 date = 1'600'000'000'000;
    const QString file = dir.filePath(u"sub/a.txt"_s);
    QVERIFY(!Fixtures::makeFile(file, "abc", date).isEmpty());
    QVERIFY(!Fixtures::makeFile(dir.filePath(u"b.txt"_s), "b", date).isEmpty());
    // Creating a.txt updated sub's date, so it is set back to the fixed date after the files
    // exist.
    QVERIFY(Fixtures::setModified(dir.filePath(u"sub"_s), date));
    const QMap<QString, QString> before = Fixtures::snapshot(dir.path());
    // The snapshot keys are paths relative to the root, each starting with a slash, and folders
    // are listed as well as files.
    QCOMPARE(before.keys(), (QStringList{u"/b.txt"_s, u"/sub"_s, u"/sub/a.txt"_s}));

    if (change == u"read"_s) {
        // Reading the file must leave the snapshot equal to the one taken before.
        QCOMPARE(Fixtures::readAll(file), QByteArray("abc"));
    } else if (change == u"bytes"_s) {
        QVERIFY(!Fixtures::makeFile(file, "abd", date).isEmpty());
    } else if (change == u"date"_s) {
        // A single millisecond of difference in a file's date must be noticed.
        QVERIFY(Fixtures::setModified(file, date + 1));
    } else if (change == u"folder date"_s) {
        QVERIFY(Fixtures::setModified(dir.filePath(u"sub"_s), date + 1000));
    } else if (change == u"mode"_s) {
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    } else if (change == u"hidden"_s) {
        QVERIFY(!Fixtures::makeFile(dir.filePath(u"sub/.x"_s), "", date).isEmpty());
        // Adding .x also moved sub's date, so it is reset; the test then sees only the new hidden
        // entry.
        QVERIFY(Fixtures::setModified(dir.filePath(u"sub"_s), date));
    } else if (change == u"remove"_s) {
        QVERIFY(QFile::remove(dir.filePath(u"b.txt"_s)));
    } else if (change == u"link"_s) {
        QVERIFY(QFile::remove(dir.filePath(u"b.txt"_s)));
        // b.txt becomes a symbolic link to sub, so the path is unchanged but it now holds a link
        // instead of a file.
        QVERIFY(QFile::link(u"sub"_s, dir.filePath(u"b.txt"_s)));
    }
    QCOMPARE(Fixtures::snapshot(dir.path()) != before, seen);
}

void TestTestSupport::madeFilesHaveExactDates()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"new folder/report.pdf"_s);
    // makeFile creates the missing "new folder" parent and returns the path it wrote.
    QCOMPARE(Fixtures::makeFile(path, "pdf", 1'600'000'000'123), path);
    QCOMPARE(Fixtures::readAll(path), QByteArray("pdf"));
    // The date is kept to the millisecond: 1'600'000'000'123 comes back with its 123 ms.
    QCOMPARE(QFileInfo(path).lastModified().toMSecsSinceEpoch(), 1'600'000'000'123);
    // Without a date the file is new; where no file can be made, the answer is empty.
    const QString fresh = Fixtures::makeFile(dir.filePath(u"fresh.txt"_s));
    QVERIFY(QFileInfo(fresh).lastModified().secsTo(QDateTime::currentDateTime()) < 60);
    // The parent of this path is a file, so nothing can be made there and the answer is empty.
    QCOMPARE(Fixtures::makeFile(path + u"/inside a file"_s), QString());
    // A file that does not exist reads as an empty byte array.
    QCOMPARE(Fixtures::readAll(dir.filePath(u"missing"_s)), QByteArray());
}

void TestTestSupport::hookedOpsFailOnlyTheHookedStep()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray from = QFile::encodeName(Fixtures::makeFile(dir.filePath(u"a.txt"_s)));
    const QByteArray to = QFile::encodeName(dir.filePath(u"b.txt"_s));
    const QByteArray folder = QFile::encodeName(dir.filePath(u"made"_s));
    Fixtures::HookedOps ops;
    QList<QByteArray> seen;
    // The hook sees every step with its one or two paths. A non-zero return is given back as that
    // step's error and the step is not done; 0 lets the step run.
    ops.hook = [&](Fixtures::HookedOps::Step step, const QByteArray &a, const QByteArray &b) {
        seen << a << b;
        return step == Fixtures::HookedOps::Rename ? EXDEV : 0;
    };
    // Called through a FileOps reference, so these calls go through the same virtual functions the
    // engine uses.
    FileOps &asEngineSeesIt = ops;
    QCOMPARE(asEngineSeesIt.renameNoReplace(from, to), EXDEV);
    // The rename that got EXDEV left both files as they were.
    QVERIFY(QFileInfo::exists(QFile::decodeName(from)));
    QVERIFY(!QFileInfo::exists(QFile::decodeName(to)));
    QCOMPARE(asEngineSeesIt.makeFolder(folder, 0755), 0);
    QVERIFY(QFileInfo(QFile::decodeName(folder)).isDir());
    QCOMPARE(ops.steps, (QList<Fixtures::HookedOps::Step>{Fixtures::HookedOps::Rename,
                                                          Fixtures::HookedOps::MakeFolder}));
    // makeFolder takes a single path, so its second argument reaches the hook empty.
    QCOMPARE(seen, (QList<QByteArray>{from, to, folder, QByteArray()}));
    // Without a hook every step runs.
    ops.hook = nullptr;
    QCOMPARE(asEngineSeesIt.renameNoReplace(from, to), 0);
    QVERIFY(QFileInfo::exists(QFile::decodeName(to)));
}

QTEST_GUILESS_MAIN(TestTestSupport)
#include "tst_testsupport.moc"
