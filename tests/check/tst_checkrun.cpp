// Whole checks on real files in a temporary home folder: what is recorded ("fist" with hits,
// "loud", "last"), that every other key comes back unchanged, the unit of checks, the dry run,
// confirmation, "once", "slow", cancelling, and databases that cannot be read or folders that
// cannot be found.

#include "CheckSuite.h"
#include "Journal.h"
#include "Values.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Fixtures::ageRule;
using Fixtures::nameRule;

// Runs whole checks on real files under a temporary home and reads the folder database back to see
// what each check recorded, moved or left alone. Each test builds files with Fixtures, writes the
// database, runs a check through the CheckSuite run helper with options built for a chosen moment,
// and then compares what stored() reads back. The callbacks in CheckRun::Options (confirm, pause,
// cancelRequested, progress) are replaced by lambdas that record their arguments, so the tests can
// see when and how the check consults them. m_log holds the lines the check logged, and several
// tests match that wording exactly.
class TestCheckRun : public QObject, protected CheckSuite
{
    Q_OBJECT

private slots:
    // QtTest calls init before every test function and every data row, so each test starts from
    // what makeHome sets up; if it fails, the test stops before any file is written.
    void init() { QVERIFY(makeHome()); }

    void recordsRemainingItemsCountsAndDate()
    {
        const QString w = path(u"Downloads"_s);
        // All three files are one day old, but only a.log matches the name rule, so the first
        // check removes exactly one item and records the other two.
        Fixtures::makeFile(w + u"/a.log"_s, "a", daysAgo(1));
        Fixtures::makeFile(w + u"/b.txt"_s, "bb", daysAgo(1));
        Fixtures::makeFile(w + u"/c.txt"_s, "ccc", daysAgo(1));
        // The unknown key "zzzz" and the time-spent value are there only to be carried through a
        // check, so the comparison below can show they survive.
        auto watched =
            Fixtures::folder(w, m_home->path(), {nameRule(u".log"_s, 3)},
                             {{u"zzzz"_s, PlistValue::string(u"a key this client does not know"_s)},
                              {TheTimeSpentKey, PlistValue::real(2.5)}});
        // The rule key is added after the folder is built, so it reaches the database as a key no
        // rule sets itself; the check must still write it back.
        watched->rules()[0]->data().insert(u"rxtr"_s, PlistValue::integer(7, 4));
        // The disabled folder has a zero-day limit, so keep.txt would go if this folder were
        // checked at all; its survival shows disabled folders are skipped.
        auto off = Fixtures::folder(path(u"Off"_s), m_home->path(), {ageRule(0, Rule::Days)},
                                    {{TheEnabledKey, PlistValue::boolean(false)}});
        Fixtures::makeFile(path(u"Off/keep.txt"_s));
        QVERIFY(Fixtures::writeDatabase(m_database, {watched, off}));
        // Both snapshots come from the database as read back, not from the in-memory records, so
        // they already hold any values the reader recomputes.
        const PlistDictionary offData = stored()[1]->data();
        PlistDictionary before = stored()[0]->data();

        const auto first = run(options());
        QVERIFY2(first.ok(), qPrintable(first.error()));
        // The count is 1, not 2, because the disabled folder is not checked.
        QCOMPARE(first->foldersChecked, 1);
        QCOMPARE(first->itemsRemoved, 1);

        Database::Folders folders = stored();
        QCOMPARE(folders.size(), 2);
        const Folder &checked = *folders[0];
        QCOMPARE(checked.data().value(TheLastOutCountKey).toInt64(), 1);
        // The stored date equals m_now from the options, not the clock, so the check stamps the
        // moment it was given.
        QCOMPARE(checked.dateForKey(TheLastTouchedKey)->toMSecsSinceEpoch(), m_now.toMSecsSinceEpoch());
        // Every key but the two the check writes comes back as it was, unknown ones included.
        PlistDictionary after = checked.data();
        // Removing a key that is not there does nothing, so "before" can be trimmed the same way
        // even on a first check.
        after.remove(TheLastOutCountKey);
        after.remove(TheLastTouchedKey);
        before.remove(TheLastOutCountKey);
        before.remove(TheLastTouchedKey);
        QCOMPARE(after, before);
        QCOMPARE(checked.rules()[0]->data().value(u"rxtr"_s).toInt64(), 7);
        // The whole dictionary of the disabled folder is compared, so not even its last-touched
        // date may change.
        QCOMPARE(folders[1]->data(), offData);
        // A folder that was never checked has no item list at all, rather than an empty one.
        QVERIFY(!folders[1]->items());
        QVERIFY(QFileInfo::exists(path(u"Off/keep.txt"_s)));

        auto items = Fixtures::recordedItems(checked);
        // Recorded items are keyed by name; a.log is gone from the list because it was moved away.
        QCOMPARE(items.keys(), (QStringList{u"b.txt"_s, u"c.txt"_s}));
        // The first sighting starts at zero hits; later checks count up from here.
        QCOMPARE(items[u"b.txt"_s]->hits(), 0u);
        QCOMPARE(items[u"b.txt"_s]->path(), w + u"/b.txt"_s);
        QCOMPARE(items[u"c.txt"_s]->data().value(TheSizeKey).toUInt64(), 3u);
        // The first-seen date is stored in UTC and equals the check's moment.
        QCOMPARE(items[u"b.txt"_s]->data().value(TheInDateKey).toDateTime(), m_now.toUTC());
        // No action key is set, and the removed file lands in the Trash under the temporary home,
        // so moving to the Trash is what a removal does here.
        QVERIFY(QFileInfo::exists(path(u".local/share/Trash/files/a.log"_s)));

        // The next check counts a hit for the unchanged item, starts again for the modified one,
        // and keeps when each was first seen.
        Fixtures::makeFile(w + u"/c.txt"_s, "cccc", daysAgo(0.5));
        // The second check is dated one day after the first, so each recorded date can be told
        // apart.
        const QDateTime later = m_now.addDays(1);
        QVERIFY(run(options(later)).ok());
        items = Fixtures::recordedItems(*stored()[0]);
        QCOMPARE(items[u"b.txt"_s]->hits(), 1u);
        QCOMPARE(items[u"c.txt"_s]->hits(), 0u);
        QCOMPARE(items[u"c.txt"_s]->data().value(TheInDateKey).toDateTime(), m_now.toUTC());
        // Nothing is removed on the second check, and the last out count is still written, as
        // zero.
        QCOMPARE(stored()[0]->data().value(TheLastOutCountKey).toInt64(), 0);
        QCOMPARE(stored()[0]->dateForKey(TheLastTouchedKey)->toMSecsSinceEpoch(), later.toMSecsSinceEpoch());
        // A third check another day later raises b.txt to 2 hits: one hit for each check that
        // finds it unchanged.
        QVERIFY(run(options(later.addDays(1))).ok());
        QCOMPARE(Fixtures::recordedItems(*stored()[0])[u"b.txt"_s]->hits(), 2u);
    }

