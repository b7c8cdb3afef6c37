// The checking programs in set-ups that try to make them touch what they must not: the program's
// own files and the Trash's inside a watched folder, the system's folders, bind mounts, a watched
// folder that is a link, closed standard streams, a full disk, a mistyped database path and a
// folder name that is not UTF-8. Mounting needs the superuser; those cases skip elsewhere.

#include "ClientFixtures.h"
#include "FolderPolicy.h"
#include "FolderRelocation.h"
#include "Journal.h"

#include <algorithm>

#include <dirent.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace ClientFixtures;
using namespace Qt::StringLiterals;

namespace {

// A mount for the test's lifetime (a bind mount, or a tmpfs of a given size).
class Mount
{
public:
    // The private constructor makes the target folder first. A failed mount is not an error here:
    // it leaves isMounted() false, and the callers skip their test when they see that.
    static std::unique_ptr<Mount> bind(const QString &from, const QString &onto)
    {
        auto mount = std::unique_ptr<Mount>(new Mount(onto));
        mount->m_mounted = ::mount(QFile::encodeName(from).constData(), QFile::encodeName(onto).constData(),
                                   nullptr, MS_BIND, nullptr) == 0;
        return mount;
    }
    // The size text goes into the mount options as it is, e.g. "16m" gives "size=16m,mode=0755".
    static std::unique_ptr<Mount> tmpfs(const QString &onto, const QByteArray &size)
    {
        auto mount = std::unique_ptr<Mount>(new Mount(onto));
        mount->m_mounted = ::mount("tmpfs", QFile::encodeName(onto).constData(), "tmpfs", 0,
                                   QByteArray("size=" + size + ",mode=0755").constData()) == 0;
        return mount;
    }
    // Unmounts only what this object mounted. MNT_DETACH lets the unmount go through even while
    // files below it are still open.
    ~Mount()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }

private:
    // Reached only through bind() and tmpfs(), which record whether the mount worked.
    explicit Mount(const QString &path)
        : m_path(path)
    {
        QDir().mkpath(path);
    }
    QString m_path;
    bool m_mounted = false;
};

// Sets both the access and the modification time to ten days before now. AT_SYMLINK_NOFOLLOW dates
// a link itself and not its target.
bool makeOld(const QString &path)
{
    const struct timespec old = {::time(nullptr) - 10 * Day, 0};
    const struct timespec times[2] = {old, old};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Lists every entry, hidden ones included, sorted by name. Leftover lock, journal or staging files
// therefore show up in the comparisons.
QStringList fileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Each test function, and each data row, gets a new temporary home through init and cleanup, so no
// row sees another row's files.
class TestClientGuards : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void guardedPlaces_data();
    void guardedPlaces();
    void systemFolderIsNeverChecked_data();
    void systemFolderIsNeverChecked();
    void folderPolicy_data();
    void folderPolicy();
    void bindMountIsNeverWalked_data();
    void bindMountIsNeverWalked();
    void linkedWatchedFolderIsChecked();
    void closedStandardStreams();
    void missingDatabaseMakesNothing_data();
    void missingDatabaseMakesNothing();
    void longNamesFindAFreeName_data();
    void longNamesFindAFreeName();
    void leftoversOfAStoppedCheck();
    void crossVolumeMoveNamesItsCopy();
    void fullDiskWhileRecording();
    void restoreMakesNonUtf8FolderExactly();

private:
    QString home() const { return m_home->path(); }
    // The program's folder is taken to be wherever the database file lies.
    QString programFolder() const { return QFileInfo(m_home->database()).absolutePath(); }
    Run runMirefall(const QStringList &arguments = {}) const { return run(mirefall(), arguments); }

    std::unique_ptr<TempHome> m_home;
};

void TestClientGuards::init()
{
    // A new TempHome for each test function and each data row.
    m_home = std::make_unique<TempHome>();
    QVERIFY(m_home->isValid());
}

void TestClientGuards::cleanup()
{
    // Removes the home before the next test function or row starts.
    m_home.reset();
}

