// The delegate's sequences from launch to quit, and the end of a session at every point where an
// alert or the quit sheet may be waiting: the crontab stand-in, the database and "Home" show what
// was handed over.

#include "AppPaths.h"
#include "AppTestSupport.h"
#include "Bert.h"
#include "BundleLayout.h"
#include "Candle.h"
#include "FolderList.h"
#include "KeptEdits.h"
#include "Kong.h"
#include "Launch.h"
#include "Launcher.h"
#include "LogFileChooser.h"
#include "Paths.h"
#include "QuitSheet.h"
#include "Reservoir.h"
#include "ScriptedAlerts.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "TestFiles.h"
#include "TmpfsMount.h"
#include "ValueTransformerRegistry.h"

#include <QSignalSpy>

#include <unistd.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace AppTest;
using namespace SettingsKeys;

namespace {

// Drives Kong through its launch, quit and session-end sequences and its menu and button commands,
// with every service it uses replaced by recording objects. init builds those objects fresh for
// each test in dependency order, makeKong hands them to Kong through Kong::Services and wakes it,
// and cleanup destroys them in reverse so Kong goes before anything it points to. The crontab
// table and its recorded calls, the database file, the kept-edits file, the stored Home setting,
// the alerts and the recorded notifications, help pages and launcher calls show what each sequence
// handed over. Tests trigger sequences directly (applicationDidFinishLaunching, loadFolderList,
// terminate, endSession) and can end the session from inside an alert or the quit sheet through
// their hooks.
const QString BundlePath = QStringLiteral(TIDEWICK_BUNDLE_DIR);

// Counts each showing and records the window it was shown on, then runs onShow before answering
// code, so a test can act while the sheet is up. It answers Cancel unless a test sets code.
class ScriptedQuitSheet : public QuitSheet
{
public:
    int runQuitSheet(QObject *window) override
    {
        ++shown;
        shownOn = window;
        if (onShow)
            onShow();
        return code;
    }
    int code = QuitSheet::Cancel;
    int shown = 0;
    QObject *shownOn = nullptr;
    std::function<void()> onShow;
};

// Records what would have been opened; applications not in `available` cannot be started.
class RecordingLauncher : public Launcher
{
public:
    // Every attempt goes into tried, failed ones included; only an application listed in available
    // starts, and only then is the path added to opened.
    bool openFileWithApplication(const QString &path, const QString &application) override
    {
        tried.append(application);
        if (!available.contains(application))
            return false;
        opened.append(path);
        return true;
    }
    // Records the address and always reports success.
    bool openUrl(const QUrl &url) override
    {
        urls.append(url);
        return true;
    }
    QStringList available;
    QStringList tried;
    QStringList opened;
    QList<QUrl> urls;
};

// Offers the scripted choices one after the other, each to the approval, as a person pressing
// "Select" would; cancels when none is approved and `cancelAtEnd` is set.
class ScriptedLogChooser : public LogFileChooser
{
public:
    // Keeps the request for later checks, then offers the choices in order to its approval; the
    // first approved one is returned with 1, and 0 means no choice was approved.
    int run(QObject *, const Request &request, QString *chosen) override
    {
        asked = request;
        for (const QString &choice : std::as_const(choices)) {
            if (request.approve(choice)) {
                *chosen = choice;
                return 1;
            }
        }
        return 0;
    }
    QStringList choices;
    Request asked;
};

} // namespace

class TestKong : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void launchTakesLinesOut();
    void cronSpecificationWordCount_data();
    void cronSpecificationWordCount();
    void launchOrder();
    void launchInTwoSteps_data();
    void launchInTwoSteps();
    void quietUpdateCheck_data();
    void quietUpdateCheck();
    void quitWithoutChanges();
    void quitSheet_data();
    void quitSheet();
    void programFolderBlockedQuits();
    void sessionEndWhileRunning();
    void sessionEndDuringLaunchAlert();
    void sessionEndDuringQuitSheet();
    void sessionEndDuringCronNotice();
    void warningsDisplay_data();
    void warningsDisplay();
    void warningsCheckBox();
    void menus();
    void helpOpensPage();
    void openLogFile_data();
    void openLogFile();
    void logFileChoice_data();
    void logFileChoice();
    void addressesAndSchedule();
    void revertToSaved();

private:
    void makeKong();
    void prepareDatabase(int folders);
    // Counts the table lines equal to the marker line: 1 after the schedule was installed once, 0
    // when none was installed.
    int markerLines() const { return int(m_crontab->tableLines().count(Candle::MarkerLine)); }
    // Reads Home through a separate Settings object opened on the same domain, not through the one
    // Kong uses.
    QString storedHome() const
    {
        return Settings(Settings::pathForDomain(u"se.fenlow.tidewick"_s)).stringForKey(Home);
    }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<CrontabStandIn> m_crontab;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Reservoir> m_warnings;
    std::unique_ptr<ScriptedAlerts> m_alerts;
    std::unique_ptr<Bert> m_bert;
    std::unique_ptr<FolderList> m_folders;
    std::unique_ptr<Candle> m_candle;
    std::unique_ptr<ScriptedQuitSheet> m_sheet;
    std::unique_ptr<Kong> m_kong;
    QList<int> m_notifications;
    QList<QUrl> m_helpPages;
    RecordingLauncher m_launcher;
    ScriptedLogChooser m_chooser;
    QStringList m_panels; // title, message and button of each panel shown
    ValueTransformerRegistry m_transformers;
};

