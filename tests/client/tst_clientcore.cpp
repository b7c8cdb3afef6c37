// The checking programs' core without running them: the command line, the log's line format,
// whether a window is tried, and the question asked before acting on a folder set to ask first.

#include "CommandLine.h"
#include "ConfirmQuestion.h"
#include "DesktopSession.h"
#include "Folder.h"
#include "Keys.h"
#include "LogWriter.h"
#include "TestHome.h"

#include <QDir>
#include <QTemporaryFile>
#include <QTest>

#include <csignal>

#include <unistd.h>

using namespace Qt::StringLiterals;

// Registers the enum as a metatype so that QTest::addColumn and QFETCH can carry an Action through
// the data rows of parse_data and parse.
Q_DECLARE_METATYPE(ClientOptions::Action)

class TestClientCore : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test. It only confirms that the shared home folder was made, because
    // the question tests build their folder paths inside it.
    void initTestCase();

    void parse_data();
    void parse();
    void parseErrors_data();
    void parseErrors();
    void helpListsEveryOptionAndExitCode();

    void logLine_data();
    void logLine();
    void logLineAsUtf8_data();
    void logLineAsUtf8();
    void logLineOfBadUtf8();
    void logWriterWritesWholeLines();

    void platformsToTry_data();
    void platformsToTry();

    void question_data();
    void question();
    void questionListsAtMostSoMany();

private:
    // One home folder serves every test function and row. The question tests make "Downloads" in
    // it again and again, which works because mkpath also succeeds when the folder is already
    // there.
    TestHome m_home;
};

void TestClientCore::initTestCase()
{
    QVERIFY(m_home.isValid());
}

// Each row gives an argument list and the options it must parse to. Rows that are not about --wait
// expect the default wait, held in w.
void TestClientCore::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<ClientOptions::Action>("action");
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<QString>("database"); // relative to the current folder; empty: the default
    QTest::addColumn<int>("wait");
    const int w = ClientOptions::DefaultWaitSeconds;

    using A = ClientOptions::Action;
    QTest::newRow("cron: nothing") << QStringList() << A::Check << false << QString() << w;
    QTest::newRow("dry run") << QStringList{u"--dry-run"_s} << A::Check << true << QString() << w;
    QTest::newRow("database, two words")
        << QStringList{u"--database"_s, u"/tmp/x y.data"_s} << A::Check << false << u"/tmp/x y.data"_s << w;
    // parse() compares against the cleaned absolute path, so the ".." step is folded away: with
    // the current folder /w, "sub/../db.data" becomes /w/sub/../db.data and then /w/db.data.
    QTest::newRow("database=, relative")
        << QStringList{u"--database=sub/../db.data"_s} << A::Check << false << u"db.data"_s << w;
    // The word after --database is taken as its file even when it starts with dashes, so dryRun
    // stays false in this row.
    QTest::newRow("database that looks like an option")
        << QStringList{u"--database"_s, u"--dry-run"_s} << A::Check << false << u"--dry-run"_s << w;
    QTest::newRow("dry run with database")
        << QStringList{u"--database"_s, u"a.data"_s, u"--dry-run"_s} << A::Check << true << u"a.data"_s << w;
    QTest::newRow("restore") << QStringList{u"--restore-last"_s} << A::RestoreLast << false << QString() << w;
    QTest::newRow("restore from a database") << QStringList{u"--restore-last"_s, u"--database=b.data"_s}
                                             << A::RestoreLast << false << u"b.data"_s << w;
    QTest::newRow("help") << QStringList{u"--help"_s} << A::Help << false << QString() << w;
    QTest::newRow("-h") << QStringList{u"-h"_s} << A::Help << false << QString() << w;
    QTest::newRow("version") << QStringList{u"--version"_s} << A::Version << false << QString() << w;
    QTest::newRow("wait") << QStringList{u"--wait"_s, u"5"_s} << A::Check << false << QString() << 5;
    QTest::newRow("wait=0") << QStringList{u"--wait=0"_s} << A::Check << false << QString() << 0;
}