// Each row watches one place with a rule that matches what must survive, and says which files are
// gone afterwards and which stay. "Tidewick" matches the database, its lock file and journal;
// "old" matches the trashed items, ten days old.
void TestClientGuards::guardedPlaces_data()
{
    QTest::addColumn<QString>("watched"); // relative to the home folder
    QTest::addColumn<bool>("deep");
    QTest::addColumn<qint64>("action"); // 0 Trash, 1 delete
    QTest::addColumn<bool>("byName");   // the rule: name contains "Tidewick"; else older than a day
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("logged");

    const QString program = u"Library/Application Support/Tidewick"_s;
    const QString trash = u".local/share/Trash"_s;
    // The database, its lock file and the journal all contain "Tidewick", so the name rule matches
    // them. They must still be kept.
    const QStringList programFiles{program + u"/Tidewick.data"_s, program + u"/Tidewick.data.lock"_s,
                                   program + u"/Tidewick.journal"_s};
    // Only the user's own matching file goes; the log counts it as one removed item out of one.
    QTest::newRow("the program's folder")
        << program << false << qint64(1) << true << QStringList{program + u"/Tidewick notes.txt"_s}
        << programFiles << u"removed 1 of 1 items"_s;
    QTest::newRow("the program's folder, deep")
        << program << true << qint64(1) << true << QStringList{program + u"/Tidewick notes.txt"_s}
        << programFiles << u"removed 1 of 1 items"_s;
    // The program's folder matches the rule by its name, yet it is not even counted as an item:
    // the log reads 0 of 0 and everything in it is kept.
    QTest::newRow("the folder above it")
        << u"Library/Application Support"_s << false << qint64(1) << true << QStringList()
        << (QStringList(programFiles) << program) << u"removed 0 of 0 items"_s;

    const QStringList trashFolders{trash + u"/files"_s, trash + u"/info"_s};
    // A deep check goes into "old folder" and removes its old inner file, but keeps the folder and
    // its information record. Trashed items removed for good take their .trashinfo record with
    // them, and the log reads 2 of 3.
    QTest::newRow("the Trash, deep: its items go with their information")
        << trash << true << qint64(1) << false
        << QStringList{trash + u"/files/old.txt"_s, trash + u"/info/old.txt.trashinfo"_s,
                       trash + u"/files/old folder/inner.txt"_s}
        << (QStringList(trashFolders)
            << trash + u"/files/new.txt"_s << trash + u"/info/new.txt.trashinfo"_s
            << trash + u"/files/old folder"_s << trash + u"/info/old folder.trashinfo"_s)
        << u"removed 2 of 3 items"_s;
    // Without going deep, the Trash's "files" and "info" folders are all there is at the top, and
    // they are never taken as items, so nothing is counted.
    QTest::newRow("the Trash: its own folders are never items")
        << trash << false << qint64(1) << false << QStringList()
        << (QStringList(trashFolders) << trash + u"/files/old.txt"_s << trash + u"/info/old.txt.trashinfo"_s)
        << u"removed 0 of 0 items"_s;
    // Watching "files" directly makes the trashed entries items. The old ones go together with
    // their records in "info", and the new one stays.
    QTest::newRow("the Trash's files")
        << trash + u"/files"_s << false << qint64(1) << false
        << QStringList{trash + u"/files/old.txt"_s, trash + u"/info/old.txt.trashinfo"_s,
                       trash + u"/files/old folder"_s, trash + u"/info/old folder.trashinfo"_s}
        << (QStringList(trashFolders) << trash + u"/files/new.txt"_s << trash + u"/info/new.txt.trashinfo"_s)
        << u"removed 2 of 3 items"_s;
    // Moving items from the Trash's own folder to the Trash moves nothing, and the log says why.
    QTest::newRow("the Trash's files to the Trash")
        << trash + u"/files"_s << false << qint64(0) << false << QStringList()
        << (QStringList(trashFolders) << trash + u"/files/old.txt"_s << trash + u"/info/old.txt.trashinfo"_s)
        << u"is in the Trash already"_s;
}

