// The checking programs and the database locks, end to end: a second run waits for the first and
// never interleaves with it, another check or a save keeping the database too long makes a run
// give up without changing anything, a check holds the database only to read and to store (so a
// save in the middle of a check goes ahead, and the check waits for it to store its findings), and
// a stop signal ends a run after the item at hand with the database up to date.

#include "ClientFixtures.h"
#include "DatabaseLock.h"
#include "Values.h"

#include <QElapsedTimer>

using namespace ClientFixtures;
using namespace Qt::StringLiterals;

class TestClientLocking : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void secondRunWaitsForTheFirst();
    void busyDatabaseGivesUpAfterTheWait_data();
    void busyDatabaseGivesUpAfterTheWait();
    void saveDuringACheckGoesFirst();
    void stopSignalEndsAfterTheItemAtHand();

private:
    // Three old files in Downloads, moved to the Trash with a pause of "slow" seconds between them.
    void makeSlowFolder(double slow);
    // Reads the log of a running program until it contains what.
    bool readUntil(QProcess &process, const QString &what, QString *log);

    TempHome m_home;
    QString m_downloads;
};

void TestClientLocking::init()
{
    QVERIFY(m_home.isValid());
    m_downloads = m_home.filePath(u"Downloads"_s);
    QDir(m_downloads).removeRecursively();
    QDir(m_home.trash()).removeRecursively();
}

void TestClientLocking::makeSlowFolder(double slow)
{
    for (int i = 1; i <= 3; ++i)
        QVERIFY(makeFile(m_downloads + u"/slow %1.bin"_s.arg(i), "x", 10 * Day));
    auto folder = watchedFolder(m_downloads, m_home.path(), ageRule(2, Rule::Days));
    folder->data().insert(TheSlowMotionKey, PlistValue::real(slow));
    QVERIFY(writeDatabase(m_home.database(), {folder}));
}