// Each row must parse without error. The fields are read only after ok() is checked, and the error
// text is shown if the check fails.
void TestClientCore::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(ClientOptions::Action, action);
    QFETCH(bool, dryRun);
    QFETCH(QString, database);
    QFETCH(int, wait);

    const Result<ClientOptions> options = CommandLine::parse(arguments);
    QVERIFY2(options.ok(), qPrintable(options.error()));
    QCOMPARE(options->action, action);
    QCOMPARE(options->dryRun, dryRun);
    // An empty column means no --database was given, so the options must hold an empty path.
    // Otherwise the path must be made absolute against the current folder and cleaned, e.g.
    // "a.data" becomes "/w/a.data" when run in /w.
    QCOMPARE(options->databasePath,
             database.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(database)));
    // Checked apart from the comparison above: whatever the row, a path that is set is never
    // relative.
    QVERIFY(options->databasePath.isEmpty() || QDir::isAbsolutePath(options->databasePath));
    QCOMPARE(options->waitSeconds, wait);
}

// Each row names a substring the error must contain, mostly the offending argument in quotes, or
// the option at fault when the argument itself is well formed.
void TestClientCore::parseErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mentions");

    QTest::newRow("unknown option") << QStringList{u"--now"_s} << u"\"--now\""_s;
    QTest::newRow("single dash") << QStringList{u"-n"_s} << u"\"-n\""_s;
    QTest::newRow("single dash word") << QStringList{u"-now"_s} << u"\"-now\""_s;
    QTest::newRow("unknown option with a value") << QStringList{u"--fast=1"_s} << u"\"--fast=1\""_s;
    QTest::newRow("value for a switch") << QStringList{u"--dry-run=yes"_s} << u"--dry-run takes no value"_s;
    QTest::newRow("argument") << QStringList{u"Downloads"_s} << u"\"Downloads\""_s;
    // After "--", an argument that looks like an option is a plain argument and is rejected as
    // one, quoted like "Downloads" above.
    QTest::newRow("option after --") << QStringList{u"--"_s, u"--dry-run"_s} << u"\"--dry-run\""_s;
    QTest::newRow("database without file") << QStringList{u"--database"_s} << u"--database"_s;
    QTest::newRow("database= without file") << QStringList{u"--database="_s} << u"--database"_s;
    // Giving an option with a value twice is an error whose message says "once", as the "two
    // waits" row shows for --wait.
    QTest::newRow("two databases") << QStringList{u"--database=a"_s, u"--database=b"_s} << u"once"_s;
    QTest::newRow("restore dry run") << QStringList{u"--restore-last"_s, u"--dry-run"_s} << u"--dry-run"_s;
    // --help or --version together with anything else is an error, whichever comes first: "--help"
    // is last here and "--version" is first in the next row.
    QTest::newRow("help and more") << QStringList{u"--dry-run"_s, u"--help"_s} << u"--help"_s;
    QTest::newRow("version and more") << QStringList{u"--version"_s, u"x"_s} << u"--version"_s;
    QTest::newRow("wait without seconds") << QStringList{u"--wait"_s} << u"--wait"_s;
    QTest::newRow("wait, not a number") << QStringList{u"--wait=soon"_s} << u"--wait"_s;
    QTest::newRow("wait, negative") << QStringList{u"--wait"_s, u"-1"_s} << u"--wait"_s;
    QTest::newRow("two waits") << QStringList{u"--wait=1"_s, u"--wait=2"_s} << u"once"_s;
}

// Besides naming the fault, every message must be a sentence ending in a full stop, since it is
// shown to people as it is.
void TestClientCore::parseErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, mentions);

    const Result<ClientOptions> options = CommandLine::parse(arguments);
    QVERIFY(!options.ok());
    QVERIFY2(options.error().contains(mentions), qPrintable(options.error()));
    QVERIFY2(options.error().endsWith(u'.'), "errors are whole sentences");
}

// Both help variants, for a run with a window and one without, must list every option with its
// argument word and every exit code.
void TestClientCore::helpListsEveryOptionAndExitCode()
{
    for (const bool window : {false, true}) {
        const QString help = CommandLine::helpText(u"Prog"_s, window);
        QVERIFY(help.startsWith(u"Usage: Prog "_s));
        for (const QString &option : {u"--dry-run"_s, u"--database FILE"_s, u"--restore-last"_s,
                                      u"--wait SECONDS"_s, u"--help"_s, u"--version"_s})
            QVERIFY2(help.contains(option), qPrintable(option));
        for (const int code : {CommandLine::Finished, CommandLine::Failed, CommandLine::UsageError,
                               CommandLine::Cancelled, CommandLine::Busy})
            QVERIFY2(help.contains(u"\n  %1  "_s.arg(code)), qPrintable(QString::number(code)));
        // No help line may be longer than 90 characters, in either variant.
        for (const QString &line : help.split(u'\n'))
            QVERIFY2(line.size() <= 90, qPrintable(line));
    }
    // The window and no-window texts must differ, so the flag passed to helpText has to change the
    // output.
    QVERIFY(CommandLine::helpText(u"P"_s, true) != CommandLine::helpText(u"P"_s, false));
    // The version line is the program name given, a space, the build's TIDEWICK_VERSION and a
    // newline.
    QCOMPARE(CommandLine::versionText(u"Mirefall"_s),
             u"Mirefall %1\n"_s.arg(QStringLiteral(TIDEWICK_VERSION)));
}

