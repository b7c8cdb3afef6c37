// End to end: the built checking programs, run as cron or a person runs them, on real files in a
// temporary home with a real folder database. "Tidewick Client" is run three ways: without a
// desktop session (as cron starts it), with a display that cannot be reached, and with Qt's
// offscreen platform, where its progress window really runs. Its "ask first" question is answered
// in the test build of the client, which reads the answer from a file.

#include "ClientFixtures.h"
#include "Values.h"

#include <QElapsedTimer>
#include <QUrl>

using namespace ClientFixtures;
using namespace Qt::StringLiterals;

namespace {

// How a test starts a program.
struct Variant
{
    QString program;
    QProcessEnvironment environment;
    bool window = false; // the progress window runs
};

Variant variant(const QString &name)
{
    Variant v{mirefall(), sessionlessEnvironment()};
    if (name == u"Mirefall"_s)
        return v;
    v.program = client();
    if (name == u"client, unreachable display"_s) {
        v.environment.insert(u"DISPLAY"_s, u":97"_s); // no X server listens there
    } else if (name == u"client, window"_s) {
        v.environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        v.window = true;
    }
    return v;
}

void addVariants(bool withWindow = true)
{
    QTest::addColumn<QString>("variant");
    QStringList names{u"Mirefall"_s, u"client, no session"_s, u"client, unreachable display"_s};
    if (withWindow)
        names << u"client, window"_s;
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

} // namespace

class TestClientPrograms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void helpAndVersion_data();
    void helpAndVersion();
    void usageError_data();
    void usageError();

    void dryRunChangesNothing_data();
    void dryRunChangesNothing();
    void logSpeaksTheLocalesLanguage_data();
    void logSpeaksTheLocalesLanguage();
    void runTidiesAndRecords_data();
    void runTidiesAndRecords();
    void confirmFolderWithoutWindowIsLeftAlone_data();
    void confirmFolderWithoutWindowIsLeftAlone();
    void confirmFolderInWindow_data();
    void confirmFolderInWindow();
    void shippedClientAsksOnlyAPerson();
    void unreadableDatabaseIsKept_data();
    void unreadableDatabaseIsKept();
    void restoreLastPutsItemsBack();
    void launcherStartsTheClient();

private:
    // Downloads (old files to the Trash after two days) and "Reports – März" (names containing
    // "draft" moved into "~/Old reports"), with two items that match and two that do not.
    void makeTwoFolders(bool confirm = false);
    QString downloads() const { return m_home->filePath(u"Downloads"_s); }
    QString reports() const { return m_home->filePath(u"Reports – März"_s); }
    QString oldReports() const { return m_home->filePath(u"Old reports"_s); }
    Database::Folders readDatabase() const;

    std::unique_ptr<TempHome> m_home;
};

void TestClientPrograms::initTestCase()
{
    QVERIFY2(QFileInfo(mirefall()).isExecutable(), qPrintable(mirefall()));
    QVERIFY2(QFileInfo(client()).isExecutable(), qPrintable(client()));
    QVERIFY2(QFileInfo(testClient()).isExecutable(), qPrintable(testClient()));
    QVERIFY(QFileInfo::exists(QFileInfo(client()).absolutePath() + u"/../Info.plist"_s));
}

void TestClientPrograms::init()
{
    m_home = std::make_unique<TempHome>();
    QVERIFY(m_home->isValid());
}

void TestClientPrograms::cleanup()
{
    m_home.reset();
}

void TestClientPrograms::makeTwoFolders(bool confirm)
{
    QVERIFY(makeFile(downloads() + u"/old.zip"_s, "zip", 10 * Day));
    QVERIFY(makeFile(downloads() + u"/new.txt"_s, "new", 0));
    QVERIFY(makeFile(reports() + u"/draft 1 “ü”.txt"_s, "draft", 0));
    QVERIFY(makeFile(reports() + u"/final.txt"_s, "final", 10 * Day));
    QVERIFY(QDir().mkpath(oldReports()));
    const QString home = m_home->path();
    QVERIFY(writeDatabase(m_home->database(),
                          {watchedFolder(downloads(), home, ageRule(2, Rule::Days), 0, QString(), confirm),
                           watchedFolder(reports(), home, nameRule(1, u"DRAFT"_s), 2, u"~/Old reports"_s)}));
}

