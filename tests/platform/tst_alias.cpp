// Alias records on real folders: found where they were, after a move, after a rename, and not
// found when gone.

#include "Alias.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Each test makes its own home under one temporary root, creates an alias to a folder there,
// changes the file system, then checks what Alias::resolve reports. m_root outlives all tests;
// m_case numbers the homes so no two tests touch the same folders.
class TestAlias : public QObject
{
    Q_OBJECT

private:
    // Created once for the whole run and removed, with everything under it, when the test object
    // is destroyed.
    QTemporaryDir m_root;
    QString m_home;
    int m_case = 0;

    QString freshHome()
    {
        // Pre-increment, so the first home is home1. A failed mkpath surfaces later, in the
        // callers' own QVERIFY(mkpath(...)) checks.
        const QString home = m_root.filePath(QStringLiteral("home%1").arg(++m_case));
        QDir().mkpath(home);
        return home;
    }

    static bool mkpath(const QString &path) { return QDir().mkpath(path); }
    static bool move(const QString &from, const QString &to) { return QDir().rename(from, to); }

    // An alias record of the original platform, version 2, carrying a POSIX path (tag 18) and
    // the volume's mount point (tag 19).
    static QByteArray foreignAlias(const QByteArray &posixPath, const QByteArray &volume)
    {
        // 150 zero bytes form the fixed part. Bytes 4-5 hold the total size and bytes 6-7 the
        // version, both big-endian.
        QByteArray bytes(150, '\0');
        auto put16 = [&bytes](int at, quint16 v) { qToBigEndian<quint16>(v, bytes.data() + at); };
        put16(6, 2);
        // Each field is a 2-byte tag, a 2-byte length, then the data, plus one pad byte when the
        // length is odd so the next field starts at an even offset.
        auto field = [&bytes](qint16 tag, const QByteArray &data) {
            QByteArray head(4, '\0');
            qToBigEndian<qint16>(tag, head.data());
            qToBigEndian<quint16>(quint16(data.size()), head.data() + 2);
            bytes += head + data;
            if (data.size() & 1)
                bytes += '\0';
        };
        // A tag-2 field the tests never check, placed first so the reader must skip a field to
        // reach tags 18 and 19.
        field(2, "Macintosh HD:Users:someone:Odd");
        field(18, posixPath);
        field(19, volume);
        // Four terminating bytes close the list of fields.
        bytes += QByteArray("\xff\xff\x00\x00", 4);
        // Written last because the size has to cover every field and the terminator appended
        // above.
        put16(4, quint16(bytes.size()));
        return bytes;
    }

private slots:
    // Every test builds under m_root, so the run stops here if the temporary directory could not
    // be made.
    void initTestCase() { QVERIFY(m_root.isValid()); }

    void foundUnchangedWhereItWas()
    {
        const QString home = freshHome();
        // A name with spaces and non-ASCII punctuation, so the alias must carry such names
        // exactly.
        const QString folder = home + QStringLiteral("/Documents/Old Reports – 2024");
        QVERIFY(mkpath(folder));
        const QByteArray bytes = Alias::create(folder, home);
        const Alias::Resolution r = Alias::resolve(bytes, folder, home);
        QCOMPARE(r.outcome, Alias::Resolution::Outcome::Unchanged);
        QCOMPARE(r.path, folder);
    }

    void aReferenceIsRelativeToHome()
    {
        const QString home = freshHome();
        QVERIFY(mkpath(home + QStringLiteral("/Desktop/Inbox")));
        const QByteArray bytes = Alias::create(home + QStringLiteral("/Desktop/Inbox"), home);
        // The whole home folder moves (a new account name, a restored disk): the reference is
        // read relative to the new home.
        const QString newHome = m_root.filePath(QStringLiteral("renamed-home"));
        QVERIFY(move(home, newHome));
        // An empty stored path leaves only the alias's own data to find the folder from.
        const Alias::Resolution r = Alias::resolve(bytes, QString(), newHome);
        QVERIFY(r.found());
        QCOMPARE(r.path, newHome + QStringLiteral("/Desktop/Inbox"));
    }