void TestClientLocking::secondRunWaitsForTheFirst()
{
    // A second's pause between items: the first run takes a few seconds.
    makeSlowFolder(1.0);

    QProcess first;
    first.setProcessEnvironment(sessionlessEnvironment());
    first.setReadChannel(QProcess::StandardError);
    first.start(mirefall(), {});
    QVERIFY(first.waitForStarted());
    QString firstLog;
    QElapsedTimer timer;
    timer.start();
    while (!firstLog.contains(u"slow "_s) && timer.elapsed() < 30'000 && first.state() == QProcess::Running) {
        first.waitForReadyRead(200);
        firstLog += QString::fromUtf8(first.readAllStandardError());
    }
    QVERIFY2(first.state() == QProcess::Running, "the first run ended before the second started");

    const Run second = run(client(), {});
    QVERIFY(first.waitForFinished(30'000));
    firstLog += QString::fromUtf8(first.readAllStandardError());
    QCOMPARE(first.exitCode(), 0);
    QVERIFY2(second.exitCode == 0, qPrintable(second.err));
    // The second waited, and went on only after the first had finished: all three went with the
    // first run, and the second found nothing left to do.
    const QStringList firstLines = firstLog.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(firstLines.filter(u"slow "_s).size(), 3);
    QVERIFY2(!second.lines().filter(u"waiting"_s).isEmpty(), qPrintable(second.err));
    QVERIFY2(second.lines().filter(u"slow "_s).isEmpty(), qPrintable(second.err));
    QVERIFY(second.lines().last().left(19) >= firstLines.last().left(19));
    QVERIFY(QDir(m_downloads).entryList(QDir::Files).isEmpty());
}

void TestClientLocking::busyDatabaseGivesUpAfterTheWait_data()
{
    QTest::addColumn<bool>("checkRunning"); // else Tidewick is saving
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("saving, check") << false << QStringList{u"--wait=1"_s} << 4;
    QTest::newRow("check, check") << true << QStringList{u"--wait=1"_s} << 4;
    QTest::newRow("check, restore") << true << QStringList{u"--restore-last"_s, u"--wait=0"_s} << 4;
    // Putting back does not write the database, so a save does not hold it up.
    QTest::newRow("saving, restore") << false << QStringList{u"--restore-last"_s, u"--wait=0"_s} << 0;
    // A dry run only reads, and does not wait for either.
    QTest::newRow("saving, dry run") << false << QStringList{u"--dry-run"_s, u"--wait=0"_s} << 0;
    QTest::newRow("check, dry run") << true << QStringList{u"--dry-run"_s, u"--wait=0"_s} << 0;
}

void TestClientLocking::busyDatabaseGivesUpAfterTheWait()
{
    QFETCH(bool, checkRunning);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    makeSlowFolder(0);
    const QByteArray database = readFile(m_home.database());
    const Result<DatabaseLock> lock = checkRunning ? DatabaseLock::acquireCheck(m_home.database(), false)
                                                   : DatabaseLock::acquire(m_home.database(), false);
    QVERIFY2(lock.ok(), qPrintable(lock.error()));

    QElapsedTimer timer;
    timer.start();
    const Run result = run(mirefall(), arguments);
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.err));
    QVERIFY(timer.elapsed() < 20'000);
    QCOMPARE(result.lines().last().contains(u"still in use"_s), exitCode == 4);
    QCOMPARE(readFile(m_home.database()), database);
    QCOMPARE(QDir(m_downloads).entryList(QDir::Files).size(), 3);
    if (arguments.contains(u"--dry-run"_s))
        QVERIFY2(result.err.contains(u"slow 1.bin"_s), qPrintable(result.err));
}

bool TestClientLocking::readUntil(QProcess &process, const QString &what, QString *log)
{
    QElapsedTimer timer;
    timer.start();
    while (!log->contains(what) && timer.elapsed() < 30'000 && process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        *log += QString::fromUtf8(process.readAllStandardError());
    }
    return log->contains(what);
}

void TestClientLocking::saveDuringACheckGoesFirst()
{
    makeSlowFolder(0.7);
    QProcess check;
    check.setProcessEnvironment(sessionlessEnvironment());
    check.setReadChannel(QProcess::StandardError);
    check.start(mirefall(), {});
    QVERIFY(check.waitForStarted());
    QString log;
    QVERIFY2(readUntil(check, u"slow "_s, &log), qPrintable(log));

    // Tidewick saves in the middle of the check: the lock is free, and what it writes stays.
    Result<DatabaseLock> save = DatabaseLock::acquire(m_home.database(), false);
    QVERIFY2(save.ok(), qPrintable(save.error()));
    auto edited = watchedFolder(m_downloads, m_home.path(), ageRule(2, Rule::Days));
    const Database::Folders before = Database::readFile(m_home.database())->folders;
    // The same folder (path and creation date) with the user's new rule, and a folder added.
    edited->data().insert(TheTypeKey, before.first()->data().value(TheTypeKey));
    edited->setRules({ageRule(3, Rule::Days)});
    QVERIFY(writeDatabase(
        m_home.database(),
        {watchedFolder(m_home.filePath(u"Added"_s), m_home.path(), ageRule(9, Rule::Days)), edited}));
    const QByteArray saved = readFile(m_home.database());

    // The check waits for the save to finish before it stores what it found.
    QVERIFY2(readUntil(check, u"waiting to store"_s, &log), qPrintable(log));
    QCOMPARE(readFile(m_home.database()), saved);
    save->release();
    QVERIFY(check.waitForFinished(30'000));
    log += QString::fromUtf8(check.readAllStandardError());
    QVERIFY2(check.exitCode() == 0, qPrintable(log));

    const Database::Folders after = Database::readFile(m_home.database())->folders;
    QCOMPARE(after.size(), 2);
    QVERIFY(!after.at(0)->items());
    QCOMPARE(Values::toDouble(after.at(1)->rules().first()->data().value(TheTimeValueKey)), 3.0);
    QCOMPARE(Values::toInt(after.at(1)->data().value(TheLastOutCountKey)), 3);
    QVERIFY(itemPaths(*after.at(1)).isEmpty());
}

void TestClientLocking::stopSignalEndsAfterTheItemAtHand()
{
    makeSlowFolder(5.0);

    QProcess process;
    process.setProcessEnvironment(sessionlessEnvironment());
    process.setReadChannel(QProcess::StandardError);
    process.start(mirefall(), {});
    QVERIFY(process.waitForStarted());
    QString log;
    QElapsedTimer timer;
    timer.start();
    while (!log.contains(u"Moved "_s) && timer.elapsed() < 30'000 && process.state() == QProcess::Running) {
        process.waitForReadyRead(200);
        log += QString::fromUtf8(process.readAllStandardError());
    }
    process.terminate(); // SIGTERM, as a shutdown sends it
    QVERIFY(process.waitForFinished(30'000));
    log += QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(process.exitStatus() == QProcess::NormalExit, qPrintable(log));
    QVERIFY2(process.exitCode() == 3, qPrintable(log));
    QVERIFY2(timer.elapsed() < 5'000 * 2, "the pause between items was not cut short");
    // One item went; the others stayed, and the database records exactly that.
    QCOMPARE(QDir(m_downloads).entryList(QDir::Files).size(), 2);
    const Result<Database::Contents> contents = Database::readFile(m_home.database());
    QVERIFY2(contents.ok(), qPrintable(contents.error()));
    const Database::Folders &folders = contents->folders;
    QCOMPARE(folders.size(), 1);
    QCOMPARE(Values::toInt(folders.first()->data().value(TheLastOutCountKey)), 1);
    QCOMPARE(itemPaths(*folders.first()).size(), 2);
    QVERIFY2(log.contains(u"check stopped after"_s), qPrintable(log));
}

QTEST_GUILESS_MAIN(TestClientLocking)
#include "tst_clientlocking.moc"