    void unitOfChecksCountsUnmodifiedSightings()
    {
        const QString w = path(u"Inbox"_s);
        // The file is thirty days old, yet it is kept for two checks: with the unit of checks, age
        // is counted in sightings, not days.
        Fixtures::makeFile(w + u"/old.txt"_s, "o", daysAgo(30));
        QVERIFY(Fixtures::writeDatabase(m_database,
                                        {Fixtures::folder(w, m_home->path(), {ageRule(2, Rule::Checks)},
                                                          {{TheActionKey, PlistValue::integer(1, 4)}})}));
        // Following the hit counting above: the first check records the item with 0 hits and the
        // second gives it 1. The third brings it to 2, which reaches the limit of 2.
        for (int check = 0; check < 2; ++check) {
            QVERIFY(run(options(m_now.addDays(check))).ok());
            QVERIFY2(QFileInfo::exists(w + u"/old.txt"_s), qPrintable(QString::number(check)));
        }
        QVERIFY(run(options(m_now.addDays(2))).ok());
        QVERIFY(!QFileInfo::exists(w + u"/old.txt"_s));
        // The third check removes the file and records one item out.
        QCOMPARE(stored()[0]->data().value(TheLastOutCountKey).toInt64(), 1);
    }

    void dryRunChangesNothing()
    {
        const QString w = path(u"Desktop"_s);
        // The age limit is 13 weeks, which is 91 days. old.pdf and sub/deep.txt are 100 days old
        // and deep checking is on, so 2 of the 3 items would be removed, while the one-day-old
        // new.pdf stays.
        Fixtures::makeFile(w + u"/old.pdf"_s, "pdf", daysAgo(100));
        Fixtures::makeFile(w + u"/new.pdf"_s, "new", daysAgo(1));
        Fixtures::makeFile(w + u"/sub/deep.txt"_s, "deep", daysAgo(100));
        QVERIFY(Fixtures::writeDatabase(
            m_database, {Fixtures::folder(w, m_home->path(), {ageRule(13, Rule::Weeks)},
                                          {{TheDeepCheckingKey, PlistValue::boolean(true)},
                                           {TheActionKey, PlistValue::integer(2, 4)},
                                           {TheMoveToFolderKey, PlistValue::string(path(u"Old"_s))},
                                           {TheDatedFolderKey, PlistValue::boolean(true)},
                                           {TheConfirmActionKey, PlistValue::boolean(true)}})}));
        // The destination must exist, or the folder would be stopped before any per-item message;
        // the snapshot is taken after it is made.
        QDir().mkpath(path(u"Old"_s));
        // The snapshot covers the whole home, database included, so any file the dry run wrote or
        // touched would show up.
        const QMap<QString, QString> before = Fixtures::snapshot(m_home->path());

        CheckRun::Options o = options();
        o.dryRun = true;
        bool asked = false;
        // The lambda sets asked and returns true in one step; asked staying false shows a dry run
        // never asks, even with confirmation switched on.
        o.confirm = [&](const Folder &, const QStringList &) { return asked = true; };
        const auto result = run(o);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QCOMPARE(result->itemsRemoved, 2);
        QVERIFY(!asked);
        QCOMPARE(Fixtures::snapshot(m_home->path()),
                 before); // no database, journal, lock, trash or dated folder
        QVERIFY(
            m_log.contains(u"Would move “%1” to “%2”."_s.arg(w + u"/old.pdf"_s, path(u"Old/2026-03-04"_s))));
        QVERIFY(m_log.contains(u"Checked “Desktop” (dry run): would remove 2 of 3 items."_s));
    }

