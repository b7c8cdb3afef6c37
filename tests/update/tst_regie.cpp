// The update check against a real web server on this machine: what a loud check reports for each
// answer the server may give, that a quiet check shows only a newer version, and that the
// download button opens web addresses only.

#include "LocalWebServer.h"
#include "NetworkTransfer.h"
#include "Plist.h"
#include "PlistValue.h"
#include "Regie.h"
#include "UpdateInfo.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Records what the check would show, one line per panel or update window.
class RecordingView : public UpdateView
{
public:
    // Each call appends one line in the form "kind: title | message | button", so a test can
    // compare everything the check showed with a single string list.
    void showPanel(PanelKind kind, const QString &title, const QString &message,
                   const QString &button) override
    {
        // Only Warning is told apart, and every other kind is recorded as information; the
        // expected strings below rely on exactly these prefixes and the " | " separators.
        shown.append((kind == PanelKind::Warning ? u"warning: "_s : u"information: "_s) + title + u" | "_s +
                     message + u" | "_s + button);
    }
    // Keeps only the message in the shown list and the release notes apart, so the tests can check
    // that the notes arrive unchanged.
    void showUpdate(const QString &message, const QString &releaseNotes) override
    {
        shown.append(u"update: "_s + message);
        notes = releaseNotes;
    }
    QStringList shown;
    QString notes;
};

// Builds the bytes of an update file: a dictionary with fixed release notes and size, plus the
// version and address list unless they are null. The default is one https address in the XML
// format. Omitting a key lets a test serve a file that lacks it, and a failed write gives an empty
// byte array.
QByteArray updateFile(const PlistValue &version,
                      const PlistValue &addresses = PlistValue::array(
                          {PlistValue::string(u"https://tidewick.example/Tidewick-1.3.tar.gz"_s)}),
                      Plist::Format format = Plist::Format::Xml)
{
    PlistDictionary file{
        {u"productReleaseNotes"_s, PlistValue::string(u"Faster checks.\n<b>Not bold.</b>"_s)},
        {u"productFileSize"_s, PlistValue::string(u"2.1 MB"_s)}};
    if (!version.isNull())
        file.insert(u"productVersion"_s, version);
    if (!addresses.isNull())
        file.insert(u"productDownloadURL"_s, addresses);
    const Result<QByteArray> bytes = Plist::write(PlistValue::dictionary(file), format);
    return bytes ? bytes.value() : QByteArray();
}

// The message and button shared by every connection warning; only the title before it changes from
// case to case.
const QString NoConnection =
    u"No connection could be established. Please check your network settings and try again. | Bummer!"_s;
const QString Unreadable =
    u"information: Cannot read update information. | The XML file may be missing or "
    u"incorrectly formatted. If this problem persist, please be so kind and notify the "
    u"developers (Help > Send Us E-mail). | Sigh"_s;
const QString NotNewer = u"information: No new version is available. | Please check again later. | Sigh"_s;

// The expected update line: the size "2.1 MB" comes from productFileSize in updateFile, and both
// versions are inserted as given.
QString newer(const QString &latest, const QString &current)
{
    return u"update: The latest version is %1; you are currently using version %2. The new version is "
           u"available "
           u"for download now (2.1 MB)."_s.arg(latest, current);
}

} // namespace

class TestRegie : public QObject
{
    Q_OBJECT

private slots:
    void decimalVersions_data();
    void decimalVersions();
    void check_data();
    void check();
    void oneCheckAtATime();
    void downloadOpensWebAddressesOnly_data();
    void downloadOpensWebAddressesOnly();
    void addressBesideTheHomePage();
};

void TestRegie::decimalVersions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("plain") << u"1.2"_s << 1.2;
    // Versions are read as one decimal number, so "1.10" is 1.1 and therefore older than 1.9.
    QTest::newRow("1.10 is 1.1") << u"1.10"_s << 1.1;
    // Reading stops at the second dot, so 2.0.1 gives 2.0.
    QTest::newRow("2.0.1 is 2.0") << u"2.0.1"_s << 2.0;
    QTest::newRow("leading blanks, trailing words") << u"  3.5 beta"_s << 3.5;
    QTest::newRow("whole number") << u"7"_s << 7.0;
    // Text that does not start with a number, after blanks, gives 0 rather than failing.
    QTest::newRow("no number") << u"v1.2"_s << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
}