void TestClientCore::logLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << u"Downloads: moved to the Trash: old.zip"_s
                           << u"2026-12-07 21:40:03  Downloads: moved to the Trash: old.zip"_s;
    QTest::newRow("non-ASCII and quotes")
        << u"Bilder: “ärger's \"x\".png”"_s << u"2026-12-07 21:40:03  Bilder: “ärger's \"x\".png”"_s;
    QTest::newRow("line break in a name")
        << u"D: moved: a\nb.txt"_s << u"2026-12-07 21:40:03  D: moved: a\\nb.txt"_s;
    QTest::newRow("tab and return") << u"a\tb\rc"_s << u"2026-12-07 21:40:03  a\\tb\\rc"_s;
    QTest::newRow("escape and delete") << u"a\x1b[31mb\x7f"_s << u"2026-12-07 21:40:03  a\\x1b[31mb\\x7f"_s;
    QTest::newRow("C1 control and line separator")
        << u"a\u0085b\u2028c"_s << u"2026-12-07 21:40:03  a\\u0085b\\u2028c"_s;
}

void TestClientCore::logLine()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The time carries 999 milliseconds, yet every expected line shows :03. Milliseconds are
    // dropped, not rounded up to :04.
    const QDateTime when(QDate(2026, 12, 7), QTime(21, 40, 3, 999));
    QCOMPARE(LogWriter::format(when, text), expected);
}

void TestClientCore::logLineAsUtf8_data()
{
    // Reuses every logLine row, so that the UTF-8 path is held to the same expectations as the
    // text path, then adds its own rows.
    logLine_data();
    // Escapes found in every place of the eight bytes looked at in one go.
    for (int at = 0; at < 10; ++at) {
        // With at from 0 to 9, the control byte sits at each offset from 0 to 9 and is followed by
        // 12 more bytes. At 7, for example, the text is seven 'a', \x01, then twelve 'b'.
        const QString text = QString(at, u'a') + u'\x01' + QString(12, u'b');
        QTest::addRow("control at %d", at)
            << text << u"2026-12-07 21:40:03  "_s + QString(at, u'a') + u"\\x01"_s + QString(12, u'b');
    }
    // A character that takes four UTF-8 bytes, between curly quotes, must pass through unescaped.
    QTest::newRow("four-byte character") << u"Fotos 😀 “ok”"_s << u"2026-12-07 21:40:03  Fotos 😀 “ok”"_s;
}

// A line made as UTF-8 reads in the log exactly as the same text written as text.
void TestClientCore::logLineAsUtf8()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QDateTime when(QDate(2026, 12, 7), QTime(21, 40, 3));
    QTemporaryFile file;
    QVERIFY(file.open());
    {
        // The clock is injected so that the stamps are fixed. The block ends the log before the
        // file is read, and the file must then hold the same line twice: once from writeUtf8 and
        // once from write.
        LogWriter log(file.handle(), [&when] { return when; });
        log.writeUtf8(text.toUtf8());
        log.write(text);
    }
    QFile reader(file.fileName());
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(reader.readAll()), expected + u'\n' + expected + u'\n');
}

