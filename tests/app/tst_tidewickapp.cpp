// End to end: the built application answers its command line, starts headless, ends in order on
// a termination signal (handing the schedule to the crontab stand-in and storing "Home"), lets a
// second start show the first one's window instead of running twice, and times its start-up for
// the benchmark.

#include "AppTestSupport.h"
#include "BundleLayout.h"
#include "Candle.h"
#include "Plist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <memory>

#include <csignal>
#include <ctime>

using namespace Qt::StringLiterals;
using namespace AppTest;

namespace {

const QString Program = BundleLayout(QStringLiteral(TIDEWICK_BUNDLE_DIR)).executable();

} // namespace

class TestTidewickApp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void commandLine_data();
    void commandLine();
    void startsWithDamagedSettings();
    void signalEndsInOrder_data();
    void signalEndsInOrder();
    void secondStartShowsFirst();
    void timedStartReportsAndEnds();

private:
    QProcessEnvironment environment() const;
    // One watched folder in the database, and the lines an earlier quit wrote.
    bool prepareHome();
    // Starts the program on a prepared home folder and waits until its launch took the crontab
    // lines out.
    bool startLaunched(QProcess &process);
    QString settingsPath() const
    {
        return m_home->filePath(u"Library/Preferences/se.fenlow.tidewick.plist"_s);
    }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<CrontabStandIn> m_crontab;
};

void TestTidewickApp::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_crontab = std::make_unique<CrontabStandIn>();
    if (!QFileInfo(Program).isExecutable())
        QSKIP("The application is not built.");
}

QProcessEnvironment TestTidewickApp::environment() const
{
    // HOME and the XDG folders point into the temporary home already, in this process too.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // Never the user's real crontab.
    env.insert(u"TIDEWICK_CRONTAB"_s, m_crontab->command());
    return env;
}

void TestTidewickApp::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("version") << QStringList{u"--version"_s} << 0 << u"Tidewick " TIDEWICK_VERSION "\n"_s;
    QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"--version"_s;
    QTest::newRow("unknown option") << QStringList{u"--no-such-option"_s} << 1 << u"no-such-option"_s;
}

void TestTidewickApp::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);

    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(Program, arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QString output =
        QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    if (expected.endsWith(u'\n'))
        QCOMPARE(output, expected);
    else
        QVERIFY2(output.contains(expected), qPrintable(output));
    // Answering the command line touches no settings.
    QVERIFY(!QFileInfo::exists(m_home->filePath(u"Library"_s)));
}

void TestTidewickApp::startsWithDamagedSettings()
{
    const QString preferences = m_home->filePath(u"Library/Preferences/se.fenlow.tidewick.plist"_s);
    QVERIFY(QDir().mkpath(QFileInfo(preferences).absolutePath()));
    QFile damaged(preferences);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a property list");
    damaged.close();

    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(Program, {});
    QVERIFY(process.waitForStarted());
    // The damaged file is kept aside while the program goes on running (it waits for the user
    // to read the message about it).
    const QDir folder = QFileInfo(preferences).dir();
    QTRY_COMPARE_WITH_TIMEOUT(folder.entryList({u"se.fenlow.tidewick.plist.damaged-*"_s}).size(), 1, 15000);
    QTest::qWait(300);
    QCOMPARE(process.state(), QProcess::Running);
    process.terminate();
    QVERIFY(process.waitForFinished(10000));
}

bool TestTidewickApp::prepareHome()
{
    const QString folder = m_home->filePath(u"Downloads"_s);
    QDir().mkpath(folder);
    const QString database = m_home->filePath(u"Library/Application Support/Tidewick/Tidewick.data"_s);
    QDir().mkpath(QFileInfo(database).absolutePath());
    if (!Database::writeFile(database, {Folder::withPath(folder, m_home->path())}).ok())
        return false;
    m_crontab->setTable(u"MAILTO=me\n"_s + Candle::MarkerLine +
                        u"\n23 * * * *\t/old/Tidewick.app/Contents/Resources/launch-client "
                        u"/old/Tidewick.app/Contents/Resources/Tidewick\\ Client.app >/dev/null 2>&1\n"_s);
    return true;
}