void TestRegie::decimalVersions()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QCOMPARE(UpdateInfo::decimalVersion(text), number);
    // The same rules must hold when the version arrives as a plist string value instead of plain
    // text.
    QCOMPARE(UpdateInfo::decimalVersion(PlistValue::string(text)), number);
}

void TestRegie::check_data()
{
    QTest::addColumn<QString>("ownVersion");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // One of "file", "redirects", "circle", "to a file", "silent" or "refused", acted on in
    // check().
    QTest::addColumn<QString>("serve"); // how the address is served
    QTest::addColumn<QString>("loud");  // what a loud check shows; a quiet one shows only updates

    const QByteArray html = "<html><head><title>Error</title></head><body>Not here</body></html>";
    const auto version = [](const QString &text) { return updateFile(PlistValue::string(text)); };
    QTest::newRow("newer") << u"1.2"_s << version(u"1.3"_s) << 200 << u"file"_s << newer(u"1.3"_s, u"1.2"_s);
    QTest::newRow("equal") << u"1.2"_s << version(u"1.2"_s) << 200 << u"file"_s << NotNewer;
    QTest::newRow("older") << u"1.2"_s << version(u"1.1"_s) << 200 << u"file"_s << NotNewer;
    // As decimals this compares 1.1 with 1.9, so no update is reported.
    QTest::newRow("1.10 is not newer than 1.9")
        << u"1.9"_s << version(u"1.10"_s) << 200 << u"file"_s << NotNewer;
    QTest::newRow("2.0.1 reads as 2.0")
        << u"1.9"_s << version(u"2.0.1"_s) << 200 << u"file"_s << newer(u"2.0"_s, u"1.9"_s);
    // 1.25 is greater than 1.2, so an update is shown, yet both versions are printed as 1.2.
    QTest::newRow("1.25 is newer than 1.2, both shown with one decimal")
        << u"1.2"_s << version(u"1.25"_s) << 200 << u"file"_s << newer(u"1.2"_s, u"1.2"_s);
    // The version may also be a real number, and the file may be in binary format.
    QTest::newRow("a number, in a binary file")
        << u"1.2"_s
        << updateFile(PlistValue::real(1.5), PlistValue::array({PlistValue::string(u"https://x.example/"_s)}),
                      Plist::Format::Binary)
        << 200 << u"file"_s << newer(u"1.5"_s, u"1.2"_s);
    // A missing productVersion counts as 0, which is never newer, so the file still reads as
    // valid.
    QTest::newRow("no version: 0") << u"1.2"_s << updateFile(PlistValue()) << 200 << u"file"_s << NotNewer;
    QTest::newRow("an error page") << u"1.2"_s << html << 200 << u"file"_s << Unreadable;
    // A 404 is expected to give the same panel as an unreadable body, not a connection warning.
    QTest::newRow("not found") << u"1.2"_s << html << 404 << u"file"_s << Unreadable;
    QTest::newRow("a top-level array")
        << u"1.2"_s
        << Plist::write(PlistValue::array({PlistValue::string(u"2.0"_s)}), Plist::Format::Xml).value() << 200
        << u"file"_s << Unreadable;
    // The next rows show that a version alone is not enough: the file must hold a non-empty list
    // of text addresses.
    QTest::newRow("no download address") << u"1.2"_s << updateFile(PlistValue::string(u"1.3"_s), PlistValue())
                                         << 200 << u"file"_s << Unreadable;
    QTest::newRow("an empty list of addresses")
        << u"1.2"_s << updateFile(PlistValue::string(u"1.3"_s), PlistValue::array()) << 200 << u"file"_s
        << Unreadable;
    QTest::newRow("addresses that are no texts")
        << u"1.2"_s << updateFile(PlistValue::string(u"1.3"_s), PlistValue::array({PlistValue::integer(1)}))
        << 200 << u"file"_s << Unreadable;
    // A valid file preceded by five MiB of spaces is still expected to be unreadable.
    QTest::newRow("five megabytes") << u"1.2"_s << QByteArray(5 * 1024 * 1024, ' ') + version(u"9.0"_s) << 200
                                    << u"file"_s << Unreadable;
    QTest::newRow("redirected twice: only the last body counts")
        << u"1.2"_s << version(u"1.3"_s) << 200 << u"redirects"_s << newer(u"1.3"_s, u"1.2"_s);
    QTest::newRow("redirected in a circle") << u"1.2"_s << version(u"1.3"_s) << 200 << u"circle"_s
                                            << u"warning: Too Many Redirects | "_s + NoConnection;
    QTest::newRow("redirected to a file")
        << u"1.2"_s << version(u"1.3"_s) << 200 << u"to a file"_s
        << u"warning: Redirected To An Address That Is Not Safe To Follow. | "_s + NoConnection;
    // "silent" makes the server never answer, so the 300 ms time-out set in check() ends the
    // request.
    QTest::newRow("too slow") << u"1.2"_s << version(u"1.3"_s) << 200 << u"silent"_s
                              << u"warning: The Request Timed Out. | "_s + NoConnection;
    QTest::newRow("connection refused") << u"1.2"_s << version(u"1.3"_s) << 200 << u"refused"_s
                                        << u"warning: Connection Refused | "_s + NoConnection;
}