// Bytes that are not valid UTF-8 (or hold what needs an escape) read as their decoded text
// written as text would.
void TestClientCore::logLineOfBadUtf8()
{
    // Each byte string is either not valid UTF-8 or holds something that needs an escape. The
    // bytes path must match, byte for byte, the result of decoding with QString::fromUtf8 and
    // writing that text.
    const QByteArray lines[] = {"caf\xe9 au lait",           "overlong \xc0\xaf slash",
                                "surrogate \xed\xa0\x80.",   "cut short \xe2\x80",
                                "C1 \xc2\x85 next line",     "separator \xe2\x80\xa8 here",
                                "\xf4\x90\x80\x80 too high", "\x80 lone continuation"};
    const QDateTime when(QDate(2026, 12, 7), QTime(21, 40, 3));
    for (const QByteArray &line : lines) {
        QTemporaryFile asBytes;
        QTemporaryFile asText;
        QVERIFY(asBytes.open() && asText.open());
        {
            // Both logs live in one block, so both are gone, and their lines written out, before
            // either file is read.
            LogWriter bytesLog(asBytes.handle(), [&when] { return when; });
            bytesLog.writeUtf8(line);
            LogWriter textLog(asText.handle(), [&when] { return when; });
            textLog.write(QString::fromUtf8(line));
        }
        QFile bytesFile(asBytes.fileName());
        QFile textFile(asText.fileName());
        QVERIFY(bytesFile.open(QIODevice::ReadOnly) && textFile.open(QIODevice::ReadOnly));
        const QByteArray written = bytesFile.readAll();
        QCOMPARE(written, textFile.readAll());
        // Whatever the bytes, one write must yield exactly one newline. Any newline inside the
        // input must come out escaped.
        QVERIFY2(written.count('\n') == 1, written.constData());
    }
}

// The reader is opened before anything is written. Each readAll then returns only what was added
// since the previous read.
void TestClientCore::logWriterWritesWholeLines()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    QFile reader(file.fileName());
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
    {
        LogWriter log(file.handle(), [&now] { return now; });
        log.write(u"first"_s);
        // Moving the clock 61 seconds, from 03:04:05 to 03:05:06, shows that each line takes the
        // time current when it is written.
        now = now.addSecs(61);
        log.write(u"second\nline"_s);
        // Forces the collected lines out while the log still exists, so that the reader sees both
        // of them now.
        log.flush();
        QCOMPARE(QString::fromUtf8(reader.readAll()),
                 u"2026-01-02 03:04:05  first\n2026-01-02 03:05:06  second\\nline\n"_s);
        // Collected lines are written out whole and in order, at the latest when the log goes;
        // now and then one longer than all the others collected together.
        for (int i = 0; i < 1000; ++i) {
            // The long lines fall at i = 7, 257, 507 and 757, with 20007 to 20757 bytes of 'x'
            // each.
            if (i % 250 == 7)
                log.writeUtf8(QByteArray(20000 + i, 'x'));
            else
                log.write(u"line %1"_s.arg(i));
        }
    }
    // The earlier readAll left the reader past the first two lines, so this read holds only the
    // 1000 new ones. The final newline adds one empty element, which makes 1001.
    const QStringList lines = QString::fromUtf8(reader.readAll()).split(u'\n');
    QCOMPARE(lines.size(), 1001);
    for (int i = 0; i < 1000; ++i) {
        const QString text = i % 250 == 7 ? QString(20000 + i, u'x') : u"line %1"_s.arg(i);
        // The clock is not moved again, so every one of the 1000 lines carries 03:05:06.
        QCOMPARE(lines.at(i), u"2026-01-02 03:05:06  "_s + text);
    }
    QCOMPARE(lines.last(), QString());

    // A log whose reader went away loses the lines; the program goes on.
    int fds[2];
    // The read end is closed at once, so writes to the pipe fail. SIGPIPE is ignored so that the
    // failure comes back as a write error instead of killing the test process.
    QCOMPARE(::pipe(fds), 0);
    ::close(fds[0]);
    ::signal(SIGPIPE, SIG_IGN);
    {
        // The test passes if the write, the flush and the destruction of this log all return.
        LogWriter broken(fds[1]);
        broken.write(u"nobody reads this"_s);
        broken.flush();
    }
    ::close(fds[1]);
}

// Expected values are platform names joined by ';' in the order they are tried. An empty value
// means no window is tried at all.
void TestClientCore::platformsToTry_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("platforms");

    QTest::newRow("cron: no session") << QStringList() << QString();
    QTest::newRow("empty values") << QStringList{u"DISPLAY="_s, u"WAYLAND_DISPLAY="_s} << QString();
    QTest::newRow("X11") << QStringList{u"DISPLAY=:0"_s} << u"xcb;minimal"_s;
    QTest::newRow("Wayland") << QStringList{u"WAYLAND_DISPLAY=wayland-0"_s} << u"wayland;minimal"_s;
    // When both displays are set, Wayland is tried before xcb.
    QTest::newRow("Wayland with XWayland")
        << QStringList{u"DISPLAY=:1"_s, u"WAYLAND_DISPLAY=wayland-0"_s} << u"wayland;xcb;minimal"_s;
    // QT_QPA_PLATFORM replaces the platforms found from DISPLAY and WAYLAND_DISPLAY, and it also
    // works with no display set at all.
    QTest::newRow("chosen platform wins")
        << QStringList{u"DISPLAY=:0"_s, u"QT_QPA_PLATFORM=offscreen"_s} << u"offscreen;minimal"_s;
    QTest::newRow("chosen platform without display")
        << QStringList{u"QT_QPA_PLATFORM=xcb"_s} << u"xcb;minimal"_s;
}

