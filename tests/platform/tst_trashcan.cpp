// The freedesktop.org Trash on real files: the home trash with .trashinfo files and free names,
// the per-volume trash folders at a mount's top folder with relative paths, the fallback to
// copying into the home trash, and the application's own files named by a path.

#include "FileFixtures.h"
#include "TestHome.h"
#include "TrashCan.h"

#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using Fixtures::HookedOps;

class TestTrashCan : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;
    // A fixed deletion time makes the expected .trashinfo text exact; infoFor hard-codes the same
    // moment.
    const QDateTime m_when{QDate(2026, 3, 4), QTime(5, 6, 7), Qt::LocalTime};

    QString homeTrash() const { return m_home.filePath(u".local/share/Trash"_s); }

    // The stat result is not checked; moveToTrash receives whatever the struct holds.
    static FileStat statOf(const QString &path)
    {
        FileStat st;
        FileOps().stat(QFile::encodeName(path), &st);
        return st;
    }

    // Uses the temporary home's trash and supplies a local message string when the caller wants
    // none, so the message pointer passed on is never null.
    TrashCan::Trashed trash(FileOps &ops, const QString &path, int *error, QString *message = nullptr)
    {
        QString why;
        TrashCan can(ops, homeTrash());
        return can.moveToTrash(QFile::encodeName(path), statOf(path), m_when, error,
                               message ? message : &why);
    }

    static QByteArray infoFor(const QByteArray &path)
    {
        return "[Trash Info]\nPath=" + path + "\nDeletionDate=2026-03-04T05:06:07\n";
    }

