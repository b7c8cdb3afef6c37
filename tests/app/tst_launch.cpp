// Loading and saving at launch: the program folder, the import of the previous version, the
// removal of its file, reading the database, the destination check, the moved-application check
// and the edits kept from the last session -- driven with scripted alerts in a temporary home,
// with single file-system steps made to fail.

#include "AppPaths.h"
#include "AppTestSupport.h"
#include "Bert.h"
#include "BundleLayout.h"
#include "FileFixtures.h"
#include "FolderList.h"
#include "FolderRelocation.h"
#include "KeptEdits.h"
#include "Launch.h"
#include "Reservoir.h"
#include "ScriptedAlerts.h"
#include "Settings.h"
#include "SettingsKeys.h"

#include <QDate>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace AppTest;

namespace {

const QString BundlePath = u"/opt/Tidewick.app"_s;

// Builds one scripted reply: the tests use code 1 to accept an alert and 0 to decline it, and
// keepWarning is passed through unchanged with true as its default.
AlertAnswer answer(int code, bool keepWarning = true)
{
    return AlertAnswer{code, keepWarning};
}

} // namespace

// Each test starts from a fresh temporary home built in init, so files written by one row never
// reach the next one. Alerts are answered from a queue that must be filled before the call that
// shows them, and every alert shown is recorded for checking afterwards.
class TestLaunch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstLaunchMakesFolderOnly();
    void fileInTheWayAsksToQuit_data();
    void fileInTheWayAsksToQuit();
    void saveWithoutSenderWritesNothing();
    void saveWritesDatabase();
    void saveCannotCreateFile();
    void importDeclined();
    void importAcceptedLoadsResult();
    void importWithRealImporter();
    void importFailureTellsUser_data();
    void importFailureTellsUser();
    void removalQuestion_data();
    void removalQuestion();
    void unreadableDatabaseIsKept();
    void correctedLocationIsWrittenBack();
    void destinations();
    void movedApplication_data();
    void movedApplication();
    void keptEdits_data();
    void keptEdits();
    void fileFaultsAreReportedAndLoseNothing_data();
    void fileFaultsAreReportedAndLoseNothing();

private:
    void writePreviousSettings() const;
    bool alertShown(const QString &message) const;

    // Created first in init and reset last in cleanup.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Reservoir> m_warnings;
    std::unique_ptr<ScriptedAlerts> m_alerts;
    // Bert gets only a raw pointer to the scripted alerts, so m_alerts must outlive it, which the
    // reset order in cleanup keeps.
    std::unique_ptr<Bert> m_bert;
    std::unique_ptr<FolderList> m_folders;
    // Holds references to the settings, the folder list and Bert, so it has to be destroyed before
    // any of them.
    std::unique_ptr<Launch> m_launch;
};

void TestLaunch::init()
{
    // If this QVERIFY fails, init returns early with the later members still null, and the test is
    // marked failed.
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_settings = std::make_unique<Settings>(Settings::pathForDomain(u"se.fenlow.tidewick"_s));
    // The warning switches are stored through the same Settings object. This is how
    // removalQuestion and movedApplication turn off the "cave" and "home" warnings before the code
    // under test reads them.
    m_warnings = std::make_unique<Reservoir>(*m_settings, WarningsName, WarningsKeys);
    m_alerts = std::make_unique<ScriptedAlerts>();
    // Every alert Bert shows goes to the scripted alerts, where it is recorded in shown() and
    // answered from the queue filled by answerNext.
    m_bert = std::make_unique<Bert>(*m_settings, *m_warnings, m_alerts.get());
    m_folders = std::make_unique<FolderList>();
    m_launch = std::make_unique<Launch>(*m_settings, *m_folders, *m_bert);
    // movedApplication compares the stored "Home" setting with this bundle path.
    m_launch->setBundle(BundleLayout(BundlePath));
    // The two durations for the importer wait are 1500 ms and 20 ms. importFailureTellsUser
    // replaces the first with 400 ms and checks that readDB returns within 5 s, even when the
    // importer sleeps for 20 s.
    m_launch->setImportWait(std::chrono::milliseconds(1500), std::chrono::milliseconds(20));
}

