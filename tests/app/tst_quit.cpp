// Quitting: whether the program may end ("Tidewick is not enabled." and the quit sheet's answers),
// the hand-over of the schedule through the crontab stand-in with its notices (the schedule, an
// empty folder list), "Home", and the end without
// questions at the end of a session.

#include "AppPaths.h"
#include "AppTestSupport.h"
#include "Bert.h"
#include "Candle.h"
#include "FolderList.h"
#include "KeptEdits.h"
#include "Quit.h"
#include "QuitSheet.h"
#include "Reservoir.h"
#include "ScriptedAlerts.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "TestFiles.h"

using namespace Qt::StringLiterals;
using namespace AppTest;
using namespace SettingsKeys;

namespace {

const QString BundlePath = u"/opt/Tide wick/Tidewick.app"_s;

} // namespace

// init wires Settings, the warning Reservoir, Bert with scripted alerts, Candle and the crontab
// object into a Quit; cleanup tears them down in reverse, since later objects hold references to
// earlier ones.
class TestQuit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shouldTerminate_data();
    void shouldTerminate();
    void quitSheetAnswers_data();
    void quitSheetAnswers();
    void handOverWithNotice();
    void handOverArguments_data();
    void handOverArguments();
    void ownScheduleIsPassedAsStored();
    void refusedScheduleIsReported_data();
    void refusedScheduleIsReported();
    void logThatCannotBeWrittenIsLeftOut();
    void emptyListDisables();
    void checkingOff();
    void unnamedScheduleIndex();
    void endWithoutQuestions();
    void endsOnlyOnce();

private:
    void addFolders(int count, bool saved);
    QString storedHome() const;

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<CrontabStandIn> m_crontab;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Reservoir> m_warnings;
    std::unique_ptr<ScriptedAlerts> m_alerts;
    std::unique_ptr<Bert> m_bert;
    std::unique_ptr<FolderList> m_folders;
    std::unique_ptr<Candle> m_candle;
    std::unique_ptr<Quit> m_quit;
    // Counts calls to the save callback set in init; m_saveWorks chooses what that callback
    // reports.
    int m_saves = 0;
    bool m_saveWorks = true;
};

void TestQuit::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_crontab = std::make_unique<CrontabStandIn>();
    m_settings = std::make_unique<Settings>(Settings::pathForDomain(u"se.fenlow.tidewick"_s));
    // Registered defaults supply the values the tests leave unset, such as RunClient true and
    // ClientInterval 5.
    m_settings->registerDefaults(SettingsKeys::registeredDefaults());
    m_warnings = std::make_unique<Reservoir>(*m_settings, WarningsName, WarningsKeys);
    m_alerts = std::make_unique<ScriptedAlerts>();
    m_bert = std::make_unique<Bert>(*m_settings, *m_warnings, m_alerts.get());
    m_folders = std::make_unique<FolderList>();
    m_candle = std::make_unique<Candle>(*m_settings);
    m_candle->setBundlePath(BundlePath);
    // Candle runs the command given by m_crontab, whose table and calls the tests then inspect.
    m_candle->setCrontabCommand(m_crontab->command());
    m_quit = std::make_unique<Quit>(*m_settings, *m_folders, *m_bert, *m_candle);
    m_quit->setBundlePath(BundlePath);
    // Names schedule indexes 0 to 15 only; any other index yields nullopt, which
    // unnamedScheduleIndex reaches with 17. Index 5, the registered ClientInterval, gives the name
    // the cron notice shows in lower case.
    m_quit->setScheduleName([](qint64 index) -> std::optional<QString> {
        if (index < 0 || index > 15)
            return std::nullopt;
        return u"Every Hour Number %1"_s.arg(index);
    });
    m_saves = 0;
    m_saveWorks = true;
    // Marks the list saved through makeCopy only when the save is to succeed, so a failed save
    // leaves the list modified; the return value tells Quit the outcome.
    m_quit->setSave([this] {
        ++m_saves;
        if (m_saveWorks)
            m_folders->makeCopy();
        return m_saveWorks;
    });
}