void TestClientGuards::guardedPlaces()
{
    QFETCH(QString, watched);
    QFETCH(bool, deep);
    QFETCH(qint64, action);
    QFETCH(bool, byName);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, kept);
    QFETCH(QString, logged);

    // The Trash as a file manager leaves it: two trashed items and a folder, with their information.
    const QString trash = m_home->trash();
    // The items get ten-day-old dates or the current time, which the age rule of one day matches
    // or passes over.
    QVERIFY(makeFile(trash + u"/files/old.txt"_s, "old", 10 * Day));
    QVERIFY(makeFile(trash + u"/info/old.txt.trashinfo"_s, "[Trash Info]\n", 10 * Day));
    QVERIFY(makeFile(trash + u"/files/new.txt"_s, "new", 0));
    QVERIFY(makeFile(trash + u"/info/new.txt.trashinfo"_s, "[Trash Info]\n", 0));
    QVERIFY(makeFile(trash + u"/files/old folder/inner.txt"_s, "inner", 10 * Day));
    QVERIFY(makeFile(trash + u"/info/old folder.trashinfo"_s, "[Trash Info]\n", 10 * Day));
    QVERIFY(makeFile(programFolder() + u"/Tidewick notes.txt"_s, "mine", 10 * Day));

    // byName selects a rule on "Tidewick" in the name; otherwise it is an age rule of one day. The
    // action comes from the row.
    auto folder = watchedFolder(m_home->filePath(watched), home(),
                                byName ? nameRule(1, u"Tidewick"_s) : ageRule(1, Rule::Days), action);
    folder->data().insert(TheDeepCheckingKey, PlistValue::boolean(deep));
    QVERIFY(writeDatabase(m_home->database(), {folder}));
    // The journal of an earlier check, and the lock file, exist as they do after any check.
    QVERIFY(makeFile(programFolder() + u"/Tidewick.journal"_s, "tidewick-journal 1\n", 10 * Day));
    // Both files are made after the database is written and dated as old, so the age rule would
    // match them too.
    QVERIFY(makeFile(programFolder() + u"/Tidewick.data.lock"_s, "", 10 * Day));
    // Setting the folders' dates last: making the files dated them now.
    QVERIFY(makeOld(trash + u"/files/old folder"_s));

    const Run result = runMirefall();
    // The run must succeed whether it removed something or refused to.
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.err.contains(logged), qPrintable(result.err));
    for (const QString &path : gone)
        QVERIFY2(!QFileInfo::exists(m_home->filePath(path)), qPrintable(path + u" is still there"_s));
    for (const QString &path : kept)
        QVERIFY2(QFileInfo::exists(m_home->filePath(path)), qPrintable(path + u" is gone"_s));
    // The database is whole and holds the findings.
    const Result<Database::Contents> contents = Database::readFile(m_home->database());
    // The database is read back after the check to show that a check inside the program's own
    // folder left it readable, with its one folder.
    QVERIFY2(contents, qPrintable(contents ? QString() : contents.error()));
    QCOMPARE(contents->folders.size(), 1);
}

void TestClientGuards::systemFolderIsNeverChecked_data()
{
    QTest::addColumn<QString>("watched");
    // Rows name "/" and "/usr" directly, plus a link in the home folder that points at /etc.
    QTest::newRow("/") << u"/"_s;
    QTest::newRow("/usr") << u"/usr"_s;
    QTest::newRow("a link to /etc") << u"~/etc link"_s;
}

void TestClientGuards::systemFolderIsNeverChecked()
{
    QFETCH(QString, watched);
    // A "~/" row is placed in the test's home by dropping those two characters, and the link is
    // made there.
    const QString path = watched.startsWith(u'~') ? m_home->filePath(watched.mid(2)) : watched;
    if (path != watched)
        QVERIFY(QFile::link(u"/etc"_s, path));
    // Everything matches and would be deleted for good; a dry run, so that a fault here harms nothing.
    auto folder = Folder::withPath(path, home());
    // An age of zero days matches every item, and action 1 deletes.
    folder->setRules({ageRule(0, Rule::Days)});
    folder->data().insert(TheActionKey, PlistValue::integer(1, 4));
    folder->update();
    QVERIFY(writeDatabase(m_home->database(), {folder}));
    const Run result = runMirefall({u"--dry-run"_s});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The check must report the refusal and list nothing under "Would delete", even though its
    // rule matches everything.
    QVERIFY2(result.err.contains(u"is one of the system's own folders"_s), qPrintable(result.err));
    QVERIFY2(!result.err.contains(u"Would delete"_s), qPrintable(result.err));
}

