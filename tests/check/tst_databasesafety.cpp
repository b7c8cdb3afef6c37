// The folder database is never written by two at once and never left torn: a second check waits
// for the first or gives up at once, and a writer killed at any moment leaves the old or the new
// file, always readable.

#include "CheckSuite.h"
#include "DatabaseLock.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <memory>
#include <thread>

#include <csignal>
#include <sys/wait.h>

using namespace Qt::StringLiterals;
using Fixtures::ageRule;

// Shows that the folder database is written by one check at a time and never left half written.
// Checks run on another thread with their own options, whose log lines carry a tag and are
// collected under a mutex, so their order can be compared afterwards. DatabaseLock::acquire stands
// for the application holding the database, to show how a check that may not wait differs from one
// that may. A forked child rewrites the file over and over and is killed at random moments, after
// which the file must still read back as one of the two lists.
class TestDatabaseSafety : public QObject, protected CheckSuite
{
    Q_OBJECT

private:
    CheckRun::Options options(const QString &tag, QStringList *log, QMutex *mutex)
    {
        CheckRun::Options o;
        o.databasePath = m_database;
        o.home = m_home->path();
        // Both checks can log at the same time from different threads, so each line is appended
        // under the mutex with its tag in front.
        o.log = [=](const QString &line) {
            QMutexLocker locker(mutex);
            log->append(tag + line);
        };
        // Every pause sleeps a fixed 60 ms, whatever length the check asks for, so a check over
        // ten items takes long enough to overlap another.
        o.pause = [](double) { QThread::msleep(60); };
        return o;
    }

    // Two folders of five items each, deleted with a pause between items.
    void makeSlowFolders()
    {
        for (const QString &folder : {u"A"_s, u"B"_s}) {
            for (int i = 0; i < 5; ++i)
                Fixtures::makeFile(path(folder + u'/' + QString::number(i)));
        }
        // Both folders use the same values; a zero-day limit makes every item due at once.
        const QList<std::pair<QString, PlistValue>> values{{TheActionKey, PlistValue::integer(1, 4)},
                                                           {TheSlowMotionKey, PlistValue::real(0.06)}};
        QVERIFY(Fixtures::writeDatabase(
            m_database, {Fixtures::folder(path(u"A"_s), m_home->path(), {ageRule(0, Rule::Days)}, values),
                         Fixtures::folder(path(u"B"_s), m_home->path(), {ageRule(0, Rule::Days)}, values)}));
    }

private slots:
    void init() { QVERIFY(makeHome()); }

    void aSecondCheckWaitsAndNeverInterleaves()
    {
        makeSlowFolders();
        QStringList log;
        QMutex mutex;
        QSemaphore started;
        CheckRun::Options first = options(u"1 "_s, &log, &mutex);
        first.progress = [&](qsizetype done, qsizetype, const QString &) {
            // The semaphore is released once the first check has finished an item, so the second
            // starts only while the first is busy.
            if (done == 1)
                started.release();
        };
        bool firstOk = false;
        std::thread running([&] { firstOk = CheckRun::run(first).ok(); });
        // The wait gives up after 10 s, so a first check that never gets going fails the test
        // instead of hanging it.
        QVERIFY(started.tryAcquire(1, 10000));

        CheckRun::Options second = options(u"2 "_s, &log, &mutex);
        second.waitForLock = true;
        const auto result = CheckRun::run(second);
        running.join();
        QVERIFY(firstOk);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        // The second check waits until the first has finished, and by then nothing is left to
        // remove.
        QCOMPARE(result->itemsRemoved, 0); // the first took everything
        // Every line of the second check comes after the last line of the first.
        qsizetype lastOfFirst = -1;
        qsizetype firstOfSecond = log.size();
        for (qsizetype i = 0; i < log.size(); ++i) {
            if (log[i].startsWith(u"1 "_s))
                lastOfFirst = i;
            else if (firstOfSecond == log.size() && !log[i].contains(u"waiting"_s))
                firstOfSecond = i;
        }
        QVERIFY2(lastOfFirst < firstOfSecond, qPrintable(log.join(u'\n')));
        QVERIFY(log.join(u'\n').contains(
            u"2 Another check or the application is using the folder database; waiting."_s));
    }