    void dryRunLeavesAMovedFolderToTheNextCheck()
    {
        // A watched folder renamed since the last save is found again by its alias. A check
        // writes the new place back; a dry run reads the folder there but writes nothing.
        const QString before = path(u"Scans"_s);
        Fixtures::makeFile(before + u"/old.pdf"_s, "pdf", daysAgo(10));
        QVERIFY(Fixtures::writeDatabase(
            m_database, {Fixtures::folder(before, m_home->path(), {ageRule(1, Rule::Days)})}));
        // The rename happens after the database is written, so the stored path points at a folder
        // that no longer exists.
        const QString after = path(u"Scans 2026"_s);
        QVERIFY(QDir().rename(before, after));
        // The raw bytes are kept so the check below can show the dry run left the file byte for
        // byte the same.
        const QByteArray saved = Fixtures::readAll(m_database);

        CheckRun::Options o = options();
        o.dryRun = true;
        const auto dry = run(o);
        QVERIFY2(dry.ok(), qPrintable(dry.error()));
        QCOMPARE(dry->itemsRemoved, 1);
        // The log uses the new name, so the folder was found again by its alias even in a dry run.
        QVERIFY2(m_log.contains(u"Checked “Scans 2026” (dry run): would remove 1 of 1 items."_s),
                 qPrintable(m_log.join(u'\n')));
        QCOMPARE(Fixtures::readAll(m_database), saved);
        QVERIFY(QFileInfo::exists(after + u"/old.pdf"_s));

        // A real check afterwards writes the new path into the database.
        QVERIFY(run(options()).ok());
        QCOMPARE(stored()[0]->path(), after);
    }

    void confirmation_data()
    {
        QTest::addColumn<int>("answer"); // -1: no way to ask (the hidden program)
        QTest::addColumn<bool>("removed");
        QTest::newRow("confirmed") << 1 << true;
        QTest::newRow("declined") << 0 << false;
        QTest::newRow("cannot ask") << -1 << false;
    }