// Resets the members in the reverse order of init. Launch goes first because it refers to the
// folder list, the settings and Bert, and Bert goes before the alerts it points at.
void TestLaunch::cleanup()
{
    m_launch.reset();
    m_folders.reset();
    m_bert.reset();
    m_alerts.reset();
    m_warnings.reset();
    m_settings.reset();
    m_home.reset();
}

// Copies the prepared registry from the test data into the place where the previous version's
// settings are looked for. Its presence is what makes readDB ask about importing or removing it. A
// failed QVERIFY here returns only from this helper, so the caller carries on.
void TestLaunch::writePreviousSettings() const
{
    QVERIFY(writeBytes(AppPaths::previousSettingsFile(),
                       readBytes(u"" TIDEWICK_TEST_DATA "/app/previous.registry"_s)));
}

// Scans every recorded alert for an exact match on its message. Neither the position nor the
// number of matches is checked.
bool TestLaunch::alertShown(const QString &message) const
{
    for (const AlertRequest &request : m_alerts->shown()) {
        if (request.message == message)
            return true;
    }
    return false;
}

void TestLaunch::firstLaunchMakesFolderOnly()
{
    // With no database and no previous settings file, readDB only creates the program folder: it
    // shows no alert, writes no database and leaves the list empty.
    m_launch->readDB();
    QVERIFY(QFileInfo(Paths::programFolder()).isDir());
    QVERIFY(!QFileInfo::exists(Paths::databaseFile()));
    QCOMPARE(m_folders->countOfFolderList(), 0);
    QVERIFY(m_alerts->shown().isEmpty());
}

void TestLaunch::fileInTheWayAsksToQuit_data()
{
    QTest::addColumn<bool>("quitAgreed");
    QTest::newRow("quit goes on") << true;
    QTest::newRow("quit cancelled") << false;
}

void TestLaunch::fileInTheWayAsksToQuit()
{
    QFETCH(bool, quitAgreed);
    // A plain file at the program folder's path makes the folder impossible to create. The last
    // check confirms that the file is still there and was not replaced.
    QVERIFY(writeBytes(Paths::programFolder(), "not a folder"));
    writePreviousSettings();
    m_alerts->answerNext(answer(1)); // "Unable to create Tidewick folder."
    m_alerts->answerNext(answer(0)); // no import
    int terminations = 0;
    // The hook counts the terminate calls. Calling abandon inside it plays the quit going on, so
    // readDB stops after one alert. Without abandon, readDB carries on and asks about the import,
    // which gives a second alert.
    m_launch->setTerminate([&] {
        ++terminations;
        if (quitAgreed)
            m_launch->abandon();
    });

    m_launch->readDB();

    QCOMPARE(terminations, 1);
    // The folder alert comes before the import question, so it is the first one recorded.
    const AlertRequest &alert = m_alerts->shown().constFirst();
    QCOMPARE(alert.message, u"Unable to create Tidewick folder."_s);
    QCOMPARE(alert.info,
             u"Please check your \"Application Support\" folder inside your \"Library\" folder."_s);
    QCOMPARE(alert.ok, std::optional<QString>(u"Quit"_s));
    // Only a Quit button is offered: there is no cancel button, the help value is 0 and there is
    // no warning key.
    QCOMPARE(alert.cancel, std::nullopt);
    QCOMPARE(alert.help, 0);
    QVERIFY(alert.key.isEmpty());
    // Still running after the quit was cancelled: the launch goes on (and asks about the import).
    QCOMPARE(m_alerts->shown().size(), quitAgreed ? 1 : 2);
    QVERIFY(QFileInfo(Paths::programFolder()).isFile());
}

void TestLaunch::saveWithoutSenderWritesNothing()
{
    m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"Downloads"_s), 0);
    // Without a sender, save returns false and writes no database, yet it still creates the
    // program folder. The list stays modified, so a later save can still write it.
    QVERIFY(!m_launch->save(false));
    QVERIFY(QFileInfo(Paths::programFolder()).isDir());
    QVERIFY(!QFileInfo::exists(Paths::databaseFile()));
    QVERIFY(m_folders->modified());
}