void TestRegie::check()
{
    QFETCH(QString, ownVersion);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, serve);
    QFETCH(QString, loud);

    LocalWebServer server;
    QVERIFY(server.isListening());
    // The route gets the row's status and body, and its last field is true only for the "silent"
    // row.
    server.route(u"/updates/tidewickx.plist"_s, {status, body, {}, serve == u"silent"});
    QString path = u"/updates/tidewickx.plist"_s;
    if (serve == u"redirects") {
        server.redirect(u"/first"_s, u"/second"_s, 301);
        server.redirect(u"/second"_s, path);
        path = u"/first"_s;
    } else if (serve == u"circle") {
        server.redirect(u"/a"_s, u"/b"_s);
        server.redirect(u"/b"_s, u"/a"_s);
        path = u"/a"_s;
    } else if (serve == u"to a file") {
        server.redirect(u"/away"_s, u"file:///etc/hostname"_s);
        path = u"/away"_s;
    }
    // The address is taken before any close, so in the "refused" row it still names the server's
    // port, which then refuses the connection.
    const QUrl address = server.url(path);
    if (serve == u"refused")
        server.close();

    // Every row runs twice, loud and then quiet, each with a fresh view and Regie, so the two runs
    // share no state.
    for (const bool loudly : {true, false}) {
        RecordingView view;
        QtUpdateNetwork network;
        Regie::Services services;
        // The network object is handed over through a callback that returns a pointer to the local
        // instance, which outlives the Regie.
        services.network = [&network] { return &network; };
        services.updateAddress = address;
        services.ownVersion = ownVersion;
        services.view = &view;
        Regie regie(services);
        // The short time-out keeps the "too slow" row quick; 20 seconds is only an upper bound for
        // the wait.
        regie.setTimeout(300ms);
        QSignalSpy finished(&regie, &Regie::checkFinished);
        regie.chku(loudly);
        QVERIFY(finished.wait(20000));
        QVERIFY(!regie.isChecking());
        // A quiet check shows only an update window, so for any other outcome it is expected to
        // show nothing at all.
        const QString expected = loudly || loud.startsWith(u"update:") ? loud : QString();
        QCOMPARE(view.shown, expected.isEmpty() ? QStringList{} : QStringList{expected});
        if (loud.startsWith(u"update:")) {
            // Plain text, as it came.
            QCOMPARE(view.notes, u"Faster checks.\n<b>Not bold.</b>"_s);
            // Once an update is found, the address from the file is kept for the download button.
            QVERIFY(!regie.downloadAddress().isEmpty());
        }
    }
}