// Defaults are registered before the Reservoir, Bert and Candle are built on those settings, and
// makeKong comes last because the services it passes point at all of them.
void TestKong::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_crontab = std::make_unique<CrontabStandIn>();
    m_settings = std::make_unique<Settings>(Settings::pathForDomain(u"se.fenlow.tidewick"_s));
    m_settings->registerDefaults(SettingsKeys::registeredDefaults());
    m_warnings = std::make_unique<Reservoir>(*m_settings, WarningsName, WarningsKeys);
    m_alerts = std::make_unique<ScriptedAlerts>();
    m_bert = std::make_unique<Bert>(*m_settings, *m_warnings, m_alerts.get());
    m_folders = std::make_unique<FolderList>();
    m_candle = std::make_unique<Candle>(*m_settings);
    m_candle->setBundlePath(BundlePath);
    m_candle->setCrontabCommand(m_crontab->command());
    m_sheet = std::make_unique<ScriptedQuitSheet>();
    m_notifications.clear();
    m_helpPages.clear();
    // The launcher and the chooser are plain members, so each is replaced by a fresh object to
    // drop the previous test's records and scripted choices.
    m_launcher = RecordingLauncher();
    m_chooser = ScriptedLogChooser();
    m_panels.clear();
    makeKong();
}

void TestKong::makeKong()
{
    Kong::Services services;
    services.settings = m_settings.get();
    services.folders = m_folders.get();
    services.bert = m_bert.get();
    services.candle = m_candle.get();
    services.quitSheet = m_sheet.get();
    services.bundle = BundleLayout(BundlePath);
    // Every index gets a name ("Schedule 3" for 3), never an empty optional.
    services.scheduleName = [](qint64 index) { return std::optional<QString>(u"Schedule %1"_s.arg(index)); };
    services.notifier = [this](int number) { m_notifications.append(number); };
    // Records each help address and reports it as opened.
    services.helpOpener = [this](const QUrl &url) {
        m_helpPages.append(url);
        return true;
    };
    services.info.name = u"Tidewick"_s;
    services.info.shortVersion = u"1.2"_s;
    services.info.homePage = u"https://tidewick.example/"_s;
    services.info.supportAddress = u"help@tidewick.example"_s;
    services.transformers = &m_transformers;
    services.launcher = &m_launcher;
    services.logChooser = &m_chooser;
    services.alertPanel = [this](const QString &title, const QString &message, const QString &button) {
        m_panels << title << message << button;
    };
    // Every test starts from a Kong that has already had awakeFromNib called.
    m_kong = std::make_unique<Kong>(services);
    m_kong->awakeFromNib();
}

// Reverse order of init, so Kong is gone before the objects it points to, and the home folder goes
// last.
void TestKong::cleanup()
{
    m_kong.reset();
    m_sheet.reset();
    m_candle.reset();
    m_folders.reset();
    m_bert.reset();
    m_alerts.reset();
    m_warnings.reset();
    m_settings.reset();
    m_crontab.reset();
    m_home.reset();
}

// Writes a database of n folders named "Folder 0" to "Folder n-1" in the temporary home.
void TestKong::prepareDatabase(int folders)
{
    Database::Folders list;
    for (int i = 0; i < folders; ++i)
        list.append(makeFolder(*m_home, u"Folder %1"_s.arg(i)));
    QVERIFY(writeDatabase(list));
}

void TestKong::launchTakesLinesOut()
{
    prepareDatabase(2);
    // The table holds a MAILTO line, the marker, the line after the marker (an older install's
    // launch command) and an unrelated backup line; launch must remove only the marker and the
    // line after it, leaving the two lines checked below.
    m_crontab->setTable(u"MAILTO=me\n"_s + Candle::MarkerLine +
                        u"\n23 * * * *\t/old/Tidewick.app/Contents/Resources/"
                        u"launch-client /old/Tidewick.app/Contents/Resources/"
                        u"Tidewick\\ Client.app\n0 1 * * * backup\n"_s);
    QSignalSpy warningsChanged(m_kong.get(), &Kong::warningsChanged);

    m_kong->applicationDidFinishLaunching();

    QCOMPARE(m_kong->stage(), Kong::Stage::Running);
    QCOMPARE(warningsChanged.size(), 1);
    QCOMPARE(m_folders->countOfFolderList(), 2);
    QCOMPARE(m_crontab->tableLines(), (QStringList{u"MAILTO=me"_s, u"0 1 * * * backup"_s}));
    QCOMPARE(m_notifications, QList<int>{Candle::RemovedMessage});
    QVERIFY(m_alerts->shown().isEmpty());
}

void TestKong::launchOrder()
{
    // The moved-application notice comes after the lines were taken out, and the launch goes
    // on when it was answered.
    prepareDatabase(1);
    // A Home that differs from the running bundle, so launch treats the application as moved and
    // shows the notice with help 510.
    m_settings->setString(Home, u"/somewhere/else/Tidewick.app"_s);
    QStringList callsWhenAsked;
    // Copies the crontab calls at the moment the notice appears, so "-l" among them shows the
    // table was already listed by then.
    m_alerts->setOnPresent([&](const AlertRequest &) { callsWhenAsked = m_crontab->calls(); });
    QObject window;
    m_kong->setWindow(&window);

    m_kong->applicationDidFinishLaunching();

    QCOMPARE(m_alerts->shown().size(), 1);
    QCOMPARE(m_alerts->shown().constFirst().help, 510);
    QCOMPARE(m_alerts->shown().constFirst().attachedTo.data(), &window);
    QVERIFY(callsWhenAsked.contains(u"-l"_s));
    QCOMPARE(m_kong->stage(), Kong::Stage::Running);
}