    void aSecondCheckThatMayNotWaitGivesUpAtOnce()
    {
        makeSlowFolders();
        // false is passed for waiting, as the application would, to hold the lock while the check
        // runs.
        Result<DatabaseLock> held = DatabaseLock::acquire(m_database, false); // the application saving
        QVERIFY(held.ok());
        const QMap<QString, QString> before = Fixtures::snapshot(m_home->path() + u"/Library"_s);
        QStringList log;
        QMutex mutex;
        CheckRun::Options o = options(QString(), &log, &mutex);
        o.waitForLock = false;
        QElapsedTimer timer;
        timer.start();
        const auto result = CheckRun::run(o);
        QVERIFY(!result.ok());
        // Under a second shows the check gave up at once instead of waiting.
        QVERIFY(timer.elapsed() < 1000);
        QVERIFY2(result.error().contains(u"nothing was done"_s), qPrintable(result.error()));
        QCOMPARE(QDir(path(u"A"_s)).entryList(QDir::Files).size(), 5);
        // The Library folder under the home is snapshotted; nothing in it may change.
        QCOMPARE(Fixtures::snapshot(m_home->path() + u"/Library"_s), before);

        // Released, the next check goes ahead; one that waits is let in as soon as it is free.
        std::thread release([&] {
            // The lock is let go after 300 ms, while the next check is already waiting for it.
            QThread::msleep(300);
            held->release();
        });
        o.waitForLock = true;
        timer.restart();
        const auto waited = CheckRun::run(o);
        release.join();
        QVERIFY(waited.ok());
        // The bound is 250 rather than 300 to leave room for timer slack; reaching it shows the
        // check really waited.
        QVERIFY(timer.elapsed() >= 250);
        // All ten items of the two folders go, since the first attempt removed nothing.
        QCOMPARE(waited->itemsRemoved, 10);
    }

    void aKilledWriterLeavesTheOldOrTheNewFile()
    {
        // Two lists that differ in size, the larger one slow enough to be killed mid-write.
        Database::Folders small{Fixtures::folder(path(u"One"_s), m_home->path(), {ageRule(1, Rule::Days)})};
        Database::Folders large;
        for (int f = 0; f < 3; ++f) {
            auto record = Fixtures::folder(path(u"Many"_s + QString::number(f)), m_home->path(),
                                           {ageRule(2, Rule::Days)});
            Folder::Items items;
            // Three folders of 4000 items each make the large file slow enough to write that a
            // kill often lands in the middle.
            for (int i = 0; i < 4000; ++i) {
                items.append(std::make_shared<Item>(
                    PlistDictionary{{ThePathKey, PlistValue::string(path(u"Many/item %1"_s.arg(i)))},
                                    {TheFnumKey, PlistValue::unsignedInteger(quint64(i))},
                                    {TheHitCountKey, PlistValue::unsignedInteger(quint64(f))}}));
            }
            record->setItems(items);
            large.append(record);
        }
        QVERIFY(Fixtures::writeDatabase(m_database, small));

        for (int round = 0; round < 25; ++round) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                for (int i = 0;; ++i)
                    Database::writeFile(m_database, i % 2 ? small : large);
            }
            // The kill comes after a random delay between 1 and 41 ms, so it lands at varying
            // points in a write.
            QThread::usleep(1000 + QRandomGenerator::global()->bounded(40000));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            // The child must have died from the signal, not exited on its own.
            QVERIFY(WIFSIGNALED(status));
            const Result<Database::Contents> contents = Database::readFile(m_database);
            QVERIFY2(contents.ok(), qPrintable(u"round %1: %2"_s.arg(round).arg(contents.error())));
            const qsizetype count = contents->folders.size();
            // Only the small list (one folder) or the large one (three folders) may be read back;
            // any other count means a torn file.
            QVERIFY(count == 1 || count == 3);
            if (count == 3)
                QCOMPARE(contents->folders[2]->items()->size(), 4000);
        }
    }
};

QTEST_GUILESS_MAIN(TestDatabaseSafety)
#include "tst_databasesafety.moc"
