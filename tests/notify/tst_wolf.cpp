// Wolf end to end: a private session bus (our own dbus-daemon), a small notification server of
// the test's own on it, and what arrives there when Wolf posts.

#include "Plist.h"
#include "Wolf.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>

#include <climits>
#include <csignal>
#include <memory>

#include <sys/prctl.h>

// Needed so PlistValue and std::optional<QString> can be QTest data columns and QFETCH targets.
Q_DECLARE_METATYPE(PlistValue)
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

PlistValue str(const QString &text)
{
    return PlistValue::string(text);
}

// Five messages whose priorities come in the forms the list allows: integers, strings holding
// one (with leading space and trailing text) and a real.
PlistValue fiveMessages()
{
    // The entries come in threes of name, description and priority, so messages start at indexes
    // 0, 3, 6, 9 and 12. The priorities read as -2, 1, 2, 0 and 2: the string " 2 alarms" reads as
    // 2 and the real 2.9 truncates to 2.
    return PlistValue::array({str(u"Folders checked"_s), str(u"desc 0"_s), PlistValue::integer(-2),
                              str(u"Items removed"_s), str(u"desc 3"_s), str(u"1"_s),
                              str(u"Folder missing"_s), str(u"desc 6"_s), str(u" 2 alarms"_s),
                              str(u"Checking scheduled"_s), str(u"desc 9"_s), PlistValue::integer(0),
                              str(u"Checking paused"_s), str(u"desc 12"_s), PlistValue::real(2.9)});
}

// TIDEWICK_SOURCE_DIR is a macro naming the source tree; the shipped list and icon live in its
// resources folder.
QString sourceResource(const QString &name)
{
    return QStringLiteral(TIDEWICK_SOURCE_DIR "/resources/") + name;
}

// Returns an empty array when the file cannot be opened.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// org.freedesktop.Notifications as a server shows it, recording every call. It lives in a thread
// of its own so the blocking calls of the test's main thread can be answered.
class NotificationServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One D-Bus call as received: the method name and its arguments in the order the caller sent
    // them.
    struct Call
    {
        QString method;
        QVariantList arguments;
    };

    // Clears the recorded calls, sets what GetCapabilities will answer, and names the one method
    // to leave unanswered (none by default).
    void reset(const QStringList &capabilities = {u"body"_s}, const QString &silentMethod = {})
    {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
        m_capabilities = capabilities;
        m_silentMethod = silentMethod;
    }
    // Returns a copy taken under the lock, so the test thread can read while the server thread
    // records; an empty method name returns every call.
    QList<Call> calls(const QString &method = {}) const
    {
        QMutexLocker lock(&m_mutex);
        QList<Call> found;
        for (const Call &call : m_calls) {
            if (method.isEmpty() || call.method == method)
                found.append(call);
        }
        return found;
    }

public slots:
    // The id returned is the number of Notify calls received so far, so the first post gets 1.
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        record(u"Notify"_s, {appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
        return uint(calls(u"Notify"_s).size());
    }
    QStringList GetCapabilities()
    {
        record(u"GetCapabilities"_s, {});
        QMutexLocker lock(&m_mutex);
        return m_capabilities;
    }
    // QtDBus sends the non-const reference parameters back as extra reply arguments after the
    // returned name, which the tests later see as the server name.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        record(u"GetServerInformation"_s, {});
        vendor = u"Tidewick tests"_s;
        version = u"1.0"_s;
        specVersion = u"1.2"_s;
        return u"recording server"_s;
    }

private:
    // A delayed reply that is never sent leaves the caller waiting until its own timeout, which
    // serverDoesNotAnswer relies on.
    void record(const QString &method, const QVariantList &arguments)
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append({method, arguments});
        if (method == m_silentMethod)
            setDelayedReply(true); // and never answer
    }

    // Guards all three fields below, since the slots run on the server thread while the test
    // thread calls reset() and calls().
    mutable QMutex m_mutex;
    QList<Call> m_calls;
    QStringList m_capabilities;
    QString m_silentMethod;
};