void TestKong::launchInTwoSteps_data()
{
    QTest::addColumn<bool>("keptEdits");
    QTest::addColumn<bool>("sessionEndsBetween");
    QTest::newRow("finished") << false << false;
    QTest::newRow("finished, kept edits restored") << true << false;
    QTest::newRow("session ends between") << false << true;
    QTest::newRow("session ends between, kept edits restored") << true << true;
}

void TestKong::launchInTwoSteps()
{
    // The window's first frame comes between the steps: the list is read before it, the crontab
    // is left alone until after it. A session that ends in between leaves the crontab as the
    // last quit left it, and keeps restored edits again, as their file is gone by then.
    QFETCH(bool, keptEdits);
    QFETCH(bool, sessionEndsBetween);
    prepareDatabase(2);
    if (keptEdits) {
        Database::Folders edited{makeFolder(*m_home, u"Folder 0"_s), makeFolder(*m_home, u"Edited"_s)};
        QVERIFY(KeptEdits::keep(edited).ok());
    }
    const QString table = u"MAILTO=me\n"_s + Candle::MarkerLine +
                          u"\n23 * * * *\t/old/Tidewick.app/Contents/Resources/Mirefall\n"_s;
    m_crontab->setTable(table);
    QSignalSpy warningsChanged(m_kong.get(), &Kong::warningsChanged);
    QSignalSpy terminated(m_kong.get(), &Kong::terminated);

    // The first step alone: the list is loaded and any kept edits are applied (the list is then
    // modified) and their file removed, while no crontab command runs and nothing is notified.
    m_kong->loadFolderList();

    QCOMPARE(m_kong->stage(), Kong::Stage::Loading);
    QCOMPARE(m_folders->countOfFolderList(), 2);
    QCOMPARE(m_folders->modified(), keptEdits);
    QCOMPARE(KeptEdits::exist(), false);
    QVERIFY(m_crontab->calls().isEmpty());
    QVERIFY(m_notifications.isEmpty());

    if (sessionEndsBetween) {
        m_kong->endSession();
        QCOMPARE(terminated.size(), 1);
        QCOMPARE(m_kong->stage(), Kong::Stage::Ending);
        // A launch step that still comes does nothing.
        m_kong->applicationDidFinishLaunching();
        QVERIFY(m_crontab->calls().isEmpty());
        QCOMPARE(m_crontab->table(), table);
        // When edits had been restored, the session end writes them out again, so their file
        // exists in exactly that case, with "Edited" still second.
        QCOMPARE(KeptEdits::exist(), keptEdits);
        if (keptEdits) {
            const Result<Database::Folders> kept = KeptEdits::read(m_home->path());
            QVERIFY2(kept.ok(), qPrintable(kept.error()));
            QCOMPARE(kept->size(), 2);
            QCOMPARE(kept->at(1)->name(), u"Edited"_s);
        }
        return;
    }

    m_kong->applicationDidFinishLaunching();
    QCOMPARE(m_kong->stage(), Kong::Stage::Running);
    // The list was read once.
    QCOMPARE(warningsChanged.size(), 1);
    // The only alert in a finished launch is the one about the restored edits.
    QCOMPARE(m_alerts->shown().size(), keptEdits ? 1 : 0);
    QCOMPARE(m_crontab->tableLines(), QStringList{u"MAILTO=me"_s});
    QCOMPARE(m_notifications, QList<int>{Candle::RemovedMessage});
    QCOMPARE(terminated.size(), 0);
}

void TestKong::quietUpdateCheck_data()
{
    QTest::addColumn<bool>("autoMobile");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestKong::quietUpdateCheck()
{
    QFETCH(bool, autoMobile);
    // The AutoMobile setting alone decides whether launch asks for one quiet update check.
    m_settings->setBool(AutoMobile, autoMobile);
    QSignalSpy requested(m_kong.get(), &Kong::quietUpdateCheckRequested);
    m_kong->applicationDidFinishLaunching();
    QCOMPARE(requested.size(), autoMobile ? 1 : 0);
}

void TestKong::quitWithoutChanges()
{
    prepareDatabase(1);
    m_kong->applicationDidFinishLaunching();
    QSignalSpy terminated(m_kong.get(), &Kong::terminated);

    // With an unmodified list, quitting shows no sheet, installs the marker line once, notifies
    // removal at launch and installation at quit, and stores the bundle path as Home.
    QVERIFY(m_kong->terminate());

    QCOMPARE(terminated.size(), 1);
    QCOMPARE(m_sheet->shown, 0);
    QCOMPARE(m_alerts->shown().constFirst().message, u"Adding Tidewick to the cron table."_s);
    QCOMPARE(markerLines(), 1);
    QCOMPARE(m_notifications, (QList<int>{Candle::RemovedMessage, Candle::InstalledMessage}));
    QCOMPARE(storedHome(), BundlePath);
    QCOMPARE(m_kong->stage(), Kong::Stage::Ending);
}

void TestKong::quitSheet_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<int>("savedFolders");
    // Save and Quit writes the added folder (2 in the file), Don't Save quits with the file still
    // holding 1, and Cancel keeps running with the list still modified and nothing handed over.
    QTest::newRow("Save and Quit") << QuitSheet::SaveAndQuit << true << 2;
    QTest::newRow("Don't Save") << QuitSheet::DontSave << true << 1;
    QTest::newRow("Cancel") << QuitSheet::Cancel << false << 1;
}