Database::Folders TestClientPrograms::readDatabase() const
{
    const Result<Database::Contents> contents = Database::readFile(m_home->database());
    if (!contents) {
        qWarning("%s", qPrintable(contents.error()));
        return {};
    }
    return contents->folders;
}

void TestClientPrograms::helpAndVersion_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected"); // the start of standard output

    for (const QString &program : {mirefall(), client()}) {
        const QString name = QFileInfo(program).fileName();
        QTest::addRow("%s --help", qPrintable(name)) << program << u"--help"_s << u"Usage: %1 "_s.arg(name);
        QTest::addRow("%s -h", qPrintable(name)) << program << u"-h"_s << u"Usage: %1 "_s.arg(name);
        QTest::addRow("%s --version", qPrintable(name))
            << program << u"--version"_s << u"%1 %2\n"_s.arg(name, QStringLiteral(TIDEWICK_VERSION));
    }
}

void TestClientPrograms::helpAndVersion()
{
    QFETCH(QString, program);
    QFETCH(QString, option);
    QFETCH(QString, expected);
    // No database, no display: neither is needed to answer.
    const Run result = run(program, {option});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.startsWith(expected), qPrintable(result.out));
    QCOMPARE(result.err, QString());
    QVERIFY(!QFileInfo::exists(m_home->database()));
}

void TestClientPrograms::usageError_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    for (const QString &program : {mirefall(), client()}) {
        const QByteArray name = QFileInfo(program).fileName().toUtf8();
        QTest::addRow("%s unknown option", name.constData()) << program << QStringList{u"--fast"_s};
        QTest::addRow("%s database without file", name.constData())
            << program << QStringList{u"--database"_s};
    }
}

void TestClientPrograms::usageError()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    makeTwoFolders();
    const QMap<QString, QString> before = snapshot(m_home->path());
    const Run result = run(program, arguments);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.contains(arguments.first()), qPrintable(result.err));
    QCOMPARE(snapshot(m_home->path()), before);
}

void TestClientPrograms::dryRunChangesNothing_data()
{
    addVariants();
}

void TestClientPrograms::dryRunChangesNothing()
{
    QFETCH(QString, variant);
    const Variant v = ::variant(variant);
    makeTwoFolders();
    const QByteArray database = readFile(m_home->database());
    const QMap<QString, QString> folders = snapshot(downloads());
    const QMap<QString, QString> moved = snapshot(reports());

    const Run result = run(v.program, {u"--dry-run"_s}, v.environment);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.out, QString());
    QCOMPARE(readFile(m_home->database()), database);
    QCOMPARE(snapshot(downloads()), folders);
    QCOMPARE(snapshot(reports()), moved);
    QVERIFY(snapshot(oldReports()).isEmpty());
    QVERIFY(!QFileInfo::exists(m_home->trash() + u"/files/old.zip"_s));

    // It says what would happen, to the matching items only, one readable line each.
    for (const QString &line : result.lines())
        QVERIFY2(isLogLine(line), qPrintable(line));
    QVERIFY2(result.err.contains(u"old.zip"_s), qPrintable(result.err));
    QVERIFY2(result.err.contains(u"draft 1 “ü”.txt"_s), qPrintable(result.err));
    QVERIFY2(!result.err.contains(u"new.txt"_s) && !result.err.contains(u"final.txt"_s),
             qPrintable(result.err));
    QVERIFY2(result.lines().last().contains(u"dry run finished"_s), qPrintable(result.err));
}