void TestLaunch::saveWritesDatabase()
{
    m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"Downloads"_s), 0);
    m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"Desktop"_s), 1);
    // Inserting at index 0 and then at index 1 keeps the order, so index 1 of the file read back
    // is 'Desktop'. A successful save clears the modified flag and shows no alert.
    QVERIFY(m_launch->save(true));
    QVERIFY(!m_folders->modified());
    const Result<Database::Contents> read = Database::readFile(Paths::databaseFile());
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(read->folders.size(), 2);
    QCOMPARE(read->folders.at(1)->name(), u"Desktop"_s);
    QVERIFY(m_alerts->shown().isEmpty());
}

void TestLaunch::saveCannotCreateFile()
{
    // A link to nowhere in the database's place: the file cannot be made, even by root.
    QDir().mkpath(Paths::programFolder());
    QVERIFY(QFile::link(m_home->filePath(u"missing/folder/file"_s), Paths::databaseFile()));
    m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"Downloads"_s), 0);

    // The save fails with a single alert whose info names the database path, and the list stays
    // modified so that no edit is lost.
    QVERIFY(!m_launch->save(true));

    QCOMPARE(m_alerts->shown().size(), 1);
    const AlertRequest &alert = m_alerts->shown().constFirst();
    QCOMPARE(alert.message, u"Unable to save the folder settings."_s);
    QCOMPARE(alert.info, u"Cannot create the file '%1'."_s.arg(Paths::databaseFile()));
    QCOMPARE(alert.ok, std::optional<QString>(u"Don't save"_s));
    QCOMPARE(alert.cancel, std::nullopt);
    QVERIFY(m_folders->modified());
}

void TestLaunch::importDeclined()
{
    writePreviousSettings();
    m_alerts->answerNext(answer(0));
    // The script touches a file in the home. That file's absence afterwards shows that a declined
    // import never runs the importer.
    m_launch->setImporterProgram(writeScript(m_home->path(), u"importer"_s, "touch \"$HOME/ran\"\n"));

    m_launch->readDB();

    QCOMPARE(m_alerts->shown().size(), 1);
    const AlertRequest &alert = m_alerts->shown().constFirst();
    QCOMPARE(alert.message, u"Would you like to import the previous folder settings?"_s);
    QCOMPARE(
        alert.info,
        u"Importing will populate your database with the settings from the previous version of Tidewick."_s);
    QCOMPARE(alert.ok, std::optional<QString>(u"Import"_s));
    // The cancel title is checked through Bert::isCancelTitleObject rather than against a fixed
    // string.
    QVERIFY(alert.cancel && Bert::isCancelTitleObject(*alert.cancel));
    QCOMPARE(alert.help, 505);
    QVERIFY(alert.key.isEmpty());
    QVERIFY(!QFileInfo::exists(m_home->filePath(u"ran"_s)));
    QVERIFY(!QFileInfo::exists(Paths::databaseFile()));
    // Declining writes no database and leaves the previous settings file where it was.
    QVERIFY(QFileInfo::exists(AppPaths::previousSettingsFile()));
}

void TestLaunch::importAcceptedLoadsResult()
{
    writePreviousSettings();
    // An importer that writes a prepared database, then the marker.
    QVERIFY(writeDatabase({makeFolder(*m_home, u"Downloads"_s)}));
    QVERIFY(QFile::rename(Paths::databaseFile(), m_home->filePath(u"prepared.data"_s)));
    // The script copies the prepared file back under the database name and only then creates the
    // done marker. readDB loads the result and removes the marker, as the checks below show.
    m_launch->setImporterProgram(writeScript(
        m_home->path(), u"importer"_s,
        "cd \"$HOME/Library/Application Support/Tidewick\" && cp \"$HOME/prepared.data\" Tidewick.data && "
        "touch Tidewick.done\n"));
    m_alerts->answerNext(answer(1)); // import
    m_alerts->answerNext(answer(0)); // keep the previous file

    m_launch->readDB();

    QCOMPARE(m_folders->countOfFolderList(), 1);
    // A list loaded from a finished import counts as saved.
    QVERIFY(!m_folders->modified());
    QVERIFY(!QFileInfo::exists(AppPaths::importMarker()));
    // A successful import is followed by the removal question as the second alert. Answer 0 keeps
    // the previous file.
    QCOMPARE(m_alerts->shown().size(), 2);
    QCOMPARE(m_alerts->shown().at(1).message, u"Would you like to remove the previous folder settings?"_s);
    QVERIFY(QFileInfo::exists(AppPaths::previousSettingsFile()));
}