// Starts a private bus and a recording notification server once per run, then checks what Wolf
// sends to it, how it registers, and how it fails without a bus, without a server or when a call
// goes unanswered.
class TestWolf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void shippedResource();
    void shippedMessagesArrive();
    void postsMessage_data();
    void postsMessage();
    void registersOnce();
    void registrationDictionary_data();
    void registrationDictionary();
    void withoutMessages_data();
    void withoutMessages();
    void badIndex_data();
    void badIndex();
    void escapesForMarkup_data();
    void escapesForMarkup();
    void defaultSessionBus();
    void noBus();
    void noServerThenServer();
    void serverDoesNotAnswer_data();
    void serverDoesNotAnswer();
    void priorityValue_data();
    void priorityValue();

private:
    DesktopNotifications client();
    QString writeResources(const PlistValue &list);
    void registerServer(bool on);

    // Holds the bus socket and configuration file for the whole run.
    QTemporaryDir m_busDir;
    QProcess m_daemon;
    QString m_address;
    QThread m_serverThread;
    NotificationServer *m_server = nullptr;
    // Named client connections opened by the current test, dropped again in cleanup().
    QStringList m_clientNames;
    // Replaced in init(), so each test writes its resources into a fresh empty folder.
    std::unique_ptr<QTemporaryDir> m_resources;
};

// Order matters: the bus must run and its address be exported before any Wolf connects, and the
// server must be moved to its thread before it is registered on the bus.
void TestWolf::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_s);
    if (daemon.isEmpty())
        QFAIL("dbus-daemon is needed (Debian package dbus; scripts/setup-debian.sh installs it).");
    // A configuration of our own rather than --session: the standard one would start any
    // notification daemon installed on this machine by bus activation.
    QFile config(m_busDir.filePath(u"bus.conf"_s));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("<busconfig><type>session</type><listen>unix:dir=" + m_busDir.path().toUtf8() +
                 "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                 "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n");
    config.close();
    // The bus goes when the test goes, even when it crashes.
    m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // --nofork keeps the daemon as the child that terminate() later stops, and --print-address
    // writes the bus address as one line on standard output.
    m_daemon.start(daemon, {u"--config-file="_s + config.fileName(), u"--nofork"_s, u"--print-address"_s});
    QVERIFY2(m_daemon.waitForStarted(), qPrintable(m_daemon.errorString()));
    // Each wait allows up to 10 s for the address line.
    while (!m_daemon.canReadLine())
        QVERIFY2(m_daemon.waitForReadyRead(10000), "dbus-daemon printed no address");
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    // Nothing in this test may reach the user's own session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());

    // The server has a named connection of its own, separate from every client connection, so it
    // can answer while a client is blocked in a call.
    QDBusConnection serverBus = QDBusConnection::connectToBus(m_address, u"tst_wolf_server"_s);
    QVERIFY2(serverBus.isConnected(), qPrintable(serverBus.lastError().message()));
    m_server = new NotificationServer;
    m_server->moveToThread(&m_serverThread);
    m_serverThread.start();
    QVERIFY(serverBus.registerObject(DesktopNotifications::objectPath(), m_server,
                                     QDBusConnection::ExportAllSlots));
}

// Clears the recorded calls and restores the default capabilities, owns the service name again in
// case a test dropped it, and gives each test a new resources folder.
void TestWolf::init()
{
    m_server->reset();
    registerServer(true);
    m_resources = std::make_unique<QTemporaryDir>();
}

// Client names are numbered from the list size, which restarts at 0 in each test. QtDBus's
// connectToBus returns the existing connection for a name still in use, so the old connections
// must be disconnected first.
void TestWolf::cleanup()
{
    for (const QString &name : std::as_const(m_clientNames))
        QDBusConnection::disconnectFromBus(name);
    m_clientNames.clear();
}

// The server object is deleted only after its thread has stopped, and its bus connection is
// dropped before that.
void TestWolf::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(u"tst_wolf_server"_s);
    m_serverThread.quit();
    m_serverThread.wait();
    delete m_server;
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

