// Candle against the real crontab command of Debian's cron package, on the crontab of the user
// running the tests. That table is saved first and put back after every test, also when one
// fails; the guard's lock keeps any other run's tests away from it meanwhile. A user who has
// Tidewick installed keeps its lines too.

#include "BundleLayout.h"
#include "Candle.h"
#include "CrontabGuard.h"
#include "ScheduleFixtures.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// What a table looks like after Candle has read and written it back: white space at both ends
// of a table that ends with a newline goes.
QByteArray normalForm(const QByteArray &table)
{
    if (!table.endsWith('\n'))
        return table.isEmpty() ? table : table + '\n';
    const QByteArray trimmed = QString::fromUtf8(table).trimmed().toUtf8();
    return trimmed + '\n';
}

// What the table of a user with Tidewick installed holds, as the application wrote it.
const QByteArray TidewickLines =
    "## Attention! The following line is automatically updated by Tidewick:\n"
    "23 17 * * *\t/opt/Tidewick.app/Contents/Resources/launch-client "
    "/opt/Tidewick.app/Contents/Resources/Tidewick\\ Client.app >/dev/null 2>&1\n";
const QByteArray TidewickUsersTable = "MAILTO=\"\"\n"
                                      "@reboot true\n" +
                                      TidewickLines + "30 2 * * 1-5\techo after\n";

// What is left of the user's table (or none) once Candle has taken its own lines out.
std::optional<QByteArray> withoutTidewick(const std::optional<QByteArray> &table)
{
    const QByteArray normal = normalForm(table.value_or(QByteArray()));
    if (normal.trimmed().isEmpty())
        return std::nullopt;
    QStringList lines = QString::fromUtf8(normal.chopped(1)).split(u'\n');
    lines = Candle::withoutOwnLines(lines);
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(u'\n').toUtf8() + '\n';
}

} // namespace

class TestRealCrontab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void roundTripOnTheUsersTable_data();
    void roundTripOnTheUsersTable();
    void roundTripOnAKnownTable_data();
    void roundTripOnAKnownTable();
    void removingTheLastLinesRemovesTheTable();
    void theGuardKeepsOtherRunsOut();
    void aTableLeftByADeadRunIsPutBack_data();
    void aTableLeftByADeadRunIsPutBack();

private:
    std::unique_ptr<Candle> makeCandle() const;

    std::unique_ptr<CrontabGuard> m_guard;
    std::unique_ptr<ScheduleFixtures::TempHome> m_home;
};

void TestRealCrontab::initTestCase()
{
    if (!QFileInfo(QString::fromLatin1(CrontabGuard::Command)).isExecutable())
        QSKIP("/usr/bin/crontab is not installed (Debian package \"cron\", see scripts/setup-debian.sh)");
    m_guard = std::make_unique<CrontabGuard>();
    QVERIFY2(m_guard->saved(), qPrintable(m_guard->error()));
}

void TestRealCrontab::init()
{
    m_home = std::make_unique<ScheduleFixtures::TempHome>();
    QVERIFY(m_home->isValid());
}

void TestRealCrontab::cleanup()
{
    m_home.reset();
    QVERIFY2(m_guard->restore(), "The original crontab could not be put back.");
}

void TestRealCrontab::cleanupTestCase()
{
    if (!m_guard)
        return;
    const bool restored = m_guard->restore();
    const CrontabGuard::Table now = CrontabGuard::current();
    const bool same = now.readable && now.bytes == m_guard->original();
    m_guard.reset();
    QVERIFY2(restored && same, "The original crontab could not be put back.");
}

std::unique_ptr<Candle> TestRealCrontab::makeCandle() const
{
    auto candle = std::make_unique<Candle>(m_home->settings());
    candle->setBundlePath(m_home->filePath(u"Tide wick's $apps/Tidewick.app"_s));
    return candle;
}

void TestRealCrontab::roundTripOnTheUsersTable_data()
{
    using Table = std::optional<QByteArray>;
    // The table to start from (nothing: the one the user running the tests has), and what is left
    // of it once Tidewick's lines are removed.
    QTest::addColumn<Table>("table");
    QTest::addColumn<Table>("left");

    QTest::newRow("the user's own table") << Table() << Table();
    QTest::newRow("a table with Tidewick's lines")
        << Table(TidewickUsersTable) << Table("MAILTO=\"\"\n@reboot true\n30 2 * * 1-5\techo after\n");
    QTest::newRow("a table of only Tidewick's lines") << Table(TidewickLines) << Table();
}