void TestLaunch::importWithRealImporter()
{
    // The test is skipped unless an executable importer exists in the bundle directory fixed at
    // build time.
    const QString importer = BundleLayout(u"" TIDEWICK_BUNDLE_DIR ""_s).importer();
    if (!QFileInfo(importer).isExecutable())
        QSKIP("The importer is not built.");
    writePreviousSettings();
    // Downloads and Desktop are created in the temporary home before the import, and the test
    // expects both folders back with Downloads first.
    m_home->makeFolder(u"Downloads"_s);
    m_home->makeFolder(u"Desktop"_s);
    m_launch->setImporterProgram(importer);
    m_alerts->answerNext(answer(1));
    m_alerts->answerNext(answer(1)); // the previous file goes to the Trash

    m_launch->readDB();

    QCOMPARE(m_folders->countOfFolderList(), 2);
    QCOMPARE(m_folders->objectInFolderListAtIndex(0)->name(), u"Downloads"_s);
    QVERIFY(!QFileInfo::exists(AppPaths::previousSettingsFile()));
    // The removed file is expected in the trash folder inside the temporary home, under files/
    // with its own name.
    QVERIFY(QFileInfo::exists(m_home->filePath(u".local/share/Trash/files/com.fenlow.Tidewick.registry"_s)));
    // The moving folder's destination does not exist: the destination check speaks up.
    QVERIFY(alertShown(u"Destination folder 'Old Downloads' is inaccessible."_s));
}

void TestLaunch::importFailureTellsUser_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("reason");
    // Each row is an importer that gives no usable result. The first three rows share the same
    // wording in the message, so a database written without the done marker is treated like an
    // importer that never finished.
    QTest::newRow("never writes") << QByteArray("exit 0\n") << u"did not finish within"_s;
    QTest::newRow("database without marker")
        << QByteArray("mkdir -p \"$HOME/Library/Application Support/Tidewick\" && "
                      "touch \"$HOME/Library/Application Support/Tidewick/Tidewick.data\"\n")
        << u"did not finish within"_s;
    QTest::newRow("hangs") << QByteArray("exec sleep 20\n") << u"did not finish within"_s;
    // Two lines are written to stderr; the alert info must contain the second one.
    QTest::newRow("fails") << QByteArray(
                                  "echo 'first line' >&2; echo 'The registry is damaged.' >&2; exit 1\n")
                           << u"The registry is damaged."_s;
    // An empty script means that the importer path is set to a file that is never written.
    QTest::newRow("missing") << QByteArray() << u"is missing from the application"_s;
}

void TestLaunch::importFailureTellsUser()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, reason);
    writePreviousSettings();
    m_launch->setImportWait(std::chrono::milliseconds(400), std::chrono::milliseconds(20));
    m_launch->setImporterProgram(script.isEmpty() ? m_home->filePath(u"no-such-importer"_s)
                                                  : writeScript(m_home->path(), u"importer"_s, script));
    m_alerts->answerNext(answer(1));

    QElapsedTimer clock;
    clock.start();
    m_launch->readDB();
    // The 'hangs' row sleeps for 20 s, so the wait has to give up long before the process would
    // end by itself.
    QVERIFY2(clock.elapsed() < 5000, "the wait for the importer is bounded");

    // The import question is alert 0 and the failure notice is alert 1. The size check below shows
    // that no removal question follows.
    const AlertRequest &told = m_alerts->shown().at(1);
    QCOMPARE(told.message, u"The previous folder settings were not imported."_s);
    QVERIFY2(told.info.contains(reason), qPrintable(told.info));
    QCOMPARE(told.help, 505);
    QCOMPARE(m_alerts->shown().size(), 2);
    QCOMPARE(m_folders->countOfFolderList(), 0);
    // Treated as declined: nothing is left that would stop the next launch from asking again.
    QVERIFY(QFileInfo::exists(AppPaths::previousSettingsFile()));
    QVERIFY(!QFileInfo::exists(Paths::databaseFile()));
    QVERIFY(!QFileInfo::exists(AppPaths::importMarker()));
}