void TestKong::quitSheet()
{
    QFETCH(int, code);
    QFETCH(bool, quits);
    QFETCH(int, savedFolders);
    prepareDatabase(1);
    m_kong->applicationDidFinishLaunching();
    m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"New"_s), 1);
    m_sheet->code = code;
    QObject window;
    m_kong->setWindow(&window);
    QSignalSpy terminated(m_kong.get(), &Kong::terminated);

    QCOMPARE(m_kong->terminate(), quits);

    QCOMPARE(m_sheet->shown, 1);
    QCOMPARE(m_sheet->shownOn, &window);
    // Any alert raised during the quit is attached to the same window as the sheet.
    for (const AlertRequest &shown : m_alerts->shown())
        QCOMPARE(shown.attachedTo.data(), &window);
    QCOMPARE(terminated.size(), quits ? 1 : 0);
    QCOMPARE(Database::readFile(Paths::databaseFile())->folders.size(), savedFolders);
    // The schedule is handed over whether or not the changes were saved.
    QCOMPARE(markerLines(), quits ? 1 : 0);
    QCOMPARE(m_kong->stage(), quits ? Kong::Stage::Ending : Kong::Stage::Running);
    if (!quits) {
        QVERIFY(m_folders->modified());
        QVERIFY(storedHome().isEmpty());
    }
}

void TestKong::programFolderBlockedQuits()
{
    // A file where the program folder should be stops launch from creating the folder, and launch
    // then runs the quit sequence.
    QVERIFY(writeBytes(Paths::programFolder(), "in the way"));
    QSignalSpy terminated(m_kong.get(), &Kong::terminated);

    m_kong->applicationDidFinishLaunching();

    QCOMPARE(terminated.size(), 1);
    QCOMPARE(m_kong->stage(), Kong::Stage::Ending);
    const QList<AlertRequest> &shown = m_alerts->shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).message, u"Unable to create Tidewick folder."_s);
    // The quit sequence ran with the empty list: the empty-list notice, and no line.
    QCOMPARE(shown.at(1).help, 504);
    QVERIFY(m_crontab->calls().isEmpty());
    QCOMPARE(storedHome(), BundlePath);
}

void TestKong::sessionEndWhileRunning()
{
    prepareDatabase(1);
    m_kong->applicationDidFinishLaunching();
    // The launch alerts are cleared so that only alerts from the session end would be counted.
    m_alerts->clear();
    QSignalSpy terminated(m_kong.get(), &Kong::terminated);

    m_kong->endSession();

    QCOMPARE(terminated.size(), 1);
    QVERIFY(m_alerts->shown().isEmpty());
    QCOMPARE(markerLines(), 1);
    QCOMPARE(storedHome(), BundlePath);
    QVERIFY(!KeptEdits::exist());
    // Nothing is asked afterwards, not even by a quit that comes late.
    QVERIFY(m_kong->terminate());
    QVERIFY(m_alerts->shown().isEmpty());
    QCOMPARE(markerLines(), 1);
}

void TestKong::sessionEndDuringLaunchAlert()
{
    // The session ends while the launch asks about the previous version's file: the crontab is
    // still as the last quit left it, and stays so.
    prepareDatabase(1);
    // A previous-version settings file and a different Home make launch ask, and the hook ends the
    // session from inside that alert; afterwards the table, Home and the file are all unchanged.
    QVERIFY(writeBytes(AppPaths::previousSettingsFile(), "previous"));
    const QString table = Candle::MarkerLine + u"\n23 * * * *\tstart the client\n"_s;
    m_crontab->setTable(table);
    m_settings->setString(Home, u"/earlier/Tidewick.app"_s);
    m_alerts->setOnPresent([this](const AlertRequest &) { m_kong->endSession(); });
    QSignalSpy terminated(m_kong.get(), &Kong::terminated);

    m_kong->applicationDidFinishLaunching();

    QCOMPARE(m_alerts->shown().size(), 1);
    QCOMPARE(terminated.size(), 1);
    QVERIFY(m_crontab->calls().isEmpty());
    QCOMPARE(m_crontab->table(), table);
    QCOMPARE(storedHome(), u"/earlier/Tidewick.app"_s);
    QVERIFY(QFileInfo::exists(AppPaths::previousSettingsFile()));
}

void TestKong::sessionEndDuringQuitSheet()
{
    prepareDatabase(1);
    m_kong->applicationDidFinishLaunching();
    const QByteArray saved = readBytes(Paths::databaseFile());
    m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"New"_s), 1);
    m_sheet->code = QuitSheet::Cancel; // what a sheet answers when its loop is ended from outside
    // The session ends while the sheet is up; terminate still reports quitting, the database keeps
    // its saved bytes and the unsaved list goes to the kept-edits file.
    m_sheet->onShow = [this] { m_kong->endSession(); };
    QSignalSpy terminated(m_kong.get(), &Kong::terminated);

    QVERIFY(m_kong->terminate());

    QCOMPARE(terminated.size(), 1);
    QCOMPARE(markerLines(), 1);
    QCOMPARE(readBytes(Paths::databaseFile()), saved);
    QVERIFY(KeptEdits::exist());
    QCOMPARE(storedHome(), BundlePath);
}

