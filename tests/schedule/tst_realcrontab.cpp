// Candle against the real crontab command of Debian's cron package, on the crontab of the user
// running the tests. That table is saved first and put back after every test, also when one
// fails.

#include "Candle.h"
#include "CrontabGuard.h"
#include "ScheduleFixtures.h"

#include <QFileInfo>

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

} // namespace

class TestRealCrontab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void roundTripOnTheUsersTable();
    void roundTripOnAKnownTable_data();
    void roundTripOnAKnownTable();
    void removingTheLastLinesRemovesTheTable();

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
    QVERIFY2(m_guard->saved(), "The current crontab could not be listed.");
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

void TestRealCrontab::roundTripOnTheUsersTable()
{
    const std::optional<QByteArray> original = m_guard->original();
    auto candle = makeCandle();

    const Status installed = candle->install(5, false, u"~/Library/Logs/Tidewick.log"_s);
    QVERIFY2(installed.ok(), qPrintable(installed.error()));
    const CrontabGuard::Table withLines = CrontabGuard::current();
    QVERIFY(withLines.bytes);
    const QByteArray expectedLine =
        "23 * * * *\t" + Candle::shellPath(Candle::launcherPath(candle->bundlePath())).toUtf8() + ' ' +
        Candle::shellPath(candle->bundlePath()).toUtf8() +
        "/Contents/Resources/Tidewick\\ Client.app >/dev/null 2>>~/Library/Logs/Tidewick.log\n";
    QCOMPARE(*withLines.bytes,
             normalForm(original.value_or(QByteArray())) + Candle::MarkerLine.toUtf8() + '\n' + expectedLine);

    const Result<QStringList> read = candle->read();
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QVERIFY(read->size() >= 2);
    QCOMPARE(read->at(read->size() - 2), Candle::MarkerLine);
    QCOMPARE(read->last().toUtf8() + '\n', expectedLine);

    const Status removed = candle->uninstall();
    QVERIFY2(removed.ok(), qPrintable(removed.error()));
    const CrontabGuard::Table after = CrontabGuard::current();
    QVERIFY(after.readable);
    if (!original || normalForm(*original).trimmed().isEmpty()) {
        // There was no table (or one with nothing in it): there is none now.
        QVERIFY2(!after.bytes, after.bytes.value_or(QByteArray()).constData());
    } else if (normalForm(*original) == *original) {
        QCOMPARE(after.bytes, original);
    } else {
        // Candle drops white space at the ends of a table; everything in between is as it was.
        qInfo("The user's crontab has white space at its ends; comparing with it trimmed.");
        QCOMPARE(after.bytes, std::optional<QByteArray>(normalForm(*original)));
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

QTEST_GUILESS_MAIN(TestRealCrontab)
#include "tst_realcrontab.moc"
