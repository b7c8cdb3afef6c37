// Listing a watched folder on real files: what is an item with and without deep checking, and
// what is left alone (hidden names, partial downloads, pipes, sockets, other mounts, the "Moved
// To" folder), and that unreadable or vanishing entries are reported while the walk goes on.

#include "CheckFixtures.h"
#include "Scanner.h"

#include <QTest>

#include <QThread>

#include <mutex>

#include <sys/socket.h>
#include <sys/un.h>

using namespace Qt::StringLiterals;

// Refuses to open any folder named "locked" and to stat any entry named "gone.txt" or
// "broken.txt", the same way from whichever thread it is called: a walk with helpers sees the
// same failures as one without.
class RefusingOps : public FileOps
{
public:
    int openFolder(int parentFd, const QByteArray &name, bool noFollow, int *fdOut) override
    {
        return name.endsWith("/locked") ? EACCES : FileOps::openFolder(parentFd, name, noFollow, fdOut);
    }
    int statAt(int folderFd, const QByteArray &name, FileStat *out) override
    {
        if (name == "gone.txt")
            return ENOENT;
        if (name == "broken.txt")
            return EIO;
        return FileOps::statAt(folderFd, name, out);
    }
};

// Notes the threads its stats were asked from.
class ThreadNotingOps : public FileOps
{
public:
    int statAt(int folderFd, const QByteArray &name, FileStat *out) override
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            threads.insert(QThread::currentThread());
        }
        return FileOps::statAt(folderFd, name, out);
    }
    std::mutex mutex;
    QSet<QThread *> threads;
};

