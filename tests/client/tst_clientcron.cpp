// End to end with the real cron daemon: Candle installs the hidden-mode line (every minute) into
// the user's real crontab, cron starts the built Mirefall, and Mirefall tidies two folders of a
// temporary home: old files of one go into its "Moved To" folder, files of the other named
// "*.tmp" go to the Trash. The test checks the files, the Trash's .trashinfo records and what the
// database says afterwards ("fist", "loud", "last"). The crontab is put back as it was.
//
// cron starts jobs with the HOME of the password database, so the table gets a "HOME=" line of
// the test's own before Candle's two lines (cron applies such a line to the lines after it).
// Takes up to about two minutes; run it alone with "ctest -L cron".

#include "Candle.h"
#include "ClientFixtures.h"
#include "CronDaemon.h"
#include "ScheduleFixtures.h"
#include "Settings.h"
#include "Values.h"

#include <QUrl>

using namespace ClientFixtures;
using namespace Qt::StringLiterals;

class TestClientCron : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void cronRunsMirefall();

private:
    std::unique_ptr<CronDaemon> m_cron;
};

void TestClientCron::initTestCase()
{
    if (const QString why = CronDaemon::unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(QFileInfo(mirefall()).isExecutable(), qPrintable(mirefall()));
    m_cron = std::make_unique<CronDaemon>();
    QVERIFY2(m_cron->start(), qPrintable(m_cron->error()));
}

void TestClientCron::cleanupTestCase()
{
    QVERIFY2(!m_cron || m_cron->stop(), "The original crontab could not be put back.");
}

void TestClientCron::cronRunsMirefall()
{
    TempHome home;
    QVERIFY(home.isValid());
    const QString reports = home.filePath(u"Reports"_s);
    const QString movedTo = reports + u"/Moved To"_s; // inside the watched folder: never checked itself
    const QString downloads = home.filePath(u"Downloads"_s);
    QVERIFY(makeFile(reports + u"/old report.pdf"_s, "report", 10 * Day));
    QVERIFY(makeFile(reports + u"/old notes.txt"_s, "notes", 20 * Day));
    QVERIFY(makeFile(reports + u"/current.txt"_s, "current", 0));
    QVERIFY(QDir().mkpath(movedTo));
    QVERIFY(makeFile(downloads + u"/setup.tmp"_s, "setup", 0));
    QVERIFY(makeFile(downloads + u"/keep.zip"_s, "keep", 30 * Day));
    QVERIFY(writeDatabase(home.database(),
                          {watchedFolder(reports, home.path(), ageRule(2, Rule::Days), 2, movedTo),
                           watchedFolder(downloads, home.path(), nameRule(3, u".TMP"_s), 0)}));
    const QByteArray before = readFile(home.database());

    // The table as it was, then the test's HOME line, then Candle's lines.
    const QByteArray original = m_cron->guard().original().value_or(QByteArray());
    QByteArray table = original;
    if (!table.isEmpty() && !table.endsWith('\n'))
        table += '\n';
    QVERIFY2(!home.path().contains(u'\n') && !home.path().contains(u'%'), qPrintable(home.path()));
    table += "HOME=" + QFile::encodeName(home.path()) + '\n';
    QVERIFY(CrontabGuard::replace(table));

    Settings settings(home.filePath(u"settings.plist"_s));
    ScheduleFixtures::registerDefaults(settings);
    Candle candle(settings);
    candle.setBundlePath(QStringLiteral(TIDEWICK_BUNDLE_DIR));
    const QDateTime installed = QDateTime::currentDateTimeUtc().addSecs(-1);
    Status status = candle.install(0, true, std::nullopt);
    QVERIFY2(status.ok(), qPrintable(status.error()));
    const QByteArray withLines = CrontabGuard::current().bytes.value_or(QByteArray());
    qInfo("%s", withLines.constData());
    QVERIFY(withLines.endsWith(QByteArray(Candle::shellPath(mirefall()).toUtf8() + "\n")));

    // Done when the database records a check of both folders.
    Database::Folders folders;
    const auto bothChecked = [&] {
        const Result<Database::Contents> contents = Database::readFile(home.database());
        if (!contents || contents->folders.size() != 2)
            return false;
        folders = contents->folders;
        return folders.at(0)->dateForKey(TheLastTouchedKey) && folders.at(1)->dateForKey(TheLastTouchedKey);
    };
    QVERIFY2(m_cron->waitUntil(bothChecked), qPrintable(m_cron->error()));
    // No second run from the next minute: the lines go at once, and the table is as it was.
    status = candle.uninstall();
    QVERIFY2(status.ok(), qPrintable(status.error()));
    QVERIFY(m_cron->guard().restore());
    QCOMPARE(CrontabGuard::current().bytes, m_cron->guard().original());
    QVERIFY2(readFile(home.database()) != before, "cron did not run Mirefall within two minutes.");
    QVERIFY2(!folders.isEmpty(), "The database written by Mirefall could not be read.");
    const QDateTime checked = QDateTime::currentDateTimeUtc().addSecs(1);
    // cron mailed Mirefall's log away; should a check below fail, a dry run says how the folders
    // look to the client now.
    const auto dryRun = [&] { return run(mirefall(), {u"--dry-run"_s}).err.toUtf8(); };

    // The old reports are in the "Moved To" folder, the current one stayed.
    QVERIFY2(readFile(movedTo + u"/old report.pdf"_s) == "report", dryRun().constData());
    QCOMPARE(readFile(movedTo + u"/old notes.txt"_s), QByteArray("notes"));
    QCOMPARE(QDir(reports).entryList(QDir::Files), QStringList{u"current.txt"_s});
    // The .tmp file is in the Trash with the record a file manager restores it from.
    QVERIFY(!QFileInfo::exists(downloads + u"/setup.tmp"_s));
    QCOMPARE(readFile(home.trash() + u"/files/setup.tmp"_s), QByteArray("setup"));
    const QString info = QString::fromUtf8(readFile(home.trash() + u"/info/setup.tmp.trashinfo"_s));
    const QStringList infoLines = info.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(infoLines.value(0), u"[Trash Info]"_s);
    QCOMPARE(infoLines.value(1),
             u"Path="_s + QString::fromLatin1(QUrl::toPercentEncoding(downloads + u"/setup.tmp"_s, "/")));
    const QDateTime deleted = QDateTime::fromString(infoLines.value(2).section(u'=', 1), Qt::ISODate);
    QVERIFY2(infoLines.value(2).startsWith(u"DeletionDate="_s) && deleted.isValid(), qPrintable(info));
    QCOMPARE(QDir(downloads).entryList(QDir::Files), QStringList{u"keep.zip"_s});

    // What the database says: the remaining items, how many went, and when.
    QCOMPARE(itemPaths(*folders.at(0)), QSet<QString>{reports + u"/current.txt"_s});
    QCOMPARE(itemPaths(*folders.at(1)), QSet<QString>{downloads + u"/keep.zip"_s});
    QCOMPARE(Values::toInt(folders.at(0)->data().value(TheLastOutCountKey)), 2);
    QCOMPARE(Values::toInt(folders.at(1)->data().value(TheLastOutCountKey)), 1);
    for (const auto &folder : std::as_const(folders)) {
        // Seen for the first time: no check has counted them unchanged yet.
        for (const auto &item : *folder->items())
            QCOMPARE(item->hits(), 0u);
        const QDateTime last = *folder->dateForKey(TheLastTouchedKey);
        QVERIFY2(last >= installed && last <= checked, qPrintable(last.toString(Qt::ISODate)));
        // The encoded form: the stored number is the fixed base minus the seconds since 1970.
        QVERIFY(folder->data().value(TheLastTouchedKey).isNumber());
    }
}

QTEST_GUILESS_MAIN(TestClientCron)
#include "tst_clientcron.moc"
