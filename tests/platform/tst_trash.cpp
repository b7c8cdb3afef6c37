// The freedesktop.org home trash, on real files in a temporary home folder.

#include "TestHome.h"
#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>

#include <cerrno>

class TestTrash : public QObject
{
    Q_OBJECT

private:
    // One home serves every test function in this class, so items trashed by earlier tests stay in
    // the trash for later ones; each test uses its own file names.
    TestHome m_home;

    // Creates any missing parent folders. Returns an empty path if the file cannot be opened, and
    // the write result is not checked.
    QString makeFile(const QString &relative, const QByteArray &content)
    {
        const QString path = m_home.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(content);
        return path;
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        // Returns an empty array when the file cannot be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The home trash found from HOME alone, as on a system that sets no XDG folders.
        qunsetenv("XDG_DATA_HOME");
    }

    void numberedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        // Number 1 keeps the name unchanged; from 2 on, " N" goes before the last dot.
        QTest::newRow("first") << QStringLiteral("a.txt") << 1 << QStringLiteral("a.txt");
        QTest::newRow("second") << QStringLiteral("a.txt") << 2 << QStringLiteral("a 2.txt");
        // Only the last dot starts the extension, so "x.tar.gz" becomes "x.tar 3.gz".
        QTest::newRow("two dots") << QStringLiteral("x.tar.gz") << 3 << QStringLiteral("x.tar 3.gz");
        QTest::newRow("no extension") << QStringLiteral("Makefile") << 2 << QStringLiteral("Makefile 2");
        // A name whose only dot is at the start counts as having no extension, so the number goes
        // at the end.
        QTest::newRow("hidden") << QStringLiteral(".profile") << 2 << QStringLiteral(".profile 2");
    }

    void numberedNames()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(QString, expected);
        QCOMPARE(Trash::numberedName(name, number), expected);
    }

    void trashInfoIsPercentEncodedLocalTime()
    {
        const QDateTime when(QDate(2026, 12, 7), QTime(9, 5, 3), Qt::LocalTime);
        QCOMPARE(
            Trash::trashInfo(QStringLiteral("/home/ä b/100%.txt"), when),
            QByteArray("[Trash Info]\nPath=/home/%C3%A4%20b/100%25.txt\nDeletionDate=2026-12-07T09:05:03\n"));
    }

    void movesIntoTheHomeTrashWithoutOverwriting()
    {
        const QString trash = Trash::homeTrash();
        QCOMPARE(trash, m_home.filePath(QStringLiteral(".local/share/Trash")));
        // The trash folder allows no group or other read access.
        QCOMPARE(QFile::permissions(trash) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        const QString first = makeFile(QStringLiteral("Desktop/report \"final\".txt"), "one");
        const QString second = makeFile(QStringLiteral("Documents/report \"final\".txt"), "two");
        const Result<QString> a = Trash::moveToTrash(first);
        QVERIFY2(a.ok(), qPrintable(a.error()));
        const Result<QString> b = Trash::moveToTrash(second);
        QVERIFY2(b.ok(), qPrintable(b.error()));
        QCOMPARE(*a, trash + QStringLiteral("/files/report \"final\".txt"));
        // Both files share a name, so the second one gets the " 2" form.
        QCOMPARE(*b, trash + QStringLiteral("/files/report \"final\" 2.txt"));
        QCOMPARE(read(*a), QByteArray("one"));
        QCOMPARE(read(*b), QByteArray("two"));
        QVERIFY(!QFile::exists(first) && !QFile::exists(second));
        const QByteArray info = read(trash + QStringLiteral("/info/report \"final\" 2.txt.trashinfo"));
        // The Path= line holds the original absolute path, percent-encoded with "/" kept.
        QVERIFY2(info.contains(QByteArray("Path=" + QUrl::toPercentEncoding(second, "/") + "\n")),
                 info.constData());
    }

    void anOrphanInFilesIsNeverReplaced()
    {
        const QString trash = Trash::homeTrash();
        // An item in files/ without its .trashinfo (left by a crash): its name is not free.
        QFile orphan(trash + QStringLiteral("/files/notes.md"));
        QVERIFY(orphan.open(QIODevice::WriteOnly));
        orphan.write("orphan");
        orphan.close();
        const QString path = makeFile(QStringLiteral("notes.md"), "new");
        const Result<QString> moved = Trash::moveToTrash(path);
        QVERIFY(moved.ok());
        // files/notes.md has no .trashinfo, but the name still counts as taken, so the new item
        // becomes "notes 2.md" and the orphan keeps its content.
        QCOMPARE(*moved, trash + QStringLiteral("/files/notes 2.md"));
        QCOMPARE(read(orphan.fileName()), QByteArray("orphan"));
        QVERIFY(!QFile::exists(trash + QStringLiteral("/info/notes.md.trashinfo")));
    }

    void linksAndFoldersMoveAsThemselves()
    {
        const QString target = makeFile(QStringLiteral("target.txt"), "target");
        const QString link = m_home.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(target, link));
        const Result<QString> moved = Trash::moveToTrash(link);
        QVERIFY(moved.ok());
        // The link itself is moved, so the trashed item is still a link and its target is
        // untouched.
        QVERIFY(QFileInfo(*moved).isSymLink());
        QCOMPARE(read(target), QByteArray("target"));

        const QString folder = m_home.filePath(QStringLiteral("Old Folder"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/inner")));
        const Result<QString> dir = Trash::moveToTrash(folder);
        QVERIFY(dir.ok());
        // A folder moves with its contents.
        QVERIFY(QFileInfo(*dir + QStringLiteral("/inner")).isDir());
    }

    void missingItemsAreAnError()
    {
        const Result<QString> moved = Trash::moveToTrash(m_home.filePath(QStringLiteral("nothing here")));
        QVERIFY(!moved.ok());
        QVERIFY(moved.error().contains(QStringLiteral("nothing here")));
    }

    void renameNeverReplaces()
    {
        const QString a = makeFile(QStringLiteral("r/a"), "a");
        const QString b = makeFile(QStringLiteral("r/b"), "b");
        // Returns an errno value instead of replacing: EEXIST when the target exists, and 0 on
        // success, after which the source is gone.
        QCOMPARE(Trash::renameNoReplace(a, b), EEXIST);
        QCOMPARE(read(b), QByteArray("b"));
        QCOMPARE(Trash::renameNoReplace(a, m_home.filePath(QStringLiteral("r/c"))), 0);
        QVERIFY(!QFile::exists(a));
    }
};

QTEST_GUILESS_MAIN(TestTrash)
#include "tst_trash.moc"