void TestKong::sessionEndDuringCronNotice()
{
    prepareDatabase(1);
    m_kong->applicationDidFinishLaunching();
    // The session ends only when the alert with key "cron" appears, which is during the quit's
    // crontab hand-over.
    m_alerts->setOnPresent([this](const AlertRequest &request) {
        if (request.key == u"cron"_s)
            m_kong->endSession();
    });
    QSignalSpy terminated(m_kong.get(), &Kong::terminated);

    QVERIFY(m_kong->terminate());

    // The quit under way finishes its hand-over once; the session end only hurries it.
    QCOMPARE(markerLines(), 1);
    // terminated is emitted twice, by the session end and by the quit, while the marker line is
    // still installed only once.
    QCOMPARE(terminated.size(), 2);
    QCOMPARE(storedHome(), BundlePath);
}

void TestKong::warningsDisplay_data()
{
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("text");
    // Six messages in all; the box is checked only with none suppressed, and the text changes with
    // the count: "is" for 1, "are" for more, "Right now, all" for 6.
    QTest::newRow("none") << QStringList() << true << u"None of the 6 messages are suppressed."_s;
    QTest::newRow("one") << QStringList{u"cron"_s} << false << u"Currently, 1 of 6 messages is suppressed."_s;
    QTest::newRow("three") << QStringList{u"cron"_s, u"kill"_s, u"home"_s} << false
                           << u"Currently, 3 of 6 messages are suppressed."_s;
    QTest::newRow("all") << SettingsKeys::warningKeys() << false
                         << u"Right now, all 6 messages are suppressed."_s;
}

void TestKong::warningsDisplay()
{
    QFETCH(QStringList, off);
    QFETCH(bool, checked);
    QFETCH(QString, text);
    QSignalSpy summary(m_kong.get(), &Kong::warningsSummaryChanged);
    for (const QString &key : off)
        m_warnings->setOn(false, key);
    // Turning the keys off may already emit; clearing leaves only the emission from launch.
    summary.clear();

    m_kong->applicationDidFinishLaunching(); // posts "WarningsChanged"

    QCOMPARE(summary.size(), 1);
    QCOMPARE(summary.constLast().at(0).toBool(), checked);
    QCOMPARE(summary.constLast().at(1).toString(), text);
}

void TestKong::warningsCheckBox()
{
    // What the check box and the line beside it were last told to show.
    QSignalSpy summary(m_kong.get(), &Kong::warningsSummaryChanged);
    // Both read the last emission: warn is false, and wart empty, before anything was emitted.
    const auto warn = [&summary] { return !summary.isEmpty() && summary.constLast().at(0).toBool(); };
    const auto wart = [&summary] {
        return summary.isEmpty() ? QString() : summary.constLast().at(1).toString();
    };

    // Unchecking the box suppresses all six, and checking it again clears the count and removes
    // the Warnings key from the persistent domain.
    m_kong->btnx(CommandTag::WarningsCheckBox, false);
    QCOMPARE(m_warnings->count(), 6u);
    QVERIFY(!warn());
    QCOMPARE(wart(), u"Right now, all 6 messages are suppressed."_s);

    m_kong->btnx(CommandTag::WarningsCheckBox, true);
    QCOMPARE(m_warnings->count(), 0u);
    QVERIFY(!m_settings->persistentDomain().contains(Warnings));
    QVERIFY(warn());
    QCOMPARE(wart(), u"None of the 6 messages are suppressed."_s);

    // An alert's check box cleared: the display follows.
    m_alerts->answerNext(AlertAnswer{1, false});
    m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 0, nullptr, u"null"_s);
    QVERIFY(!warn());
    QCOMPARE(wart(), u"Currently, 1 of 6 messages is suppressed."_s);

    // Another button's tag leaves the warnings alone.
    m_kong->btnx(CommandTag::OpenLogFile, true);
    QCOMPARE(m_warnings->count(), 1u);
}

void TestKong::menus()
{
    prepareDatabase(1);
    // The tab the window was last asked to show.
    QSignalSpy tabs(m_kong.get(), &Kong::tabRequested);
    // The first argument of the last tab request, or 0 before any request.
    const auto currentIndex = [&tabs] { return tabs.isEmpty() ? 0 : tabs.constLast().constFirst().toInt(); };
    m_kong->applicationDidFinishLaunching();

    // Save and Revert are enabled only once the folder list has been modified.
    QVERIFY(!m_kong->validateMenuItem(CommandTag::Save));
    QVERIFY(!m_kong->validateMenuItem(CommandTag::Revert));
    QVERIFY(m_kong->validateMenuItem(CommandTag::HomePage));
    QVERIFY(m_kong->validateMenuItem(CommandTag::SupportMail));
    QVERIFY(m_kong->validateMenuItem(CommandTag::ScheduleTab));
    m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"New"_s), 1);
    QVERIFY(m_kong->validateMenuItem(CommandTag::Save));
    QVERIFY(m_kong->validateMenuItem(CommandTag::Revert));

    m_kong->menu(CommandTag::OptionsTab);
    QCOMPARE(currentIndex(), 2);
    m_kong->menu(CommandTag::ScheduleTab);
    QCOMPARE(currentIndex(), 1);
    // An unknown tag asks for no tab, which is why four calls leave three requests.
    m_kong->menu(CommandTag(999));
    QCOMPARE(currentIndex(), 1);
    m_kong->menu(CommandTag::FoldersTab);
    QCOMPARE(currentIndex(), 0);
    QCOMPARE(tabs.size(), 3);

    QSignalSpy stateChanged(m_kong.get(), &Kong::folderListStateChanged);
    // Save writes both folders, reports the list state once and disables Save again.
    m_kong->menu(CommandTag::Save);
    QCOMPARE(stateChanged.size(), 1);
    QVERIFY(!m_kong->validateMenuItem(CommandTag::Save));
    QCOMPARE(Database::readFile(Paths::databaseFile())->folders.size(), 2);
}