class TestScanner : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_root;

    Scanner::FileId idOf(const QString &relative)
    {
        struct stat st = {};
        ::stat(QFile::encodeName(m_root + relative).constData(), &st);
        return {quint64(st.st_dev), quint64(st.st_ino)};
    }

    struct Listing
    {
        QStringList items; // relative paths, sorted; partial downloads end in " (partial)"
        QStringList notes;
        bool ok = false;
    };

    Listing list(FileOps &ops, const Scanner::Settings &settings, const QString &root = {})
    {
        Listing listing;
        Scanner scanner(ops);
        const QString top = root.isEmpty() ? m_root : root;
        const Status status = scanner.scan(
            QFile::encodeName(top), settings,
            [&](const Scanner::Entry &entry) {
                listing.items.append(QFile::decodeName(entry.path).mid(top.size()) +
                                     (entry.partialDownload ? u" (partial)"_s : QString()));
            },
            [&](const QString &note) { listing.notes.append(note); });
        listing.ok = status.ok();
        listing.items.sort();
        return listing;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.filePath(u"watched"_s);
        using Fixtures::makeFile;
        makeFile(m_root + u"/a.txt"_s);
        makeFile(m_root + u"/.hidden"_s);
        makeFile(m_root + u"/.cache/x.txt"_s);
        makeFile(m_root + u"/sub/b.txt"_s);
        makeFile(m_root + u"/sub/deeper/c.txt"_s);
        makeFile(m_root + u"/film.mkv.part"_s);
        makeFile(m_root + u"/Moved/m.txt"_s);
        makeFile(m_root + u"/holder/other.txt"_s);
        makeFile(m_root + u"/holder/Moved2/y.txt"_s);
        makeFile(m_dir.filePath(u"outside/secret.txt"_s));
        QCOMPARE(::symlink("sub", QFile::encodeName(m_root + u"/link"_s).constData()), 0);
        QCOMPARE(::symlink("../outside", QFile::encodeName(m_root + u"/sub/out"_s).constData()), 0);
        QCOMPARE(::symlink("nowhere", QFile::encodeName(m_root + u"/dead"_s).constData()), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(m_root + u"/pipe"_s).constData(), 0600), 0);
        const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(sock >= 0);
        struct sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = QFile::encodeName(m_root + u"/sock"_s);
        QVERIFY(size_t(socketPath.size()) < sizeof(address.sun_path));
        std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        QCOMPARE(::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
        ::close(sock);
    }

    void items_data()
    {
        QTest::addColumn<bool>("deep");
        QTest::addColumn<QStringList>("expected");
        // Links are items, never followed: "link" (to a folder) is not entered, "sub/out" does
        // not lead outside. The "Moved To" folders and the folder holding one are never items.
        QTest::newRow("direct entries")
            << false
            << QStringList{u"/a.txt"_s, u"/dead"_s, u"/film.mkv.part (partial)"_s, u"/link"_s, u"/sub"_s};
        QTest::newRow("deep checking")
            << true
            << QStringList{
                   u"/a.txt"_s, u"/dead"_s,      u"/film.mkv.part (partial)"_s, u"/holder/other.txt"_s,
                   u"/link"_s,  u"/sub/b.txt"_s, u"/sub/deeper/c.txt"_s,        u"/sub/out"_s};
    }

    void items()
    {
        QFETCH(bool, deep);
        QFETCH(QStringList, expected);
        Scanner::Settings settings;
        settings.deep = deep;
        for (const QString &avoided : {u"/Moved"_s, u"/holder/Moved2"_s}) {
            settings.neverEnter.insert(idOf(avoided));
            settings.neverItems.insert(idOf(avoided));
        }
        settings.neverItems.insert(idOf(u"/holder"_s));
        FileOps ops;
        const Listing listing = list(ops, settings);
        QVERIFY(listing.ok);
        QCOMPARE(listing.items, expected);
        QCOMPARE(listing.notes, QStringList());
    }

    void partialDownloads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("partial");
        for (const char *name : {"a.part", "a.PART", "b.crdownload", "Unconfirmed 1.crdownload", "c.download",
                                 "d.partial", "e.opdownload", "f.!qB", "g.!ut", "h.aria2", "i.filepart"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char *name : {"a.b.PaRt", "x..part"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char *name :
             {"part", ".part", "a.partx", "a.part.txt", "report.pdf", "a.tmp", "download", "a.", "a.parts",
              ".!qb", "a.!q", "Ä.!qb2", "a.cart", "b.bad", "c.taut", "d.jpal", "e.a2", "f.pqb"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }

    void partialDownloads()
    {
        QFETCH(QString, name);
        QFETCH(bool, partial);
        QCOMPARE(Scanner::isPartialDownload(name.toUtf8()), partial);
    }

    void keptPathsStayAsListed_data()
    {
        QTest::addColumn<bool>("trailingSlash");
        QTest::newRow("folder") << false;
        QTest::newRow("folder given with a slash") << true;
    }

    // The walk makes each path in a buffer it reuses: a caller that keeps the paths (as the plan
    // does) must find each as it was listed, whatever the lengths of the names that followed.
    void keptPathsStayAsListed()
    {
        QFETCH(bool, trailingSlash);
        QTemporaryDir dir;
        const QString root = dir.filePath(u"w"_s);
        const QStringList names{u"a"_s,     QString(200, u'l'),           u"b"_s,
                                u"sub/c"_s, u"sub/" + QString(120, u'm'), u"sub/deeper/d"_s,
                                u"e"_s};
        for (const QString &name : names)
            Fixtures::makeFile(root + u'/' + name);
        Scanner::Settings settings;
        settings.deep = true;
        FileOps ops;
        QList<QByteArray> kept;
        QStringList nameParts;
        const QByteArray top = QFile::encodeName(root) + (trailingSlash ? "/" : "");
        const Status status = Scanner(ops).scan(top, settings,
                                                [&](const Scanner::Entry &entry) {
                                                    kept.append(entry.path);
                                                    nameParts.append(QFile::decodeName(entry.name()));
                                                },
                                                {});
        QVERIFY(status.ok());
        QStringList paths;
        for (const QByteArray &path : std::as_const(kept))
            paths.append(QFile::decodeName(path));
        QStringList expected;
        for (const QString &name : names)
            expected.append(root + u'/' + name);
        paths.sort();
        expected.sort();
        QCOMPARE(paths, expected);
        for (qsizetype i = 0; i < kept.size(); ++i)
            QVERIFY(QFile::decodeName(kept.at(i)).endsWith(u'/' + nameParts.at(i)));
    }

    void helpersKeepTheOrderOfOneWalk_data()
    {
        QTest::addColumn<int>("helpers");
        QTest::addColumn<int>("stopAfter"); // items; 0: never stopped
        for (int helpers : {1, 3}) {
            QTest::addRow("%d helpers", helpers) << helpers << 0;
            QTest::addRow("%d helpers, stopped", helpers) << helpers << 300;
        }
    }

    // Helpers list folders ahead, in another order; the caller must still get every item and note
    // in the order of a walk without them, also around folders that cannot be opened, entries
    // that cannot be read, a folder too large to be held (listed again by the walk) and a walk
    // stopped early while the helpers are busy.
    void helpersKeepTheOrderOfOneWalk()
    {
        QFETCH(int, helpers);
        QFETCH(int, stopAfter);
        // Made once for all rows: thousands of files take a while on some disks.
        static QTemporaryDir dir;
        const QString root = dir.filePath(u"w"_s);
        if (!QFileInfo::exists(root)) {
            int n = 0;
            for (int a = 0; a < 6; ++a) {
                for (int b = 0; b < 6; ++b) {
                    const QString folder = root + u"/a%1/b%2"_s.arg(a).arg(b);
                    for (int i = 0; i < 12; ++i)
                        Fixtures::makeFile(folder + u"/f%1.txt"_s.arg(n++));
                    Fixtures::makeFile(folder + (b % 2 ? u"/gone.txt"_s : u"/.hidden/h.txt"_s));
                    Fixtures::makeFile(folder + u"/c/deep.part"_s);
                    if (b == a)
                        Fixtures::makeFile(folder + u"/locked/never.txt"_s);
                }
                Fixtures::makeFile(root + u"/a%1/broken.txt"_s.arg(a));
            }
            for (int i = 0; i < 2100; ++i) // more than a helper holds
                Fixtures::makeFile(root + u"/a3/large/g%1"_s.arg(i));
            Fixtures::makeFile(root + u"/avoided/x.txt"_s);
            QCOMPARE(::symlink("a1", QFile::encodeName(root + u"/a5/b5/link"_s).constData()), 0);
        }
        Scanner::Settings settings;
        settings.deep = true;
        struct stat avoided = {};
        QCOMPARE(::stat(QFile::encodeName(root + u"/avoided"_s).constData(), &avoided), 0);
        settings.neverEnter.insert({quint64(avoided.st_dev), quint64(avoided.st_ino)});

        const auto walk = [&](int withHelpers, QStringList *events) {
            RefusingOps ops;
            Scanner scanner(ops);
            scanner.setHelpers(withHelpers);
            int items = 0;
            return scanner.scan(
                QFile::encodeName(root), settings,
                [&](const Scanner::Entry &entry) {
                    ++items;
                    events->append(QFile::decodeName(entry.path) +
                                   (entry.partialDownload ? u" (partial)"_s : u""_s));
                },
                [&](const QString &note) { events->append(u"note: "_s + note); },
                [&] { return stopAfter > 0 && items >= stopAfter; });
        };
        QStringList alone;
        QStringList helped;
        QVERIFY(walk(0, &alone).ok());
        QVERIFY(walk(helpers, &helped).ok());
        QCOMPARE(helped, alone);
        if (stopAfter > 0) {
            QVERIFY(alone.size() < 1500);
        } else {
            QCOMPARE(alone.filter(u"note: "_s).size(), 6 + 18 + 6); // locked, gone, broken
            QVERIFY(alone.contains(root + u"/a2/b2/c/deep.part (partial)"_s));
            QCOMPARE(alone.filter(u"/a3/large/"_s).size(), 2100);
            QVERIFY(alone.filter(u"never.txt"_s).isEmpty());
            QVERIFY(alone.filter(u"/avoided/"_s).isEmpty());
        }
    }

    // Only the system's own calls are made from other threads: a test's hooks (or any other
    // kind of FileOps) see every call from the caller's thread, in the order of one walk.
    void helpersOnlyWithTheSystemsOwnCalls()
    {
        ThreadNotingOps ops;
        Scanner::Settings settings;
        settings.deep = true;
        QVERIFY(
            Scanner(ops).scan(QFile::encodeName(m_root), settings, [](const Scanner::Entry &) {}, {}).ok());
        QCOMPARE(ops.threads, QSet<QThread *>{QThread::currentThread()});
    }

    void unreadableFolderIsReportedAndTheWalkGoesOn()
    {
        // As the superuser a folder without permissions is still readable, so the refusal is
        // injected where the folder is opened.
        Fixtures::HookedOps ops;
        ops.hook = [](Fixtures::HookedOps::Step step, const QByteArray &path, const QByteArray &) {
            return step == Fixtures::HookedOps::OpenFolder && path.endsWith("/sub/deeper") ? EACCES : 0;
        };
        Scanner::Settings settings;
        settings.deep = true;
        const Listing listing = list(ops, settings);
        QVERIFY(listing.ok);
        QVERIFY(listing.items.contains(u"/sub/b.txt"_s));
        QVERIFY(listing.items.contains(u"/holder/other.txt"_s));
        QVERIFY(!listing.items.contains(u"/sub/deeper/c.txt"_s));
        QCOMPARE(listing.notes.size(), 1);
        QVERIFY2(listing.notes[0].contains(u"deeper"_s) && listing.notes[0].contains(u"cannot be read"_s),
                 qPrintable(listing.notes[0]));
    }

    void vanishedEntryIsReportedAndTheWalkGoesOn()
    {
        Fixtures::HookedOps ops;
        ops.hook = [](Fixtures::HookedOps::Step step, const QByteArray &name, const QByteArray &) {
            return step == Fixtures::HookedOps::Stat && name == "a.txt" ? ENOENT : 0;
        };
        const Listing listing = list(ops, {});
        QVERIFY(listing.ok);
        QVERIFY(!listing.items.contains(u"/a.txt"_s));
        QVERIFY(listing.items.contains(u"/sub"_s));
        QCOMPARE(listing.notes.size(), 1);
        QVERIFY2(listing.notes[0].contains(u"vanished"_s), qPrintable(listing.notes[0]));
    }

    void missingRootIsAnError()
    {
        FileOps ops;
        const Listing listing = list(ops, {}, m_dir.filePath(u"no such folder"_s));
        QVERIFY(!listing.ok);
    }

    void neverEntersAnotherMount_data()
    {
        QTest::addColumn<bool>("deep");
        QTest::newRow("direct entries") << false;
        QTest::newRow("deep checking") << true;
    }

    void neverEntersAnotherMount()
    {
        QFETCH(bool, deep);
        QTemporaryDir dir;
        const QString root = dir.filePath(u"w"_s);
        Fixtures::makeFile(root + u"/here.txt"_s);
        Fixtures::TmpfsMount mount(root + u"/volume"_s);
        if (!mount.isMounted())
            QSKIP("A tmpfs cannot be mounted here (needs the superuser or a user namespace).");
        Fixtures::makeFile(root + u"/volume/there.txt"_s);
        Scanner::Settings settings;
        settings.deep = deep;
        FileOps ops;
        const Listing listing = list(ops, settings, root);
        QVERIFY(listing.ok);
        QCOMPARE(listing.items, QStringList{u"/here.txt"_s});
        QCOMPARE(listing.notes.size(), 1);
        QVERIFY2(listing.notes[0].contains(u"another volume"_s), qPrintable(listing.notes[0]));
    }
};

QTEST_GUILESS_MAIN(TestScanner)
#include "tst_scanner.moc"
