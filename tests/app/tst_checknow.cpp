// "Check Now" as the user meets it: unsaved changes saved first (or nothing checked), the real
// checking client run on the saved list while the user goes on editing, its findings taken into
// the list without losing those edits, and every way a run can end told in a sentence.

#include "AppTestSupport.h"
#include "Bert.h"
#include "BundleLayout.h"
#include "CheckNow.h"
#include "FolderList.h"
#include "Launch.h"
#include "Reservoir.h"
#include "Rule.h"
#include "ScriptedAlerts.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "TestFiles.h"

#include <QSignalSpy>

#include <memory>

using namespace Qt::StringLiterals;
using AppTest::TemporaryHome;

namespace {

std::shared_ptr<Rule> endsWith(const QString &text)
{
    auto rule = Rule::withType(Rule::NameRule);
    rule->data().insert(TheNameKey, PlistValue::string(text));
    rule->data().insert(ThePartKey, PlistValue::integer(3, 4));
    // The rule's data is edited first, and update is called after it, just as trashing calls
    // update on the folder after setRules.
    rule->update();
    return rule;
}

// A folder in the home that moves to the Trash what ends with suffix.
std::shared_ptr<Folder> trashing(const TemporaryHome &home, const QString &relative, const QString &suffix)
{
    std::shared_ptr<Folder> folder = AppTest::makeFolder(home, relative);
    folder->setRules({endsWith(suffix)});
    folder->update();
    return folder;
}

} // namespace

// Each test starts from a saved database in which Desktop trashes .tmp and Downloads trashes .log,
// read back into m_folders with no changes pending.
class TestCheckNow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checksAndKeepsTheEditsMadeMeanwhile();
    void unsavedChangesAreSavedFirst_data();
    void unsavedChangesAreSavedFirst();
    void everyEndingIsTold_data();
    void everyEndingIsTold();

private:
    // By default, save goes through Launch::save. Tests pass their own save to count its calls or
    // to make it fail.
    std::unique_ptr<CheckNow> make(const QString &program, std::function<bool()> save = {});
    // A stand-in client: a shell script in the home folder.
    QString script(const QByteArray &body) const
    {
        return AppTest::writeScript(m_home->path(), u"client"_s, body);
    }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Reservoir> m_warnings;
    std::unique_ptr<ScriptedAlerts> m_alerts;
    std::unique_ptr<Bert> m_bert;
    std::unique_ptr<FolderList> m_folders;
    std::unique_ptr<Launch> m_launch;
};

void TestCheckNow::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_settings = std::make_unique<Settings>(Settings::pathForDomain(u"se.fenlow.tidewick"_s));
    m_settings->registerDefaults(SettingsKeys::registeredDefaults());
    m_warnings = std::make_unique<Reservoir>(*m_settings, WarningsName, WarningsKeys);
    m_alerts = std::make_unique<ScriptedAlerts>();
    m_bert = std::make_unique<Bert>(*m_settings, *m_warnings, m_alerts.get());
    m_folders = std::make_unique<FolderList>();
    m_launch = std::make_unique<Launch>(*m_settings, *m_folders, *m_bert);

    // Desktop holds two .tmp files and keep.txt, and Downloads holds x.pdf, which its .log rule
    // leaves alone.
    TestFiles::makeFile(m_home->filePath(u"Desktop/a.tmp"_s), "a");
    TestFiles::makeFile(m_home->filePath(u"Desktop/b.tmp"_s), "b");
    TestFiles::makeFile(m_home->filePath(u"Desktop/keep.txt"_s), "keep");
    TestFiles::makeFile(m_home->filePath(u"Downloads/x.pdf"_s), "pdf");
    QVERIFY(AppTest::writeDatabase(
        {trashing(*m_home, u"Desktop"_s, u".tmp"_s), trashing(*m_home, u"Downloads"_s, u".log"_s)}));
    QVERIFY(m_folders->unarchiveWithFile(Paths::databaseFile()).ok());
    m_folders->relocateFolders(Paths::home());
    // Only the edits each test makes may count as changes, so the list must start unmodified.
    QVERIFY(!m_folders->modified());
}

void TestCheckNow::cleanup()
{
    m_launch.reset();
    m_folders.reset();
    m_bert.reset();
    m_alerts.reset();
    m_warnings.reset();
    m_settings.reset();
    m_home.reset();
}

std::unique_ptr<CheckNow> TestCheckNow::make(const QString &program, std::function<bool()> save)
{
    CheckNow::Services services;
    services.folders = m_folders.get();
    services.bert = m_bert.get();
    services.save = save ? std::move(save) : std::function<bool()>([this] { return m_launch->save(true); });
    services.program = program;
    services.databasePath = Paths::databaseFile();
    services.home = Paths::home();
    return std::make_unique<CheckNow>(services);
}