// The log is written in the language of the locale cron or the person gives the program, from the
// translations in the bundle; without one it is English.
void TestClientPrograms::logSpeaksTheLocalesLanguage_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("said");
    const QStringList swedish{u"Mirefall: provkörning av mapparna i"_s, u"Skulle flytta"_s,
                              u"till papperskorgen."_s, u"provkörning klar: 2 mappar kontrollerade"_s};
    const QStringList english{u"dry run of the folders in"_s, u"Would move"_s, u"to the Trash."_s,
                              u"dry run finished: 2 folders checked"_s};
    for (const QString &name : {u"Mirefall"_s, u"client, no session"_s, u"client, window"_s}) {
        QStringList said = swedish;
        if (name != u"Mirefall"_s)
            said[0] = u"Tidewick Client: provkörning av mapparna i"_s;
        QTest::addRow("%s, Swedish", qPrintable(name)) << name << u"sv_SE.UTF-8"_s << said;
        QTest::addRow("%s, C", qPrintable(name)) << name << u"C.UTF-8"_s << english;
    }
}

void TestClientPrograms::logSpeaksTheLocalesLanguage()
{
    QFETCH(QString, variant);
    QFETCH(QString, lang);
    QFETCH(QStringList, said);
    Variant v = ::variant(variant);
    for (const QString &name : {u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANGUAGE"_s})
        v.environment.remove(name);
    v.environment.insert(u"LANG"_s, lang);
    makeTwoFolders();

    const Run result = run(v.program, {u"--dry-run"_s}, v.environment);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    for (const QString &line : result.lines())
        QVERIFY2(isLogLine(line), qPrintable(line));
    for (const QString &words : said)
        QVERIFY2(result.err.contains(words), qPrintable(words + u"\n"_s + result.err));
}

void TestClientPrograms::runTidiesAndRecords_data()
{
    addVariants();
}

void TestClientPrograms::runTidiesAndRecords()
{
    QFETCH(QString, variant);
    const Variant v = ::variant(variant);
    makeTwoFolders();

    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const Run result = run(v.program, {}, v.environment);
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.out, QString());

    // The old download went to the Trash, where a file manager can put it back.
    QVERIFY(!QFileInfo::exists(downloads() + u"/old.zip"_s));
    QCOMPARE(readFile(m_home->trash() + u"/files/old.zip"_s), QByteArray("zip"));
    const QByteArray info = readFile(m_home->trash() + u"/info/old.zip.trashinfo"_s);
    QVERIFY2(info.startsWith("[Trash Info]\nPath="), info.constData());
    QVERIFY2(info.contains(QUrl::toPercentEncoding(downloads() + u"/old.zip"_s, "/")), info.constData());
    // The draft went into the "Moved To" folder under its own name.
    QCOMPARE(readFile(oldReports() + u"/draft 1 “ü”.txt"_s), QByteArray("draft"));
    QCOMPARE(QDir(reports()).entryList(QDir::Files), QStringList{u"final.txt"_s});
    QCOMPARE(QDir(downloads()).entryList(QDir::Files), QStringList{u"new.txt"_s});

    // The database holds what remains, how many went and when.
    const Database::Folders folders = readDatabase();
    QCOMPARE(folders.size(), 2);
    QCOMPARE(itemPaths(*folders.at(0)), QSet<QString>{downloads() + u"/new.txt"_s});
    QCOMPARE(itemPaths(*folders.at(1)), QSet<QString>{reports() + u"/final.txt"_s});
    for (const auto &folder : folders) {
        QCOMPARE(Values::toInt(folder->data().value(TheLastOutCountKey)), 1);
        const std::optional<QDateTime> last = folder->dateForKey(TheLastTouchedKey);
        QVERIFY(last);
        QVERIFY2(*last >= before && *last <= after, qPrintable(last->toString(Qt::ISODate)));
        // Seen for the first time: no check has counted them unchanged yet.
        for (const auto &item : *folder->items())
            QCOMPARE(item->hits(), 0u);
    }

    // The log: a line per action naming the item, every line stamped, nothing else.
    const QStringList lines = result.lines();
    for (const QString &line : lines)
        QVERIFY2(isLogLine(line), qPrintable(line));
    // Made as UTF-8 from a plain path or with arg() from another, a line reads the same.
    const QStringList trashed = lines.filter(u"old.zip"_s);
    QCOMPARE(trashed.size(), 1);
    QVERIFY2(trashed[0].endsWith(u"  Moved “%1/old.zip” to the Trash."_s.arg(downloads())),
             qPrintable(trashed[0]));
    const QStringList movedDraft = lines.filter(u"draft 1 “ü”.txt"_s);
    QCOMPARE(movedDraft.size(), 1);
    QVERIFY2(movedDraft[0].endsWith(
                 u"  Moved “%1/draft 1 “ü”.txt” to “%2/draft 1 “ü”.txt”."_s.arg(reports(), oldReports())),
             qPrintable(movedDraft[0]));
    QVERIFY2(lines.last().contains(u"2 folders checked, 2 items removed, 0 items skipped"_s),
             qPrintable(result.err));
}

void TestClientPrograms::confirmFolderWithoutWindowIsLeftAlone_data()
{
    addVariants(false);
}

void TestClientPrograms::confirmFolderWithoutWindowIsLeftAlone()
{
    QFETCH(QString, variant);
    const Variant v = ::variant(variant);
    makeTwoFolders(true);

    const Run result = run(v.program, {}, v.environment);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(QFileInfo::exists(downloads() + u"/old.zip"_s));
    QVERIFY(!QFileInfo::exists(m_home->trash() + u"/files/old.zip"_s));
    // The folder without "conf" is tidied all the same.
    QVERIFY(QFileInfo::exists(oldReports() + u"/draft 1 “ü”.txt"_s));
    // The log says why the download stayed.
    const QStringList about = result.lines().filter(u"Downloads"_s);
    QVERIFY2(!about.filter(u"asks before"_s).isEmpty(), qPrintable(result.err));
    if (variant != u"Mirefall"_s)
        QVERIFY2(!result.lines().filter(u"without showing progress"_s).isEmpty(), qPrintable(result.err));
}

void TestClientPrograms::confirmFolderInWindow_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("acted");
    QTest::newRow("yes") << QByteArray("yes\n") << true;
    QTest::newRow("no") << QByteArray("no\n") << false;
}

