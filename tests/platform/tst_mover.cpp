// Moving without ever overwriting and without ever losing an item: free names, a file that
// appears at the last moment, moves to another file system (injected and on a real second
// mount) with a failure at every step, links, and names with odd characters.

#include "FileFixtures.h"
#include "Mover.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Fixtures::HookedOps;

// Each slot builds its own tree in a QTemporaryDir; FileOps touches the disk directly, while
// HookedOps hands every step to `hook`, whose nonzero return is taken as that step's errno, and
// records the steps in `steps` so their order can be checked.
class TestMover : public QObject
{
    Q_OBJECT

private:
    // The stat result is ignored, so a path that cannot be stat'ed yields a default FileStat; the
    // tests pass this snapshot to moveInto as the state the source must still have when the move
    // finishes.
    static FileStat statOf(const QByteArray &path)
    {
        FileStat st;
        FileOps().stat(path, &st);
        return st;
    }

    // Hidden and system entries are listed too, so a leftover staged copy with a leading dot in
    // its name would still show up and fail the emptiness checks; sorting by name keeps
    // comparisons with a QStringList stable.
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

private slots:
    // Worked numbers: `longest` is 251 + 4 = 255 bytes; number 2 adds " 2", so the stem drops to
    // 249 (249 + 2 + 4 = 255), and number 10 adds " 10", so it drops to 248. With a 245-byte limit
    // the stem keeps 241, leaving 10 bytes, the length of ".trashinfo".
    void numberedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("maxBytes");
        // Number 1 leaves the name as it is; from 2 on, " N" goes before the last dot.
        QTest::newRow("first") << u"a.txt"_s << 1 << u"a.txt"_s << 255;
        QTest::newRow("second") << u"a.txt"_s << 2 << u"a 2.txt"_s << 255;
        QTest::newRow("two dots") << u"x.tar.gz"_s << 3 << u"x.tar 3.gz"_s << 255;
        QTest::newRow("no extension") << u"Makefile"_s << 2 << u"Makefile 2"_s << 255;
        // A leading dot does not start an extension, so the number goes at the end.
        QTest::newRow("hidden") << u".profile"_s << 2 << u".profile 2"_s << 255;
        // Names at the file system's limit: the stem gives way, the extension stays.
        const QString longest = QString(251, u'a') + u".txt"_s;
        QTest::newRow("255 bytes, first") << longest << 1 << longest << 255;
        QTest::newRow("255 bytes, second") << longest << 2 << QString(249, u'a') + u" 2.txt"_s << 255;
        QTest::newRow("255 bytes, tenth") << longest << 10 << QString(248, u'a') + u" 10.txt"_s << 255;
        QTest::newRow("room for .trashinfo") << longest << 1 << QString(241, u'a') + u".txt"_s << 245;
        // Each é is two bytes in UTF-8: 130 of them plus ".pdf" is 264 bytes, and 245 leaves 241
        // for the stem; 241 is odd, so the cut falls back to 240 bytes, 120 letters.
        QTest::newRow("cut between letters, not inside one")
            << QString(130, u'é') + u".pdf"_s << 1 << QString(120, u'é') + u".pdf"_s << 245;
        // Here the extension is not kept: "a." plus 251 b's is 253 bytes, and " 2" brings it to
        // exactly 255, so the whole name is treated as stem.
        QTest::newRow("an extension too long to keep")
            << u"a."_s + QString(300, u'b') << 2 << u"a."_s + QString(251, u'b') + u" 2"_s << 255;
    }

    void numberedNames()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(QString, expected);
        QFETCH(int, maxBytes);
        // The byte limit is also checked on its own so a wrong expectation in the table cannot
        // hide an over-long result.
        const QByteArray numbered = Mover::numberedName(QFile::encodeName(name), number, maxBytes);
        QCOMPARE(numbered, QFile::encodeName(expected));
        QVERIFY(numbered.size() <= maxBytes);
    }

    void takesTheNextFreeName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << u"a.txt"_s << QStringList() << u"a.txt"_s;
        QTest::newRow("taken twice") << u"a.txt"_s << QStringList{u"a.txt"_s, u"a 2.txt"_s} << u"a 3.txt"_s;
        QTest::newRow("no extension") << u"Makefile"_s << QStringList{u"Makefile"_s} << u"Makefile 2"_s;
        QTest::newRow("hidden") << u".profile"_s << QStringList{u".profile"_s} << u".profile 2"_s;
        QTest::newRow("two dots") << u"x.tar.gz"_s << QStringList{u"x.tar.gz"_s} << u"x.tar 2.gz"_s;
    }

    void takesTheNextFreeName()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // The source always holds "mine", which tells it apart from every taken file.
        const QString source = Fixtures::makeFile(dir.filePath(u"from/"_s + name), "mine");
        // Each taken file holds its own name as content, so the later loop can prove none of them
        // was overwritten.
        for (const QString &other : taken)
            Fixtures::makeFile(dir.filePath(u"to/"_s + other), other.toUtf8());
        // Needed for the "free" row, where no taken file creates the target folder.
        QDir().mkpath(dir.filePath(u"to"_s));
        FileOps ops;
        const Mover::Outcome outcome =
            Mover(ops).moveInto(QFile::encodeName(source), statOf(QFile::encodeName(source)),
                                QFile::encodeName(dir.filePath(u"to"_s)), name.toUtf8());
        QVERIFY2(outcome.ok(), qPrintable(outcome.message));
        // outcome.path is the full path the item ended up at, not just its name.
        QCOMPARE(QFile::decodeName(outcome.path), dir.filePath(u"to/"_s + expected));
        QCOMPARE(Fixtures::readAll(dir.filePath(u"to/"_s + expected)), QByteArray("mine"));
        for (const QString &other : taken)
            QCOMPARE(Fixtures::readAll(dir.filePath(u"to/"_s + other)), other.toUtf8());
        QVERIFY(!QFileInfo::exists(source));
    }

    void aFileThatAppearsAtTheLastMomentIsNotOverwritten()
    {
        QTemporaryDir dir;
        const QString source = Fixtures::makeFile(dir.filePath(u"from/report.pdf"_s), "mine");
        QDir().mkpath(dir.filePath(u"to"_s));
        const QString rival = dir.filePath(u"to/report.pdf"_s);
        HookedOps ops;
        // Returning 0 lets the step go ahead unchanged. The rival is written only before the
        // rename to report.pdf and only once, so the retry under the next number is left alone.
        ops.hook = [&](HookedOps::Step step, const QByteArray &, const QByteArray &to) {
            // Between the check and the rename another program writes the same name.
            if (step == HookedOps::Rename && to == QFile::encodeName(rival) && !QFileInfo::exists(rival))
                Fixtures::makeFile(rival, "theirs");
            return 0;
        };
        const Mover::Outcome outcome =
            Mover(ops).moveInto(QFile::encodeName(source), statOf(QFile::encodeName(source)),
                                QFile::encodeName(dir.filePath(u"to"_s)), "report.pdf");
        // The move still succeeds: the rename must refuse an existing name and fall back to the
        // next free number instead of replacing the rival.
        QVERIFY2(outcome.ok(), qPrintable(outcome.message));
        QCOMPARE(Fixtures::readAll(rival), QByteArray("theirs"));
        QCOMPARE(Fixtures::readAll(dir.filePath(u"to/report 2.pdf"_s)), QByteArray("mine"));
    }

    void crossDeviceMoveCopiesVerifiesThenRemoves()
    {
        QTemporaryDir dir;
        // 300 KiB plus a distinct tail, so a copy cut short anywhere would not match.
        const QByteArray content = QByteArray(300 * 1024, 'z') + "end";
        // The third argument is a modification time in milliseconds since the epoch, checked
        // against lastModified below.
        const QString source =
            Fixtures::makeFile(dir.filePath(u"from/big.bin"_s), content, 1'600'000'000'000);
        QDir().mkpath(dir.filePath(u"to"_s));
        HookedOps ops;
        ops.hook = [&](HookedOps::Step step, const QByteArray &from, const QByteArray &) {
            // Only the first rename of the source itself fails with EXDEV; later renames pass, so
            // the staged copy can still be given its final name.
            return step == HookedOps::Rename && from == QFile::encodeName(source) ? EXDEV : 0;
        };
        const Mover::Outcome outcome =
            Mover(ops).moveInto(QFile::encodeName(source), statOf(QFile::encodeName(source)),
                                QFile::encodeName(dir.filePath(u"to"_s)), "big.bin");
        QVERIFY2(outcome.ok(), qPrintable(outcome.message));
        const QString target = dir.filePath(u"to/big.bin"_s);
        QCOMPARE(Fixtures::readAll(target), content);
        QCOMPARE(QFileInfo(target).lastModified().toMSecsSinceEpoch(), 1'600'000'000'000);
        QVERIFY(!QFileInfo::exists(source));
        // Only the final name remains; no staged copy is left next to it.
        QCOMPARE(entries(dir.filePath(u"to"_s)), QStringList{u"big.bin"_s});
        // Copied, verified, given its name, and only then the original removed.
        const qsizetype copied = ops.steps.indexOf(HookedOps::CopyFile);
        const qsizetype verified = ops.steps.indexOf(HookedOps::Verify);
        const qsizetype removed = ops.steps.lastIndexOf(HookedOps::RemoveFile);
        QVERIFY(copied >= 0 && copied < verified && verified < removed);
    }

    // "corrupt" rewrites the copy with content of the same length but one byte different, "touch"
    // moves the source's date from 1.6e12 to 1.7e12 ms; both return 0, so only the checks that
    // follow can catch them. "staged" fails only the rename of the staged copy, and "source" fails
    // only the removal of the original.
    void aFailureAtAnyStepLeavesTheSource_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("what");
        QTest::newRow("copy: disk full") << int(HookedOps::CopyFile) << ENOSPC << u"fail"_s;
        QTest::newRow("verify: mismatch") << int(HookedOps::Verify) << EIO << u"fail"_s;
        QTest::newRow("verify: copy damaged") << int(HookedOps::Verify) << 0 << u"corrupt"_s;
        QTest::newRow("verify: source written meanwhile") << int(HookedOps::Verify) << 0 << u"touch"_s;
        QTest::newRow("naming the copy") << int(HookedOps::Rename) << EIO << u"staged"_s;
        QTest::newRow("removing the original") << int(HookedOps::RemoveFile) << EACCES << u"source"_s;
    }

    void aFailureAtAnyStepLeavesTheSource()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(QString, what);
        QTemporaryDir dir;
        const QString source =
            Fixtures::makeFile(dir.filePath(u"from/a.txt"_s), "precious", 1'600'000'000'000);
        const QByteArray nativeSource = QFile::encodeName(source);
        const QString to = dir.filePath(u"to"_s);
        QDir().mkpath(to);
        const FileStat original = statOf(nativeSource);
        HookedOps ops;
        ops.hook = [&](HookedOps::Step s, const QByteArray &a, const QByteArray &b) {
            // This keeps the direct rename failing with EXDEV in every row, forcing the copy path
            // that the other hooks break.
            if (s == HookedOps::Rename && a == nativeSource)
                return EXDEV;
            if (s != HookedOps::Step(step))
                return 0;
            if (what == u"corrupt"_s)
                Fixtures::makeFile(QFile::decodeName(b), "precioux");
            else if (what == u"touch"_s)
                Fixtures::setModified(source, 1'700'000'000'000);
            else if (what == u"staged"_s && !a.contains("/.tidewick-move-"))
                return 0;
            else if (what == u"source"_s && a != nativeSource)
                return 0;
            // For "corrupt" and "touch" the error is 0: the step itself succeeds and the failure
            // must come from Mover's own comparison.
            return error;
        };
        const Mover::Outcome outcome =
            Mover(ops).moveInto(nativeSource, original, QFile::encodeName(to), "a.txt");
        QVERIFY(!outcome.ok());
        QVERIFY(!outcome.message.isEmpty());
        // Even when only removing the original fails, the already verified copy must be removed
        // again, so the target stays empty.
        QCOMPARE(Fixtures::readAll(source), QByteArray("precious"));
        QCOMPARE(entries(to), QStringList()); // no copy, whole or partial, stays behind
    }

    void realSecondMount_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file") << u"file"_s;
        QTest::newRow("folder tree") << u"folder"_s;
        QTest::newRow("link") << u"link"_s;
    }

    void realSecondMount()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        // A real tmpfs gives a genuine EXDEV, so nothing is injected here and the plain FileOps
        // runs.
        Fixtures::TmpfsMount mount(dir.filePath(u"volume"_s));
        if (!mount.isMounted())
            QSKIP("A tmpfs cannot be mounted here; the injected EXDEV cases cover the copy.");
        const QString from = dir.filePath(u"from"_s);
        QString source;
        if (kind == u"file"_s) {
            source = Fixtures::makeFile(from + u"/notes.txt"_s, "hello", 1'500'000'000'000);
        } else if (kind == u"folder"_s) {
            source = from + u"/project"_s;
            Fixtures::makeFile(source + u"/a.txt"_s, "a");
            Fixtures::makeFile(source + u"/sub/b.txt"_s, "bb", 1'500'000'000'000);
            // The link's text is relative and points inside the folder, so it must still work
            // after the tree moves.
            QCOMPARE(::symlink("sub/b.txt", QFile::encodeName(source + u"/ln"_s).constData()), 0);
        } else {
            Fixtures::makeFile(from + u"/target.txt"_s, "t");
            source = from + u"/shortcut"_s;
            QCOMPARE(::symlink("target.txt", QFile::encodeName(source).constData()), 0);
        }
        const QMap<QString, QString> before = Fixtures::snapshot(source);
        FileOps ops;
        const QByteArray native = QFile::encodeName(source);
        // The name is the last path component in raw bytes, with no round trip through QString.
        const QByteArray name = native.mid(native.lastIndexOf('/') + 1);
        const Mover::Outcome outcome =
            Mover(ops).moveInto(native, statOf(native), QFile::encodeName(dir.filePath(u"volume"_s)), name);
        QVERIFY2(outcome.ok(), qPrintable(outcome.message));
        // On a clean mount nothing of the original may stay behind.
        QVERIFY(!outcome.originalPartlyLeft);
        const QString target = dir.filePath(u"volume/"_s + QFile::decodeName(name));
        QCOMPARE(Fixtures::snapshot(target), before); // contents, sizes and dates
        // QFileInfo::exists follows links and reports false for one that dangles, so isSymLink is
        // needed to show the link itself is gone.
        QVERIFY(!QFileInfo::exists(source) && !QFileInfo(source).isSymLink());
        QCOMPARE(entries(dir.filePath(u"volume"_s)), QStringList{QFile::decodeName(name)});
        if (kind == u"link"_s) {
            // The link itself moved, its text unchanged; what it points to was not touched.
            QCOMPARE(QFile::symLinkTarget(target), dir.filePath(u"volume/target.txt"_s));
            QCOMPARE(Fixtures::readAll(from + u"/target.txt"_s), QByteArray("t"));
        }
    }

    void aFolderHoldingAPipeIsNotCarriedAcross()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(u"from/project"_s);
        Fixtures::makeFile(source + u"/a.txt"_s, "a");
        // A named pipe is neither a file nor a folder, so the copy cannot carry it across.
        QCOMPARE(::mkfifo(QFile::encodeName(source + u"/pipe"_s).constData(), 0600), 0);
        QDir().mkpath(dir.filePath(u"to"_s));
        const QMap<QString, QString> before = Fixtures::snapshot(source);
        HookedOps ops;
        const QByteArray native = QFile::encodeName(source);
        ops.hook = [&](HookedOps::Step s, const QByteArray &a, const QByteArray &) {
            return s == HookedOps::Rename && a == native ? EXDEV : 0;
        };
        const Mover::Outcome outcome =
            Mover(ops).moveInto(native, statOf(native), QFile::encodeName(dir.filePath(u"to"_s)), "project");
        QVERIFY(!outcome.ok());
        // The snapshot before and after must match: the refused copy touched nothing in the
        // source.
        QCOMPARE(Fixtures::snapshot(source), before);
        QCOMPARE(entries(dir.filePath(u"to"_s)), QStringList());
    }

    void aFolderChangedDuringItsCopy_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("moved");
        // A new entry in the folder itself changes its date: the move is abandoned. One deeper
        // down is noticed when the original is removed: it stays, with its folder.
        QTest::newRow("in the folder") << u""_s << false;
        QTest::newRow("in a subfolder") << u"/sub"_s << true;
    }

    void aFolderChangedDuringItsCopy()
    {
        QFETCH(QString, where);
        QFETCH(bool, moved);
        QTemporaryDir dir;
        const QString source = dir.filePath(u"from/project"_s);
        Fixtures::makeFile(source + u"/a.txt"_s, "a");
        Fixtures::makeFile(source + u"/sub/b.txt"_s, "b");
        QDir().mkpath(dir.filePath(u"to"_s));
        // An empty `where` puts the late file in the folder itself, "/sub" one level down.
        const QString late = source + where + u"/late.txt"_s;
        HookedOps ops;
        const QByteArray native = QFile::encodeName(source);
        ops.hook = [&](HookedOps::Step s, const QByteArray &a, const QByteArray &) {
            if (s == HookedOps::Rename && a == native)
                return EXDEV;
            // The file appears at the first verification only; the existence check keeps later
            // verifications from writing it again.
            if (s == HookedOps::Verify && !QFileInfo::exists(late))
                Fixtures::makeFile(late, "late");
            return 0;
        };
        const Mover::Outcome outcome =
            Mover(ops).moveInto(native, statOf(native), QFile::encodeName(dir.filePath(u"to"_s)), "project");
        QCOMPARE(outcome.ok(), moved);
        QCOMPARE(Fixtures::readAll(late), QByteArray("late"));
        if (moved) {
            // The late file was never copied, so it stays in the source and the move reports the
            // original as partly left.
            QVERIFY(outcome.originalPartlyLeft);
            QCOMPARE(Fixtures::readAll(dir.filePath(u"to/project/a.txt"_s)), QByteArray("a"));
            QCOMPARE(Fixtures::readAll(dir.filePath(u"to/project/sub/b.txt"_s)), QByteArray("b"));
            // The copied files were removed from the source even though their folders could not
            // all go.
            QVERIFY(!QFileInfo::exists(source + u"/a.txt"_s));
            QVERIFY(!QFileInfo::exists(source + u"/sub/b.txt"_s));
        } else {
            QCOMPARE(Fixtures::readAll(source + u"/a.txt"_s), QByteArray("a"));
            QCOMPARE(entries(dir.filePath(u"to"_s)), QStringList());
        }
    }

    void oddNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("spaces") << QByteArray("my  report .txt");
        QTest::newRow("quotes") << QByteArray("it's \"done\".txt");
        QTest::newRow("line break") << QByteArray("two\nlines.txt");
        QTest::newRow("non-ASCII") << QString(u"Überweisung – 東京 ✓.pdf"_s).toUtf8();
        QTest::newRow("not UTF-8") << QByteArray("latin1 \xe9t\xe9.txt");
    }

    void oddNames()
    {
        QFETCH(QByteArray, name);
        QTemporaryDir dir;
        const QByteArray from = QFile::encodeName(dir.filePath(u"from"_s));
        const QByteArray to = QFile::encodeName(dir.filePath(u"to"_s));
        QDir().mkpath(QFile::decodeName(from));
        QDir().mkpath(QFile::decodeName(to));
        const QByteArray source = from + '/' + name;
        // Paths go through open() as raw bytes, since a name that is not UTF-8 would not survive a
        // trip through QString; O_EXCL makes sure each file is new.
        const int fd = ::open(source.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "odd", 3), ssize_t(3));
        ::close(fd);
        const QByteArray taken = to + '/' + name;
        // The taken file is empty, so a size of 0 shows it was not overwritten by the 3-byte
        // source.
        const int fd2 = ::open(taken.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd2 >= 0);
        ::close(fd2);
        FileOps ops;
        const Mover::Outcome outcome = Mover(ops).moveInto(source, statOf(source), to, name);
        QVERIFY2(outcome.ok(), qPrintable(outcome.message));
        // The two-argument numberedName must give the same name the move itself chose.
        QCOMPARE(outcome.path, to + '/' + Mover::numberedName(name, 2));
        struct stat st = {};
        QCOMPARE(::lstat(outcome.path.constData(), &st), 0);
        QCOMPARE(qint64(st.st_size), qint64(3));
        QCOMPARE(::lstat(taken.constData(), &st), 0);
        QCOMPARE(qint64(st.st_size), qint64(0));
        // lstat failing shows the source name is gone, not just the file it might point to.
        QCOMPARE(::lstat(source.constData(), &st), -1);
        // QTemporaryDir cannot remove a name that is not UTF-8.
        ::unlink(outcome.path.constData());
        ::unlink(taken.constData());
    }
};

QTEST_GUILESS_MAIN(TestMover)
#include "tst_mover.moc"
