// The file-system calls everything else builds on, on real files: a rename that never replaces,
// the one folder listing (every entry once, from the start, leaving the caller's descriptor
// open), and making a folder with its parents.

#include "FileFixtures.h"

#include <QTest>

#include <algorithm>
#include <cerrno>

#include <dirent.h>

using namespace Qt::StringLiterals;

// Each slot runs against real files, and a failed call reports an errno value, with 0 for success.
// m_home is one temporary folder shared by the whole object, so slots that write into it use names
// of their own, while slots that need an empty folder make a fresh QTemporaryDir.
class TestFileOps : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

private slots:
    // Renaming a onto the existing b must answer EEXIST and leave b's content as it was. Renaming
    // a to the free name r/c succeeds with 0 and removes a.
    void renameNeverReplaces()
    {
        const QByteArray a = QFile::encodeName(Fixtures::makeFile(m_home.filePath(u"r/a"_s), "a"));
        const QByteArray b = QFile::encodeName(Fixtures::makeFile(m_home.filePath(u"r/b"_s), "b"));
        FileOps ops;
        QCOMPARE(ops.renameNoReplace(a, b), EEXIST);
        QCOMPARE(Fixtures::readAll(QFile::decodeName(b)), QByteArray("b"));
        QCOMPARE(ops.renameNoReplace(a, QFile::encodeName(m_home.filePath(u"r/c"_s))), 0);
        QVERIFY(!QFile::exists(QFile::decodeName(a)));
    }

    // stopAfter makes the callback return false once that many entries have been seen. The "empty"
    // row checks that a listing with no entries still starts and succeeds.
    void listsEveryEntryOnce_data()
    {
        QTest::addColumn<QByteArrayList>("names");
        QTest::addColumn<int>("stopAfter"); // the entry after which the caller says stop; 0: never
        QTest::newRow("empty") << QByteArrayList() << 0;
        QTest::newRow("files, a folder and a link") << QByteArrayList{"a.txt", "folder", "link", "z"} << 0;
        QTest::newRow("hidden and odd names")
            << QByteArrayList{".hidden", "..two dots", "line\nbreak", "not UTF-8 \xe9"} << 0;
        QTest::newRow("stopped early") << QByteArrayList{"1", "2", "3", "4", "5"} << 2;
        // More entries than one read of the folder returns.
        QByteArrayList many;
        for (int i = 0; i < 1500; ++i)
            many.append(QByteArray("a name long enough to fill the buffer sooner ") + QByteArray::number(i));
        QTest::newRow("more than one read") << many << 0;
    }

    // The names "folder" and "link" become a directory and a symlink to a.txt. Every other name
    // becomes a regular file whose content is its own name.
    void listsEveryEntryOnce()
    {
        QFETCH(QByteArrayList, names);
        QFETCH(int, stopAfter);
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        for (const QByteArray &name : names) {
            const QByteArray path = folder + '/' + name;
            if (name == "folder")
                QCOMPARE(::mkdir(path.constData(), 0700), 0);
            else if (name == "link")
                QCOMPARE(::symlink("a.txt", path.constData()), 0);
            else
                QVERIFY(FileOps().writeNewFile(path, name, false) == 0);
        }
        FileOps ops;
        int fd = -1;
        // The test owns this descriptor. Both listings below use it, and the test closes it itself
        // after checking that it is still open.
        QCOMPARE(ops.openFolder(AT_FDCWD, folder, true, &fd), 0);
        // Twice over the same descriptor: each listing starts from the beginning.
        for (int round = 0; round < 2; ++round) {
            QByteArrayList seen;
            bool begun = false;
            const int error = ops.listFolder(
                fd,
                [&](const FileOps::FolderEntry &entry) {
                    seen.append(entry.name);
                    // The folder's descriptor serves calls relative to it during the listing.
                    FileStat st;
                    // DT_UNKNOWN is allowed because not every file system fills in the entry type.
                    // The type is compared with stat only when it is known, and a mismatch is
                    // recorded as an extra entry so the final comparison fails.
                    if (ops.statAt(entry.folderFd, entry.name, &st) != 0)
                        seen.append("(no stat)");
                    else if (entry.type != DT_UNKNOWN && (entry.type == DT_DIR) != st.isDirectory())
                        seen.append("(wrong type)");
                    // Returning true asks for more entries. With stopAfter 2, the first entry
                    // gives 1 < 2 and the listing goes on; the second gives 2 < 2, which is false,
                    // and the listing stops with exactly two names seen.
                    return stopAfter == 0 || seen.size() < stopAfter;
                },
                &begun);
            QCOMPARE(error, 0);
            // begun is set even for an empty folder, where the callback never runs.
            QVERIFY(begun);
            if (stopAfter > 0) {
                QCOMPARE(seen.size(), stopAfter);
                continue;
            }
            // Both lists are sorted because a folder listing comes in no fixed order.
            std::sort(seen.begin(), seen.end());
            QByteArrayList expected = names;
            std::sort(expected.begin(), expected.end());
            QCOMPARE(seen, expected); // neither "." nor ".."
        }
        // The caller's descriptor is still open.
        QVERIFY(::fcntl(fd, F_GETFD) >= 0);
        ::close(fd);
        // QTemporaryDir cannot remove a name that is not UTF-8.
        for (const QByteArray &name : names)
            ::unlink(QByteArray(folder + '/' + name).constData());
    }

    // A regular file's descriptor must be refused with ENOTDIR before any entry is reported. begun
    // starts as true, so the check that it ends false proves listFolder reset it.
    void aFileCannotBeListed()
    {
        const QByteArray file = QFile::encodeName(Fixtures::makeFile(m_home.filePath(u"plain.txt"_s), "x"));
        const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        bool begun = true;
        int calls = 0;
        const int error = FileOps().listFolder(
            fd,
            [&](const FileOps::FolderEntry &) {
                ++calls;
                return true;
            },
            &begun);
        ::close(fd);
        QCOMPARE(error, ENOTDIR);
        QVERIFY(!begun);
        QCOMPARE(calls, 0);
    }

    void makePath_data()
    {
        // An existing value ending in '/' is created as a folder beforehand. Any other non-empty
        // value is created as a file holding "in the way", which must block the path.
        QTest::addColumn<QString>("path"); // below a fresh folder
        QTest::addColumn<QString>("existing");
        QTest::addColumn<int>("error");
        QTest::newRow("three new levels") << u"a/b/c"_s << QString() << 0;
        QTest::newRow("already there") << u"a/b"_s << u"a/b/"_s << 0;
        QTest::newRow("trailing slash") << u"a/b/"_s << QString() << 0;
        QTest::newRow("a file in the way") << u"a/file/c"_s << u"a/file"_s << ENOTDIR;
        QTest::newRow("the file itself") << u"a/file"_s << u"a/file"_s << ENOTDIR;
    }

    void makePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, existing);
        QFETCH(int, error);
        QTemporaryDir dir;
        if (existing.endsWith(u'/'))
            QVERIFY(QDir().mkpath(dir.filePath(existing)));
        else if (!existing.isEmpty())
            Fixtures::makeFile(dir.filePath(existing), "in the way");
        // The returned errno must equal the row's error. The path must be a folder exactly when
        // makePath succeeded, and a file in the way must keep its content.
        QCOMPARE(FileOps().makePath(QFile::encodeName(dir.filePath(path))), error);
        QCOMPARE(QFileInfo(dir.filePath(path)).isDir(), error == 0);
        if (!existing.isEmpty() && !existing.endsWith(u'/'))
            QCOMPARE(Fixtures::readAll(dir.filePath(existing)), QByteArray("in the way"));
    }
};

QTEST_GUILESS_MAIN(TestFileOps)
#include "tst_fileops.moc"