    // Both files are new, but the zero-day limit makes them due at once, so only the confirmation
    // decides whether they go.
    void confirmation()
    {
        QFETCH(int, answer);
        QFETCH(bool, removed);
        const QString w = path(u"Tmp"_s);
        Fixtures::makeFile(w + u"/x.tmp"_s);
        Fixtures::makeFile(w + u"/y.tmp"_s);
        QVERIFY(Fixtures::writeDatabase(
            m_database, {Fixtures::folder(w, m_home->path(), {ageRule(0, Rule::Days)},
                                          {{TheConfirmActionKey, PlistValue::boolean(true)}})}));
        CheckRun::Options o = options();
        QStringList asked;
        // For the -1 row no confirm callback is set, so the check has no way to ask and must keep
        // both items.
        if (answer >= 0)
            o.confirm = [&](const Folder &, const QStringList &paths) {
                asked = paths;
                return answer == 1;
            };
        const auto result = run(o);
        QVERIFY(result.ok());
        if (answer >= 0) {
            // The paths are sorted first, because the test does not depend on the order in which
            // the check lists them.
            asked.sort();
            QCOMPARE(asked, (QStringList{w + u"/x.tmp"_s, w + u"/y.tmp"_s}));
        }
        QCOMPARE(QFileInfo::exists(w + u"/x.tmp"_s), !removed);
        QCOMPARE(result->itemsRemoved, removed ? 2 : 0);
        QCOMPARE(result->itemsSkipped, removed ? 0 : 2);
        // Items kept because of the answer stay recorded; removed ones are dropped from the
        // record.
        QCOMPARE(Fixtures::recordedItems(*stored()[0]).size(), removed ? 0 : 2);
        if (answer < 0)
            QVERIFY(m_log.join(u'\n').contains(u"cannot ask"_s));
    }

    void onceADayByTheCalendar_data()
    {
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<bool>("checked");
        // The rows are built around this local noon, so options() must give the same moment for
        // the labels to hold.
        const QDateTime now(QDate(2026, 3, 4), QTime(12, 0), Qt::LocalTime);
        QTest::newRow("earlier today") << now.addSecs(-3600) << false;
        // 86340 s is 23 h 59 min, so the last check falls at 12:01 the day before: less than a day
        // ago, but on another calendar day, so the check runs.
        QTest::newRow("yesterday, a minute short of a day") << now.addSecs(-86340) << true;
        // A last date later than now does not hold the check back.
        QTest::newRow("in the future") << now.addSecs(3600) << true;
        QTest::newRow("never") << QDateTime() << true;
    }

    void onceADayByTheCalendar()
    {
        QFETCH(QDateTime, last);
        QFETCH(bool, checked);
        const QString w = path(u"Daily"_s);
        Fixtures::makeFile(w + u"/a.txt"_s, "a", daysAgo(10));
        // "once" follows the rules (reading the database recomputes it): a limit over three days.
        auto record = Fixtures::folder(w, m_home->path(), {ageRule(4, Rule::Days)});
        QVERIFY(Values::toBool(record->data().value(TheCheckOnceKey)));
        // When no date is set the folder has never been checked, so it is checked now.
        if (last.isValid())
            record->setDate(last, TheLastTouchedKey);
        QVERIFY(Fixtures::writeDatabase(m_database, {record}));
        const auto result = run(options());
        QVERIFY(result.ok());
        QCOMPARE(result->foldersChecked, checked ? 1 : 0);
        // The ten-day-old file goes only when the folder is actually checked.
        QCOMPARE(QFileInfo::exists(w + u"/a.txt"_s), !checked);
    }