void TestClientGuards::folderPolicy_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("homeFolder");
    QTest::addColumn<int>("risk");

    // Compared as ints, since the enum values are checked through the int casts in folderPolicy().
    const int none = int(FolderPolicy::Risk::None);
    const int system = int(FolderPolicy::Risk::SystemFolder);
    const QString user = u"/home/ann"_s;
    // The trailing-slash row and the "//etc/./" row show that paths are cleaned before they are
    // compared with the list.
    for (const char *path :
         {"/", "/bin", "/boot", "/dev", "/etc", "/home", "/lib", "/lib64", "/libx32", "/opt", "/proc", "/run",
          "/sbin", "/srv", "/sys", "/usr", "/var", "/usr/", "//etc/./"})
        QTest::newRow(path) << QString::fromLatin1(path) << user << system;
    QTest::newRow("the home folder") << u"/home/ann"_s << user << int(FolderPolicy::Risk::HomeFolder);
    // An empty homeFolder makes folderPolicy() pass the test's own home, so "~" has to resolve to
    // that folder.
    QTest::newRow("as ~") << u"~"_s << QString() << int(FolderPolicy::Risk::HomeFolder);
    // A path that is an ancestor of the home folder gets its own risk: /data holds /data/ann.
    QTest::newRow("above the home folder")
        << u"/data"_s << u"/data/ann"_s << int(FolderPolicy::Risk::ContainsHome);
    QTest::newRow("in the home folder") << u"/home/ann/Downloads"_s << user << none;
    QTest::newRow("below /usr") << u"/usr/share/doc"_s << user << none;
    // Prefix look-alikes pass. "/library" is not a listed folder, and "/home/annika" is not inside
    // "/home/ann", so names are compared as whole path parts.
    QTest::newRow("a name that starts like one") << u"/library"_s << user << none;
    QTest::newRow("a sibling of the home folder") << u"/home/annika"_s << user << none;
    // An empty path carries no risk.
    QTest::newRow("empty") << QString() << user << none;
}

void TestClientGuards::folderPolicy()
{
    QFETCH(QString, path);
    QFETCH(QString, homeFolder);
    QFETCH(int, risk);
    QCOMPARE(int(FolderPolicy::riskOf(path, homeFolder.isEmpty() ? home() : homeFolder)), risk);
}

void TestClientGuards::bindMountIsNeverWalked_data()
{
    QTest::addColumn<bool>("deep");
    QTest::newRow("deep") << true;
    // Without going deep, the mount point is itself an item at the top of the folder, dated old
    // below. It must not be deleted along with what is bound into it.
    QTest::newRow("not deep: the mount point is an old item") << false;
}

void TestClientGuards::bindMountIsNeverWalked()
{
    QFETCH(bool, deep);
    // Another place on the same file system, bound into the watched folder: its files must
    // survive a folder that deletes everything old for good.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    QVERIFY(makeFile(elsewhere.filePath(u"precious.txt"_s), "precious", 10 * Day));
    const QString watched = m_home->filePath(u"Downloads"_s);
    QVERIFY(makeFile(watched + u"/old.txt"_s, "old", 10 * Day));
    // Made after old.txt so that the folder exists. The mount point is made inside the watched
    // folder.
    const std::unique_ptr<Mount> bound = Mount::bind(elsewhere.path(), watched + u"/bound"_s);
    if (!bound->isMounted())
        QSKIP("bind mounts need the superuser (or CAP_SYS_ADMIN) here");
    // Dates the mount point ten days back, so the one-day age rule matches it.
    QVERIFY(makeOld(watched + u"/bound"_s));
    // Action 1: matching items are deleted for good.
    auto folder = watchedFolder(watched, home(), ageRule(1, Rule::Days), 1);
    folder->data().insert(TheDeepCheckingKey, PlistValue::boolean(deep));
    QVERIFY(writeDatabase(m_home->database(), {folder}));

    const Run result = runMirefall();
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(!QFileInfo::exists(watched + u"/old.txt"_s));
    QCOMPARE(readFile(elsewhere.filePath(u"precious.txt"_s)), QByteArray("precious"));
    // The log must say why the bound folder was left alone.
    QVERIFY2(result.err.contains(u"another volume mounted inside the folder"_s), qPrintable(result.err));
}

void TestClientGuards::linkedWatchedFolderIsChecked()
{
    // ~/Downloads is a link to a folder on another disk; the link is the user's choice.
    QTemporaryDir disk;
    QVERIFY(disk.isValid());
    // Only real/ is watched. outside.txt lies beside it on the same disk and must survive.
    QVERIFY(makeFile(disk.filePath(u"real/old.txt"_s), "old", 10 * Day));
    QVERIFY(makeFile(disk.filePath(u"real/new.txt"_s), "new", 0));
    QVERIFY(makeFile(disk.filePath(u"outside.txt"_s), "outside", 10 * Day));
    const QString link = m_home->filePath(u"Downloads"_s);
    QVERIFY(QFile::link(disk.filePath(u"real"_s), link));
    // A link below the watched folder is an item itself, never followed.
    QVERIFY(QFile::link(disk.path(), disk.filePath(u"real/up"_s)));
    auto folder = Folder::withPath(link, home());
    folder->setRules({ageRule(1, Rule::Days)});
    folder->data().insert(TheActionKey, PlistValue::integer(1, 4));
    folder->data().insert(TheDeepCheckingKey, PlistValue::boolean(true));
    folder->update();
    QVERIFY(writeDatabase(m_home->database(), {folder}));

    const Run result = runMirefall();
    // A watched folder that is a link is followed at the top, so it is neither reported missing
    // nor skipped.
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(!result.err.contains(u"cannot be found"_s), qPrintable(result.err));
    QVERIFY(!QFileInfo::exists(disk.filePath(u"real/old.txt"_s)));
    QCOMPARE(readFile(disk.filePath(u"real/new.txt"_s)), QByteArray("new"));
    QCOMPARE(readFile(disk.filePath(u"outside.txt"_s)), QByteArray("outside"));
    // The folder keeps the path the user chose.
    const Result<Database::Contents> contents = Database::readFile(m_home->database());
    QVERIFY(contents);
    // Relocation finds every folder. The record keeps the link's path, not its target, and the
    // folder stays enabled.
    QVERIFY(FolderRelocation::relocate(contents->folders, home()).notFound.isEmpty());
    QCOMPARE(contents->folders.first()->path(), link);
    QVERIFY(contents->folders.first()->isEnabled());
}

