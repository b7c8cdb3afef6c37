// The journal of a check and putting its items back: from the Trash (with the .trashinfo
// removed), from a dated "Moved To" folder, never overwriting what took an item's place, and
// reporting what cannot come back.

#include "CheckSuite.h"
#include "DatabaseLock.h"
#include "Journal.h"
#include "Restorer.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Fixtures::ageRule;
using Fixtures::nameRule;

// Tests of the journal a check writes and of putting its items back. Each test works in a fresh
// home made by init and uses the database path, home and clock members inherited from CheckSuite.
class TestRestore : public QObject, protected CheckSuite
{
    Q_OBJECT

private:
    // The journal's location comes from Journal::pathFor on the database path, so tests read and
    // plant the same file that checks and restores use.
    QString journal() const { return Journal::pathFor(m_database); }

    // Runs one check over the test database with pause made a no-op so nothing waits. A default,
    // invalid now falls back to the suite clock m_now; passing m_now.addDays(1) runs a later
    // check.
    Result<CheckRun::Summary> check(const QDateTime &now = {})
    {
        CheckRun::Options o;
        o.databasePath = m_database;
        o.home = m_home->path();
        o.now = now.isValid() ? now : m_now;
        o.pause = [](double) {};
        return CheckRun::run(o);
    }

    // Puts back the last check through CheckRun::restoreLast and collects every reported line in
    // m_log. The log is cleared first, so a second call sees only its own lines. The result is the
    // number of items put back.
    Result<int> restore()
    {
        m_log.clear();
        return CheckRun::restoreLast(m_database, [this](const QString &line) { m_log.append(line); });
    }

private slots:
    // Every test needs its own home; if makeHome fails, the test stops before any file is made.
    void init() { QVERIFY(makeHome()); }