void TestRealCrontab::roundTripOnTheUsersTable()
{
    QFETCH(std::optional<QByteArray>, table);
    QFETCH(std::optional<QByteArray>, left);
    if (table)
        QVERIFY(CrontabGuard::replace(table));
    else
        left = withoutTidewick(m_guard->original());
    const std::optional<QByteArray> original = table ? table : m_guard->original();
    auto candle = makeCandle();

    const Status installed = candle->install(5, false, u"~/Library/Logs/Tidewick.log"_s);
    QVERIFY2(installed.ok(), qPrintable(installed.error()));
    const CrontabGuard::Table withLines = CrontabGuard::current();
    QVERIFY(withLines.bytes);
    const QByteArray expectedLine =
        "23 * * * *\t" + Candle::shellPath(BundleLayout(candle->bundlePath()).launcher()).toUtf8() + ' ' +
        Candle::shellPath(candle->bundlePath()).toUtf8() +
        "/Contents/Resources/Tidewick\\ Client.app >/dev/null 2>>~/Library/Logs/Tidewick.log\n";
    QCOMPARE(*withLines.bytes,
             normalForm(original.value_or(QByteArray())) + Candle::MarkerLine.toUtf8() + '\n' + expectedLine);

    const Result<QStringList> read = candle->read();
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QVERIFY(read->size() >= 2);
    QCOMPARE(read->at(read->size() - 2), Candle::MarkerLine);
    QCOMPARE(read->last().toUtf8() + '\n', expectedLine);

    // Removing takes every line of Tidewick's (a schedule installed before the test included);
    // everything else stays as it was, but for white space at the ends of the table.
    const Status removed = candle->uninstall();
    QVERIFY2(removed.ok(), qPrintable(removed.error()));
    const CrontabGuard::Table after = CrontabGuard::current();
    QVERIFY(after.readable);
    QCOMPARE(after.bytes, left);
    if (table) {
        // The guard puts the table back as it was, Tidewick's lines included.
        QVERIFY(m_guard->restore());
        QCOMPARE(CrontabGuard::current().bytes, m_guard->original());
    }
}

void TestRealCrontab::roundTripOnAKnownTable_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<bool>("hidden");

    const QByteArray table = "# m h  dom mon dow   command\n"
                             "MAILTO=\"\"\n"
                             "\n"
                             "30 2 * * 1-5\techo 'nightly %' \\% done >/dev/null\n"
                             "@daily true # ends with a comment\n";
    QTest::newRow("normal mode") << table << false;
    QTest::newRow("hidden mode") << table << true;
    QTest::newRow("single line") << QByteArray("0 0 1 1 * true\n") << true;
}

void TestRealCrontab::roundTripOnAKnownTable()
{
    QFETCH(QByteArray, table);
    QFETCH(bool, hidden);

    QVERIFY(CrontabGuard::replace(table));
    auto candle = makeCandle();
    const Status installed =
        candle->custom(u"*/20 3-5 * * 0"_s, hidden, m_home->filePath(u"log $(x) 100%.txt"_s));
    QVERIFY2(installed.ok(), qPrintable(installed.error()));
    const CrontabGuard::Table withLines = CrontabGuard::current();
    QVERIFY(withLines.bytes);
    const QByteArray start = table + Candle::MarkerLine.toUtf8() + "\n*/20 3-5 * * 0\t";
    QVERIFY(withLines.bytes->startsWith(start));

    const Status removed = candle->uninstall();
    QVERIFY2(removed.ok(), qPrintable(removed.error()));
    QCOMPARE(CrontabGuard::current().bytes, std::optional<QByteArray>(table));
}

void TestRealCrontab::removingTheLastLinesRemovesTheTable()
{
    QVERIFY(CrontabGuard::replace(std::nullopt));
    auto candle = makeCandle();
    QVERIFY(candle->install(0, true, std::nullopt).ok());
    QVERIFY(CrontabGuard::current().bytes);
    const Status removed = candle->uninstall();
    QVERIFY2(removed.ok(), qPrintable(removed.error()));
    const CrontabGuard::Table after = CrontabGuard::current();
    QVERIFY(after.readable);
    QVERIFY(!after.bytes);

    // Nothing left to remove: still no table, and no error.
    const Status again = candle->save({});
    QVERIFY2(again.ok(), qPrintable(again.error()));
    QVERIFY(candle->uninstall().ok());
    QVERIFY(!CrontabGuard::current().bytes);
}