void TestKong::helpOpensPage()
{
    // Makes the alert press its help button, so the alert's help number 503 becomes a page in the
    // bundle's help folder.
    m_alerts->setPressesHelp(true);
    m_bert->alertMessage(u"m"_s, u"i"_s, std::nullopt, std::nullopt, 503, nullptr, QString());
    m_kong->help(QString());
    m_kong->help(u"999"_s);

    QCOMPARE(m_helpPages.size(), 3);
    QCOMPARE(m_helpPages.at(0), QUrl::fromLocalFile(BundleLayout(BundlePath).helpFolder() + u"/503.html"_s));
    QCOMPARE(m_helpPages.at(1).fileName(), u"index.html"_s);
    QCOMPARE(m_helpPages.at(2).fragment(), u"999"_s);
}

void TestKong::cronSpecificationWordCount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("words"); // in the alert; 0 when none is shown

    // Words are the pieces between single spaces, so "0  3 * * 1" gives 6, a trailing space adds
    // an empty sixth piece, a tab joins "0" and "3" into one word (4), and an empty field is one
    // empty piece (1).
    QTest::newRow("five words") << u"0 3 * * 1"_s << 300 << 0;
    QTest::newRow("four words") << u"0 3 * *"_s << 300 << 4;
    // Counted between single spaces, as typed: empty pieces count.
    QTest::newRow("two spaces in a row") << u"0  3 * * 1"_s << 300 << 6;
    QTest::newRow("a trailing space") << u"0 3 * * 1 "_s << 300 << 6;
    QTest::newRow("a tab is no separator") << u"0\t3 * * 1"_s << 300 << 4;
    QTest::newRow("empty") << QString() << 300 << 1;
    // Tag 301 is not the custom schedule field, so nothing is checked.
    QTest::newRow("another field") << u"0 3 * *"_s << 301 << 0;
}

void TestKong::cronSpecificationWordCount()
{
    QFETCH(QString, typed);
    QFETCH(int, tag);
    QFETCH(int, words);
    m_settings->setString(CustomCron, typed);

    // Only editing ends for field 300 triggers the word count.
    m_kong->controlTextDidEndEditing(tag);

    QCOMPARE(m_alerts->shown().size(), words == 0 ? 0 : 1);
    if (words != 0) {
        const AlertRequest &alert = m_alerts->shown().constFirst();
        QCOMPARE(alert.message, u"The cron specification must have five words."_s);
        QCOMPARE(alert.info,
                 u"Your current setting uses %1 words. You need five items, separated by spaces, to "
                 u"specify: minutes, hours, days, months, and day of the week, respectively."_s.arg(words));
        QCOMPARE(alert.help, 507);
        QVERIFY(alert.key.isEmpty());
        // The alert has no key and no cancel button, so it cannot be suppressed and offers only
        // one answer.
        QCOMPARE(alert.cancel, std::nullopt);
    }
    // The check only informs: the setting keeps what was typed.
    QCOMPARE(m_settings->stringForKey(CustomCron), typed);
}

QTEST_MAIN(TestKong)
#include "tst_kong.moc"

void TestKong::openLogFile_data()
{
    QTest::addColumn<bool>("logExists");
    QTest::addColumn<QString>("logApp");
    QTest::addColumn<QStringList>("available");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("tried");
    QTest::addColumn<QStringList>("alertInfos");
    QTest::addColumn<bool>("opened");

    // Each answer is used by one missing-application alert in turn: 1 gives up, 0 picks "Use
    // Default Editor". The last row retries the missing default editor twice, then gives up.
    const QString editor = Launcher::defaultTextEditor();
    const QString missing = u"The application '%1' cannot be launched."_s;
    QTest::newRow("no log yet: nothing is started")
        << false << u"mousepad"_s << QStringList{u"mousepad"_s} << QList<int>{} << QStringList{}
        << QStringList{u"It will be created the next time Tidewick checks your folders."_s} << false;
    QTest::newRow("the chosen application opens it")
        << true << u"mousepad"_s << QStringList{u"mousepad"_s} << QList<int>{} << QStringList{u"mousepad"_s}
        << QStringList{} << true;
    QTest::newRow("the default editor by default") << true << editor << QStringList{editor} << QList<int>{}
                                                   << QStringList{editor} << QStringList{} << true;
    QTest::newRow("missing application, given up")
        << true << u"no-such-editor"_s << QStringList{editor} << QList<int>{1}
        << QStringList{u"no-such-editor"_s} << QStringList{missing.arg(u"no-such-editor"_s)} << false;
    QTest::newRow("missing application, the default editor instead")
        << true << u"no-such-editor"_s << QStringList{editor} << QList<int>{0}
        << QStringList{u"no-such-editor"_s, editor} << QStringList{missing.arg(u"no-such-editor"_s)} << true;
    QTest::newRow("no default editor either")
        << true << u"no-such-editor"_s << QStringList{} << QList<int>{0, 0, 1}
        << QStringList{u"no-such-editor"_s, editor, editor}
        << QStringList{missing.arg(u"no-such-editor"_s), missing.arg(u"Default Editor"_s),
                       missing.arg(u"Default Editor"_s)}
        << false;
}