    // Three folders, one per action: Desktop's items go to the Trash, Downloads moves into a dated
    // folder under Old with deep checking, and Tmp's item is deleted. All five files match the
    // zero-day age rule.
    void putsTheLastCheckBack()
    {
        const QString trashed = path(u"Desktop"_s);
        const QString moved = path(u"Downloads"_s);
        const QString deleted = path(u"Tmp"_s);
        // notes.txt gets an explicit time so the snapshot comparison at the end proves that dates
        // come back, not only contents.
        Fixtures::makeFile(trashed + u"/notes.txt"_s, "notes", 1'600'000'000'000);
        // A name with a line break has to survive the journal's space- and line-separated records.
        Fixtures::makeFile(trashed + u"/line\nbreak.txt"_s, "odd");
        Fixtures::makeFile(moved + u"/setup.dmg"_s, "dmg");
        Fixtures::makeFile(moved + u"/sub/deep.iso"_s, "iso");
        Fixtures::makeFile(deleted + u"/x.o"_s, "obj");
        // Old must exist before the check, since Downloads moves its items into it.
        QDir().mkpath(path(u"Old"_s));
        const QMap<QString, QString> before = Fixtures::snapshot(m_home->path());
        QVERIFY(Fixtures::writeDatabase(
            m_database, {Fixtures::folder(trashed, m_home->path(), {ageRule(0, Rule::Days)}),
                         Fixtures::folder(moved, m_home->path(), {ageRule(0, Rule::Days)},
                                          {{TheActionKey, PlistValue::integer(2, 4)},
                                           {TheMoveToFolderKey, PlistValue::string(path(u"Old"_s))},
                                           {TheDatedFolderKey, PlistValue::boolean(true)},
                                           {TheDeepCheckingKey, PlistValue::boolean(true)}}),
                         Fixtures::folder(deleted, m_home->path(), {ageRule(0, Rule::Days)},
                                          {{TheActionKey, PlistValue::integer(1, 4)}})}));
        const auto checked = check();
        QVERIFY2(checked.ok(), qPrintable(checked.error()));
        // The five are notes.txt, the line-break file, setup.dmg, sub/deep.iso (reached through
        // deep checking) and x.o.
        QCOMPARE(checked->itemsRemoved, 5);
        // The deep item lands directly in the dated folder, not under a copy of sub.
        QVERIFY(QFileInfo::exists(path(u"Old/2026-03-04/deep.iso"_s)));

        // Something new took one of the old names meanwhile: it is not overwritten.
        Fixtures::makeFile(moved + u"/setup.dmg"_s, "newer");
        const auto restored = restore();
        QVERIFY2(restored.ok(), qPrintable(restored.error()));
        // Four is the five removed minus the deleted x.o; setup.dmg counts even though it comes
        // back under another name.
        QCOMPARE(*restored, 4);
        QCOMPARE(Fixtures::readAll(moved + u"/setup.dmg"_s), QByteArray("newer"));
        QCOMPARE(Fixtures::readAll(moved + u"/setup 2.dmg"_s), QByteArray("dmg"));
        QVERIFY(m_log.contains(
            u"Put “%1” back as “setup 2.dmg”, because its name is taken."_s.arg(moved + u"/setup.dmg"_s)));
        QVERIFY(
            m_log.contains(u"“%1” was deleted for good and cannot be put back."_s.arg(deleted + u"/x.o"_s)));
        // Both the items and their .trashinfo files must have left the Trash.
        QVERIFY(QDir(path(u".local/share/Trash/files"_s)).isEmpty());
        QVERIFY(QDir(path(u".local/share/Trash/info"_s)).isEmpty());
        QVERIFY(!QFileInfo::exists(path(u"Old/2026-03-04"_s))); // made by the check, empty again

        // Entries the check and restore legitimately change are left out of the comparison:
        // everything under /Library and /.local, the setup files (one renamed, one new), and
        // folders whose contents came and went.
        QMap<QString, QString> after = Fixtures::snapshot(m_home->path());
        for (auto it = after.begin(); it != after.end();) {
            const bool ours = it.key().startsWith(u"/Library"_s) || it.key().startsWith(u"/.local"_s) ||
                              it.key().startsWith(u"/Downloads/setup"_s) || it.key() == u"/Downloads"_s ||
                              it.key() == u"/Tmp"_s || it.key() == u"/Desktop"_s || it.key() == u"/Old"_s ||
                              it.key() == u"/Downloads/sub"_s;
            // erase returns the following iterator, so the loop advances only when nothing was
            // erased.
            it = ours ? after.erase(it) : std::next(it);
        }
        // The same filter is applied to the earlier snapshot, plus /Tmp/x.o, which cannot return.
        // What remains must match exactly, including notes.txt's set time.
        QMap<QString, QString> expected = before;
        for (auto it = expected.begin(); it != expected.end();) {
            const bool skip = it.key().startsWith(u"/Downloads/setup"_s) || it.key() == u"/Downloads"_s ||
                              it.key() == u"/Tmp"_s || it.key() == u"/Tmp/x.o"_s ||
                              it.key() == u"/Desktop"_s || it.key() == u"/Old"_s ||
                              it.key() == u"/Downloads/sub"_s;
            it = skip ? expected.erase(it) : std::next(it);
        }
        QCOMPARE(after, expected); // contents and dates of what came back

        // Putting back twice does nothing more.
        const auto again = restore();
        // The second run succeeds but counts 0, and the renamed copy is not touched again.
        QVERIFY(again.ok());
        QCOMPARE(*again, 0);
        QCOMPARE(Fixtures::readAll(moved + u"/setup 2.dmg"_s), QByteArray("dmg"));
    }

    // Two trashed items that cannot come back for different reasons: gone.txt is missing from the
    // Trash, while swapped.txt's Trash name now holds a different file. Each gets one log line and
    // neither is counted.
    void whatIsNoLongerThereIsReported()
    {
        const QString w = path(u"Desktop"_s);
        Fixtures::makeFile(w + u"/gone.txt"_s, "g");
        Fixtures::makeFile(w + u"/swapped.txt"_s, "s");
        QVERIFY(Fixtures::writeDatabase(m_database,
                                        {Fixtures::folder(w, m_home->path(), {ageRule(0, Rule::Days)})}));
        QVERIFY(check().ok());
        const QString trash = path(u".local/share/Trash/files/"_s);
        QVERIFY(QFile::remove(trash + u"gone.txt"_s)); // the Trash was emptied
        QVERIFY(QFile::remove(trash + u"swapped.txt"_s));
        // A file is created between the removal and the newcomer, so the newcomer is less likely
        // to reuse the freed inode that the journal recorded for the original.
        Fixtures::makeFile(path(u"spacer"_s));
        Fixtures::makeFile(trash + u"swapped.txt"_s, "another"); // another item under that name
        const auto restored = restore();
        QVERIFY(restored.ok());
        QCOMPARE(*restored, 0);
        QCOMPARE(m_log.size(), 2);
        QVERIFY(m_log.join(u'\n').contains(u"is no longer at"_s));
        QVERIFY(m_log.join(u'\n').contains(u"is another item now"_s));
        // The unrelated file stays in the Trash and nothing appears at the old place.
        QCOMPARE(Fixtures::readAll(trash + u"swapped.txt"_s), QByteArray("another"));
        QVERIFY(!QFileInfo::exists(w + u"/swapped.txt"_s));
    }