void TestLaunch::removalQuestion_data()
{
    // suppressed turns the "cave" warning off and reply is the scripted answer. asked and moved
    // are the expected results. With the warning off, the file is moved without a question, even
    // though the queued reply is 0.
    QTest::addColumn<bool>("suppressed");
    QTest::addColumn<int>("reply");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("moved");
    QTest::newRow("remove") << false << 1 << true << true;
    QTest::newRow("keep") << false << 0 << true << false;
    QTest::newRow("cave suppressed") << true << 0 << false << true;
}

void TestLaunch::removalQuestion()
{
    QFETCH(bool, suppressed);
    QFETCH(int, reply);
    QFETCH(bool, asked);
    QFETCH(bool, moved);
    // An existing database together with the previous settings file means no import is offered;
    // only the removal question can appear.
    QVERIFY(writeDatabase({makeFolder(*m_home, u"Downloads"_s)}));
    writePreviousSettings();
    if (suppressed)
        m_warnings->setOn(false, u"cave"_s);
    m_alerts->answerNext(answer(reply));

    m_launch->readDB();

    QCOMPARE(m_alerts->shown().size(), asked ? 1 : 0);
    if (asked) {
        const AlertRequest &alert = m_alerts->shown().constFirst();
        QCOMPARE(alert.info, u"The previous folder setting files would be moved to the Trash."_s);
        QCOMPARE(alert.ok, std::optional<QString>(u"Remove"_s));
        QCOMPARE(alert.key, u"cave"_s);
        QCOMPARE(alert.help, 0);
    }
    QCOMPARE(QFileInfo::exists(AppPaths::previousSettingsFile()), !moved);
    // moved means that the previous file left its place and shows up in the trash; keeping it
    // changes neither location.
    QCOMPARE(QFileInfo::exists(m_home->filePath(u".local/share/Trash/files/com.fenlow.Tidewick.registry"_s)),
             moved);
    // The database is loaded whatever the answer to the removal question was.
    QCOMPARE(m_folders->countOfFolderList(), 1);
}

void TestLaunch::unreadableDatabaseIsKept()
{
    // The bytes begin like a binary property list but hold no readable archive, so reading the
    // database fails.
    const QByteArray damaged = "bplist00 this is not a keyed archive";
    QVERIFY(writeBytes(Paths::databaseFile(), damaged));

    m_launch->readDB();

    // readDB leaves the file byte for byte as it was, records that it could not be read, shows one
    // alert and keeps the list empty.
    QVERIFY(m_launch->databaseWasUnreadable());
    QCOMPARE(m_alerts->shown().size(), 1);
    QCOMPARE(m_alerts->shown().constFirst().message, u"Unable to read the folder settings."_s);
    QVERIFY(m_alerts->shown().constFirst().info.contains(Paths::databaseFile()));
    QCOMPARE(m_alerts->shown().constFirst().help, Launch::UnreadableDatabaseHelp);
    QCOMPARE(readBytes(Paths::databaseFile()), damaged);
    QCOMPARE(m_folders->countOfFolderList(), 0);

    // The first save keeps the unreadable file aside under a name that says what it is.
    m_alerts->clear();
    m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"Downloads"_s), 0);
    // The first save moves the unreadable bytes aside into the program folder, writes a good
    // database and reports the aside name in a single alert.
    QVERIFY(m_launch->save(true));
    const QString aside = m_launch->keptAsidePath();
    QCOMPARE(QFileInfo(aside).fileName(),
             u"Tidewick.data.unreadable-"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    QCOMPARE(QFileInfo(aside).absolutePath(), Paths::programFolder());
    QCOMPARE(readBytes(aside), damaged);
    QVERIFY(Database::readFile(Paths::databaseFile()).ok());
    QCOMPARE(m_alerts->shown().size(), 1);
    QVERIFY(m_alerts->shown().constFirst().info.contains(QFileInfo(aside).fileName()));

    // Later saves replace the good file as usual.
    m_alerts->clear();
    m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"Desktop"_s), 1);
    QVERIFY(m_launch->save(true));
    QVERIFY(m_alerts->shown().isEmpty());
    // There is still exactly one aside file after the second save, so the unreadable file is set
    // aside only once.
    QCOMPARE(QDir(Paths::programFolder()).entryList({u"Tidewick.data.unreadable-*"_s}).size(), 1);
}