void TestClientGuards::closedStandardStreams()
{
    const QString watched = m_home->filePath(u"Downloads"_s);
    QVERIFY(makeFile(watched + u"/old.txt"_s, "old", 10 * Day));
    QVERIFY(writeDatabase(m_home->database(), {watchedFolder(watched, home(), ageRule(1, Rule::Days), 0)}));

    // Started as a careless launcher might: no standard input, output or error at all.
    const QStringList closed{u"-c"_s, u"exec \"$0\" \"$@\" <&- >&- 2>&-"_s};
    Run result = run(u"/bin/sh"_s, QStringList(closed) << mirefall());
    // Exit code 0 and a trashed file show that the check ran through without any standard stream.
    QCOMPARE(result.exitCode, 0);
    QVERIFY(QFileInfo::exists(m_home->trash() + u"/files/old.txt"_s));
    const Result<Journal::Contents> journal = Journal::read(Journal::pathFor(m_home->database()));
    QVERIFY2(journal, qPrintable(journal ? QString() : journal.error()));
    // One entry for the one item moved to the Trash, which the restore below relies on.
    QCOMPARE(journal->entries.size(), size_t(1));

    // The restore runs with the same closed streams and must bring the file back with its content.
    result = run(u"/bin/sh"_s, QStringList(closed) << mirefall() << u"--restore-last"_s);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(readFile(watched + u"/old.txt"_s), QByteArray("old"));
}

void TestClientGuards::missingDatabaseMakesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("check") << QStringList();
    QTest::newRow("restore") << QStringList{u"--restore-last"_s};
}

void TestClientGuards::missingDatabaseMakesNothing()
{
    QFETCH(QStringList, arguments);
    const QString folder = m_home->filePath(u"elsewhere"_s);
    QVERIFY(QDir().mkpath(folder));
    // The mistyped name points into an empty folder. The run must fail with code 1 and say so.
    const Run result = runMirefall(arguments << u"--database"_s << folder + u"/Tidewick.dta"_s);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(u"There is no folder database at"_s), qPrintable(result.err));
    // Not even a hidden lock or journal file may appear where the database was expected.
    QCOMPARE(fileNames(folder), QStringList());
}

void TestClientGuards::longNamesFindAFreeName_data()
{
    // Length is in bytes, ".txt" included; the file is made of that many minus four 'a', then
    // ".txt".
    QTest::addColumn<int>("length"); // bytes, with ".txt"
    QTest::addColumn<qint64>("action");
    QTest::addColumn<QString>("taken");    // a name already there
    QTest::addColumn<QString>("placedAs"); // the name it gets

    const QString none;
    // In the Trash, names are cut to 245 bytes so that adding ".trashinfo" (10 bytes) still fits
    // in 255. 242 'a' plus ".txt" becomes 241 'a' plus ".txt".
    QTest::newRow("Trash, 246 bytes") << 246 << qint64(0) << none << QString(241, u'a') + u".txt"_s;
    // A taken name gets " 2" before the extension, and the stem is shortened to keep 245 bytes:
    // 239 + 6 = 245.
    QTest::newRow("Trash, 255 bytes, taken")
        << 255 << qint64(0) << QString(241, u'a') + u".txt"_s << QString(239, u'a') + u" 2.txt"_s;
    // Moved To needs no information record, so the limit there is 255 bytes: 249 'a' plus " 2.txt"
    // is 255.
    QTest::newRow("Moved To, 255 bytes, taken")
        << 255 << qint64(2) << QString(251, u'a') + u".txt"_s << QString(249, u'a') + u" 2.txt"_s;
}