    void slowPausesBetweenItemsAndCancelStops()
    {
        const QString w = path(u"Slow"_s);
        for (const QString &name : {u"1"_s, u"2"_s, u"3"_s, u"4"_s})
            Fixtures::makeFile(w + u'/' + name);
        QVERIFY(Fixtures::writeDatabase(m_database,
                                        {Fixtures::folder(w, m_home->path(), {ageRule(0, Rule::Days)},
                                                          {{TheSlowMotionKey, PlistValue::real(1.5)},
                                                           {TheActionKey, PlistValue::integer(1, 4)}})}));
        CheckRun::Options o = options();
        QList<double> pauses;
        o.pause = [&](double seconds) { pauses.append(seconds); };
        // Cancellation is asked for once two pauses have been recorded.
        o.cancelRequested = [&] { return pauses.size() >= 2; };
        QList<qsizetype> progress;
        o.progress = [&](qsizetype done, qsizetype total, const QString &) {
            // total stays at all four listed items even though the check stops early.
            QCOMPARE(total, 4);
            progress.append(done);
        };
        const auto result = run(o);
        QVERIFY(result.ok());
        // The result is still ok when cancelled. Pauses, removals and reported progress all stop
        // at two, and two files are left in the folder.
        QVERIFY(result->cancelled);
        QCOMPARE(result->itemsRemoved, 2);
        QCOMPARE(pauses, (QList<double>{1.5, 1.5}));
        QCOMPARE(QDir(w).entryList(QDir::Files).size(), 2);
        QVERIFY(progress.contains(1) && progress.contains(2) && !progress.contains(3));
        // What was done is recorded all the same.
        QCOMPARE(stored()[0]->data().value(TheLastOutCountKey).toInt64(), 2);
        QCOMPARE(Fixtures::recordedItems(*stored()[0]).size(), 2);
    }

    void unreadableDatabaseChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The rows cover an empty file, text that is not a plist, and a binary plist cut short.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a plist") << QByteArray("hello");
        QTest::newRow("cut short") << QByteArray("bplist00\xd4\x01\x02", 11);
    }

    void unreadableDatabaseChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        Fixtures::makeFile(m_database, bytes);
        Fixtures::makeFile(path(u"Downloads/a.txt"_s));
        // The lock file is made in advance so that it is part of the snapshot; any other new or
        // changed file would show up in the comparison.
        Fixtures::makeFile(m_database + u".lock"_s, ""); // the lock file is the one thing a run may make
        const QMap<QString, QString> before = Fixtures::snapshot(m_home->path());
        const auto result = run(options());
        QVERIFY(!result.ok());
        QVERIFY2(result.error().contains(u"cannot be read"_s) &&
                     result.error().contains(u"Nothing was changed"_s),
                 qPrintable(result.error()));
        // Neither Downloads/a.txt nor the database may change when the database cannot be read.
        QCOMPARE(Fixtures::snapshot(m_home->path()), before);
    }

    void aFolderThatCannotBeFoundStaysSwitchedOn()
    {
        const QString w = path(u"External/Photos"_s);
        Fixtures::makeFile(w + u"/a.jpg"_s);
        QVERIFY(Fixtures::writeDatabase(
            m_database, {Fixtures::folder(w, m_home->path(), {ageRule(0, Rule::Days)}),
                         Fixtures::folder(path(u"Here"_s), m_home->path(), {ageRule(0, Rule::Days)})}));
        // Both folders have a zero-day limit; with External gone, only Here can be checked, hence
        // one folder checked.
        QVERIFY(QDir(path(u"External"_s)).removeRecursively()); // as if the volume were not mounted
        const auto result = run(options());
        QVERIFY(result.ok());
        QCOMPARE(result->foldersChecked, 1);
        QVERIFY(m_log.join(u'\n').contains(u"cannot be found"_s));
        const Database::Folders folders = Fixtures::readDatabase(m_database, m_home->path());
        // The missing folder gets no item list, while the folder that was checked gets one.
        QVERIFY(!folders[0]->items());
        QVERIFY(folders[1]->items());
        // Once the volume is back the folder is found, and the switch stored for it is still on.
        QDir().mkpath(w);
        // The database is read again only after the folder is back, and the folder's stored switch
        // is still on.
        QVERIFY(Fixtures::readDatabase(m_database, m_home->path())[0]->isEnabled());
    }

    void journalIsBesideTheDatabase()
    {
        // The journal path keeps the database's folder and base name and swaps the extension.
        QCOMPARE(Journal::pathFor(u"/a/b/Tidewick.data"_s), u"/a/b/Tidewick.journal"_s);
    }
};

QTEST_GUILESS_MAIN(TestCheckRun)
#include "tst_checkrun.moc"