void TestLaunch::correctedLocationIsWrittenBack()
{
    QVERIFY(writeDatabase({makeFolder(*m_home, u"Inbox"_s)}));
    // The folder is saved as Inbox and then renamed on disk before readDB runs.
    QVERIFY(QDir(m_home->path()).rename(u"Inbox"_s, u"Renamed Inbox"_s));

    m_launch->readDB();

    QCOMPARE(m_folders->countOfFolderList(), 1);
    // readDB finds the folder under its new name, writes the corrected path back to the database
    // and leaves the list unmodified.
    QCOMPARE(m_folders->objectInFolderListAtIndex(0)->path(), m_home->filePath(u"Renamed Inbox"_s));
    QVERIFY(!m_folders->modified());
    const Result<Database::Contents> stored = Database::readFile(Paths::databaseFile());
    QVERIFY(stored.ok());
    QCOMPARE(stored->folders.constFirst()->path(), m_home->filePath(u"Renamed Inbox"_s));
    // Relocating the stored list again finds nothing to write, which shows that the stored path is
    // already the current one.
    QVERIFY(!FolderRelocation::relocate(stored->folders, m_home->path()).databaseNeedsWriting());
}

void TestLaunch::destinations()
{
    const QString file = m_home->filePath(u"a file"_s);
    QVERIFY(writeBytes(file, "x"));
    std::shared_ptr<Folder> trashing = makeFolder(*m_home, u"Trashing"_s);
    trashing->data().insert(TheMoveToFolderKey, PlistValue::string(m_home->filePath(u"gone"_s)));
    QVERIFY(writeDatabase({
        movingFolder(*m_home, u"First"_s, m_home->filePath(u"deleted one"_s)),
        trashing, // another action: its missing destination does not matter
        movingFolder(*m_home, u"Second"_s, file),
        movingFolder(*m_home, u"Fine"_s, m_home->makeFolder(u"Archive"_s)),
        movingFolder(*m_home, u"Third"_s, QString()),
    }));

    // Of the five folders, First points to a missing folder, Second to a plain file and Third to
    // an empty path. Fine points to an existing folder, and Trashing is of another action.
    m_launch->readDB();

    const QList<AlertRequest> &shown = m_alerts->shown();
    // One alert is shown for each bad destination, in list order: First, Second, Third.
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.at(0).message, u"Destination folder 'deleted one' is inaccessible."_s);
    QCOMPARE(
        shown.at(0).info,
        u"You should the edit the record for the folder 'First' which is using this folder as a destination."_s);
    QCOMPARE(shown.at(0).ok, std::optional<QString>(u"Bummer!"_s));
    QCOMPARE(shown.at(0).cancel, std::nullopt);
    QCOMPARE(shown.at(1).message, u"Destination folder 'a file' is inaccessible."_s);
    // An empty destination appears as empty quotes in the message, while the info still names the
    // folder that uses it.
    QCOMPARE(shown.at(2).message, u"Destination folder '' is inaccessible."_s);
    QVERIFY(shown.at(2).info.contains(u"'Third'"_s));
    // The destination check only reports; it changes no record.
    QVERIFY(!m_folders->modified());
}

void TestLaunch::movedApplication_data()
{
    // home is the stored "Home" setting and is left unset when nullopt. No alert is shown when it
    // is absent, empty or equal to the bundle path. A path that differs only in letter case counts
    // as moved. With the "home" warning off, nothing is shown.
    QTest::addColumn<std::optional<QString>>("home");
    QTest::addColumn<bool>("suppressed");
    QTest::addColumn<bool>("shown");
    QTest::newRow("absent") << std::optional<QString>() << false << false;
    QTest::newRow("empty") << std::optional<QString>(QString()) << false << false;
    QTest::newRow("same place") << std::optional<QString>(BundlePath) << false << false;
    QTest::newRow("moved") << std::optional<QString>(u"/Applications/Tidewick.app"_s) << false << true;
    QTest::newRow("letter case") << std::optional<QString>(u"/opt/tidewick.app"_s) << false << true;
    QTest::newRow("home suppressed") << std::optional<QString>(u"/elsewhere/Tidewick.app"_s) << true << false;
}