void TestCheckNow::checksAndKeepsTheEditsMadeMeanwhile()
{
    // This runs the real client from the built bundle, not a script, so files are really moved.
    const QString client = BundleLayout(QStringLiteral(TIDEWICK_BUNDLE_DIR)).clientExecutable();
    QVERIFY2(QFileInfo(client).isExecutable(), qPrintable(client));
    std::unique_ptr<CheckNow> checkNow = make(client);
    QSignalSpy running(checkNow.get(), &CheckNow::runningChanged);
    QSignalSpy finished(checkNow.get(), &CheckNow::finished);
    QSignalSpy status(checkNow.get(), &CheckNow::statusChanged);

    // An unsaved edit: Downloads now removes PDFs. Saved first, so the check does it.
    std::shared_ptr<Folder> downloads = m_folders->objectInFolderListAtIndex(1);
    downloads->setRules({endsWith(u".pdf"_s)});
    downloads->update();
    QVERIFY(m_folders->modified());
    // Answer 1, with true, is Save for the save question that start asks.
    m_alerts->answerNext({1, true}); // Save
    checkNow->start();
    // Up to here the save question is the only alert, and saving has cleared the modified flag
    // before the client starts.
    QCOMPARE(m_alerts->shown().size(), 1);
    QVERIFY(!m_folders->modified());
    QVERIFY(checkNow->isRunning());
    QCOMPARE(running.size(), 1);
    // While the client runs, both Check Now and Restore Last Check are disabled.
    QVERIFY(!checkNow->validateMenuItem(CommandTag::CheckNow));
    QVERIFY(!checkNow->validateMenuItem(CommandTag::RestoreLastCheck));
    checkNow->start(); // a second press while it runs starts nothing more
    QCOMPARE(running.size(), 1);

    // Edits while the client runs: another folder, and Downloads switched off.
    m_folders->insertObjectInFolderListAtIndex(AppTest::makeFolder(*m_home, u"Music"_s), 2);
    downloads->setEnabled(false);

    // The real client is given up to 60 seconds.
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(0).at(0).value<CheckNow::Ending>(), CheckNow::Ending::Finished);
    // A normal finish shows no alert of its own; should one appear, its text becomes the failure
    // message.
    QVERIFY2(m_alerts->shown().size() == 1, qPrintable(m_alerts->shown().constLast().info));
    QCOMPARE(running.size(), 2);
    QVERIFY(!checkNow->isRunning());
    QVERIFY(checkNow->validateMenuItem(CommandTag::CheckNow));
    // Three items were removed: a.tmp and b.tmp from Desktop, and x.pdf from Downloads under the
    // edited rule that was saved before the run.
    QCOMPARE(status.constLast().at(0).toString(), u"The check has finished: 3 items were removed."_s);

    // The findings are in the list: the description says what the check did.
    QCOMPARE(m_folders->countOfFolderList(), 3);
    const std::shared_ptr<Folder> desktop = m_folders->objectInFolderListAtIndex(0);
    QVERIFY(desktop->items().has_value());
    QCOMPARE(desktop->items()->size(), 1); // keep.txt
    QVERIFY2(desktop->info().contains(u"removed 2 of 3 items"_s), qPrintable(desktop->info()));
    QVERIFY(downloads->info().contains(u"removed 1 of 1 items"_s));
    // ... and the edits made meanwhile are still there, unsaved.
    QVERIFY(!downloads->isEnabled());
    QCOMPARE(m_folders->objectInFolderListAtIndex(2)->name(), u"Music"_s);
    QVERIFY(m_folders->modified());
    QVERIFY(!QFileInfo::exists(m_home->filePath(u"Desktop/a.tmp"_s)));
    // x.pdf keeps its content in the Trash's files folder, so it was moved there, not deleted.
    QCOMPARE(TestFiles::readAll(m_home->trash() + u"/files/x.pdf"_s), QByteArray("pdf"));
    QVERIFY(QFileInfo::exists(m_home->filePath(u"Desktop/keep.txt"_s)));
}

void TestCheckNow::unsavedChangesAreSavedFirst_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer"); // to the question whether to save
    QTest::addColumn<bool>("saves"); // whether the save writes the database
    QTest::addColumn<bool>("starts");
    // Answer -1 queues no answer, since no question is expected. Cancel is answer 0, and saves
    // false makes the save fail, so nothing starts even after Save.
    QTest::newRow("no changes: no question") << false << -1 << true << true;
    QTest::newRow("Save") << true << 1 << true << true;
    QTest::newRow("Cancel") << true << 0 << true << false;
    QTest::newRow("the save fails") << true << 1 << false << false;
}