void TestRegie::oneCheckAtATime()
{
    LocalWebServer server;
    // The route never answers, so the first check is still running when the second is asked for.
    server.route(u"/tidewickx.plist"_s, {200, {}, {}, true});
    RecordingView view;
    QtUpdateNetwork network;
    Regie::Services services;
    services.network = [&network] { return &network; };
    // No update address is set, so it is derived from the home page as /tidewickx.plist, the path
    // checked below.
    services.homePage = server.url(u"/"_s);
    services.view = &view;
    Regie regie(services);
    regie.setTimeout(500ms);
    QSignalSpy finished(&regie, &Regie::checkFinished);
    regie.chku(false);
    // A loud request made while a check is running is ignored rather than queued.
    regie.chku(true);
    QVERIFY(finished.wait(20000));
    // Gives a second checkFinished, if one were sent, time to arrive before the count is checked.
    QTest::qWait(100);
    QCOMPARE(finished.size(), 1);
    // Only one request reached the server, so the second call did not start a network request.
    QCOMPARE(server.requests(), QStringList{u"/tidewickx.plist"_s});
    // The first check was the quiet one: its time-out shows nothing.
    QCOMPARE(view.shown, QStringList{});
}

void TestRegie::downloadOpensWebAddressesOnly_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << u"https://tidewick.example/get"_s << true;
    QTest::newRow("http") << u"http://tidewick.example/get"_s << true;
    QTest::newRow("a file") << u"file:///usr/bin/xterm"_s << false;
    QTest::newRow("script") << u"javascript:alert(1)"_s << false;
    QTest::newRow("a program's path") << u"/usr/bin/xterm"_s << false;
    // A scheme alone is not enough: an http or https address also needs a host.
    QTest::newRow("no host") << u"https:///nothing"_s << false;
}

void TestRegie::downloadOpensWebAddressesOnly()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);

    LocalWebServer server;
    server.route(u"/tidewickx.plist"_s,
                 {200,
                  updateFile(PlistValue::string(u"2.0"_s), PlistValue::array({PlistValue::string(address)})),
                  {},
                  false});
    RecordingView view;
    QList<QUrl> openedUrls;
    QtUpdateNetwork network;
    Regie::Services services;
    services.network = [&network] { return &network; };
    services.homePage = server.url(u"/"_s);
    services.ownVersion = u"1.0"_s;
    services.view = &view;
    // Records what would be opened instead of opening it, and reports success.
    services.openUrl = [&openedUrls](const QUrl &url) {
        openedUrls.append(url);
        return true;
    };
    // Here openUrl only records, so the assertions below decide from the recorded list alone.
    Regie regie(services);
    // Before any check the button does nothing.
    regie.dwnl();
    QVERIFY(openedUrls.isEmpty() && view.shown.isEmpty());

    QSignalSpy finished(&regie, &Regie::checkFinished);
    regie.chku(false);
    QVERIFY(finished.wait(20000));
    // The quiet check showed exactly the update window.
    QCOMPARE(view.shown.size(), 1);
    regie.dwnl();
    QCOMPARE(openedUrls, opened ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
    // A refused address adds one warning panel and opens nothing; an accepted one adds no panel.
    QCOMPARE(view.shown.size(), opened ? 1 : 2);
    if (!opened)
        QVERIFY(view.shown.constLast().startsWith(u"warning: The download address cannot be opened."_s));
}

void TestRegie::addressBesideTheHomePage()
{
    Regie::Services services;
    services.homePage = QUrl(u"https://tidewick.example/app/"_s);
    // With no update address set, it is the file name resolved against the home page.
    QCOMPARE(Regie(services).updateAddress(), QUrl(u"https://tidewick.example/app/tidewickx.plist"_s));
    services.updateAddress = QUrl(u"http://mirror.example/t.plist"_s);
    // An explicit update address takes precedence over the home page.
    QCOMPARE(Regie(services).updateAddress(), QUrl(u"http://mirror.example/t.plist"_s));

    // An address that is no web address is never asked.
    RecordingView view;
    // A file: address is refused before any request is made: no network is given, and the warning
    // is expected at once, without waiting for checkFinished.
    services.updateAddress = QUrl(u"file:///etc/hostname"_s);
    services.view = &view;
    Regie regie(services);
    regie.chku(true);
    QCOMPARE(view.shown,
             QStringList{u"warning: No connection could be established. | Please check your network "
                         u"settings and try again. | Bummer!"_s});
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestRegie)
#include "tst_regie.moc"