    void foundAgainAfterARenameOrAMove_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Each row gives the folder relative to home before and after the move. One target carries
        // accents and double quotes.
        QTest::newRow("renamed") << QStringLiteral("Downloads/Stuff")
                                 << QStringLiteral("Downloads/Stuff (old)");
        QTest::newRow("moved into a sibling")
            << QStringLiteral("Downloads/Stuff") << QStringLiteral("Downloads/Archive/Stuff");
        QTest::newRow("moved up and renamed")
            << QStringLiteral("Downloads/Stuff") << QStringLiteral("Déjà vu \"quoted\"");
        QTest::newRow("moved to another branch")
            << QStringLiteral("Downloads/Stuff") << QStringLiteral("Documents/2026/Stuff");
    }

    void foundAgainAfterARenameOrAMove()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const QString home = freshHome();
        // QDir::rename does not create parent folders, so every row's destination parent must
        // exist before the move.
        QVERIFY(mkpath(home + QStringLiteral("/Downloads/Archive")));
        QVERIFY(mkpath(home + QStringLiteral("/Documents/2026")));
        const QString oldPath = home + u'/' + from;
        const QString newPath = home + u'/' + to;
        QVERIFY(mkpath(oldPath));
        const QByteArray bytes = Alias::create(oldPath, home);
        QVERIFY(move(oldPath, newPath));

        // The stored path no longer exists, so the new location can only come from the alias's
        // search.
        const Alias::Resolution r = Alias::resolve(bytes, oldPath, home);
        QCOMPARE(r.outcome, Alias::Resolution::Outcome::Updated);
        QCOMPARE(r.path, newPath);
    }

    // The folders of one database are resolved with one cache of listings: each search must still
    // find its own folder (not the one a listing was read for), one gone must not be found, and
    // the limits still count the entries of listings read before.
    void searchesSharingListingsFindEachTheirOwn()
    {
        const QString home = freshHome();
        QStringList oldPaths;
        QList<QByteArray> aliases;
        for (const QString &name :
             {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gone")}) {
            const QString path = home + QStringLiteral("/Watched/") + name;
            QVERIFY(mkpath(path));
            oldPaths.append(path);
            aliases.append(Alias::create(path, home));
        }
        QVERIFY(mkpath(home + QStringLiteral("/Archive/2026")));
        QVERIFY(move(oldPaths[0], home + QStringLiteral("/Archive/2026/Alpha moved")));
        QVERIFY(move(oldPaths[1], home + QStringLiteral("/Archive/Beta moved")));
        QVERIFY(QDir(oldPaths[2]).removeRecursively());

        // Shared by the three resolves below, so later searches reuse listings that earlier ones
        // read.
        Alias::SearchCache cache;
        const Alias::Resolution alpha = Alias::resolve(aliases[0], oldPaths[0], home, {}, &cache);
        const Alias::Resolution beta = Alias::resolve(aliases[1], oldPaths[1], home, {}, &cache);
        const Alias::Resolution gone = Alias::resolve(aliases[2], oldPaths[2], home, {}, &cache);
        QCOMPARE(alpha.path, home + QStringLiteral("/Archive/2026/Alpha moved"));
        QCOMPARE(beta.path, home + QStringLiteral("/Archive/Beta moved"));
        QVERIFY(!gone.found());

        Alias::SearchLimits tight;
        tight.maxEntries = 2; // Watched's and home's first entries: Archive/2026 lies beyond
        QVERIFY(!Alias::resolve(aliases[0], oldPaths[0], home, tight, &cache).found());
        // The same limit without a cache must fail as well: reusing listings must not let a search
        // see further than it could alone.
        QVERIFY(!Alias::resolve(aliases[0], oldPaths[0], home, tight).found());
    }

    void notFoundWhenGone()
    {
        const QString home = freshHome();
        const QString folder = home + QStringLiteral("/Temp/Gone");
        QVERIFY(mkpath(folder));
        const QByteArray bytes = Alias::create(folder, home);
        QVERIFY(QDir(folder).removeRecursively());
        const Alias::Resolution r = Alias::resolve(bytes, folder, home);
        QVERIFY(!r.found());
        QVERIFY(r.path.isEmpty());
    }

    void aFileInThePlaceIsNotTheFolder()
    {
        const QString home = freshHome();
        const QString folder = home + QStringLiteral("/Inbox");
        QVERIFY(mkpath(folder));
        const QByteArray bytes = Alias::create(folder, home);
        // Replaced by an empty regular file of the same name, which must not count as the folder.
        QVERIFY(QDir().rmdir(folder));
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!Alias::resolve(bytes, folder, home).found());
    }

    void aReplacedFolderIsTakenButReported()
    {
        const QString home = freshHome();
        const QString folder = home + QStringLiteral("/Inbox");
        QVERIFY(mkpath(folder));
        const QByteArray bytes = Alias::create(folder, home);
        QVERIFY(QDir().rmdir(folder));
        // The file system hands the freed inode to the next folder made. Its birth time tells it
        // apart, at the resolution of the kernel's clock tick.
        QTest::qSleep(30);
        QVERIFY(mkpath(home + QStringLiteral("/placeholder")));
        QVERIFY(mkpath(folder));
        // The path is unchanged, yet the outcome is Updated: the folder found is reported as not
        // being the one recorded.
        const Alias::Resolution r = Alias::resolve(bytes, folder, home);
        QCOMPARE(r.outcome, Alias::Resolution::Outcome::Updated);
        QCOMPARE(r.path, folder);
    }

    void unreadableBytesFallBackOnTheStoredPath_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("not an alias at all");
        // The length is passed explicitly because the bytes contain zeros, where a plain C string
        // would end early.
        QTest::newRow("another property list")
            << QByteArray("bplist00\x08\x08\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00"
                          "\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00"
                          "\x00\x00\x00\x00\x00\x00\x00\x09",
                          42);
    }

    void unreadableBytesFallBackOnTheStoredPath()
    {
        QFETCH(QByteArray, bytes);
        const QString home = freshHome();
        const QString folder = home + QStringLiteral("/Pictures");
        QVERIFY(mkpath(folder));
        // When the bytes cannot be read, a folder at the stored path is taken and reported as
        // Updated. A missing folder or an empty stored path yields no result.
        const Alias::Resolution r = Alias::resolve(bytes, folder, home);
        QCOMPARE(r.outcome, Alias::Resolution::Outcome::Updated);
        QCOMPARE(r.path, folder);
        QVERIFY(!Alias::resolve(bytes, home + QStringLiteral("/Nope"), home).found());
        QVERIFY(!Alias::resolve(bytes, QString(), home).found());
    }

    void foreignAliasBytesAreReadForTheirPath()
    {
        const QString home = freshHome();
        const QString folder = home + QStringLiteral("/Odd");
        QVERIFY(mkpath(folder));
        // The path goes in the filesystem's own 8-bit encoding. With the volume "/", the path is
        // used as it stands.
        const QByteArray bytes = foreignAlias(QFile::encodeName(folder), "/");
        QCOMPARE(Alias::pathFromForeignAlias(bytes), folder);
        // The stored path does not exist, so the found folder comes from the path carried in the
        // record.
        const Alias::Resolution r = Alias::resolve(bytes, QStringLiteral("/stored/elsewhere"), home);
        QCOMPARE(r.outcome, Alias::Resolution::Outcome::Updated);
        QCOMPARE(r.path, folder);

        // On another volume the mount point comes first.
        QCOMPARE(Alias::pathFromForeignAlias(foreignAlias("/Photos/2001", "/Volumes/Backup")),
                 QStringLiteral("/Volumes/Backup/Photos/2001"));
        // A record whose size field lies beyond its bytes is not read.
        QByteArray cut = foreignAlias("/x", "/");
        // field(19, "/") took 4 + 1 + 1 pad = 6 bytes, and the terminator 4 more. Chopping 10
        // removes exactly both, while the size written at offset 4 still counts them.
        cut.chop(10);
        QVERIFY(Alias::pathFromForeignAlias(cut).isEmpty());
    }

    void theSearchIsBounded()
    {
        const QString home = freshHome();
        const QString folder = home + QStringLiteral("/a/Target");
        QVERIFY(mkpath(folder));
        const QByteArray bytes = Alias::create(folder, home);
        // Moved deeper than the search goes.
        QVERIFY(mkpath(home + QStringLiteral("/a/1/2/3/4")));
        // Target ends up six levels below home, five below its old parent a.
        QVERIFY(move(folder, home + QStringLiteral("/a/1/2/3/4/Target")));
        Alias::SearchLimits limits;
        limits.depth = 2;
        QVERIFY(!Alias::resolve(bytes, folder, home, limits).found());
        limits.depth = 6;
        QCOMPARE(Alias::resolve(bytes, folder, home, limits).path,
                 home + QStringLiteral("/a/1/2/3/4/Target"));
        // Two entries are too few to reach Target even at depth 6, so the entry count limits on
        // its own.
        limits.maxEntries = 2;
        QVERIFY(!Alias::resolve(bytes, folder, home, limits).found());
    }
};

// Runs with a core application object only, since the tests need no GUI.
QTEST_GUILESS_MAIN(TestAlias)
#include "tst_alias.moc"