// The service name is registered only when it is not already owned, so init() can run after tests
// that left it registered; false drops the name again.
void TestWolf::registerServer(bool on)
{
    QDBusConnection serverBus(u"tst_wolf_server"_s);
    if (on && !serverBus.interface()->isServiceRegistered(DesktopNotifications::serviceName()))
        QVERIFY(serverBus.registerService(DesktopNotifications::serviceName()));
    if (!on)
        QVERIFY(serverBus.unregisterService(DesktopNotifications::serviceName()));
}

// Each call opens a new named connection to the private bus, so no two Wolf instances share one.
DesktopNotifications TestWolf::client()
{
    const QString name = u"tst_wolf_client_%1"_s.arg(m_clientNames.size());
    m_clientNames.append(name);
    return DesktopNotifications(QDBusConnection::connectToBus(m_address, name));
}

// A resources folder with a blank in its name, holding the list and a copy of the icon.
QString TestWolf::writeResources(const PlistValue &list)
{
    const QString dir = m_resources->filePath(u"Tidewick Resources"_s);
    QDir().mkpath(dir);
    if (!Plist::writeFile(dir + u"/growl.plist", list, Plist::Format::Xml).ok())
        qFatal("could not write the message list");
    QFile::copy(sourceResource(u"tidewick.svg"_s), dir + u"/tidewick.svg");
    return dir;
}

// Checks the shipped list: whole triples, at least 15 entries because messages 9 and 12 are
// posted, non-empty unique names and texts, and priorities that read within -2 to 2. It then
// checks that the bundle holds byte-identical copies and that the icon is a well-formed SVG
// document.
void TestWolf::shippedResource()
{
    const Result<PlistValue> list = Plist::readFile(sourceResource(u"growl.plist"_s));
    QVERIFY2(list.ok(), qPrintable(list.error()));
    QVERIFY(list->isArray());
    const PlistArray &entries = list->toArray();
    QCOMPARE(entries.size() % 3, 0);
    QVERIFY(entries.size() >= 15); // messages 9 and 12 are posted
    QStringList names;
    for (qsizetype i = 0; i < entries.size(); i += 3) {
        QVERIFY2(entries[i].isString() && !entries[i].toString().isEmpty(), qPrintable(u"name %1"_s.arg(i)));
        QVERIFY2(entries[i + 1].isString() && !entries[i + 1].toString().isEmpty(),
                 qPrintable(u"text %1"_s.arg(i)));
        QVERIFY2(entries[i + 2].isInteger() || entries[i + 2].isString(),
                 qPrintable(u"priority %1"_s.arg(i)));
        const int priority = Wolf::priorityValue(entries[i + 2]);
        QVERIFY(priority >= -2 && priority <= 2);
        QVERIFY2(!names.contains(entries[i].toString()), "notification names must be unique");
        names.append(entries[i].toString());
    }
    QVERIFY(entries[10].toString().contains(u"cron"_s));
    QVERIFY(entries[13].toString().contains(u"cron"_s));

    // The bundle holds the same files, and the icon is an SVG document.
    const QString bundle = QStringLiteral(TIDEWICK_BUNDLE_DIR "/Contents/Resources/");
    for (const QString &name : {u"growl.plist"_s, u"tidewick.svg"_s})
        QCOMPARE(readBytes(bundle + name), readBytes(sourceResource(name)));
    QXmlStreamReader svg(readBytes(bundle + u"tidewick.svg"_s));
    QVERIFY(svg.readNextStartElement());
    QCOMPARE(svg.name().toString(), u"svg"_s);
    // Reading to the end lets hasError() cover the whole document, not only its first element.
    while (!svg.atEnd())
        svg.readNext();
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
}

