// The launcher that a crontab line names to start the checking client: it is in the bundle, it
// starts the client bundle's executable without arguments, and it finds the user's desktop
// session from cron's bare environment.

#include "BundleLayout.h"
#include "Candle.h"
#include "ScheduleFixtures.h"

#include <QProcess>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using ScheduleFixtures::readFile;
using ScheduleFixtures::writeFile;

namespace {

// The client stand-in writes its arguments and the variables a desktop session supplies.
const QByteArray ClientStandIn = "#!/bin/sh\n"
                                 "out=\"$(dirname \"$0\")/started\"\n"
                                 "echo \"args=$#\" >\"$out\"\n"
                                 "for v in DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS "
                                 "XDG_RUNTIME_DIR; do\n"
                                 "  echo \"$v=$(printenv $v)\" >>\"$out\"\n"
                                 "done\n";

// Builds a block in the layout of a /proc/<pid>/environ file: each "NAME=value" entry ends in a
// NUL, the last one too. For example, {"A=1", "B=2"} gives "A=1\0B=2\0", which is 8 bytes.
QByteArray environBytes(std::initializer_list<const char *> entries)
{
    QByteArray bytes;
    for (const char *entry : entries)
        bytes += QByteArray(entry) + '\0';
    return bytes;
}

// Makes a listening-capable Unix socket file, like the session bus's.
bool makeSocket(const QString &path)
{
    // sun_path takes raw bytes, so the path is encoded the way the file system expects.
    const QByteArray name = QFile::encodeName(path);
    // Zero-filled, so the name copied in below is NUL-terminated as long as it is shorter than
    // sun_path.
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // A name that fills sun_path would leave no room for the terminating NUL, so it is refused
    // rather than cut short.
    if (name.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // bind() creates the socket file at the path. The socket itself is never listened on and is
    // closed at once, but the file stays on disk as a socket.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bundleCarriesTheLauncher();
    void session_data();
    void session();
    void clientBesideTheLauncher();
    void missingClient();

private:
    QString launcher() const { return BundleLayout(QStringLiteral(TIDEWICK_BUNDLE_DIR)).launcher(); }
    // Runs the launcher with only what cron gives a job, plus the given variables.
    QProcess::ExitStatus run(const QStringList &arguments, const QStringList &variables, int *exitCode,
                             QByteArray *errors = nullptr);
    QMap<QString, QString> started() const;

    // Made in init() and dropped in cleanup(), so no test sees files another test left.
    std::unique_ptr<ScheduleFixtures::TempHome> m_home;
    QString m_client;
};

void TestLauncher::init()
{
    m_home = std::make_unique<ScheduleFixtures::TempHome>();
    QVERIFY(m_home->isValid());
    m_client = m_home->filePath(u"Apps/Tidewick Client.app"_s);
    // The executable goes under Contents/MacOS and is named after the bundle without ".app".
    // missingClient() shows the launcher builds exactly this path.
    QVERIFY(writeFile(m_client + u"/Contents/MacOS/Tidewick Client"_s, ClientStandIn, true));
}

void TestLauncher::cleanup()
{
    m_home.reset();
}

QProcess::ExitStatus TestLauncher::run(const QStringList &arguments, const QStringList &variables,
                                       int *exitCode, QByteArray *errors)
{
    // A default QProcessEnvironment is empty, so the launcher sees only the variables set here and
    // none of the test runner's, much as a cron job does.
    QProcessEnvironment environment;
    environment.insert(u"HOME"_s, m_home->path());
    environment.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
    environment.insert(u"SHELL"_s, u"/bin/sh"_s);
    // These two variables point the launcher at the proc/ and run/ directories in the temporary
    // home, which session() fills.
    environment.insert(u"LAUNCH_CLIENT_PROC"_s, m_home->filePath(u"proc"_s));
    environment.insert(u"LAUNCH_CLIENT_RUNTIME"_s, m_home->filePath(u"run"_s));
    // Each entry is split at its first '=', and later '=' signs stay in the value. For example,
    // "DBUS_SESSION_BUS_ADDRESS=unix:path=/b" gives the value "unix:path=/b". Entries are inserted
    // after the fixed ones, so they can override those.
    for (const QString &variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(launcher(), arguments);
    // A launcher still running after 30 seconds is killed. exitStatus() then is not NormalExit,
    // which callers check.
    if (!process.waitForFinished(30'000))
        process.kill();
    *exitCode = process.exitCode();
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitStatus();
}

QMap<QString, QString> TestLauncher::started() const
{
    QMap<QString, QString> values;
    const QByteArray bytes = readFile(m_client + u"/Contents/MacOS/started"_s);
    for (const QString &line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    return values;
}

// The launcher in the built bundle must be byte-for-byte the script in the source tree, and
// executable.
void TestLauncher::bundleCarriesTheLauncher()
{
    const QFileInfo info(launcher());
    QVERIFY2(info.exists(), qPrintable(launcher()));
    QVERIFY(info.isExecutable());
    QCOMPARE(readFile(launcher()),
             readFile(QStringLiteral(TIDEWICK_SOURCE_DIR) + u"/resources/launch-client.sh"_s));
}

void TestLauncher::session_data()
{
    QTest::addColumn<QList<QPair<QString, QByteArray>>>("processes"); // name under proc/ -> environ
    QTest::addColumn<bool>("busSocket");                              // run/<uid>/bus exists
    QTest::addColumn<QStringList>("given");                           // already in the environment
    QTest::addColumn<QStringList>("expected");

    using Processes = QList<QPair<QString, QByteArray>>;
    // With no processes and no bus socket, nothing is found, so both variables reach the client
    // empty.
    QTest::newRow("no session") << Processes{} << false << QStringList{}
                                << QStringList{u"DISPLAY="_s, u"DBUS_SESSION_BUS_ADDRESS="_s};
    QTest::newRow("x11 session")
        << Processes{qMakePair(u"300"_s,
                               environBytes({"PATH=/bin", "DISPLAY=:7", "XAUTHORITY=/home/u/.Xauthority",
                                             "DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/bus7"}))}
        << false << QStringList{}
        << QStringList{u"DISPLAY=:7"_s, u"XAUTHORITY=/home/u/.Xauthority"_s,
                       u"DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/bus7"_s, u"WAYLAND_DISPLAY="_s};
    // Only process 300 has a bus address, so its variables win. DISPLAY stays empty even though
    // process 100 has one, which shows the values come from one process and are not merged.
    QTest::newRow("a process with the bus is preferred")
        << Processes{qMakePair(u"100"_s, environBytes({"DISPLAY=:1"})),
                     qMakePair(u"200"_s, environBytes({"SHELL=/bin/sh"})),
                     qMakePair(u"300"_s, environBytes({"WAYLAND_DISPLAY=wayland-0",
                                                       "DBUS_SESSION_BUS_ADDRESS=unix:path=/b"}))}
        << false << QStringList{} << QStringList{u"DISPLAY="_s, u"WAYLAND_DISPLAY=wayland-0"_s};
    // A process with a display but no bus address is still used when nothing better exists.
    QTest::newRow("a display without a bus is still taken")
        << Processes{qMakePair(u"100"_s, environBytes({"DISPLAY=:1"}))} << false << QStringList{}
        << QStringList{u"DISPLAY=:1"_s, u"DBUS_SESSION_BUS_ADDRESS="_s};
    // Values holding shell syntax must arrive unchanged. session() checks in every row that no
    // "pwned" file was created in the home.
    QTest::newRow("odd values are copied, not run")
        << Processes{qMakePair(u"100"_s, environBytes({"DISPLAY=$(touch pwned);:2",
                                                       "DBUS_SESSION_BUS_ADDRESS=`touch pwned`"}))}
        << false << QStringList{}
        << QStringList{u"DISPLAY=$(touch pwned);:2"_s, u"DBUS_SESSION_BUS_ADDRESS=`touch pwned`"_s};
    // With no process to copy from, an existing run/<uid>/bus socket supplies both the bus address
    // and XDG_RUNTIME_DIR. session() replaces @RUNTIME@ with the real directory.
    QTest::newRow("runtime bus socket")
        << Processes{} << true << QStringList{}
        << QStringList{u"DISPLAY="_s, u"DBUS_SESSION_BUS_ADDRESS=unix:path=@RUNTIME@/bus"_s,
                       u"XDG_RUNTIME_DIR=@RUNTIME@"_s};
    // DISPLAY=:9 from the launcher's own environment beats process 100's ":1". The bus address
    // still comes from the process, not from the socket.
    QTest::newRow("what cron was given is kept")
        << Processes{qMakePair(u"100"_s,
                               environBytes({"DISPLAY=:1", "DBUS_SESSION_BUS_ADDRESS=unix:path=/b"}))}
        << true << QStringList{u"DISPLAY=:9"_s}
        << QStringList{u"DISPLAY=:9"_s, u"DBUS_SESSION_BUS_ADDRESS=unix:path=/b"_s};
}

void TestLauncher::session()
{
    using Processes = QList<QPair<QString, QByteArray>>;
    QFETCH(Processes, processes);
    QFETCH(bool, busSocket);
    QFETCH(QStringList, given);
    QFETCH(QStringList, expected);

    // Made even when the row has no processes, so the proc directory always exists.
    QVERIFY(QDir().mkpath(m_home->filePath(u"proc"_s)));
    for (const auto &[name, bytes] : processes)
        QVERIFY(writeFile(m_home->filePath(u"proc/"_s + name + u"/environ"_s), bytes));
    // The runtime directory is named after the real user id, as run/<uid>.
    const QString runtime = m_home->filePath(u"run/"_s) + QString::number(::getuid());
    QVERIFY(QDir().mkpath(runtime));
    if (busSocket)
        QVERIFY(makeSocket(runtime + u"/bus"_s));

    int exitCode = -1;
    QCOMPARE(run({m_client}, given, &exitCode), QProcess::NormalExit);
    QCOMPARE(exitCode, 0);
    const QMap<QString, QString> values = started();
    QCOMPARE(values.value(u"args"_s), u"0"_s);
    // Taken by value because replace() changes the string.
    for (QString variable : expected) {
        variable.replace(u"@RUNTIME@"_s, runtime);
        const QString name = variable.section(u'=', 0, 0);
        // Comparing "name=value" strings makes a failure show which variable differed.
        QCOMPARE(name + u'=' + values.value(name), variable);
    }
    QVERIFY(!QFileInfo::exists(m_home->filePath(u"pwned"_s)));
}

// The copy sits in Apps/, next to the bundle that init() wrote. It runs with the test's own
// environment, not the cron-like one that run() builds.
void TestLauncher::clientBesideTheLauncher()
{
    // Without an argument the launcher starts "Tidewick Client.app" in its own folder.
    const QString copy = m_home->filePath(u"Apps/launch-client"_s);
    QVERIFY(QFile::copy(launcher(), copy));
    QProcess process;
    process.start(copy, {});
    QVERIFY(process.waitForFinished(30'000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(started().value(u"args"_s), u"0"_s);
}

void TestLauncher::missingClient()
{
    int exitCode = 0;
    QByteArray errors;
    QCOMPARE(run({m_home->filePath(u"Nowhere/Tidewick Client.app"_s)}, {}, &exitCode, &errors),
             QProcess::NormalExit);
    // An absent client makes the launcher exit with 127 and name the full path of the missing
    // executable on stderr.
    QCOMPARE(exitCode, 127);
    QVERIFY2(errors.contains("Nowhere/Tidewick Client.app/Contents/MacOS/Tidewick Client"),
             errors.constData());
}

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