void TestClientCore::platformsToTry()
{
    QFETCH(QStringList, variables);
    QFETCH(QString, platforms);
    // Built empty rather than from the system's environment, so the DISPLAY of the machine running
    // the tests cannot leak into a row.
    QProcessEnvironment environment;
    for (const QString &variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QCOMPARE(DesktopSession::platformsToTry(environment), platforms);
    // Every non-empty list must end with the fallback platform, which is "minimal" in the rows
    // above.
    QVERIFY(platforms.isEmpty() || platforms.endsWith(DesktopSession::FallbackPlatform));
}

// Actions as used in the rows: 0 moves to the Trash, 1 deletes and 2 moves into another folder.
// One item is named by its path relative to the folder, and more items are counted. Only deletion
// is marked destructive.
void TestClientCore::question_data()
{
    QTest::addColumn<qint64>("action");
    QTest::addColumn<QStringList>("items"); // relative to the folder
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("destructive");

    QTest::newRow("trash one") << qint64(0) << QStringList{u"old.zip"_s}
                               << u"Move “old.zip” from “Downloads” to the Trash?"_s << false;
    QTest::newRow("trash two") << qint64(0) << QStringList{u"a"_s, u"sub/b"_s}
                               << u"Move 2 items from “Downloads” to the Trash?"_s << false;
    QTest::newRow("delete") << qint64(1) << QStringList{u"a"_s, u"b"_s}
                            << u"Delete 2 items from “Downloads” for good?"_s << true;
    // The target folder comes from TheMoveToFolderKey, set to "~/Old Stuff" in question(). The
    // question shows the folder's last name, "Old Stuff".
    QTest::newRow("move") << qint64(2) << QStringList{u"deep/x.pdf"_s}
                          << u"Move “deep/x.pdf” from “Downloads” into “Old Stuff”?"_s << false;
}

void TestClientCore::question()
{
    QFETCH(qint64, action);
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    QFETCH(bool, destructive);

    // Each row makes the same "Downloads" folder in the shared home. mkpath also succeeds when an
    // earlier row already made it.
    const QString downloads = m_home.filePath(u"Downloads"_s);
    QVERIFY(QDir().mkpath(downloads));
    const auto folder = Folder::withPath(downloads, m_home.path());
    folder->data().insert(TheActionKey, PlistValue::integer(action, 4));
    folder->data().insert(TheMoveToFolderKey, PlistValue::string(u"~/Old Stuff"_s));
    QStringList paths;
    for (const QString &item : items)
        paths << downloads + u'/' + item;

    // Built from the folder's stored action and the absolute paths of the items. The details must
    // list the items relative to the folder, one per line and in the order given.
    const ConfirmQuestion question = ConfirmQuestion::forFolder(*folder, paths);
    QCOMPARE(question.text, text);
    QCOMPARE(question.destructive, destructive);
    QCOMPARE(question.details, items.join(u'\n'));
    // The row does not fix the wording of the informative text, but it may not be empty.
    QVERIFY(!question.informative.isEmpty());
}

// Passes five paths more than MaxListed allows. The details list the first MaxListed names and
// then one summary line, so there are MaxListed + 1 lines and the last one reads "… and 5 more".
void TestClientCore::questionListsAtMostSoMany()
{
    const QString downloads = m_home.filePath(u"Downloads"_s);
    QVERIFY(QDir().mkpath(downloads));
    const auto folder = Folder::withPath(downloads, m_home.path());
    QStringList paths;
    for (int i = 0; i < ConfirmQuestion::MaxListed + 5; ++i)
        paths << downloads + u"/f%1"_s.arg(i);
    const QStringList lines = ConfirmQuestion::forFolder(*folder, paths).details.split(u'\n');
    QCOMPARE(lines.size(), ConfirmQuestion::MaxListed + 1);
    QCOMPARE(lines.first(), u"f0"_s);
    QCOMPARE(lines.last(), u"… and 5 more"_s);
}

QTEST_GUILESS_MAIN(TestClientCore)
#include "tst_clientcore.moc"