// Posts messages 9 and 12 from the bundle's own files. Each post's summary is the entry at the
// index, its body the entry after, and its icon a file URL into the bundle.
void TestWolf::shippedMessagesArrive()
{
    const QString resources = QStringLiteral(TIDEWICK_BUNDLE_DIR "/Contents/Resources");
    const PlistArray shipped = Plist::readFile(sourceResource(u"growl.plist"_s))->toArray();
    Wolf wolf(resources, client());
    QVERIFY(wolf.howl(9).ok());
    QVERIFY(wolf.howl(12).ok());
    const auto posts = m_server->calls(u"Notify"_s);
    QCOMPARE(posts.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const int index = i == 0 ? 9 : 12;
        QCOMPARE(posts[i].arguments[3].toString(), shipped[index].toString());
        QCOMPARE(posts[i].arguments[4].toString(), shipped[index + 1].toString());
        QCOMPARE(QUrl(posts[i].arguments[2].toString()).toLocalFile(), resources + u"/tidewick.svg");
    }
}

// An absent info uses the message's description as the body; a given info replaces it, even when
// empty. Urgency follows the priorities from fiveMessages: 0 gives 1, 2 gives 2, -2 gives 0, and 1
// gives 1.
void TestWolf::postsMessage_data()
{
    QTest::addColumn<unsigned>("index");
    QTest::addColumn<std::optional<QString>>("info");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("urgency");

    QTest::newRow("9, default text") << 9u << std::optional<QString>() << u"Checking scheduled"_s
                                     << u"desc 9"_s << 1;
    QTest::newRow("12, own text") << 12u << std::optional(u"Own words"_s) << u"Checking paused"_s
                                  << u"Own words"_s << 2;
    QTest::newRow("empty own text") << 0u << std::optional(QString()) << u"Folders checked"_s << QString()
                                    << 0;
    QTest::newRow("string priority") << 3u << std::optional<QString>() << u"Items removed"_s << u"desc 3"_s
                                     << 1;
    QTest::newRow("string with trailing text")
        << 6u << std::optional<QString>() << u"Folder missing"_s << u"desc 6"_s << 2;
}

// Notify's arguments are, in order: application name, id to replace (0), icon URL, summary, body,
// actions (none), hints, and expire timeout (-1).
void TestWolf::postsMessage()
{
    QFETCH(unsigned, index);
    QFETCH(std::optional<QString>, info);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    QFETCH(int, urgency);

    const QString resources = writeResources(fiveMessages());
    Wolf wolf(resources, client());
    const Status posted = wolf.howl(index, info);
    QVERIFY2(posted.ok(), qPrintable(posted.error()));

    const auto posts = m_server->calls(u"Notify"_s);
    QCOMPARE(posts.size(), 1);
    const QVariantList &args = posts[0].arguments;
    QCOMPARE(args[0].toString(), u"Tidewick"_s);
    QCOMPARE(args[1].toUInt(), 0u);
    const QUrl icon(args[2].toString());
    QVERIFY(icon.isLocalFile());
    QCOMPARE(icon.toLocalFile(), resources + u"/tidewick.svg");
    QCOMPARE(args[3].toString(), summary);
    QCOMPARE(args[4].toString(), body);
    QVERIFY(args[5].toStringList().isEmpty());
    const QVariantMap hints = args[6].toMap();
    QCOMPARE(hints.value(u"urgency"_s).metaType(), QMetaType::fromType<uchar>()); // a byte on the wire
    QCOMPARE(hints.value(u"urgency"_s).toInt(), urgency);
    // The image-path hint repeats the icon URL passed as the third argument.
    QCOMPARE(hints.value(u"image-path"_s).toString(), args[2].toString());
    QCOMPARE(args[7].toInt(), -1);
}