void TestClientGuards::longNamesFindAFreeName()
{
    QFETCH(int, length);
    QFETCH(qint64, action);
    QFETCH(QString, taken);
    QFETCH(QString, placedAs);

    const QString name = QString(length - 4, u'a') + u".txt"_s;
    const QString watched = m_home->filePath(u"Downloads"_s);
    const QString movedTo = m_home->filePath(u"Old"_s);
    // Action 0 places the item in the Trash's files; otherwise, here action 2, it goes into "Old".
    const QString destination = action == 0 ? m_home->trash() + u"/files"_s : movedTo;
    QVERIFY(makeFile(watched + u'/' + name, "old", 10 * Day));
    // Made in every row because the folder record names "~/Old" whatever the action.
    QVERIFY(QDir().mkpath(movedTo));
    if (!taken.isEmpty())
        QVERIFY(makeFile(destination + u'/' + taken, "other", 0));
    QVERIFY(writeDatabase(m_home->database(),
                          {watchedFolder(watched, home(), ageRule(1, Rule::Days), action, u"~/Old"_s)}));

    const Run result = runMirefall();
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(readFile(destination + u'/' + placedAs), QByteArray("old"));
    QVERIFY(!QFileInfo::exists(watched + u'/' + name));
    // For the Trash, the information record must be named after the name the item got.
    if (action == 0)
        QVERIFY(QFileInfo::exists(m_home->trash() + u"/info/"_s + placedAs + u".trashinfo"_s));
}

// A check killed in the middle of three actions: a move to another volume with its hidden copy
// half made, the same after the copy was complete but with the item gone since, and a move to the
// Trash whose information was written before the item went. Beside them, look-alikes the journal
// does not name.
void TestClientGuards::leftoversOfAStoppedCheck()
{
    const QString watched = m_home->filePath(u"Downloads"_s);
    const QString old = m_home->filePath(u"Old"_s);
    const QString trash = m_home->trash();
    QVERIFY(makeFile(watched + u"/stayed.txt"_s, "stayed", 10 * Day));
    QVERIFY(makeFile(watched + u"/trashed.txt"_s, "trashed", 10 * Day));
    // Named by "staging 1" with no "staged 1" line: a copy never finished, which must be removed.
    QVERIFY(makeFile(old + u"/.tidewick-move-1-half/a"_s, "half a copy", 0));
    // Named by "staging 2" and marked "staged 2", while its source gone.txt does not exist. This
    // is the only copy left, so it must be kept.
    QVERIFY(makeFile(old + u"/.tidewick-move-1-whole"_s, "the only copy", 0));
    // Has the same prefix but is not named in the journal, so it must be left alone.
    QVERIFY(makeFile(old + u"/.tidewick-move-2-stranger"_s, "not ours", 0));
    // Its Path is watched/trashed.txt, which is still in place: the record was written but the
    // item never moved, so the record must go.
    QVERIFY(makeFile(trash + u"/info/trashed.txt.trashinfo"_s,
                     "[Trash Info]\nPath=" + QFile::encodeName(watched).toPercentEncoding("/") +
                         "/trashed.txt\nDeletionDate=2026-12-01T10:00:00\n"));
    // Has a name like the record above but a different Path, so it must stay.
    QVERIFY(
        makeFile(trash + u"/info/trashed 2.txt.trashinfo"_s, "[Trash Info]\nPath=/elsewhere/trashed.txt\n"));
    QVERIFY(makeFile(trash + u"/files/other.txt"_s, "other"));
    // Journal paths are written through Journal::encodePath from the encoded bytes, so they match
    // how the journal is read back.
    const auto encoded = [](const QString &path) { return Journal::encodePath(QFile::encodeName(path)); };
    QVERIFY(makeFile(Journal::pathFor(m_home->database()),
                     "tidewick-journal 1\nbegin 2026-12-01T10:00:00Z\n"
                     "intent 1 move " +
                         encoded(watched + u"/stayed.txt"_s) + ' ' + encoded(old) +
                         "\n"
                         "staging 1 " +
                         encoded(old + u"/.tidewick-move-1-half"_s) +
                         "\n"
                         "intent 2 move " +
                         encoded(watched + u"/gone.txt"_s) + ' ' + encoded(old) +
                         "\n"
                         "staging 2 " +
                         encoded(old + u"/.tidewick-move-1-whole"_s) +
                         "\nstaged 2\n"
                         "intent 3 trash " +
                         encoded(watched + u"/trashed.txt"_s) + ' ' + encoded(trash) + "\n"));
    // The rule matches nothing: this check only cleans up.
    QVERIFY(writeDatabase(m_home->database(),
                          {watchedFolder(watched, home(), nameRule(0, u"none"_s), 2, u"~/Old"_s)}));

    const Run result = runMirefall();
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.err.contains(u"Removed the unfinished copy"_s), qPrintable(result.err));
    QVERIFY2(result.err.contains(u"the copy was left there"_s), qPrintable(result.err));
    QVERIFY(!QFileInfo::exists(old + u"/.tidewick-move-1-half"_s));
    QCOMPARE(readFile(old + u"/.tidewick-move-1-whole"_s), QByteArray("the only copy"));
    QCOMPARE(readFile(old + u"/.tidewick-move-2-stranger"_s), QByteArray("not ours"));
    QCOMPARE(readFile(watched + u"/stayed.txt"_s), QByteArray("stayed"));
    QVERIFY(!QFileInfo::exists(trash + u"/info/trashed.txt.trashinfo"_s));
    QVERIFY(QFileInfo::exists(trash + u"/info/trashed 2.txt.trashinfo"_s));
    QCOMPARE(readFile(trash + u"/files/other.txt"_s), QByteArray("other"));
    QCOMPARE(readFile(watched + u"/trashed.txt"_s), QByteArray("trashed"));

    // The journal now says those actions did not happen: putting back does not look for them.
    const Result<Journal::Contents> journal = Journal::read(Journal::pathFor(m_home->database()));
    QVERIFY(journal);
    QCOMPARE(journal->entries.size(), size_t(3));
    // Entries 1 and 3 are marked failed. Entry 2 is not, since its copy is whole.
    QVERIFY(journal->entries[0].failed && !journal->entries[1].failed && journal->entries[2].failed);
    // A restore after the cleanup names neither item.
    const Run restored = runMirefall({u"--restore-last"_s});
    QVERIFY2(!restored.err.contains(u"stayed.txt"_s) && !restored.err.contains(u"trashed.txt"_s),
             qPrintable(restored.err));
}