void TestLaunch::movedApplication()
{
    QFETCH(std::optional<QString>, home);
    QFETCH(bool, suppressed);
    QFETCH(bool, shown);
    if (home)
        m_settings->setString(SettingsKeys::Home, *home);
    if (suppressed)
        m_warnings->setOn(false, u"home"_s);

    m_launch->checkMovedApplication();

    QCOMPARE(m_alerts->shown().size(), shown ? 1 : 0);
    if (!shown)
        return;
    const AlertRequest &moved = m_alerts->shown().constFirst();
    QCOMPARE(moved.message, u"The application has been moved."_s);
    QVERIFY(moved.info.endsWith(u"This will be corrected when you quit."_s));
    // Neither button title is given, so ok and cancel are both null.
    QCOMPARE(moved.ok, std::nullopt);
    QCOMPARE(moved.cancel, std::nullopt);
    QCOMPARE(moved.help, 510);
    QCOMPARE(moved.key, u"home"_s);
    // Only the quit corrects "Home".
    QCOMPARE(m_settings->stringForKey(SettingsKeys::Home), *home);
}

void TestLaunch::keptEdits_data()
{
    QTest::addColumn<int>("reply");
    QTest::newRow("restore") << 1;
    QTest::newRow("discard") << 0;
}

void TestLaunch::keptEdits()
{
    QFETCH(int, reply);
    QVERIFY(writeDatabase({makeFolder(*m_home, u"Saved"_s)}));
    // The kept edits hold the saved folder plus one added folder, so restoring them gives two
    // folders.
    QVERIFY(KeptEdits::keep({makeFolder(*m_home, u"Saved"_s), makeFolder(*m_home, u"Added"_s)}).ok());
    // readDB runs first and loads the saved list of one. The reply is queued only afterwards,
    // which works because readDB shows no alert with this setup.
    m_launch->readDB();
    m_alerts->answerNext(answer(reply));

    m_launch->offerKeptEdits();

    QCOMPARE(m_alerts->shown().size(), 1);
    const AlertRequest &offer = m_alerts->shown().constFirst();
    QCOMPARE(offer.message, u"Would you like to restore the unsaved changes to the folder list?"_s);
    QCOMPARE(offer.ok, std::optional<QString>(u"Restore"_s));
    QCOMPARE(offer.cancel, std::optional<QString>(u"Discard"_s));
    QCOMPARE(offer.help, Launch::KeptEditsHelp);
    // Either answer uses up the kept edits.
    QVERIFY(!KeptEdits::exist());
    if (reply == 1) {
        QCOMPARE(m_folders->countOfFolderList(), 2);
        QCOMPARE(m_folders->objectInFolderListAtIndex(1)->name(), u"Added"_s);
        // Restored edits are still unsaved: the database keeps the saved list.
        QVERIFY(m_folders->modified());
        QCOMPARE(Database::readFile(Paths::databaseFile())->folders.size(), 1);
    } else {
        QCOMPARE(m_folders->countOfFolderList(), 1);
        QVERIFY(!m_folders->modified());
        // Discarding moves the unsaved file to the trash instead of deleting it.
        QVERIFY(QFileInfo::exists(m_home->filePath(u".local/share/Trash/files/Tidewick.unsaved"_s)));
    }
}

void TestLaunch::fileFaultsAreReportedAndLoseNothing_data()
{
    using Fixtures::HookedOps;
    // Each row fails one hooked file step on a path ending in failing, with the errno in error:
    // permission denied, no space or a read-only file system.
    QTest::addColumn<QString>("work"); // "save", "save over an unreadable file" or "keep edits"
    QTest::addColumn<int>("step");     // the step that fails, on a path ending in failing
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("report"); // the alert's message, or the start of the error
    QTest::addColumn<QString>("detail"); // a part of the alert's information, or of the error
    const QString unableToSave = u"Unable to save the folder settings."_s;
    QTest::newRow("making the program folder")
        << u"save"_s << int(HookedOps::MakeFolder) << EACCES << u"/Tidewick"_s
        << u"Unable to create Tidewick folder."_s << u"\"Application Support\""_s;
    QTest::newRow("making the database file")
        << u"save"_s << int(HookedOps::WriteNewFile) << ENOSPC << u"/Tidewick.data"_s << unableToSave
        << u"Cannot create the file"_s;
    // The rename on the database name is the step that sets the unreadable file aside, so that is
    // where this row fails.
    QTest::newRow("keeping the unreadable file aside")
        << u"save over an unreadable file"_s << int(HookedOps::Rename) << EACCES << u"/Tidewick.data"_s
        << unableToSave << u"could not be kept aside"_s;
    QTest::newRow("making the folder for kept edits")
        << u"keep edits"_s << int(HookedOps::MakeFolder) << EROFS << u"/Tidewick"_s << u"The folder"_s
        << u"cannot be created"_s;
}