void TestQuit::cleanup()
{
    // Reverse order of init: Quit refers to settings, folders, Bert and Candle, and Bert to
    // settings, warnings and alerts.
    m_quit.reset();
    m_candle.reset();
    m_folders.reset();
    m_bert.reset();
    m_alerts.reset();
    m_warnings.reset();
    m_settings.reset();
    m_crontab.reset();
    m_home.reset();
}

// Folders are made under the temporary home as Folder 0, Folder 1 and so on; saved takes a copy so
// the list reads as unmodified.
void TestQuit::addFolders(int count, bool saved)
{
    for (int i = 0; i < count; ++i)
        m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"Folder %1"_s.arg(i)), i);
    if (saved)
        m_folders->makeCopy();
}

// "Home" as a fresh start reads it from disk.
QString TestQuit::storedHome() const
{
    // The temporary Settings lives only for this call, so each call rereads the file instead of
    // m_settings's memory.
    return Settings(Settings::pathForDomain(u"se.fenlow.tidewick"_s)).stringForKey(Home);
}

// The warning is expected only when RunClient is off, the list is not empty and "guld" is on. The
// reply is Later when quitting goes ahead with unsaved changes, Now when nothing is unsaved,
// Cancel when the warning is answered with 0.
void TestQuit::shouldTerminate_data()
{
    QTest::addColumn<bool>("runClient");
    QTest::addColumn<int>("folders");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("guldSuppressed");
    QTest::addColumn<int>("notEnabledAnswer");
    QTest::addColumn<bool>("notEnabledShown");
    QTest::addColumn<Quit::Reply>("reply");
    QTest::newRow("enabled, nothing changed") << true << 2 << true << false << 1 << false << Quit::Reply::Now;
    QTest::newRow("enabled, changes") << true << 2 << false << false << 1 << false << Quit::Reply::Later;
    QTest::newRow("off, empty list") << false << 0 << true << false << 1 << false << Quit::Reply::Now;
    QTest::newRow("off, not-enabled warning: quit")
        << false << 1 << true << false << 1 << true << Quit::Reply::Now;
    QTest::newRow("off, not-enabled warning: quit, changes")
        << false << 1 << false << false << 1 << true << Quit::Reply::Later;
    QTest::newRow("off, not-enabled warning: cancel")
        << false << 1 << false << false << 0 << true << Quit::Reply::Cancel;
    QTest::newRow("off, guld suppressed") << false << 1 << true << true << 0 << false << Quit::Reply::Now;
}

void TestQuit::shouldTerminate()
{
    QFETCH(bool, runClient);
    QFETCH(int, folders);
    QFETCH(bool, saved);
    QFETCH(bool, guldSuppressed);
    QFETCH(int, notEnabledAnswer);
    QFETCH(bool, notEnabledShown);
    QFETCH(Quit::Reply, reply);
    m_settings->setBool(RunClient, runClient);
    addFolders(folders, saved);
    if (guldSuppressed)
        m_warnings->setOn(false, u"guld"_s);
    // Scripted in every row; where no warning appears the answer is never used, which is why the
    // "guld suppressed" row can script 0 and still get Now.
    m_alerts->answerNext(AlertAnswer{notEnabledAnswer, true});

    QCOMPARE(m_quit->applicationShouldTerminate(), reply);

    QCOMPARE(m_alerts->shown().size(), notEnabledShown ? 1 : 0);
    if (notEnabledShown) {
        const AlertRequest &notEnabled = m_alerts->shown().constFirst();
        QCOMPARE(notEnabled.message, u"Tidewick is not enabled."_s);
        QCOMPARE(notEnabled.info,
                 u"None of the folders will be scanned and no files will be touched until you turn on "
                 u"\"Enable\" and then quit Tidewick."_s);
        QCOMPARE(notEnabled.ok, std::optional<QString>(u"Quit"_s));
        // The cancel button uses Bert's cancel title object rather than a plain string.
        QVERIFY(notEnabled.cancel && Bert::isCancelTitleObject(*notEnabled.cancel));
        QCOMPARE(notEnabled.key, u"guld"_s);
        QCOMPARE(notEnabled.help, 0);
    }
    // Deciding changes nothing.
    QVERIFY(m_crontab->calls().isEmpty());
    QCOMPARE(m_saves, 0);
}