void TestClientGuards::crossVolumeMoveNamesItsCopy()
{
    const QString old = m_home->filePath(u"Old"_s);
    // "Old" on its own tmpfs makes the move cross volumes, so the item is copied through a hidden
    // folder in the destination.
    const std::unique_ptr<Mount> otherVolume = Mount::tmpfs(old, "16m");
    if (!otherVolume->isMounted())
        QSKIP("mounting a tmpfs needs the superuser (or CAP_SYS_ADMIN) here");
    const QString watched = m_home->filePath(u"Downloads"_s);
    QVERIFY(makeFile(watched + u"/report.pdf"_s, "pdf", 10 * Day));
    QVERIFY(writeDatabase(m_home->database(),
                          {watchedFolder(watched, home(), ageRule(1, Rule::Days), 2, u"~/Old"_s)}));
    const Run result = runMirefall();
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(readFile(old + u"/report.pdf"_s), QByteArray("pdf"));
    const Result<Journal::Contents> journal = Journal::read(Journal::pathFor(m_home->database()));
    QVERIFY(journal);
    QCOMPARE(journal->entries.size(), size_t(1));
    const Journal::Entry &entry = journal->entries.front();
    // The journal names the copy's hidden place in "Old" and marks it as staged and done.
    QVERIFY2(entry.staging.startsWith(QByteArray(QFile::encodeName(old) + "/.tidewick-move-")),
             entry.staging.constData());
    QVERIFY(entry.staged);
    QVERIFY(entry.done);
    // Afterwards only the moved file is in "Old"; the hidden copy folder is gone.
    QCOMPARE(fileNames(old), QStringList{u"report.pdf"_s});
}

