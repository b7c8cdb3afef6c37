// A whole session against the real crontab command: the launch takes Tidewick's lines out of the
// user's table, the quit writes them again on the schedule chosen, and says which. A schedule cron
// cannot take is never written. The user's own lines stay as they were, and the table is put back
// afterwards (CrontabGuard).

#include "AppTestSupport.h"
#include "Bert.h"
#include "Candle.h"
#include "CrontabGuard.h"
#include "FolderList.h"
#include "Kong.h"
#include "QuitSheet.h"
#include "Reservoir.h"
#include "ScriptedAlerts.h"
#include "Settings.h"
#include "SettingsKeys.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;
using namespace AppTest;
using namespace SettingsKeys;

namespace {

// A quit sheet whose runQuitSheet answers DontSave at once and shows no window, so terminate()
// needs no one to click.
class NoQuitSheet : public QuitSheet
{
public:
    int runQuitSheet(QObject *) override { return QuitSheet::DontSave; }
};

// Reads the live crontab and splits it into lines. Empty lines are dropped, so a trailing newline
// adds no entry. A table with no bytes gives an empty list.
QStringList tableLines()
{
    const CrontabGuard::Table table = CrontabGuard::current();
    return QString::fromUtf8(table.bytes.value_or(QByteArray())).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestRealQuit : public QObject
{
    Q_OBJECT

private slots:
    void session_data();
    void session();
};

void TestRealQuit::session_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<QString>("lineStart"); // empty: no line of ours after the quit
    QTest::addColumn<QString>("told");      // a piece of the quit's notice

    // With OwnCron on, the custom schedule is written as given, followed by a tab and then the
    // command.
    QTest::newRow("own schedule") << true << u"0 3 * * 1"_s << u"0 3 * * 1\t"_s
                                  << u"on your own schedule (0 3 * * 1)"_s;
    // With OwnCron off, the custom text is ignored. The minutes come from RunMinute 23 repeated
    // every ten minutes across the hour: 3, 13, 23, 33, 43, 53.
    QTest::newRow("standard schedule")
        << false << u"0 3 * * 1"_s << u"3,13,23,33,43,53 * * * *\t"_s << u"every ten minutes"_s;
    // Cron needs five time fields, so this four-field schedule is refused. The table keeps only
    // the user's line, and the notice says so.
    QTest::newRow("four fields are never written")
        << true << u"0 3 * *"_s << QString() << u"Tidewick could not add its schedule"_s;
}

void TestRealQuit::session()
{
    QFETCH(bool, own);
    QFETCH(QString, custom);
    QFETCH(QString, lineStart);
    QFETCH(QString, told);

    // The test needs the real crontab command on PATH and is skipped without it.
    if (QStandardPaths::findExecutable(QString::fromLatin1(CrontabGuard::Command)).isEmpty())
        QSKIP("Debian's cron package is not installed");
    CrontabGuard guard;
    // Stop before touching the table if the user's current table could not be saved for restoring.
    QVERIFY2(guard.saved(), qPrintable(guard.error()));
    // The user's own line, and the lines an earlier quit left.
    QVERIFY(CrontabGuard::replace(QByteArray("0 1 * * * backup\n") + Candle::MarkerLine.toUtf8() +
                                  "\n5 * * * *\t/old/Tidewick.app/Contents/Resources/launch-client "
                                  "/old/Tidewick.app/Contents/Resources/Tidewick\\ Client.app\n"));

    TemporaryHome home;
    Settings settings(Settings::pathForDomain(u"se.fenlow.tidewick"_s));
    settings.registerDefaults(registeredDefaults());
    settings.setBool(OwnCron, own);
    settings.setString(CustomCron, custom);
    // Interval index 2 is the only one scheduleName names below, so the standard row's notice can
    // say "every ten minutes".
    settings.setInteger(ClientInterval, 2);
    settings.setInteger(RunMinute, 23);
    Reservoir warnings(settings, WarningsName, WarningsKeys);
    ScriptedAlerts alerts;
    Bert bert(settings, warnings, &alerts);
    FolderList folders;
    QVERIFY(writeDatabase({makeFolder(home, u"Downloads"_s)}));
    Candle candle(settings);
    candle.setBundlePath(QStringLiteral(TIDEWICK_BUNDLE_DIR));
    NoQuitSheet sheet;
    Kong::Services services;
    services.settings = &settings;
    services.folders = &folders;
    services.bert = &bert;
    services.candle = &candle;
    services.quitSheet = &sheet;
    services.bundle = BundleLayout(QStringLiteral(TIDEWICK_BUNDLE_DIR));
    services.scheduleName = [](qint64 index) {
        return index == 2 ? std::optional<QString>(u"every ten minutes"_s) : std::nullopt;
    };
    // Notifications are ignored in this session.
    services.notifier = [](int) {};
    Kong kong(services);
    // awakeFromNib runs first, before the launch, in the same order as a real start.
    kong.awakeFromNib();

    kong.applicationDidFinishLaunching();
    QCOMPARE(tableLines(), QStringList{u"0 1 * * * backup"_s});

    QVERIFY(kong.terminate());
    const QStringList lines = tableLines();
    QCOMPARE(lines.constFirst(), u"0 1 * * * backup"_s);
    // An empty lineStart means the quit wrote nothing, so only the user's line may remain.
    if (lineStart.isEmpty()) {
        QCOMPARE(lines.size(), 1);
    } else {
        // The expected three lines are the user's line, the marker and one launcher line. The
        // launcher path must be the current bundle's, not the old one.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(1), Candle::MarkerLine);
        QVERIFY2(lines.at(2).startsWith(lineStart), qPrintable(lines.at(2)));
        QVERIFY(lines.at(2).contains(BundleLayout(QStringLiteral(TIDEWICK_BUNDLE_DIR)).launcher()));
    }
    // Message and info are joined for every alert, so the expected phrase may sit in either part.
    QStringList shown;
    for (const AlertRequest &alert : alerts.shown())
        shown << alert.message + u' ' + alert.info;
    QVERIFY2(shown.join(u'\n').contains(told), qPrintable(shown.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestRealQuit)
#include "tst_realquit.moc"
