// End to end: the built application answers its command line and starts headless.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString Program = QStringLiteral(TIDEWICK_BUNDLE_DIR "/Contents/MacOS/Tidewick");

} // namespace

class TestTidewickApp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void commandLine_data();
    void commandLine();
    void startsWithDamagedSettings();

private:
    QProcessEnvironment environment() const;

    std::unique_ptr<QTemporaryDir> m_home;
};

void TestTidewickApp::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    if (!QFileInfo(Program).isExecutable())
        QSKIP("The application is not built.");
}

QProcessEnvironment TestTidewickApp::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, m_home->path());
    env.insert(u"XDG_CONFIG_HOME"_s, m_home->filePath(u".config"_s));
    env.insert(u"XDG_DATA_HOME"_s, m_home->filePath(u".local/share"_s));
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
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

QTEST_GUILESS_MAIN(TestTidewickApp)
#include "tst_tidewickapp.moc"