// Registration happens once, on the first post, and queries the server information and
// capabilities a single time over three posts. Every message name is listed both as available and
// as on by default.
void TestWolf::registersOnce()
{
    const QString resources = writeResources(fiveMessages());
    Wolf wolf(resources, client());
    QVERIFY(!wolf.isRegistered());
    for (unsigned index : {12u, 9u, 12u})
        QVERIFY(wolf.howl(index).ok());
    QCOMPARE(m_server->calls(u"Notify"_s).size(), 3);
    QCOMPARE(m_server->calls(u"GetServerInformation"_s).size(), 1);
    QCOMPARE(m_server->calls(u"GetCapabilities"_s).size(), 1);

    QVERIFY(wolf.isRegistered());
    QCOMPARE(wolf.server().name, u"recording server"_s);
    const PlistDictionary &registration = wolf.registration();
    QCOMPARE(registration.value(Wolf::ApplicationNameKey).toString(), u"Tidewick"_s);
    QCOMPARE(registration.value(Wolf::ApplicationIconKey).toString(), resources + u"/tidewick.svg");
    const PlistValue names =
        PlistValue::array({str(u"Folders checked"_s), str(u"Items removed"_s), str(u"Folder missing"_s),
                           str(u"Checking scheduled"_s), str(u"Checking paused"_s)});
    QCOMPARE(registration.value(Wolf::AllNotificationsKey), names);
    QCOMPARE(registration.value(Wolf::DefaultNotificationsKey), names);
    QCOMPARE(wolf.applicationIconDataForGrowl(), readBytes(sourceResource(u"tidewick.svg"_s)));
}

// Names come from every entry at an index divisible by 3, even when the list ends mid-message: 2
// entries yield "e0", and 16 entries add "e15".
void TestWolf::registrationDictionary_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty") << 0 << QStringList();
    QTest::newRow("a partial message") << 2 << QStringList{u"e0"_s};
    QTest::newRow("five messages") << 15 << QStringList{u"e0"_s, u"e3"_s, u"e6"_s, u"e9"_s, u"e12"_s};
    QTest::newRow("a trailing entry")
        << 16 << QStringList{u"e0"_s, u"e3"_s, u"e6"_s, u"e9"_s, u"e12"_s, u"e15"_s};
}

void TestWolf::registrationDictionary()
{
    QFETCH(int, entries);
    QFETCH(QStringList, names);
    PlistArray list;
    for (int i = 0; i < entries; ++i)
        list.append(str(u"e%1"_s.arg(i)));
    PlistArray expected;
    for (const QString &name : std::as_const(names))
        expected.append(str(name));

    // Callable on a const Wolf, and the dictionary holds exactly these two keys in this order.
    const Wolf wolf(writeResources(PlistValue::array(list)), client());
    const PlistDictionary dictionary = wolf.registrationDictionaryForGrowl();
    QCOMPARE(dictionary.keys(), (QStringList{Wolf::AllNotificationsKey, Wolf::DefaultNotificationsKey}));
    QCOMPARE(dictionary.value(Wolf::AllNotificationsKey), PlistValue::array(expected));
    QCOMPARE(dictionary.value(Wolf::DefaultNotificationsKey), PlistValue::array(expected));
}

// A missing file, an empty one, unparseable bytes, a dictionary and an empty array all leave Wolf
// with no messages.
void TestWolf::withoutMessages_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("not a property list") << QByteArray("growl, growl") << true;
    QTest::newRow("a dictionary") << QByteArray("<plist><dict><key>a</key><string>b</string></dict></plist>")
                                  << true;
    QTest::newRow("an empty list") << QByteArray("<plist><array/></plist>") << true;
}

// The list file is written only for rows where it exists, so the "missing" row leaves the folder
// empty.
void TestWolf::withoutMessages()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, exists);
    if (exists) {
        QFile out(m_resources->filePath(u"growl.plist"_s));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    Wolf wolf(m_resources->path(), client());
    QVERIFY(wolf.messages().isEmpty());
    QVERIFY(wolf.messageAtIndex(0).isNull());
    QVERIFY(!wolf.howl(9).ok());
    QVERIFY(!wolf.howl(0, u"text"_s).ok());
    // The notification service is never contacted, not even to register.
    QCOMPARE(m_server->calls().size(), 0);
    QVERIFY(!wolf.isRegistered());
}