void TestQuit::quitSheetAnswers_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("saveWorks");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<int>("saves");
    QTest::addColumn<bool>("kept");
    // A failed save still quits but keeps the edits for the next launch; Cancel neither saves nor
    // quits and the list stays modified; Don't Save quits without saving or keeping anything.
    QTest::newRow("Save and Quit") << QuitSheet::SaveAndQuit << true << true << 1 << false;
    QTest::newRow("Save and Quit, save fails") << QuitSheet::SaveAndQuit << false << true << 1 << true;
    QTest::newRow("Cancel") << QuitSheet::Cancel << true << false << 0 << false;
    QTest::newRow("Don't Save") << QuitSheet::DontSave << true << true << 0 << false;
}

void TestQuit::quitSheetAnswers()
{
    QFETCH(int, code);
    QFETCH(bool, saveWorks);
    QFETCH(bool, quits);
    QFETCH(int, saves);
    QFETCH(bool, kept);
    // One unsaved folder, so the sheet has something to save.
    addFolders(1, false);
    m_saveWorks = saveWorks;

    QCOMPARE(m_quit->quitSheetEnded(code), quits);
    QCOMPARE(m_saves, saves);
    QCOMPARE(KeptEdits::exist(), kept);
    if (!quits)
        QVERIFY(m_folders->modified());
}

void TestQuit::handOverWithNotice()
{
    addFolders(1, true);
    // An existing table line that the hand-over must keep ahead of its own lines.
    m_crontab->setTable(u"MAILTO=me\n"_s);

    m_quit->applicationWillTerminate();

    QCOMPARE(m_alerts->shown().size(), 1);
    const AlertRequest &alert = m_alerts->shown().constFirst();
    QCOMPARE(alert.message, u"Adding Tidewick to the cron table."_s);
    QCOMPARE(alert.info,
             u"The checking process is scheduled through the built-in cron daemon, i.e. a standard "
             u"UNIX background process.\nNB. The current schedule is to check your folders every hour "
             u"number 5."_s);
    QCOMPARE(alert.ok, std::nullopt);
    QCOMPARE(alert.cancel, std::nullopt);
    // The notice has no buttons of its own, help 503 and the "cron" key by which the user can
    // silence it.
    QCOMPARE(alert.help, 503);
    QCOMPARE(alert.key, u"cron"_s);

    const QStringList lines = m_crontab->tableLines();
    // The kept line, then Candle's marker line, then the schedule line with a tab before the
    // command.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), u"MAILTO=me"_s);
    QCOMPARE(lines.at(1), Candle::MarkerLine);
    QVERIFY2(lines.at(2).startsWith(u"23 * * * *\t"_s), qPrintable(lines.at(2)));
    QVERIFY(lines.at(2).contains(u"/opt/Tide\\ wick/Tidewick.app/Contents/Resources/launch-client"_s));
    QCOMPARE(storedHome(), BundlePath);
}

void TestQuit::handOverArguments_data()
{
    QTest::addColumn<QString>("showProgress");
    QTest::addColumn<QString>("logToFile");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("absent");
    // ShowProgress YES runs launch-client, sending all output to /dev/null, or appending errors to
    // the log when LogToFile is YES; NO runs Contents/Resources/Mirefall instead.
    QTest::newRow("shown, no log") << u"YES"_s << u"NO"_s << u">/dev/null 2>&1"_s << u"Mirefall"_s;
    QTest::newRow("shown, log") << u"YES"_s << u"YES"_s << u"2>>~/Logs/t.log"_s << u"Mirefall"_s;
    QTest::newRow("hidden") << u"NO"_s << u"YES"_s << u"Contents/Resources/Mirefall"_s << u"launch-client"_s;
}