    // A later check that removes nothing must leave the journal byte for byte, so restore still
    // puts back what the earlier check removed.
    void aCheckThatRemovesNothingKeepsTheJournal()
    {
        const QString w = path(u"Desktop"_s);
        Fixtures::makeFile(w + u"/a.log"_s);
        QVERIFY(Fixtures::writeDatabase(m_database,
                                        {Fixtures::folder(w, m_home->path(), {nameRule(u".log"_s, 3)})}));
        QVERIFY(check().ok());
        const QByteArray written = Fixtures::readAll(journal());
        // The first check recorded its one action as intent number 1, of kind trash.
        QVERIFY(written.contains("intent 1 trash "));
        QVERIFY(check(m_now.addDays(1)).ok()); // nothing left to remove
        // Identical bytes show the empty second check did not replace the journal.
        QCOMPARE(Fixtures::readAll(journal()), written);
        const auto restored = restore();
        QVERIFY(restored.ok());
        QCOMPARE(*restored, 1);
        QVERIFY(QFileInfo::exists(w + u"/a.log"_s));
    }

    // The planted journal holds a move intent and a final done line that is cut short with no
    // newline. As journalReading shows, such a line is left out, so the item reads as started but
    // never finished. Restore puts nothing back and points the user to the destination.
    void anActionCutShortIsReported()
    {
        // A crash after the journal said what would happen, before it said it happened.
        const QString source = path(u"Desktop/half.txt"_s);
        // Paths go through encodeName and then encodePath, the same encoding the journal uses when
        // it writes records.
        Fixtures::makeFile(journal(), "tidewick-journal 1\nbegin 2026-03-04T11:00:00Z\nintent 1 move " +
                                          Journal::encodePath(QFile::encodeName(source)) + ' ' +
                                          Journal::encodePath(QFile::encodeName(path(u"Old"_s))) +
                                          "\ndone 1 /x");
        const auto restored = restore();
        QVERIFY2(restored.ok(), qPrintable(restored.error()));
        QCOMPARE(*restored, 0);
        QCOMPARE(m_log.size(), 1);
        QVERIFY(m_log[0].contains(u"look for it there"_s));
    }

    // Three items of one check, two in the Trash and one in a "Moved To" folder; only the chosen
    // ones come back. "take:x" puts a new file at x's old place, "vanish:x" empties x from where
    // the check put it, "restore:x" puts x back beforehand, "lock" keeps a check running.
    void restoresTheSelection_data()
    {
        // chosen lists the names to put back; before lists the steps taken between the check and
        // the restore, in order.
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("outcomes"); // one per chosen item, latest action first
        QTest::newRow("one of three") << QStringList{u"a.txt"_s} << QStringList{} << QStringList{u"back"_s};
        // Report items come latest action first: c.pdf in Downloads was moved after a.txt was
        // trashed, so c.pdf's renamed comes before a.txt's back.
        QTest::newRow("two, one name taken")
            << QStringList{u"a.txt"_s, u"c.pdf"_s} << QStringList{u"take:c.pdf"_s}
            << QStringList{u"renamed"_s, u"back"_s};
        // Only b.txt vanished, so c.pdf (the later action) comes back and b.txt is reported gone.
        QTest::newRow("one vanished") << QStringList{u"b.txt"_s, u"c.pdf"_s} << QStringList{u"vanish:b.txt"_s}
                                      << QStringList{u"back"_s, u"gone"_s};
        QTest::newRow("put back earlier")
            << QStringList{u"a.txt"_s} << QStringList{u"restore:a.txt"_s} << QStringList{u"already"_s};
        QTest::newRow("all three") << QStringList{u"a.txt"_s, u"b.txt"_s, u"c.pdf"_s} << QStringList{}
                                   << QStringList{u"back"_s, u"back"_s, u"back"_s};
        // With a check holding its lock, the restore fails, so there are no outcomes to compare.
        QTest::newRow("a check is running")
            << QStringList{u"a.txt"_s} << QStringList{u"lock"_s} << QStringList{};
    }