void TestRealCrontab::theGuardKeepsOtherRunsOut()
{
    // The test holds the machine-wide lock: a second guard, as another run would make, waits and
    // gives up, naming the holder.
    QElapsedTimer timer;
    timer.start();
    const CrontabGuard second(std::chrono::milliseconds(300));
    QVERIFY(!second.saved());
    QVERIFY(timer.elapsed() >= 300);
    QVERIFY2(second.error().contains(u"Another test run"_s) &&
                 second.error().contains(u"pid %1 "_s.arg(QCoreApplication::applicationPid())),
             qPrintable(second.error()));

    // Another process holds a lock file of the test's own for a second: the guard waits for it.
    const QString flock = QStandardPaths::findExecutable(u"flock"_s);
    QVERIFY2(!flock.isEmpty(), "flock (util-linux) is not installed.");
    CrontabGuard::Files files{m_home->filePath(u"crontab.lock"_s), m_home->filePath(u"crontab.backup"_s)};
    QProcess holder;
    holder.start(flock, {files.lock, u"-c"_s, u"echo held; sleep 1"_s});
    QVERIFY(holder.waitForReadyRead(10'000));
    QCOMPARE(holder.readAll(), QByteArray("held\n"));
    timer.restart();
    {
        const CrontabGuard impatient(std::chrono::milliseconds(100), files);
        QVERIFY2(!impatient.saved() && impatient.error().contains(u"Another test run"_s),
                 qPrintable(impatient.error()));
        QVERIFY(!QFileInfo::exists(files.backup));
        const CrontabGuard patient(std::chrono::seconds(30), files);
        QVERIFY2(patient.saved(), qPrintable(patient.error()));
        QVERIFY(timer.elapsed() >= 800);
        const std::optional<QByteArray> &table = m_guard->original();
        QCOMPARE(ScheduleFixtures::readFile(files.backup), table ? 'T' + *table : QByteArray("N"));
    }
    // Gone with the guard, the table being as it was.
    QVERIFY(!QFileInfo::exists(files.backup));
    QVERIFY(holder.waitForFinished(10'000));
}

void TestRealCrontab::aTableLeftByADeadRunIsPutBack_data()
{
    using Table = std::optional<QByteArray>;
    QTest::addColumn<QByteArray>("backup"); // as a run that died holding the lock left it
    QTest::addColumn<Table>("restored");    // the table then; nothing: no table

    QTest::newRow("a table") << 'T' + TidewickUsersTable << Table(TidewickUsersTable);
    QTest::newRow("no table") << QByteArray("N") << Table();
}

void TestRealCrontab::aTableLeftByADeadRunIsPutBack()
{
    QFETCH(QByteArray, backup);
    QFETCH(std::optional<QByteArray>, restored);
    const QByteArray leftBehind = "* * * * *\t/tmp/Tidewick.app/Contents/Resources/Mirefall\n";
    const CrontabGuard::Files files{m_home->filePath(u"crontab.lock"_s),
                                    m_home->filePath(u"crontab.backup"_s)};
    QVERIFY(ScheduleFixtures::writeFile(files.backup, backup));
    QVERIFY(CrontabGuard::replace(leftBehind));
    {
        const CrontabGuard next(CrontabGuard::LockWait, files);
        QVERIFY2(next.saved(), qPrintable(next.error()));
        QCOMPARE(CrontabGuard::current().bytes, restored);
        QCOMPARE(next.original(), restored);
        QCOMPARE(ScheduleFixtures::readFile(files.backup), backup); // its own now
        QVERIFY(CrontabGuard::replace(leftBehind));
    }
    QCOMPARE(CrontabGuard::current().bytes, restored);
    QVERIFY(!QFileInfo::exists(files.backup));

    // A file that is no backup is left alone, and so is the table.
    QVERIFY(ScheduleFixtures::writeFile(files.backup, "# not a backup\n"));
    QVERIFY(CrontabGuard::replace(leftBehind));
    const CrontabGuard refused(CrontabGuard::LockWait, files);
    QVERIFY(!refused.saved());
    QVERIFY2(refused.error().contains(files.backup), qPrintable(refused.error()));
    QCOMPARE(CrontabGuard::current().bytes, std::optional<QByteArray>(leftBehind));
    QCOMPARE(ScheduleFixtures::readFile(files.backup), QByteArray("# not a backup\n"));
}

QTEST_GUILESS_MAIN(TestRealCrontab)
#include "tst_realcrontab.moc"