void TestCheckNow::unsavedChangesAreSavedFirst()
{
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, saves);
    QFETCH(bool, starts);
    const QString ran = m_home->filePath(u"ran"_s);
    int saved = 0;
    std::unique_ptr<CheckNow> checkNow = make(script("touch '" + QFile::encodeName(ran) + "'\n"), [&] {
        ++saved;
        return saves;
    });
    QSignalSpy finished(checkNow.get(), &CheckNow::finished);
    if (edited)
        m_folders->objectInFolderListAtIndex(0)->setEnabled(false);
    if (answer >= 0)
        m_alerts->answerNext({answer, true});
    checkNow->start();
    QCOMPARE(m_alerts->shown().size(), edited ? 1 : 0);
    if (edited)
        QCOMPARE(m_alerts->shown().at(0).ok, std::optional<QString>(u"Save"_s));
    // save is called only when the list was edited and the answer was Save.
    QCOMPARE(saved, edited && answer == 1 ? 1 : 0);
    QCOMPARE(checkNow->isRunning(), starts);
    if (starts)
        QVERIFY(finished.wait(10000));
    else
        QTest::qWait(100);
    QCOMPARE(QFileInfo::exists(ran), starts);
    QCOMPARE(finished.size(), starts ? 1 : 0);
}

void TestCheckNow::everyEndingIsTold_data()
{
    QTest::addColumn<QByteArray>("body"); // of the stand-in client; empty: no program at all
    QTest::addColumn<CheckNow::Ending>("ending");
    QTest::addColumn<QString>("message"); // of the alert; empty: none
    QTest::addColumn<QString>("info");    // a part of the alert's informative text
    // This imitates a client log line on standard error; the expected info keeps the text that
    // follows the time stamp.
    const QByteArray said = "echo '2026-03-04 12:00:00  Tidewick Client: the disk is on fire' >&2\n";
    QTest::newRow("finished") << QByteArray("exit 0\n") << CheckNow::Ending::Finished << QString()
                              << QString();
    QTest::newRow("cancelled") << QByteArray("exit 3\n") << CheckNow::Ending::Cancelled << QString()
                               << QString();
    QTest::newRow("failed")
        << said + "exit 1\n"
        << CheckNow::Ending::Failed
        << u"The check could not read or write the folder settings; nothing was changed."_s
        << u"The checking client said: Tidewick Client: the disk is on fire"_s;
    // Exit codes 0, 3, 1, 4 and 5 map to their own endings. Any other code, here 2, is Unexpected,
    // and the code is quoted in the message.
    QTest::newRow("busy") << QByteArray("exit 4\n") << CheckNow::Ending::Busy
                          << u"The check did not run: another check kept the folder settings busy. Nothing "
                             u"was changed; try again in a moment."_s
                          << QString();
    QTest::newRow("not recorded") << said + "exit 5\n"
                                  << CheckNow::Ending::NotRecorded
                                  << u"The check removed items but could not record what it found."_s
                                  << u"Restore Last Check… can put back what it removed."_s;
    QTest::newRow("usage error") << QByteArray("exit 2\n") << CheckNow::Ending::Unexpected
                                 << u"The check ended with an unexpected error (code 2)."_s << QString();
    // The shell sends itself SIGSEGV, so it ends by a signal instead of an exit code, which counts
    // as Crashed.
    QTest::newRow("crashed") << QByteArray("kill -SEGV $$\n") << CheckNow::Ending::Crashed
                             << u"The checking client stopped unexpectedly."_s << QString();
    // An empty body writes no script, so the program path names a file that does not exist, and
    // the run ends as NotStarted.
    QTest::newRow("not started") << QByteArray() << CheckNow::Ending::NotStarted
                                 << u"The check could not be started."_s << u"could not be started: "_s;
}

void TestCheckNow::everyEndingIsTold()
{
    QFETCH(QByteArray, body);
    QFETCH(CheckNow::Ending, ending);
    QFETCH(QString, message);
    QFETCH(QString, info);
    const QString program = body.isEmpty() ? m_home->filePath(u"no such client"_s) : script(body);
    std::unique_ptr<CheckNow> checkNow = make(program);
    QSignalSpy finished(checkNow.get(), &CheckNow::finished);
    QSignalSpy status(checkNow.get(), &CheckNow::statusChanged);
    checkNow->start();
    // When the program cannot start, finished may already have been emitted inside start, so the
    // count is checked before waiting.
    QVERIFY(finished.size() == 1 || finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).value<CheckNow::Ending>(), ending);
    QVERIFY(!checkNow->isRunning());
    QVERIFY(checkNow->validateMenuItem(CommandTag::CheckNow));
    const QString last = status.constLast().at(0).toString();
    // The last status begins with the text describe gives for this ending, so the status line and
    // describe agree.
    QVERIFY(last.startsWith(CheckNow::describe(ending, 2, 0)));
    if (message.isEmpty()) {
        QVERIFY(m_alerts->shown().isEmpty());
        return;
    }
    QCOMPARE(m_alerts->shown().size(), 1);
    QCOMPARE(m_alerts->shown().at(0).message, message);
    // For an ending that shows an alert, the status line is the alert's message word for word.
    QCOMPARE(last, message);
    QVERIFY2(m_alerts->shown().at(0).info.contains(info), qPrintable(m_alerts->shown().at(0).info));
    // Success is never what a failure says.
    QVERIFY(!last.contains(u"finished"_s));
}

QTEST_MAIN(TestCheckNow)
#include "tst_checknow.moc"