void TestClientGuards::fullDiskWhileRecording()
{
    // The database lies on a small disk that the findings of a large folder no longer fit on;
    // the journal's few lines still do.
    const QString disk = m_home->filePath(u"small disk"_s);
    const std::unique_ptr<Mount> small = Mount::tmpfs(disk, "512k");
    if (!small->isMounted())
        QSKIP("mounting a tmpfs needs the superuser (or CAP_SYS_ADMIN) here");
    const QString database = disk + u"/Tidewick.data"_s;
    const QString watched = m_home->filePath(u"Downloads"_s);
    QVERIFY(makeFile(watched + u"/old.txt"_s, "old", 10 * Day));
    // 3000 new files make the findings to record far larger than the database was before.
    for (int i = 0; i < 3000; ++i)
        QVERIFY(makeFile(watched + u"/new file with a long name number %1.txt"_s.arg(i), "", 0));
    QVERIFY(writeDatabase(database, {watchedFolder(watched, home(), ageRule(1, Rule::Days), 0)}));
    const QByteArray before = readFile(database);
    // The filler leaves about four times the old database size plus 48 KiB free. With a 10 KiB
    // database, for example, the filler is 512 - 40 - 48 = 424 KiB, leaving 88 KiB.
    QVERIFY(makeFile(disk + u"/filler"_s, QByteArray(512 * 1024 - 4 * before.size() - 48 * 1024, 'x')));

    const Run result = runMirefall({u"--database"_s, database});
    QVERIFY2(result.exitCode == 5, qPrintable(result.err));
    QVERIFY2(result.err.contains(u"the disk is full"_s), qPrintable(result.err));
    QVERIFY2(!result.err.contains(u"Unknown error"_s), qPrintable(result.err));
    // The Trash move already happened when writing the database failed.
    QVERIFY(QFileInfo::exists(m_home->trash() + u"/files/old.txt"_s));
    // The database is byte for byte as before, not left half-written.
    QCOMPARE(readFile(database), before);
    // No temporary file is left beside the database; only these four names remain.
    QCOMPARE(fileNames(disk),
             (QStringList{u"Tidewick.data"_s, u"Tidewick.data.lock"_s, u"Tidewick.journal"_s, u"filler"_s}));

    // What the journal says is true: the item can be put back.
    const Run restored = runMirefall({u"--restore-last"_s, u"--database"_s, database});
    // The journal written before the failure is enough to put the item back.
    QVERIFY2(restored.exitCode == 0, qPrintable(restored.err));
    QCOMPARE(readFile(watched + u"/old.txt"_s), QByteArray("old"));
}

void TestClientGuards::restoreMakesNonUtf8FolderExactly()
{
    // "café" in Latin-1: a name that is not valid UTF-8, whose folder is gone when the item
    // comes back.
    const QByteArray folder = QFile::encodeName(m_home->filePath(u"Downloads"_s)) + "/caf\xe9";
    QVERIFY(QDir().mkpath(m_home->filePath(u"Downloads"_s)));
    // Made through the raw bytes, since the name is not valid UTF-8.
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    {
        // QFile cannot name it; written through the bytes.
        const int fd = ::open(QByteArray(folder + "/old.txt").constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "old", 3), ssize_t(3));
        // Both times are set on the open file, ten days back, so the one-day age rule matches it.
        const struct timespec times[2] = {{::time(nullptr) - 10 * Day, 0}, {::time(nullptr) - 10 * Day, 0}};
        QCOMPARE(::futimens(fd, times), 0);
        ::close(fd);
    }
    auto record = watchedFolder(m_home->filePath(u"Downloads"_s), home(), ageRule(1, Rule::Days), 0);
    // The check goes deep so that it reaches into the non-UTF-8 folder.
    record->data().insert(TheDeepCheckingKey, PlistValue::boolean(true));
    QVERIFY(writeDatabase(m_home->database(), {record}));
    Run result = runMirefall();
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // Action 0 moved the file to the Trash.
    QVERIFY(::access(QByteArray(folder + "/old.txt").constData(), F_OK) != 0);
    // Removing the folder makes the restore create it again from the stored bytes.
    QVERIFY(::rmdir(folder.constData()) == 0);

    result = runMirefall({u"--restore-last"_s});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The restored file must be found under the original bytes.
    QVERIFY2(::access(QByteArray(folder + "/old.txt").constData(), F_OK) == 0, qPrintable(result.err));
    // Nothing else was made on the way (such as a folder of the name decoded and encoded again).
    DIR *listing = ::opendir(QFile::encodeName(m_home->filePath(u"Downloads"_s)).constData());
    QVERIFY(listing);
    QByteArrayList names;
    while (const struct dirent *entry = ::readdir(listing))
        names.append(entry->d_name);
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    // The folder listing must hold only the original byte name next to "." and "..".
    QCOMPARE(names, (QByteArrayList{".", "..", "caf\xe9"}));
    // QTemporaryDir cannot remove what it cannot name.
    QCOMPARE(::unlink(QByteArray(folder + "/old.txt").constData()), 0);
    QCOMPARE(::rmdir(folder.constData()), 0);
}

// Runs the tests without a GUI application; the checking programs themselves run as separate
// processes.
QTEST_GUILESS_MAIN(TestClientGuards)
#include "tst_clientguards.moc"