    void restoresTheSelection()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, before);
        QFETCH(QStringList, outcomes);
        const QString desktop = path(u"Desktop"_s);
        const QString downloads = path(u"Downloads"_s);
        // Each file's content is its own name, so reading a path shows which item came back.
        const QMap<QString, QString> original{{u"a.txt"_s, desktop + u"/a.txt"_s},
                                              {u"b.txt"_s, desktop + u"/b.txt"_s},
                                              {u"c.pdf"_s, downloads + u"/c.pdf"_s}};
        for (auto it = original.cbegin(); it != original.cend(); ++it)
            Fixtures::makeFile(it.value(), it.key().toUtf8());
        QDir().mkpath(path(u"Old"_s));
        QVERIFY(Fixtures::writeDatabase(
            m_database, {Fixtures::folder(desktop, m_home->path(), {ageRule(0, Rule::Days)}),
                         Fixtures::folder(downloads, m_home->path(), {ageRule(0, Rule::Days)},
                                          {{TheActionKey, PlistValue::integer(2, 4)},
                                           {TheMoveToFolderKey, PlistValue::string(path(u"Old"_s))}})}));
        QVERIFY(check().ok());

        const Result<Journal::Contents> contents = Journal::read(journal());
        QVERIFY(contents.ok());
        QMap<QString, Journal::Entry> entries; // by file name
        for (const Journal::Entry &entry : contents->entries)
            entries.insert(QFileInfo(QFile::decodeName(entry.source)).fileName(), entry);
        QCOMPARE(entries.size(), 3);
        // Before any step, all three items are offered for restore.
        QCOMPARE(int(Restorer::restorable(*contents).size()), 3);
        // Turns names into the journal numbers that Restorer::restore takes.
        const auto numbers = [&](const QStringList &names) {
            QSet<int> set;
            for (const QString &name : names)
                set.insert(entries.value(name).number);
            return set;
        };

        // Holds the check lock for the rest of the test in the lock row, so the restore below
        // meets a running check.
        std::optional<DatabaseLock> running;
        for (const QString &step : std::as_const(before)) {
            // section gives the text after the colon; for lock it is empty and unused.
            const QString name = step.section(u':', 1);
            if (step == u"lock"_s) {
                running.emplace(std::move(DatabaseLock::acquireCheck(m_database, false)).value());
            } else if (step.startsWith(u"take:"_s)) {
                Fixtures::makeFile(original.value(name), "newer");
            } else if (step.startsWith(u"vanish:"_s)) {
                // Removes the item from where the check put it, which is the path recorded in its
                // done mark.
                QVERIFY(QFile::remove(QFile::decodeName(entries.value(name).where)));
            } else if (step.startsWith(u"restore:"_s)) {
                FileOps ops;
                // An earlier restore of one item, after which the journal must stop offering it,
                // leaving two of three.
                QVERIFY(Restorer::restore(m_database, ops, numbers({name})).ok());
                const Result<Journal::Contents> after = Journal::read(journal());
                QCOMPARE(int(Restorer::restorable(*after).size()), 2); // not offered again
            }
        }
        const QSet<QString> putBackEarlier = [&] {
            QSet<QString> names;
            for (const QString &step : std::as_const(before))
                if (step.startsWith(u"restore:"_s))
                    names.insert(step.section(u':', 1));
            return names;
        }();

        FileOps ops;
        bool askedToStop = false;
        // The last argument is called when a check holds the lock; returning true gives up at
        // once. That is why the lock row expects both a failed report and askedToStop.
        const Result<Restorer::Report> report = Restorer::restore(m_database, ops, numbers(chosen), [&] {
            askedToStop = true;
            return true; // give up at once when a check runs
        });
        if (running) {
            QVERIFY(!report.ok());
            QVERIFY(askedToStop);
        } else {
            QVERIFY2(report.ok(), qPrintable(report.error()));
            QStringList got;
            for (const Restorer::ItemReport &item : report->items) {
                switch (item.outcome) {
                case Restorer::Outcome::Restored: got << u"back"_s; break;
                case Restorer::Outcome::RestoredRenamed: got << u"renamed"_s; break;
                case Restorer::Outcome::NoLongerThere: got << u"gone"_s; break;
                case Restorer::Outcome::AlreadyRestored: got << u"already"_s; break;
                // Any other outcome is shown as its log line, so a mismatch is readable in the
                // failure output.
                default: got << Restorer::logLine(item);
                }
            }
            QCOMPARE(got, outcomes);
        }

        // What came back is at its old place (or beside it under a new name, the newcomer kept);
        // everything else is still where the check put it.
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            const QString name = it.key();
            const QString where = QFile::decodeName(it->where);
            // An item is back if it was chosen, no check was running and it did not vanish, or if
            // it was put back in an earlier step.
            const bool back = (!running && chosen.contains(name) && !before.contains(u"vanish:"_s + name)) ||
                              putBackEarlier.contains(name);
            // Only c.pdf is taken in the data rows, hence the fixed c 2.pdf beside the kept
            // newcomer.
            if (before.contains(u"take:"_s + name)) {
                QCOMPARE(Fixtures::readAll(original.value(name)), QByteArray("newer"));
                QCOMPARE(Fixtures::readAll(downloads + u"/c 2.pdf"_s), name.toUtf8());
            } else if (back) {
                QCOMPARE(Fixtures::readAll(original.value(name)), name.toUtf8());
            } else {
                QVERIFY2(!QFileInfo::exists(original.value(name)), qPrintable(name));
            }
            // A vanished item's recorded place is already empty, so that check is skipped;
            // otherwise the place is empty exactly when the item came back.
            if (!before.contains(u"vanish:"_s + name))
                QCOMPARE(QFileInfo::exists(where), !back);
            // Entries with an info path (the trashed ones) lose their .trashinfo exactly when they
            // come back.
            if (!it->infoPath.isEmpty())
                QCOMPARE(QFileInfo::exists(QFile::decodeName(it->infoPath)), !back);
        }
    }

    void journalReading_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QByteArray>("done"); // where each entry went, "" for not done
        // Every valid journal starts with a version line and a begin line.
        const QByteArray head = "tidewick-journal 1\nbegin 2026-03-04T11:00:00Z\n";
        // No file at all reads as a valid journal with no entries.
        QTest::newRow("missing file") << QByteArray() << true << 0 << QByteArray();
        // The final done line has no newline, so it is dropped. Entry 1 stays not done, and one
        // empty where joins to "".
        QTest::newRow("torn last line is left out")
            << head + "intent 1 trash /a /T\ndone 1 /T/files/a 1 2 -" << true << 1 << QByteArray("");
        // Entries keep file order, not number order: 2 (failed, empty), 1 (/M/a), 3 (/M/c) join to
        // ",/M/a,/M/c". Sorting by number would give "/M/a,,/M/c".
        QTest::newRow("marks find their intents in any order")
            << head + "intent 2 move /b /M\nintent 1 move /a /M\nintent 3 move /c /M\ndone 1 /M/a 1 2 -\n"
                      "done 3 /M/c 3 4 -\nfailed 2\n"
            << true << 3 << QByteArray(",/M/a,/M/c");
        // Both intents become entries; the done mark for number 1 attaches to the later one (/b),
        // giving ",/M/b".
        QTest::newRow("a number given twice: the later intent")
            << head + "intent 1 move /a /M\nintent 1 move /b /M\ndone 1 /M/b 1 2 -\n"
            << true << 2 << QByteArray(",/M/b");
        // Any malformed line rejects the whole file instead of being skipped; only a torn final
        // line is tolerated.
        QTest::newRow("another program's file") << QByteArray("hello\n") << false << 0 << QByteArray();
        QTest::newRow("unknown record") << head + "explode 1\n" << false << 0 << QByteArray();
        QTest::newRow("done without intent") << head + "done 7 /x 1 2 -\n" << false << 0 << QByteArray();
        QTest::newRow("unknown kind") << head + "intent 1 shred /a -\n" << false << 0 << QByteArray();
        QTest::newRow("a field too many") << head + "intent 1 move /a /M\ndone 1 /M/a 1 2 - x\n"
                                          << false << 0 << QByteArray();
        QTest::newRow("a field too few") << head + "intent 1 move /a\n" << false << 0 << QByteArray();
        QTest::newRow("number not a number") << head + "intent x move /a /M\n" << false << 0 << QByteArray();
    }

    void journalReading()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(int, entries);
        QFETCH(QByteArray, done);
        // An empty text means no file is written, which is how the missing-file row is set up.
        if (!text.isEmpty())
            Fixtures::makeFile(journal(), text);
        const Result<Journal::Contents> contents = Journal::read(journal());
        QCOMPARE(contents.ok(), ok);
        if (ok) {
            QCOMPARE(int(contents->entries.size()), entries);
            QByteArrayList where;
            for (const Journal::Entry &e : contents->entries) {
                // An entry is done exactly when it records where the item went.
                QCOMPARE(e.done, !e.where.isEmpty());
                where.append(e.where);
            }
            QCOMPARE(where.join(','), done);
        }
    }

    // A check's records as the journal collects and writes them: intents flushed a batch at a
    // time, marks collected in between; closing the journal writes what was still collected.
    void recordsReachTheFileInOrder()
    {
        const QDateTime began = QDateTime::fromString(u"2026-03-04T11:00:00Z"_s, Qt::ISODate);
        // One path holds a space, a percent sign, a line break, a byte that is not UTF-8 and a
        // control byte.
        const QByteArray odd("/home/u/a b%\n\xe9\x01.txt");
        QVERIFY(QDir().mkpath(QFileInfo(journal()).absolutePath()));
        {
            // The inner scope ends with j destroyed, which writes whatever marks and intents are
            // still collected.
            Journal j(journal());
            for (int i = 1; i <= 600; ++i) {
                const auto number =
                    j.recordIntent(Journal::Kind::Move, "/w/" + QByteArray::number(i), "/M", began, false);
                QVERIFY2(number.ok(), qPrintable(number.error()));
                // Numbers count up from 1 in the order intents are recorded.
                QCOMPARE(*number, i);
            }
            QVERIFY(j.flush().ok());
            // Flushed intents are in the file, read by another program, before any is acted on.
            const auto flushed = Journal::read(journal());
            QVERIFY(flushed.ok());
            QCOMPARE(flushed->entries.size(), size_t(600));
            // The largest unsigned 64-bit inode and a negative creation time check that extreme
            // values survive the text form.
            FileStat placed;
            placed.inode = 18446744073709551615ull;
            placed.createdNs = -1;
            for (int i = 1; i <= 600; ++i) {
                // Every third item is marked failed and the rest done; item 1 is placed at the odd
                // path.
                if (i % 3 == 0)
                    QVERIFY(j.recordFailed(i).ok());
                else
                    QVERIFY(j.recordDone(i, i == 1 ? odd : "/M/" + QByteArray::number(i), placed, "").ok());
            }
            // A 601st intent recorded after the marks, with an empty destination folder, reaches
            // the file only when j closes.
            QVERIFY(j.recordIntent(Journal::Kind::Trash, odd, "", began, true).ok());
        }
        const auto contents = Journal::read(journal());
        QVERIFY(contents.ok());
        QCOMPARE(contents->began, began);
        QCOMPARE(contents->entries.size(), size_t(601));
        for (int i = 1; i <= 600; ++i) {
            const Journal::Entry &e = contents->entries[size_t(i - 1)];
            QCOMPARE(e.number, i);
            QCOMPARE(e.source, "/w/" + QByteArray::number(i));
            QCOMPARE(e.destinationFolder, QByteArray("/M"));
            QCOMPARE(e.failed, i % 3 == 0);
            QCOMPARE(e.done, i % 3 != 0);
            if (e.done) {
                // Done entries keep exactly the placement recorded for them, including the odd
                // bytes.
                QCOMPARE(e.where, i == 1 ? odd : "/M/" + QByteArray::number(i));
                QCOMPARE(e.inode, 18446744073709551615ull);
                QCOMPARE(e.createdNs, qint64(-1));
            }
        }
        QCOMPARE(contents->entries.back().kind, Journal::Kind::Trash);
        QCOMPARE(contents->entries.back().source, odd);
        QVERIFY(contents->entries.back().destinationFolder.isEmpty());
    }

    void pathsSurviveTheJournal_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("plain") << QByteArray("/home/u/a.txt");
        QTest::newRow("spaces and percent") << QByteArray("/home/u/a b 100%.txt");
        QTest::newRow("line break") << QByteArray("/home/u/a\nb");
        QTest::newRow("not UTF-8") << QByteArray("/home/u/\xe9t\xe9");
        // A path containing a dash, the sign the records use for an empty field, must still decode
        // to itself.
        QTest::newRow("dash") << QByteArray("/-");
        QByteArray everyByte;
        // Starts at 1, so byte 0 is not part of the path.
        for (int c = 1; c < 256; ++c)
            everyByte.append(char(c));
        QTest::newRow("every byte") << everyByte;
    }

    void pathsSurviveTheJournal()
    {
        QFETCH(QByteArray, path);
        const QByteArray field = Journal::encodePath(path);
        // Encoded fields may hold no space or newline, because records are space-separated fields,
        // one per line.
        QVERIFY(!field.contains(' ') && !field.contains('\n'));
        QCOMPARE(Journal::decodePath(field), path);
    }
};

// Runs the tests without a GUI; the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestRestore)
#include "tst_restore.moc"