void TestClientPrograms::confirmFolderInWindow()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, acted);
    // The test build runs the client's check and window; only the answer comes from a file.
    const Variant v = variant(u"client, window"_s);
    makeTwoFolders(true);
    const QString answers = m_home->filePath(u"answers"_s);
    QVERIFY(makeFile(answers, answer));

    const Run result = run(testClient(), {answers}, v.environment);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.out, u"asking: Move “old.zip” from “Downloads” to the Trash?\n"_s);
    QCOMPARE(QFileInfo::exists(downloads() + u"/old.zip"_s), !acted);
    QCOMPARE(QFileInfo::exists(m_home->trash() + u"/files/old.zip"_s), acted);
    QVERIFY(QFileInfo::exists(downloads() + u"/new.txt"_s));
    QVERIFY(QFileInfo::exists(oldReports() + u"/draft 1 “ü”.txt"_s));
    for (const QString &line : result.lines())
        QVERIFY2(isLogLine(line), qPrintable(line));
}

void TestClientPrograms::shippedClientAsksOnlyAPerson()
{
    // Whatever its environment says, the shipped client waits for a person at its question.
    Variant v = variant(u"client, window"_s);
    v.environment.insert(u"TIDEWICK_CLIENT_ANSWER"_s, u"yes"_s);
    makeTwoFolders(true);
    QProcess process;
    process.setProcessEnvironment(v.environment);
    process.setReadChannel(QProcess::StandardError);
    process.start(v.program, {});
    QVERIFY(process.waitForStarted());
    QString log;
    QElapsedTimer timer;
    timer.start();
    while (!log.contains(u"checking the folders"_s) && timer.elapsed() < 30'000 &&
           process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        log += QString::fromUtf8(process.readAllStandardError());
    }
    QVERIFY(!process.waitForFinished(1500));
    QVERIFY(QFileInfo::exists(downloads() + u"/old.zip"_s));
    process.kill();
    process.waitForFinished();
}