void TestLaunch::fileFaultsAreReportedAndLoseNothing()
{
    using Fixtures::HookedOps;
    QFETCH(QString, work);
    QFETCH(int, step);
    QFETCH(int, error);
    QFETCH(QString, failing);
    QFETCH(QString, report);
    QFETCH(QString, detail);
    const QByteArray damaged = "bplist00 this is not a keyed archive";
    // For this row an unreadable database is loaded first and its alert cleared, so the save below
    // has to set the file aside before it writes.
    if (work == u"save over an unreadable file"_s) {
        QVERIFY(writeBytes(Paths::databaseFile(), damaged));
        m_launch->readDB();
        QVERIFY(m_launch->databaseWasUnreadable());
        m_alerts->clear();
    }
    HookedOps ops;
    bool failed = false;
    // The hook fails only the chosen step on a path with the given ending, returning that errno,
    // and returns 0 for every other step. failed records that the fault was actually reached, so a
    // row whose path never matches fails the test.
    ops.hook = [&](HookedOps::Step s, const QByteArray &path, const QByteArray &) {
        const bool fail = s == HookedOps::Step(step) && path.endsWith(QFile::encodeName(failing));
        failed = failed || fail;
        return fail ? error : 0;
    };
    // From here on, Launch does its file steps through the hooked operations.
    m_launch->setFileOps(&ops);
    const Database::Folders edits{makeFolder(*m_home, u"Downloads"_s), makeFolder(*m_home, u"Desktop"_s)};
    // Appending at the current count keeps Downloads before Desktop.
    for (const std::shared_ptr<Folder> &folder : edits)
        m_folders->insertObjectInFolderListAtIndex(folder, m_folders->countOfFolderList());

    if (work == u"keep edits"_s) {
        // KeptEdits::keep takes the operations directly, so this row exercises it without going
        // through Launch.
        const Status kept = KeptEdits::keep(edits, &ops);
        QVERIFY(failed);
        QVERIFY(!kept.ok());
        QVERIFY2(kept.error().startsWith(report) && kept.error().contains(detail), qPrintable(kept.error()));
        QVERIFY(!KeptEdits::exist());
        // Once the fault is gone, the same edits are kept whole.
        ops.hook = {};
        QVERIFY(KeptEdits::keep(edits, &ops).ok());
        const Result<Database::Folders> read = KeptEdits::read(m_home->path());
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QCOMPARE(read->size(), 2);
        return;
    }

    QVERIFY(!m_launch->save(true));
    QVERIFY(failed);
    QVERIFY(!m_alerts->shown().isEmpty());
    const AlertRequest &told = m_alerts->shown().constFirst();
    QCOMPARE(told.message, report);
    QVERIFY2(told.info.contains(detail), qPrintable(told.info));
    // Nothing lost: the list is still there to be saved, and the file on the disk is as it was.
    QVERIFY(m_folders->modified());
    QCOMPARE(m_folders->countOfFolderList(), 2);
    if (work == u"save over an unreadable file"_s) {
        QCOMPARE(readBytes(Paths::databaseFile()), damaged);
        // When the rename fails, no aside path is recorded and the damaged file stays in its
        // place.
        QVERIFY(m_launch->keptAsidePath().isEmpty());
    } else {
        QVERIFY(!QFileInfo::exists(Paths::databaseFile()));
    }

    // Once the fault is gone, the same save goes through.
    ops.hook = {};
    m_alerts->clear();
    QVERIFY(m_launch->save(true));
    QVERIFY(!m_folders->modified());
    const Result<Database::Contents> stored = Database::readFile(Paths::databaseFile());
    QVERIFY2(stored.ok(), qPrintable(stored.error()));
    QCOMPARE(stored->folders.size(), 2);
    // After the retry, the aside copy holds the original damaged bytes.
    if (work == u"save over an unreadable file"_s)
        QCOMPARE(readBytes(m_launch->keptAsidePath()), damaged);
}

// Creates a QCoreApplication rather than a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TestLaunch)
#include "tst_launch.moc"