void TestKong::openLogFile()
{
    QFETCH(bool, logExists);
    QFETCH(QString, logApp);
    QFETCH(QStringList, available);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, tried);
    QFETCH(QStringList, alertInfos);
    QFETCH(bool, opened);

    // The setting holds a "~" path with a space and a curly apostrophe, and the launcher must
    // receive the expanded path in the temporary home.
    const QString log = m_home->filePath(u"My Logs/tidewick’s log.txt"_s);
    m_settings->setString(LogFileName, u"~/My Logs/tidewick’s log.txt"_s);
    m_settings->setString(LogApp, logApp);
    if (logExists)
        QVERIFY(!TestFiles::makeFile(log, "checked\n").isEmpty());
    m_launcher.available = available;
    for (int answer : std::as_const(answers))
        m_alerts->answerNext({answer, true});

    m_kong->btnx(CommandTag::OpenLogFile);

    QCOMPARE(m_launcher.tried, tried);
    QCOMPARE(m_launcher.opened, opened ? QStringList{log} : QStringList{});
    QStringList infos;
    for (const AlertRequest &alert : m_alerts->shown()) {
        infos.append(alert.info);
        // Without a log file the alert explains and offers no other choice (help 0, "Sigh"); with
        // one, it offers the default editor and links help 506.
        QCOMPARE(alert.help, logExists ? 506 : 0);
        QCOMPARE(alert.ok, logExists ? u"Bummer!"_s : u"Sigh"_s);
        QCOMPARE(alert.cancel, logExists ? std::optional<QString>(u"Use Default Editor"_s) : std::nullopt);
    }
    QCOMPARE(infos, alertInfos);
    // The setting keeps the chosen application even after the default editor was used instead.
    QCOMPARE(m_settings->stringForKey(LogApp), logApp);
}

void TestKong::logFileChoice_data()
{
    QTest::addColumn<QString>("existing"); // a file made before the choice, read-only with "!"
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("panelTitles");

    // Stored paths are written relative to "~" and tidied, so "Logs//./t.log" is stored as
    // "~/Logs/t.log"; rows with an empty stored value expect the setting to stay as it was.
    QTest::newRow("a new file in the home folder")
        << QString() << QStringList{u"Logs/t.log"_s} << u"~/Logs/t.log"_s << QStringList{};
    QTest::newRow("an existing writable file")
        << u"Logs/old.log"_s << QStringList{u"Logs/old.log"_s} << u"~/Logs/old.log"_s << QStringList{};
    QTest::newRow("a path written untidily")
        << QString() << QStringList{u"Logs//./t.log"_s} << u"~/Logs/t.log"_s << QStringList{};
    QTest::newRow("a read-only file, then another")
        << u"!Locked/locked.log"_s << QStringList{u"Locked/locked.log"_s, u"Logs/t.log"_s}
        << u"~/Logs/t.log"_s << QStringList{u"No write permission to file 'locked.log'."_s};
    QTest::newRow("a folder that cannot be written")
        << u"!Locked/"_s << QStringList{u"Locked/t.log"_s} << QString()
        << QStringList{u"No write permission to create file 't.log'."_s};
    QTest::newRow("a folder is no log file")
        << u"Logs/Folder/"_s << QStringList{u"Logs/Folder"_s} << QString()
        << QStringList{u"No write permission to file 'Folder'."_s};
    QTest::newRow("cancelled") << QString() << QStringList{} << QString() << QStringList{};
}