bool TestTidewickApp::startLaunched(QProcess &process)
{
    if (!prepareHome())
        return false;
    process.setProcessEnvironment(environment());
    process.start(Program, {});
    if (!process.waitForStarted())
        return false;
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (m_crontab->tableLines() == QStringList{u"MAILTO=me"_s})
            return true;
        if (process.state() != QProcess::Running)
            return false;
        QTest::qWait(50);
    }
    return false;
}

void TestTidewickApp::signalEndsInOrder_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestTidewickApp::signalEndsInOrder()
{
    QFETCH(int, number);
    QProcess process;
    QVERIFY2(startLaunched(process), qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
    QTest::qWait(200);

    QCOMPARE(::kill(pid_t(process.processId()), number), 0);
    QVERIFY(process.waitForFinished(30000));

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QStringList lines = m_crontab->tableLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), u"MAILTO=me"_s);
    QCOMPARE(lines.at(1), Candle::MarkerLine);
    QVERIFY2(lines.at(2).startsWith(u"23 * * * *\t"_s), qPrintable(lines.at(2)));
    QVERIFY2(lines.at(2).contains(Candle::shellPath(QStringLiteral(TIDEWICK_BUNDLE_DIR))),
             qPrintable(lines.at(2)));
    const Result<PlistValue> settings = Plist::readFile(settingsPath());
    QVERIFY2(settings.ok(), qPrintable(settings.error()));
    QCOMPARE(settings->toDictionary().value(u"Home"_s).toString(), QStringLiteral(TIDEWICK_BUNDLE_DIR));
}

void TestTidewickApp::secondStartShowsFirst()
{
    QProcess first;
    QVERIFY(startLaunched(first));
    const qsizetype calls = m_crontab->calls().size();

    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(Program, {});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    // The second start touched nothing; the first one runs on.
    QCOMPARE(m_crontab->calls().size(), calls);
    QCOMPARE(first.state(), QProcess::Running);

    first.terminate();
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(m_crontab->tableLines().count(Candle::MarkerLine), 1);
}

void TestTidewickApp::timedStartReportsAndEnds()
{
    // With the report asked for, the program notes its first frame and the end of its launch, then
    // ends as at the end of a session: the launch ran in full (the old lines were taken out) and
    // the schedule is handed over again, so a timed start leaves the crontab as it found it.
    QVERIFY(prepareHome());
    const QString report = m_home->filePath(u"startup.txt"_s);
    QProcessEnvironment env = environment();
    env.insert(u"TIDEWICK_STARTUP_REPORT"_s, report);
    QProcess process;
    process.setProcessEnvironment(env);
    timespec before{};
    clock_gettime(CLOCK_MONOTONIC, &before);
    process.start(Program, {});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    qint64 previous = qint64(before.tv_sec) * 1000000000 + before.tv_nsec;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        QCOMPARE(fields.size(), 3);
        const qint64 at = fields.at(0).toLongLong();
        QVERIFY2(at >= previous, line.constData());
        previous = at;
        QVERIFY2(fields.at(1).toDouble() > 0, line.constData());
        QVERIFY2(fields.at(2).toLongLong() > 0, line.constData());
    }

    QVERIFY(m_crontab->calls().contains(u"-l"_s));
    const QStringList table = m_crontab->tableLines();
    QCOMPARE(table.size(), 3);
    QCOMPARE(table.at(1), Candle::MarkerLine);
    QVERIFY2(table.at(2).contains(Candle::shellPath(QStringLiteral(TIDEWICK_BUNDLE_DIR))),
             qPrintable(table.at(2)));
}

QTEST_GUILESS_MAIN(TestTidewickApp)
#include "tst_tidewickapp.moc"