// Messages start only at multiples of 3, so 10 points inside message 9. UINT_MAX, a message
// missing its priority, and a name that is not a string must also fail.
void TestWolf::badIndex_data()
{
    QTest::addColumn<PlistValue>("list");
    QTest::addColumn<unsigned>("index");
    QTest::newRow("inside a message") << fiveMessages() << 10u;
    QTest::newRow("past the end") << fiveMessages() << 15u;
    QTest::newRow("largest index") << fiveMessages() << UINT_MAX;
    PlistArray partial = fiveMessages().toArray();
    partial.removeLast();
    QTest::newRow("message cut short") << PlistValue::array(partial) << 12u;
    PlistArray numbered = fiveMessages().toArray();
    numbered[9] = PlistValue::integer(9);
    QTest::newRow("name not a string") << PlistValue::array(numbered) << 9u;
}

// Each bad index fails with a non-empty error and nothing is posted.
void TestWolf::badIndex()
{
    QFETCH(PlistValue, list);
    QFETCH(unsigned, index);
    Wolf wolf(writeResources(list), client());
    const Status posted = wolf.howl(index);
    QVERIFY(!posted.ok());
    QVERIFY(!posted.error().isEmpty());
    QCOMPARE(m_server->calls(u"Notify"_s).size(), 0);
}

// The body is escaped only when the server lists "body-markup" among its capabilities.
void TestWolf::escapesForMarkup_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body");
    QTest::newRow("plain text server") << QStringList{u"body"_s} << u"Fish & <Chips>"_s;
    QTest::newRow("markup server") << QStringList{u"body"_s, u"body-markup"_s}
                                   << u"Fish &amp; &lt;Chips&gt;"_s;
}

void TestWolf::escapesForMarkup()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, body);
    m_server->reset(capabilities);
    Wolf wolf(writeResources(fiveMessages()), client());
    QVERIFY(wolf.howl(9, u"Fish & <Chips>"_s).ok());
    // serverCapabilities() returns what the server answered to GetCapabilities.
    QCOMPARE(wolf.serverCapabilities(), capabilities);
    QCOMPARE(m_server->calls(u"Notify"_s).value(0).arguments.value(4).toString(), body);
}

// Without a connection argument, Wolf connects to the session bus named by the environment.
void TestWolf::defaultSessionBus()
{
    // DBUS_SESSION_BUS_ADDRESS names the private bus (initTestCase).
    Wolf wolf(writeResources(fiveMessages()));
    QVERIFY(wolf.howl(12).ok());
    QCOMPARE(m_server->calls(u"Notify"_s).value(0).arguments.value(3).toString(), u"Checking paused"_s);
}

// The address names a socket that does not exist. Its name goes into m_clientNames so cleanup()
// drops it, and the post must fail within 5 s without registering or reaching the server.
void TestWolf::noBus()
{
    const QString name = u"tst_wolf_nowhere"_s;
    m_clientNames.append(name);
    const QString nowhere = u"unix:path="_s + m_resources->filePath(u"no-bus"_s);
    Wolf wolf(writeResources(fiveMessages()),
              DesktopNotifications(QDBusConnection::connectToBus(nowhere, name)));
    QElapsedTimer clock;
    clock.start();
    const Status posted = wolf.howl(9);
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(!posted.ok());
    QVERIFY(posted.error().contains(u"no session message bus"_s));
    QVERIFY(!wolf.isRegistered());
    QCOMPARE(m_server->calls().size(), 0);
}

// Without a server nothing is posted and nothing is registered; once a server has come up, the
// next post registers and arrives.
void TestWolf::noServerThenServer()
{
    // With the service name dropped, the post fails fast and the failure does not mark Wolf as
    // registered, so the same instance registers and posts once the server is back.
    registerServer(false);
    Wolf wolf(writeResources(fiveMessages()), client());
    QElapsedTimer clock;
    clock.start();
    const Status posted = wolf.howl(12);
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(!posted.ok());
    QVERIFY(posted.error().contains(u"No desktop notification service"_s));
    QVERIFY(!wolf.isRegistered());
    QCOMPARE(m_server->calls().size(), 0);

    registerServer(true);
    QVERIFY(wolf.howl(12).ok());
    QVERIFY(wolf.isRegistered());
    QCOMPARE(m_server->calls(u"Notify"_s).size(), 1);
    QCOMPARE(m_server->calls(u"GetServerInformation"_s).size(), 1);
}