private slots:
    void initTestCase() { QVERIFY(m_home.isValid()); }

    void homeTrashWithInfoAndFreeNames()
    {
        FileOps ops;
        const QString first = Fixtures::makeFile(m_home.filePath(u"Desktop/a b%.txt"_s), "one");
        const QString second = Fixtures::makeFile(m_home.filePath(u"Documents/a b%.txt"_s), "two");
        // Starts at -1 so that the later comparison with 0 proves moveToTrash set the error.
        int error = -1;
        const TrashCan::Trashed one = trash(ops, first, &error);
        QCOMPARE(error, 0);
        const TrashCan::Trashed two = trash(ops, second, &error);
        QCOMPARE(error, 0);

        QCOMPARE(QFile::decodeName(one.path), homeTrash() + u"/files/a b%.txt"_s);
        QCOMPARE(QFile::decodeName(two.path), homeTrash() + u"/files/a b% 2.txt"_s);
        QCOMPARE(Fixtures::readAll(QFile::decodeName(one.path)), QByteArray("one"));
        QCOMPARE(Fixtures::readAll(QFile::decodeName(two.path)), QByteArray("two"));
        QCOMPARE(Fixtures::readAll(QFile::decodeName(one.infoPath)),
                 infoFor(QFile::encodeName(m_home.path()).toPercentEncoding("/") + "/Desktop/a%20b%25.txt"));
        QCOMPARE(QFile::decodeName(two.infoPath), homeTrash() + u"/info/a b% 2.txt.trashinfo"_s);
        QVERIFY(!QFileInfo::exists(first) && !QFileInfo::exists(second));
        QCOMPARE(QFileInfo(homeTrash()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
    }

    void aNameClaimedAtTheLastMomentIsSkipped()
    {
        // Another program trashes an item of the same name at the same moment: whoever makes
        // the .trashinfo first owns the name; an orphan in files/ is not overwritten either.
        Fixtures::makeFile(homeTrash() + u"/files/race.txt"_s, "orphan");
        const QString item = Fixtures::makeFile(m_home.filePath(u"race.txt"_s), "mine");
        HookedOps ops;
        // The hook returns 0 to let each step go ahead. Just before this program writes "race
        // 2.txt.trashinfo", it creates that file as if another program had claimed the name; the
        // existence check makes it do this only once.
        ops.hook = [&](HookedOps::Step step, const QByteArray &path, const QByteArray &) {
            if (step == HookedOps::WriteNewFile && path.endsWith("/race 2.txt.trashinfo") &&
                !QFileInfo::exists(QFile::decodeName(path)))
                Fixtures::makeFile(QFile::decodeName(path), "theirs");
            return 0;
        };
        int error = -1;
        const TrashCan::Trashed trashed = trash(ops, item, &error);
        QCOMPARE(error, 0);
        // The orphan takes "race.txt" and the other program takes "race 2", so the item ends up as
        // "race 3.txt".
        QCOMPARE(QFile::decodeName(trashed.path), homeTrash() + u"/files/race 3.txt"_s);
        QCOMPARE(Fixtures::readAll(homeTrash() + u"/files/race.txt"_s), QByteArray("orphan"));
        QCOMPARE(Fixtures::readAll(homeTrash() + u"/info/race 2.txt.trashinfo"_s), QByteArray("theirs"));
        // Neither skipped name gets a .trashinfo from this program, and the other program's file
        // is left as it was.
        QVERIFY(!QFileInfo::exists(homeTrash() + u"/info/race.txt.trashinfo"_s));
    }

    void volumeTrash_data()
    {
        QTest::addColumn<QString>("shared"); // what "$topdir/.Trash" is
        QTest::addColumn<QString>("expected");
        const QString uid = QString::number(::getuid());
        // With no $topdir/.Trash, a per-user ".Trash-<uid>" folder at the volume's top is used.
        QTest::newRow("none") << u"none"_s << u".Trash-"_s + uid;
        QTest::newRow("sticky folder") << u"sticky"_s << u".Trash/"_s + uid;
        // A shared .Trash is only used when it is a real folder with the sticky bit; a plain
        // folder or a link makes it fall back to ".Trash-<uid>".
        QTest::newRow("folder without sticky bit") << u"plain"_s << u".Trash-"_s + uid;
        QTest::newRow("link to a sticky folder") << u"link"_s << u".Trash-"_s + uid;
    }

    void volumeTrash()
    {
        QFETCH(QString, shared);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString top = dir.filePath(u"volume"_s);
        Fixtures::TmpfsMount mount(top);
        if (!mount.isMounted())
            QSKIP("A tmpfs cannot be mounted here (needs the superuser or a user namespace).");
        if (shared == u"sticky"_s || shared == u"plain"_s) {
            QDir().mkpath(top + u"/.Trash"_s);
            // 01777 is rwx for everyone plus the sticky bit; 0777 is the same without the sticky
            // bit.
            QCOMPARE(::chmod(QFile::encodeName(top + u"/.Trash"_s).constData(),
                             shared == u"sticky"_s ? 01777 : 0777),
                     0);
        } else if (shared == u"link"_s) {
            QDir().mkpath(top + u"/elsewhere"_s);
            ::chmod(QFile::encodeName(top + u"/elsewhere"_s).constData(), 01777);
            // The link target is sticky, so only the fact that it is a link should rule it out.
            QCOMPARE(::symlink("elsewhere", QFile::encodeName(top + u"/.Trash"_s).constData()), 0);
        }
        const QString item = Fixtures::makeFile(top + u"/photos/ä 1.jpg"_s, "jpeg");
        FileOps ops;
        int error = -1;
        const TrashCan::Trashed trashed = trash(ops, item, &error);
        QCOMPARE(error, 0);
        const QString folder = top + u'/' + expected;
        QCOMPARE(QFile::decodeName(trashed.path), folder + u"/files/ä 1.jpg"_s);
        QCOMPARE(Fixtures::readAll(QFile::decodeName(trashed.path)), QByteArray("jpeg"));
        // On a volume's own trash the path is relative to the volume's top folder.
        QCOMPARE(Fixtures::readAll(folder + u"/info/ä 1.jpg.trashinfo"_s), infoFor("photos/%C3%A4%201.jpg"));
        // The volume trash folder must not be readable or writable by others.
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(!QFileInfo::exists(item));
    }

    void volumeWithoutUsableTrashCopiesIntoTheHomeTrash()
    {
        QTemporaryDir dir;
        const QString top = dir.filePath(u"volume"_s);
        Fixtures::TmpfsMount mount(top);
        if (!mount.isMounted())
            QSKIP("A tmpfs cannot be mounted here (needs the superuser or a user namespace).");
        const QString item = Fixtures::makeFile(top + u"/big.iso"_s, "iso");
        HookedOps ops;
        // The hook fails with EACCES when making any folder whose path contains "/.Trash" outside
        // ".local", so both volume trash forms fail while the home trash can still be made.
        ops.hook = [](HookedOps::Step step, const QByteArray &path, const QByteArray &) {
            return step == HookedOps::MakeFolder && path.contains("/.Trash") && !path.contains("/.local/")
                       ? EACCES
                       : 0;
        };
        int error = -1;
        const TrashCan::Trashed trashed = trash(ops, item, &error);
        QCOMPARE(error, 0);
        // The item is copied into the home trash and then removed from the volume.
        QCOMPARE(QFile::decodeName(trashed.path), homeTrash() + u"/files/big.iso"_s);
        QCOMPARE(Fixtures::readAll(QFile::decodeName(trashed.path)), QByteArray("iso"));
        QCOMPARE(Fixtures::readAll(QFile::decodeName(trashed.infoPath)),
                 infoFor(QFile::encodeName(item).toPercentEncoding("/")));
        QVERIFY(!QFileInfo::exists(item));
    }

    void aTrashThatCannotBeMadeLeavesTheItem()
    {
        const QString item = Fixtures::makeFile(m_home.filePath(u"keep.txt"_s), "keep");
        HookedOps ops;
        ops.hook = [](HookedOps::Step step, const QByteArray &path, const QByteArray &) {
            // The hook makes the .trashinfo write fail with ENOSPC.
            return step == HookedOps::WriteNewFile && path.contains("/info/") ? ENOSPC : 0;
        };
        // Starts at 0 so that the check for ENOSPC shows the failure code was passed back.
        int error = 0;
        QString message;
        const TrashCan::Trashed trashed = trash(ops, item, &error, &message);
        QCOMPARE(error, ENOSPC);
        QVERIFY(!message.isEmpty());
        QVERIFY(trashed.path.isEmpty());
        // The move stops before the item is touched, so it stays in place with its content.
        QCOMPARE(Fixtures::readAll(item), QByteArray("keep"));
    }

    void trashInfoIsPercentEncodedLocalTime()
    {
        const QDateTime when(QDate(2026, 12, 7), QTime(9, 5, 3), Qt::LocalTime);
        QCOMPARE(
            TrashCan::trashInfo(QFile::encodeName(u"/home/ä b/100%.txt"_s), when),
            QByteArray("[Trash Info]\nPath=/home/%C3%A4%20b/100%25.txt\nDeletionDate=2026-12-07T09:05:03\n"));
    }

    void applicationFilesMoveIntoTheHomeTrashWithoutOverwriting()
    {
        FileOps ops;
        // Built without a trash path, this TrashCan finds the home trash from HOME, which is the
        // temporary home here.
        TrashCan can(ops);
        const QString trash = can.homeTrash();
        QCOMPARE(trash, m_home.filePath(u".local/share/Trash"_s));
        QCOMPARE(QFile::permissions(trash) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        const QString first = Fixtures::makeFile(m_home.filePath(u"Desktop/report \"final\".txt"_s), "one");
        const QString second =
            Fixtures::makeFile(m_home.filePath(u"Documents/report \"final\".txt"_s), "two");
        const Result<QString> a = can.moveToTrash(first);
        QVERIFY2(a.ok(), qPrintable(a.error()));
        const Result<QString> b = can.moveToTrash(second);
        QVERIFY2(b.ok(), qPrintable(b.error()));
        QCOMPARE(*a, trash + u"/files/report \"final\".txt"_s);
        // The second file with the same name gets the " 2" form.
        QCOMPARE(*b, trash + u"/files/report \"final\" 2.txt"_s);
        QCOMPARE(Fixtures::readAll(*a), QByteArray("one"));
        QCOMPARE(Fixtures::readAll(*b), QByteArray("two"));
        QVERIFY(!QFile::exists(first) && !QFile::exists(second));
        const QByteArray info = Fixtures::readAll(trash + u"/info/report \"final\" 2.txt.trashinfo"_s);
        QVERIFY2(info.contains(QByteArray("Path=" + QUrl::toPercentEncoding(second, "/") + "\n")),
                 info.constData());
    }

    void anOrphanInFilesIsNeverReplaced()
    {
        FileOps ops;
        TrashCan can(ops);
        const QString trash = can.homeTrash();
        // An item in files/ without its .trashinfo (left by a crash): its name is not free.
        const QString orphan = Fixtures::makeFile(trash + u"/files/notes.md"_s, "orphan");
        const QString path = Fixtures::makeFile(m_home.filePath(u"notes.md"_s), "new");
        const Result<QString> moved = can.moveToTrash(path);
        QVERIFY(moved.ok());
        // The orphan takes the name "notes.md", so the new item becomes "notes 2.md" and the
        // orphan is not overwritten.
        QCOMPARE(*moved, trash + u"/files/notes 2.md"_s);
        QCOMPARE(Fixtures::readAll(orphan), QByteArray("orphan"));
        QVERIFY(!QFile::exists(trash + u"/info/notes.md.trashinfo"_s));
    }

    void linksAndFoldersMoveAsThemselves()
    {
        FileOps ops;
        TrashCan can(ops);
        const QString target = Fixtures::makeFile(m_home.filePath(u"target.txt"_s), "target");
        const QString link = m_home.filePath(u"link"_s);
        QVERIFY(QFile::link(target, link));
        const Result<QString> moved = can.moveToTrash(link);
        QVERIFY(moved.ok());
        // The link is moved as a link and its target stays in place.
        QVERIFY(QFileInfo(*moved).isSymLink());
        QCOMPARE(Fixtures::readAll(target), QByteArray("target"));

        const QString folder = m_home.filePath(u"Old Folder"_s);
        QVERIFY(QDir().mkpath(folder + u"/inner"_s));
        const Result<QString> dir = can.moveToTrash(folder);
        QVERIFY(dir.ok());
        QVERIFY(QFileInfo(*dir + u"/inner"_s).isDir());
    }

    void missingItemsAreAnError()
    {
        FileOps ops;
        // Moving a path that does not exist fails, and the error text names that path.
        const Result<QString> moved = TrashCan(ops).moveToTrash(m_home.filePath(u"nothing here"_s));
        QVERIFY(!moved.ok());
        QVERIFY(moved.error().contains(u"nothing here"_s));
    }
};

QTEST_GUILESS_MAIN(TestTrashCan)
#include "tst_trashcan.moc"
