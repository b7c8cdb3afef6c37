// The application and the checking client write one folder database, and neither may lose what
// the other wrote: a check held at its "ask first" question while the application saves an edit
// (the real client, built for tests, against the real save), the other order, a save that meets
// the database held by another process, and a file damaged after the launch.

#include "AppTestSupport.h"
#include "Bert.h"
#include "DatabaseLock.h"
#include "FolderList.h"
#include "KeptEdits.h"
#include "Launch.h"
#include "Reservoir.h"
#include "ScriptedAlerts.h"
#include "Settings.h"
#include "Values.h"

#include <QElapsedTimer>
#include <QProcess>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace AppTest;

namespace {

constexpr qint64 Day = 86400;
constexpr std::chrono::milliseconds LockWait{400};

bool makeFile(const QString &path, qint64 ageSeconds)
{
    if (!writeBytes(path, "x"))
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                            QFileDevice::FileModificationTime);
}

QStringList itemNames(const Folder &folder)
{
    QStringList names;
    if (folder.items()) {
        for (const std::shared_ptr<Item> &item : *folder.items())
            names << QFileInfo(item->path()).fileName();
    }
    names.sort();
    return names;
}

double ruleDays(const Folder &folder)
{
    return Values::toDouble(folder.rules().constFirst()->data().value(TheTimeValueKey));
}

// Holds the database lock in a process of its own, as a check storing its findings does, until
// released.
class LockHolder
{
public:
    explicit LockHolder(const QString &database)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            const Result<DatabaseLock> lock = DatabaseLock::acquire(database, false);
            const char held = lock.ok() ? 1 : 0;
            if (::write(ready[1], &held, 1) == 1 && held)
                ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char held = 0;
        m_held = m_child > 0 && ::read(ready[0], &held, 1) == 1 && held == 1;
        ::close(ready[0]);
    }
    ~LockHolder() { release(); }

    bool isHeld() const { return m_held; }
    void release()
    {
        if (m_child <= 0)
            return;
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    bool m_held = false;
};

} // namespace

class TestDatabaseRace : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkHeldAtItsQuestionWhileTheApplicationSaves();
    void applicationSavesAfterACheckItDidNotSee();
    void saveMeetsAHeldDatabase_data();
    void saveMeetsAHeldDatabase();
    void fileDamagedAfterLaunchIsKeptAside();
    void keptEditsTakeTheFindingsOfTheDatabase();

private:
    QString downloads() const { return m_home->filePath(u"Downloads"_s); }
    QString desktop() const { return m_home->filePath(u"Desktop"_s); }
    // Downloads (asks first, old items to the Trash) with one old and one new file, and Desktop.
    void makeDatabase();
    // Starts the test build of the client, answering from answers.
    void startCheck(const QString &answers);
    // Reads the client's output until it asks; false when it ended or took too long.
    bool waitForQuestion();
    Database::Folders stored() const;

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Reservoir> m_warnings;
    std::unique_ptr<ScriptedAlerts> m_alerts;
    std::unique_ptr<Bert> m_bert;
    std::unique_ptr<FolderList> m_folders;
    std::unique_ptr<Launch> m_launch;
    std::unique_ptr<QProcess> m_check;
};

void TestDatabaseRace::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_settings = std::make_unique<Settings>(Settings::pathForDomain(u"se.fenlow.tidewick"_s));
    m_warnings = std::make_unique<Reservoir>(*m_settings, WarningsName, WarningsKeys);
    m_alerts = std::make_unique<ScriptedAlerts>();
    // A question nobody scripted answers Cancel, so a save that waits ends instead of waiting on.
    m_alerts->setDefaultAnswer(AlertAnswer{0, true});
    m_bert = std::make_unique<Bert>(*m_settings, *m_warnings, m_alerts.get());
    m_folders = std::make_unique<FolderList>();
    m_launch = std::make_unique<Launch>(*m_settings, *m_folders, *m_bert);
    m_launch->setLockWait(LockWait);
}

void TestDatabaseRace::cleanup()
{
    if (m_check) {
        m_check->kill();
        m_check->waitForFinished();
        m_check.reset();
    }
    m_launch.reset();
    m_folders.reset();
    m_bert.reset();
    m_alerts.reset();
    m_warnings.reset();
    m_settings.reset();
    m_home.reset();
}

void TestDatabaseRace::makeDatabase()
{
    QVERIFY(makeFile(downloads() + u"/old.zip"_s, 10 * Day));
    QVERIFY(makeFile(downloads() + u"/new.txt"_s, 0));
    auto asking = makeFolder(*m_home, u"Downloads"_s);
    asking->data().insert(TheConfirmActionKey, PlistValue::boolean(true));
    asking->rules().constFirst()->data().insert(TheTimeValueKey, PlistValue::real(2));
    asking->rules().constFirst()->data().insert(TheTimeUnitKey, PlistValue::integer(Rule::Days, 4));
    asking->update();
    QVERIFY(makeFile(desktop() + u"/note.txt"_s, 0));
    QVERIFY(writeDatabase({asking, makeFolder(*m_home, u"Desktop"_s)}));
}