// An unanswered GetServerInformation stops both registration and the post. An unanswered
// GetCapabilities still lets both succeed. An unanswered Notify leaves Wolf registered but the
// post failed.
void TestWolf::serverDoesNotAnswer_data()
{
    QTest::addColumn<QString>("silentMethod");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("posted");
    QTest::newRow("GetServerInformation") << u"GetServerInformation"_s << false << false;
    QTest::newRow("GetCapabilities") << u"GetCapabilities"_s << true << true;
    QTest::newRow("Notify") << u"Notify"_s << true << false;
}

// A hung server holds a post up for the timeout, not for QtDBus's 25 seconds.
void TestWolf::serverDoesNotAnswer()
{
    QFETCH(QString, silentMethod);
    QFETCH(bool, registered);
    QFETCH(bool, posted);
    m_server->reset({u"body"_s}, silentMethod);
    Wolf wolf(writeResources(fiveMessages()), client());
    // With a 300 ms timeout, an elapsed time of at least 200 ms shows the call was waited on, and
    // under 5 s shows the longer default was not used.
    wolf.service().setTimeout(300ms);
    QElapsedTimer clock;
    clock.start();
    const Status result = wolf.howl(9);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= 200 && elapsed < 5000, qPrintable(QString::number(elapsed)));
    QCOMPARE(result.ok(), posted);
    QCOMPARE(wolf.isRegistered(), registered);
    // The silent method is called exactly once, so Wolf does not retry after a timeout.
    QCOMPARE(m_server->calls(silentMethod).size(), 1);
    if (!posted)
        QVERIFY(result.error().contains(u"did not answer within 0.3 seconds"_s));
}

// Integers pass through; UINT64_MAX clamps to INT_MAX and a string beyond qint64 clamps to
// INT_MIN. Strings follow the number-text rules, so a word gives 0. A real truncates toward zero
// (-1.9 gives -1), true gives 1, and data gives 0 even when it holds "2". Urgency is 0 for
// negative priorities, 1 for 0 and 1, and 2 for 2 and above.
void TestWolf::priorityValue_data()
{
    QTest::addColumn<PlistValue>("entry");
    QTest::addColumn<int>("priority");
    QTest::addColumn<int>("urgency");
    QTest::newRow("-2") << PlistValue::integer(-2) << -2 << 0;
    QTest::newRow("1") << PlistValue::integer(1, 1) << 1 << 1;
    QTest::newRow("huge unsigned") << PlistValue::unsignedInteger(UINT64_MAX) << INT_MAX << 2;
    QTest::newRow("string -1") << str(u"\t-1"_s) << -1 << 0;
    QTest::newRow("string +2") << str(u"+2"_s) << 2 << 2;
    QTest::newRow("string 1st") << str(u"1st"_s) << 1 << 1;
    QTest::newRow("string word") << str(u"high"_s) << 0 << 1;
    QTest::newRow("string too long") << str(u"-99999999999999999999"_s) << INT_MIN << 0;
    QTest::newRow("real") << PlistValue::real(-1.9) << -1 << 0;
    QTest::newRow("boolean") << PlistValue::boolean(true) << 1 << 1;
    QTest::newRow("data") << PlistValue::data("2") << 0 << 1;
}

void TestWolf::priorityValue()
{
    QFETCH(PlistValue, entry);
    QFETCH(int, priority);
    QFETCH(int, urgency);
    QCOMPARE(Wolf::priorityValue(entry), priority);
    QCOMPARE(int(Wolf::urgencyForPriority(priority)), urgency);
}

QTEST_GUILESS_MAIN(TestWolf)
#include "tst_wolf.moc"
