// The update check in the application: a launch with "AutoMobile" on and a newer version on the
// web server (a real one on this machine) opens the update window unasked; with it off, nothing
// is asked. The update window shows the notes as text, opens centred and then where it was left.

#include "AppTestSupport.h"
#include "AppUpdates.h"
#include "Bert.h"
#include "Candle.h"
#include "FolderList.h"
#include "Kong.h"
#include "Launcher.h"
#include "LocalWebServer.h"
#include "Plist.h"
#include "PlistValue.h"
#include "QuitSheet.h"
#include "Reservoir.h"
#include "ScriptedAlerts.h"
#include "Settings.h"
#include "SettingsKeys.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace AppTest;
using namespace SettingsKeys;

namespace {

// A launcher that opens nothing: it answers false to opening a file with an application and
// records every URL it is asked to open, so the test can compare what the download button asked
// for.
class RecordingLauncher : public Launcher
{
public:
    bool openFileWithApplication(const QString &, const QString &) override { return false; }
    bool openUrl(const QUrl &url) override
    {
        urls.append(url);
        return true;
    }
    QList<QUrl> urls;
};

// Answers Cancel to every quit sheet without showing anything.
class NoQuitSheet : public QuitSheet
{
public:
    int runQuitSheet(QObject *) override { return QuitSheet::Cancel; }
};

// Builds the XML property list the local server hands out for the update path: the row's version,
// notes with markup and an ampersand so their plain-text showing can be checked, the size quoted
// in the message and a single download address.
QByteArray updateFile(const QString &version)
{
    const PlistDictionary file{{u"productVersion"_s, PlistValue::string(version)},
                               {u"productReleaseNotes"_s, PlistValue::string(u"<h1>Tidier</h1> & faster"_s)},
                               {u"productFileSize"_s, PlistValue::string(u"2.1 MB"_s)},
                               {u"productDownloadURL"_s,
                                PlistValue::array({PlistValue::string(u"https://tidewick.example/get"_s)})}};
    return Plist::write(PlistValue::dictionary(file), Plist::Format::Xml).value();
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void launch_data();
    void launch();
    void windowKeepsItsPlace();
};

void TestUpdateCheck::launch_data()
{
    QTest::addColumn<bool>("autoMobile");
    QTest::addColumn<QString>("serverVersion");
    QTest::addColumn<bool>("windowShown");
    // The running version is 1.2, so only 1.3 is newer; the window should open only when
    // AutoMobile is on and the server offers 1.3.
    QTest::newRow("newer version") << true << u"1.3"_s << true;
    QTest::newRow("same version") << true << u"1.2"_s << false;
    QTest::newRow("not asked") << false << u"1.3"_s << false;
}

void TestUpdateCheck::launch()
{
    QFETCH(bool, autoMobile);
    QFETCH(QString, serverVersion);
    QFETCH(bool, windowShown);

    TemporaryHome home;
    CrontabStandIn crontab;
    LocalWebServer server;
    // The update path answers with status 200 and the file for this row's version.
    server.route(u"/tidewick/tidewickx.plist"_s, {200, updateFile(serverVersion), {}, false});
    Settings settings(Settings::pathForDomain(u"se.fenlow.tidewick"_s));
    settings.registerDefaults(registeredDefaults());
    settings.setBool(AutoMobile, autoMobile);
    Reservoir warnings(settings, WarningsName, WarningsKeys);
    ScriptedAlerts alerts;
    Bert bert(settings, warnings, &alerts);
    FolderList folders;
    Candle candle(settings);
    candle.setBundlePath(QStringLiteral(TIDEWICK_BUNDLE_DIR));
    candle.setCrontabCommand(crontab.command());
    NoQuitSheet sheet;
    BundleInfo info;
    info.name = u"Tidewick"_s;
    info.shortVersion = u"1.2"_s;
    // The home page points at the local server, so the check's request arrives there as
    // /tidewick/tidewickx.plist.
    info.homePage = server.url(u"/tidewick/"_s).toString();
    Kong::Services services;
    services.settings = &settings;
    services.folders = &folders;
    services.bert = &bert;
    services.candle = &candle;
    services.quitSheet = &sheet;
    services.bundle = BundleLayout(QStringLiteral(TIDEWICK_BUNDLE_DIR));
    services.notifier = [](int) {};
    services.info = info;
    Kong kong(services);
    RecordingLauncher launcher;
    QWidget mainWindow;
    AppUpdates updates(settings, info, services.bundle, launcher, &mainWindow);
    QAction menuItem(u"Check for Update..."_s);
    // Disabled first, so the check below shows that attach enables it.
    menuItem.setEnabled(false);
    updates.attach(kong, &menuItem);
    QVERIFY(menuItem.isEnabled());
    // Spying starts before the launch so that a check finished during the launch is not missed.
    QSignalSpy finished(&updates.regie(), &Regie::checkFinished);

    kong.applicationDidFinishLaunching();

    // With AutoMobile off there is no check to wait for; a short wait gives any unwanted request
    // time to reach the server before its requests are compared.
    if (autoMobile)
        QVERIFY(finished.wait(20000));
    else
        QTest::qWait(200);
    QCOMPARE(server.requests(), autoMobile ? QStringList{u"/tidewick/tidewickx.plist"_s} : QStringList{});
    QCOMPARE(updates.window().isVisible(), windowShown);
    // A quiet check says nothing else.
    QVERIFY(alerts.shown().isEmpty());
    if (windowShown) {
        // The message combines the server's 1.3, the running 1.2 and the file's 2.1 MB.
        QCOMPARE(updates.window().messageLine()->text(),
                 u"The latest version is 1.3; you are currently using version 1.2. The new version is "
                 u"available for "
                 u"download now (2.1 MB)."_s);
        // Shown as plain text, so the markup and the ampersand appear exactly as written.
        QCOMPARE(updates.window().notes()->toPlainText(), u"<h1>Tidier</h1> & faster"_s);
        updates.window().downloadButton()->click();
        QCOMPARE(launcher.urls, QList<QUrl>{QUrl(u"https://tidewick.example/get"_s)});
    }

    // The menu item asks loudly, every time; a version that is not newer is said in a panel over
    // the main window.
    QString panel;
    // Every 20 ms this looks for a modal message box, records its text and accepts it, so a panel
    // from the menu check cannot hold the test.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&panel] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            panel = box->text();
            box->accept();
        }
    });
    closer.start(20);
    menuItem.trigger();
    // The menu check adds one request: two in all when the launch already asked, otherwise one.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), autoMobile ? 2 : 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!updates.regie().isChecking(), 20000);
    // With 1.3 the check opens the update window and no panel, so the text stays empty; with 1.2
    // the panel says there is nothing new.
    QCOMPARE(panel, serverVersion == u"1.3" ? QString() : u"No new version is available."_s);
}

void TestUpdateCheck::windowKeepsItsPlace()
{
    TemporaryHome home;
    Settings settings(Settings::pathForDomain(u"se.fenlow.tidewick"_s));
    QWidget mainWindow;
    {
        // The window lives only in this block, so the frame is read from the settings after the
        // window is gone.
        UpdateWindow window(settings, &mainWindow);
        window.showUpdate(u"m"_s, u"n"_s);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // With no saved frame, the first show centres the window on the primary screen's available
        // area, allowing two pixels for rounding.
        QVERIFY((window.geometry().center() - screen.center()).manhattanLength() <= 2);
        window.move(window.pos() + QPoint(40, 30));
        window.resize(600, 420);
    }
    // The frame is stored as four numbers separated by spaces: x, y, width and height.
    const QStringList frame = settings.stringForKey(UpdateWindow::frameKey()).split(u' ');
    QCOMPARE(frame.size(), 4);
    UpdateWindow again(settings, &mainWindow);
    again.showUpdate(u"m"_s, u"n"_s);
    // The second window opens on the saved frame, which carries the size set before.
    QCOMPARE(again.geometry(), QRect(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt()));
    QCOMPARE(again.size(), QSize(600, 420));
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