void TestDatabaseRace::startCheck(const QString &answers)
{
    m_check = std::make_unique<QProcess>();
    m_check->start(QStringLiteral(TIDEWICK_TEST_CLIENT), {answers});
    QVERIFY2(m_check->waitForStarted(), qPrintable(m_check->errorString()));
}

bool TestDatabaseRace::waitForQuestion()
{
    QElapsedTimer timer;
    timer.start();
    QByteArray out;
    while (!out.contains("asking: ") && timer.elapsed() < 30'000 && m_check->state() == QProcess::Running) {
        m_check->waitForReadyRead(100);
        out += m_check->readAllStandardOutput();
    }
    return out.contains("asking: Move “old.zip” from “Downloads” to the Trash?");
}

Database::Folders TestDatabaseRace::stored() const
{
    const Result<Database::Contents> contents = Database::readFile(Paths::databaseFile());
    if (!contents)
        qWarning("%s", qPrintable(contents.error()));
    return contents ? contents->folders : Database::Folders();
}

void TestDatabaseRace::checkHeldAtItsQuestionWhileTheApplicationSaves()
{
    makeDatabase();
    const QString answers = m_home->filePath(u"answers"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(answers).constData(), 0600), 0);
    startCheck(answers);
    QVERIFY2(waitForQuestion(), m_check->readAllStandardError().constData());

    // Tidewick opens while the check waits for its answer, and the user edits and saves: a new
    // folder on top, Desktop removed, the rule of the folder being checked changed.
    m_launch->readDB();
    QCOMPARE(m_folders->countOfFolderList(), 2);
    m_folders->removeObjectFromFolderListAtIndex(1);
    m_folders->insertObjectInFolderListAtIndex(makeFolder(*m_home, u"Projects"_s), 0);
    const std::shared_ptr<Folder> edited = m_folders->objectInFolderListAtIndex(1);
    edited->rules().constFirst()->data().insert(TheTimeValueKey, PlistValue::real(3));
    edited->update();
    QVERIFY(m_launch->save(true));
    // The check holds no lock while it asks: the save did not have to ask whether to wait.
    QVERIFY(m_alerts->shown().isEmpty());

    {
        QFile answer(answers);
        QVERIFY(answer.open(QIODevice::WriteOnly));
        answer.write("yes\n");
    }
    QVERIFY(m_check->waitForFinished(30'000));
    const QByteArray log = m_check->readAllStandardError();
    QVERIFY2(m_check->exitStatus() == QProcess::NormalExit && m_check->exitCode() == 0, log.constData());
    QVERIFY(QFileInfo::exists(m_home->filePath(u".local/share/Trash/files/old.zip"_s)));

    // The file holds the user's list and edit, and the check's findings for the folder it asked
    // about; Desktop, which the check also looked at, stays removed.
    const Database::Folders folders = stored();
    QCOMPARE(folders.size(), 2);
    QCOMPARE(folders.at(0)->name(), u"Projects"_s);
    QVERIFY(!folders.at(0)->items());
    const Folder &checked = *folders.at(1);
    QCOMPARE(checked.path(), downloads());
    QCOMPARE(ruleDays(checked), 3.0);
    QCOMPARE(itemNames(checked), QStringList{u"new.txt"_s});
    QCOMPARE(Values::toInt(checked.data().value(TheLastOutCountKey)), 1);
    QVERIFY(checked.dateForKey(TheLastTouchedKey));
}

void TestDatabaseRace::applicationSavesAfterACheckItDidNotSee()
{
    makeDatabase();
    m_launch->readDB();
    m_folders->objectInFolderListAtIndex(0)->rules().constFirst()->data().insert(TheTimeValueKey,
                                                                                 PlistValue::real(3));
    m_folders->objectInFolderListAtIndex(1)->setEnabled(false);
    for (const auto &folder : m_folders->folderList())
        folder->update();

    // A whole check runs while Tidewick is open with those edits unsaved.
    const QString answers = m_home->filePath(u"answers"_s);
    QVERIFY(writeBytes(answers, "yes\n"));
    startCheck(answers);
    QVERIFY(m_check->waitForFinished(30'000));
    QVERIFY2(m_check->exitCode() == 0, m_check->readAllStandardError().constData());
    QCOMPARE(itemNames(*stored().at(0)), QStringList{u"new.txt"_s});

    QVERIFY(m_launch->save(true));
    QVERIFY(m_alerts->shown().isEmpty());
    const Database::Folders folders = stored();
    QCOMPARE(folders.size(), 2);
    QCOMPARE(ruleDays(*folders.at(0)), 3.0);
    QVERIFY(!folders.at(1)->isEnabled());
    QCOMPARE(itemNames(*folders.at(0)), QStringList{u"new.txt"_s});
    QCOMPARE(Values::toInt(folders.at(0)->data().value(TheLastOutCountKey)), 1);
    QCOMPARE(itemNames(*folders.at(1)), QStringList{u"note.txt"_s});
    // The window shows what the check found, and the list is saved.
    const Folder &shown = *m_folders->objectInFolderListAtIndex(0);
    QCOMPARE(itemNames(shown), QStringList{u"new.txt"_s});
    QCOMPARE(shown.show().value(TheCountKey).toString(), u"1 item"_s);
    QVERIFY2(shown.info().contains(u"removed 1 of 2 items"_s), qPrintable(shown.info()));
    QVERIFY(!m_folders->modified());
}

void TestDatabaseRace::saveMeetsAHeldDatabase_data()
{
    QTest::addColumn<QList<int>>("answers"); // 1 Wait, 0 Cancel
    QTest::addColumn<bool>("releasedAtFirstQuestion");
    QTest::addColumn<bool>("saved");
    QTest::newRow("cancel") << QList<int>{0} << false << false;
    QTest::newRow("wait, then cancel") << QList<int>{1, 0} << false << false;
    QTest::newRow("wait until it is free") << QList<int>{1} << true << true;
}

void TestDatabaseRace::saveMeetsAHeldDatabase()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, releasedAtFirstQuestion);
    QFETCH(bool, saved);
    makeDatabase();
    m_launch->readDB();
    m_folders->objectInFolderListAtIndex(1)->setEnabled(false);
    const QByteArray before = readBytes(Paths::databaseFile());

    LockHolder holder(Paths::databaseFile());
    QVERIFY(holder.isHeld());
    for (const int answer : answers)
        m_alerts->answerNext(AlertAnswer{answer, true});
    if (releasedAtFirstQuestion)
        m_alerts->setOnPresent([&](const AlertRequest &) { holder.release(); });
    QElapsedTimer timer;
    timer.start();

    QCOMPARE(m_launch->save(true), saved);

    QVERIFY(timer.elapsed() >= LockWait.count() * answers.size());
    QCOMPARE(m_alerts->shown().size(), answers.size());
    for (const AlertRequest &question : m_alerts->shown()) {
        QCOMPARE(question.message, u"A check of your folders is running."_s);
        QCOMPARE(question.ok, std::optional<QString>(u"Wait"_s));
        QCOMPARE(question.cancel, std::optional<QString>(Bert::AlertCancelButtonTitle()));
        QCOMPARE(question.help, Launch::CheckRunningHelp);
    }
    QCOMPARE(m_folders->modified(), !saved);
    if (saved)
        QVERIFY(!stored().at(1)->isEnabled());
    else
        QCOMPARE(readBytes(Paths::databaseFile()), before);
}

void TestDatabaseRace::fileDamagedAfterLaunchIsKeptAside()
{
    makeDatabase();
    m_launch->readDB();
    m_folders->objectInFolderListAtIndex(1)->setEnabled(false);
    const QByteArray damaged("bplist00 cut short");
    QVERIFY(writeBytes(Paths::databaseFile() + u".new"_s, damaged));
    QVERIFY(QFile::remove(Paths::databaseFile()));
    QVERIFY(QFile::rename(Paths::databaseFile() + u".new"_s, Paths::databaseFile()));

    QVERIFY(m_launch->save(true));
    QCOMPARE(readBytes(m_launch->keptAsidePath()), damaged);
    QCOMPARE(stored().size(), 2);
    QCOMPARE(m_alerts->shown().size(), 1);
    QCOMPARE(m_alerts->shown().constFirst().message, u"The folder list was saved."_s);
}

void TestDatabaseRace::keptEditsTakeTheFindingsOfTheDatabase()
{
    // Edits kept at the end of a session, from a list whose Downloads had not been checked; a
    // check ran before the next launch.
    makeDatabase();
    const Result<Database::Contents> before = Database::readFile(Paths::databaseFile());
    QVERIFY(before.ok());
    Database::Folders kept = before->folders;
    kept.at(0)->rules().constFirst()->data().insert(TheTimeValueKey, PlistValue::real(3));
    QVERIFY(KeptEdits::keep(kept).ok());
    const QString answers = m_home->filePath(u"answers"_s);
    QVERIFY(writeBytes(answers, "yes\n"));
    startCheck(answers);
    QVERIFY(m_check->waitForFinished(30'000));
    QCOMPARE(m_check->exitCode(), 0);

    m_launch->readDB();
    m_alerts->answerNext(AlertAnswer{1, true}); // Restore
    m_launch->offerKeptEdits();
    QVERIFY(m_launch->save(true));

    const Database::Folders folders = stored();
    QCOMPARE(ruleDays(*folders.at(0)), 3.0);
    QCOMPARE(itemNames(*folders.at(0)), QStringList{u"new.txt"_s});
    QCOMPARE(Values::toInt(folders.at(0)->data().value(TheLastOutCountKey)), 1);
}

QTEST_GUILESS_MAIN(TestDatabaseRace)
#include "tst_databaserace.moc"