void TestQuit::handOverArguments()
{
    QFETCH(QString, showProgress);
    QFETCH(QString, logToFile);
    QFETCH(QString, expected);
    QFETCH(QString, absent);
    m_settings->setString(ShowProgress, showProgress);
    m_settings->setString(LogToFile, logToFile);
    m_settings->setString(LogFileName, u"~/Logs/t.log"_s);
    m_warnings->setOn(false, u"cron"_s);
    addFolders(1, true);

    m_quit->applicationWillTerminate();

    // "cron" suppressed: no notice, the line is still written.
    QVERIFY(m_alerts->shown().isEmpty());
    const QString line = m_crontab->tableLines().constLast();
    QVERIFY2(line.contains(expected), qPrintable(line));
    QVERIFY2(!line.contains(absent), qPrintable(line));
}

void TestQuit::ownScheduleIsPassedAsStored()
{
    m_settings->setBool(OwnCron, true);
    m_settings->setString(CustomCron, u"*/7  9 * * 1-5"_s);
    m_settings->setInteger(ClientInterval, 9);
    addFolders(1, true);

    m_quit->applicationWillTerminate();

    // The table gets the CustomCron text unchanged, double space included, while the notice below
    // shows it with the spaces collapsed; ClientInterval 9 plays no part.
    QVERIFY(m_crontab->tableLines().constLast().startsWith(u"*/7  9 * * 1-5\t"_s));
    // The notice names the schedule that was handed over.
    QVERIFY2(m_alerts->shown().constFirst().info.endsWith(
                 u"check your folders on your own schedule (*/7 9 * * 1-5)."_s),
             qPrintable(m_alerts->shown().constFirst().info));
}

void TestQuit::refusedScheduleIsReported_data()
{
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("reason");
    // A line break would add a second, separate crontab entry, and a schedule needs five fields;
    // each row names the reason the report must mention.
    QTest::newRow("a line break") << u"0 9 * * *\n* * * * * rm -rf ~"_s << u"line break"_s;
    QTest::newRow("four fields") << u"0 9 * *"_s << u"not five fields"_s;
}

void TestQuit::refusedScheduleIsReported()
{
    QFETCH(QString, schedule);
    QFETCH(QString, reason);
    m_settings->setBool(OwnCron, true);
    m_settings->setString(CustomCron, schedule);
    m_crontab->setTable(u"MAILTO=me\n"_s);
    addFolders(1, true);

    m_quit->applicationWillTerminate();

    // The refused schedule leaves the existing table exactly as it was.
    QCOMPARE(m_crontab->table(), u"MAILTO=me\n"_s);
    // First the cron notice, then the report of the refusal.
    QCOMPARE(m_alerts->shown().size(), 2);
    const AlertRequest &report = m_alerts->shown().at(1);
    QCOMPARE(report.message, u"Tidewick could not add its schedule to the cron table."_s);
    QVERIFY2(report.info.contains(reason), qPrintable(report.info));
    QCOMPARE(report.help, 503);
    // Home is stored even when the schedule is refused.
    QCOMPARE(storedHome(), BundlePath);
}

void TestQuit::logThatCannotBeWrittenIsLeftOut()
{
    // A file stands where the log's folder should be: the checks still run, without a log.
    QVERIFY(TestFiles::makeFile(QDir::home().filePath(u"Logs"_s), "a file") != QString());
    m_settings->setString(LogToFile, u"YES"_s);
    m_settings->setString(LogFileName, u"~/Logs/t.log"_s);
    addFolders(1, true);

    m_quit->applicationWillTerminate();

    const QString line = m_crontab->tableLines().constLast();
    // With no usable log the command falls back to discarding all output.
    QVERIFY2(line.endsWith(u">/dev/null 2>&1"_s), qPrintable(line));
    // The cron notice comes first, the log report second.
    QCOMPARE(m_alerts->shown().size(), 2);
    QCOMPARE(m_alerts->shown().at(1).message, u"Your folders will be checked without a log."_s);
    QVERIFY2(m_alerts->shown().at(1).info.contains(u"could not be made"_s),
             qPrintable(m_alerts->shown().at(1).info));
}