void TestKong::logFileChoice()
{
    QFETCH(QString, existing);
    QFETCH(QStringList, choices);
    QFETCH(QString, stored);
    QFETCH(QStringList, panelTitles);

    // "!": the file or folder cannot be written; the superuser is held back by a read-only mount.
    const bool readOnly = existing.startsWith(u'!');
    existing = existing.mid(readOnly ? 1 : 0);
    std::unique_ptr<TmpfsMount> mount;
    const QString lockedFolder = m_home->makeFolder(u"Locked"_s);
    // Permission bits do not stop the superuser, so a tmpfs mount over "Locked" is made read-only
    // instead; without one the case is skipped.
    if (readOnly && ::geteuid() == 0) {
        mount = std::make_unique<TmpfsMount>(lockedFolder);
        if (!mount->isMounted())
            QSKIP("no read-only mount to hold the superuser back");
    }
    m_home->makeFolder(u"Logs"_s);
    if (existing.endsWith(u'/'))
        m_home->makeFolder(existing);
    else if (!existing.isEmpty())
        QVERIFY(!TestFiles::makeFile(m_home->filePath(existing), "earlier lines\n").isEmpty());
    // The mount is made read-only only after the file in it exists; otherwise write permission is
    // taken from the file or folder itself.
    if (mount)
        QVERIFY(mount->makeReadOnly());
    else if (readOnly)
        QVERIFY(QFile::setPermissions(m_home->filePath(existing), QFile::ReadOwner | QFile::ExeOwner));
    const QStringList before =
        QDir(m_home->filePath(u"Logs"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &choice : std::as_const(choices))
        m_chooser.choices.append(m_home->filePath(choice));
    const QString previous = m_settings->stringForKey(LogFileName);

    m_kong->btnx(CommandTag::ChooseLogFile);
    // Write permission is given back once the choice is over.
    if (readOnly && !mount)
        QFile::setPermissions(m_home->filePath(existing),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The chooser starts at the log file the settings name.
    QCOMPARE(m_chooser.asked.folder, Paths::standardized(QFileInfo(previous).path()));
    QCOMPARE(m_chooser.asked.name, QFileInfo(previous).fileName());
    QCOMPARE(m_settings->stringForKey(LogFileName), stored.isEmpty() ? previous : stored);
    QStringList titles;
    // Panels are recorded as title, message, button triples, so every third entry is a title and
    // each button must be "Bummer!".
    for (qsizetype i = 0; i < m_panels.size(); i += 3) {
        titles.append(m_panels.at(i));
        QCOMPARE(m_panels.at(i + 2), u"Bummer!"_s);
    }
    QCOMPARE(titles, panelTitles);
    // Approving a new name leaves no file behind.
    QCOMPARE(QDir(m_home->filePath(u"Logs"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestKong::addressesAndSchedule()
{
    // The support address carries a subject built from the name and short version, the space
    // written as %20.
    m_kong->menu(CommandTag::HomePage);
    m_kong->menu(CommandTag::SupportMail);
    QCOMPARE(m_launcher.urls, (QList<QUrl>{QUrl(u"https://tidewick.example/"_s),
                                           QUrl(u"mailto:help@tidewick.example?Subject=Tidewick%201.2"_s)}));
    QCOMPARE(m_kong->supportMailAddress(), u"mailto:help@tidewick.example?Subject=Tidewick%201.2"_s);

    // Without the schedule transformer the command does nothing; with it, the standard schedule's
    // fields become the own specification.
    m_settings->setString(CustomCron, u"1 2 3 4 5"_s);
    // Before the transformers are registered, copying the schedule changes nothing.
    m_kong->btnx(CommandTag::CopyScheduleToCustomCron);
    QCOMPARE(m_settings->stringForKey(CustomCron), u"1 2 3 4 5"_s);
    registerValueTransformers(m_transformers, *m_settings, u"" TIDEWICK_SOURCE_DIR "/resources"_s);
    // The expected text is what the transformer gives for interval 0, and it must have five fields
    // to be a specification.
    m_settings->setInteger(ClientInterval, 0);
    const QString expected =
        m_transformers.valueTransformerForName(VCronosNibName)->transformedValue(qint64(0)).toString();
    QCOMPARE(expected.split(u' ').size(), 5);
    m_kong->btnx(CommandTag::CopyScheduleToCustomCron);
    QCOMPARE(m_settings->stringForKey(CustomCron), expected);

    // Buttons that open menus only ask the window to.
    QSignalSpy popUps(m_kong.get(), &Kong::popUpMenuRequested);
    // Both buttons only emit popUpMenuRequested, carrying their own tag.
    m_kong->btnx(CommandTag::OpenActionMenu);
    m_kong->btnx(CommandTag::OpenRuleMenu);
    QCOMPARE(popUps.size(), 2);
    QCOMPARE(popUps.at(1).at(0).value<CommandTag>(), CommandTag::OpenRuleMenu);
}

void TestKong::revertToSaved()
{
    prepareDatabase(2);
    m_kong->applicationDidFinishLaunching();
    m_folders->removeObjectFromFolderListAtIndex(0);
    QVERIFY(m_kong->validateMenuItem(CommandTag::Revert));

    // Answer 0 declines the revert (the list keeps 1 folder); answer 1 below confirms it,
    // restoring the 2 saved folders and disabling Revert.
    m_alerts->answerNext({0, true});
    m_kong->menu(CommandTag::Revert);
    QCOMPARE(m_folders->countOfFolderList(), 1);
    QCOMPARE(m_alerts->shown().constLast().message, u"Do you want to revert to the saved folder list?"_s);
    QCOMPARE(m_alerts->shown().constLast().ok, u"Revert"_s);

    m_alerts->answerNext({1, true});
    m_kong->menu(CommandTag::Revert);
    QCOMPARE(m_folders->countOfFolderList(), 2);
    QVERIFY(!m_kong->validateMenuItem(CommandTag::Revert));

    // A database that cannot be read any more leaves the edits in memory alone.
    m_folders->removeObjectFromFolderListAtIndex(0);
    // Unreadable bytes replace the database; a confirmed revert then reports the error, keeps the
    // edited list and leaves the file as it was.
    QVERIFY(!TestFiles::makeFile(Paths::databaseFile(), "bplist00 broken").isEmpty());
    m_alerts->answerNext({1, true});
    m_kong->menu(CommandTag::Revert);
    QCOMPARE(m_folders->countOfFolderList(), 1);
    QCOMPARE(m_alerts->shown().constLast().message, u"Unable to read the folder settings."_s);
    QCOMPARE(TestFiles::readAll(Paths::databaseFile()), QByteArray("bplist00 broken"));
}