void TestClientPrograms::unreadableDatabaseIsKept_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Mirefall, text") << u"Mirefall"_s << QByteArray("this is not a database\n");
    QTest::newRow("client, empty") << u"client, no session"_s << QByteArray();
    QTest::newRow("window, truncated archive")
        << u"client, window"_s << QByteArray("bplist00\xd1\x01\x02", 11);
}

void TestClientPrograms::unreadableDatabaseIsKept()
{
    QFETCH(QString, variant);
    QFETCH(QByteArray, bytes);
    const Variant v = ::variant(variant);
    makeTwoFolders();
    {
        QFile file(m_home->database());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QMap<QString, QString> before = snapshot(m_home->path());

    const Run result = run(v.program, {}, v.environment);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(readFile(m_home->database()), bytes);
    QVERIFY(QFileInfo::exists(downloads() + u"/old.zip"_s));
    QVERIFY(QFileInfo::exists(reports() + u"/draft 1 “ü”.txt"_s));
    const QString last = result.lines().value(result.lines().size() - 1);
    QVERIFY2(isLogLine(last) && last.contains(u"could not run"_s) && last.contains(u"Nothing was changed."_s),
             qPrintable(result.err));
    // Nothing new appeared either, apart from the lock file beside the database.
    QMap<QString, QString> after = snapshot(m_home->path());
    after.remove(m_home->database() + u".lock"_s);
    before.remove(m_home->database() + u".lock"_s);
    QCOMPARE(after.keys(), before.keys());
}

void TestClientPrograms::restoreLastPutsItemsBack()
{
    makeTwoFolders();
    Run result = run(mirefall(), {});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(!QFileInfo::exists(downloads() + u"/old.zip"_s));

    // A file that took the old name in the meantime is not overwritten: the item comes back
    // beside it under a free name.
    QVERIFY(makeFile(reports() + u"/draft 1 “ü”.txt"_s, "a new draft", 0));
    result = run(client(), {u"--restore-last"_s});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.out, QString());
    QCOMPARE(readFile(downloads() + u"/old.zip"_s), QByteArray("zip"));
    QVERIFY(!QFileInfo::exists(m_home->trash() + u"/files/old.zip"_s));
    QVERIFY(!QFileInfo::exists(m_home->trash() + u"/info/old.zip.trashinfo"_s));
    QCOMPARE(readFile(reports() + u"/draft 1 “ü”.txt"_s), QByteArray("a new draft"));
    QCOMPARE(readFile(reports() + u"/draft 1 “ü” 2.txt"_s), QByteArray("draft"));
    QVERIFY(QDir(oldReports()).isEmpty());
    for (const QString &line : result.lines())
        QVERIFY2(isLogLine(line), qPrintable(line));
    QVERIFY2(result.lines().last().contains(u"2 items put back"_s), qPrintable(result.err));
}

void TestClientPrograms::launcherStartsTheClient()
{
    makeTwoFolders();
    // The crontab's line: the launcher with the client's bundle, no session to find (an empty
    // /proc and runtime folder stand in for the machine's).
    QTemporaryDir proc;
    QVERIFY(proc.isValid());
    QProcessEnvironment env = sessionlessEnvironment();
    env.insert(u"LAUNCH_CLIENT_PROC"_s, proc.path());
    env.insert(u"LAUNCH_CLIENT_RUNTIME"_s, proc.path());
    env.remove(u"XDG_RUNTIME_DIR"_s);
    const Run result = run(launcher(), {builtBundle().clientBundle()}, env);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.out, QString());
    QVERIFY(QFileInfo::exists(m_home->trash() + u"/files/old.zip"_s));
    QVERIFY(QFileInfo::exists(oldReports() + u"/draft 1 “ü”.txt"_s));
    for (const QString &line : result.lines())
        QVERIFY2(isLogLine(line), qPrintable(line));
}

QTEST_GUILESS_MAIN(TestClientPrograms)
#include "tst_clientprograms.moc"