void TestQuit::emptyListDisables()
{
    m_crontab->setTable(u"MAILTO=me\n"_s);

    m_quit->applicationWillTerminate();

    // With no folders only the "null" notice appears, with help 504, in place of the cron notice.
    QCOMPARE(m_alerts->shown().size(), 1);
    const AlertRequest &alert = m_alerts->shown().constFirst();
    QCOMPARE(alert.message, u"Folder list is empty - Tidewick will be disabled."_s);
    QCOMPARE(alert.info,
             u"You can re-enable Tidewick via the \"Enable\" option at the bottom of the main window."_s);
    QCOMPARE(alert.help, 504);
    QCOMPARE(alert.key, u"null"_s);
    QCOMPARE(alert.ok, std::nullopt);
    // No table is installed, yet RunClient stays true in the settings despite the notice's
    // wording, and Home is still stored.
    QVERIFY(!m_crontab->calls().contains(u"-"_s));
    QVERIFY(m_settings->boolForKey(RunClient));
    QCOMPARE(storedHome(), BundlePath);
}

void TestQuit::checkingOff()
{
    m_settings->setBool(RunClient, false);
    addFolders(2, true);

    // With checking off the crontab command is never run and no notice appears, but Home is still
    // written.
    m_quit->applicationWillTerminate();

    QVERIFY(m_alerts->shown().isEmpty());
    QVERIFY(m_crontab->calls().isEmpty());
    QCOMPARE(storedHome(), BundlePath);
}

void TestQuit::unnamedScheduleIndex()
{
    // Outside the 0 to 15 range that the schedule name callback knows.
    m_settings->setInteger(ClientInterval, 17);
    addFolders(1, true);

    m_quit->applicationWillTerminate();

    QVERIFY(m_alerts->shown().constFirst().info.endsWith(
        u"according to schedule number 17, which this version of Tidewick does not know."_s));
    // No standard schedule 17: reported, nothing written.
    QCOMPARE(m_alerts->shown().size(), 2);
    QVERIFY(!m_crontab->calls().contains(u"-"_s));
}

void TestQuit::endWithoutQuestions()
{
    addFolders(2, true);
    QVERIFY(writeDatabase(m_folders->folderList()));
    const QByteArray saved = readBytes(Paths::databaseFile());
    // An unsaved edit: the list now holds one folder.
    m_folders->removeObjectFromFolderListAtIndex(0);

    m_quit->endSessionWithoutQuestions();

    QVERIFY(m_alerts->shown().isEmpty());
    // The table started empty, so its two lines are the marker and the schedule line; this way of
    // ending shows no alerts, not even the cron notice.
    QCOMPARE(m_crontab->tableLines().size(), 2);
    QCOMPARE(storedHome(), BundlePath);
    // The database keeps what was saved; the edits wait for the next launch.
    QCOMPARE(readBytes(Paths::databaseFile()), saved);
    QVERIFY(KeptEdits::exist());
    // One folder remains after the removal, and that list is what was kept.
    QCOMPARE(KeptEdits::read(m_home->path())->size(), 1);
}

// Three ending calls act once: a single marker line and a single notice show that the later calls
// did nothing.
void TestQuit::endsOnlyOnce()
{
    addFolders(1, true);
    m_quit->applicationWillTerminate();
    m_quit->applicationWillTerminate();
    m_quit->endSessionWithoutQuestions();
    QVERIFY(m_quit->hasEnded());
    QCOMPARE(m_crontab->tableLines().count(Candle::MarkerLine), 1);
    QCOMPARE(m_alerts->shown().size(), 1);
}

QTEST_GUILESS_MAIN(TestQuit)
#include "tst_quit.moc"
