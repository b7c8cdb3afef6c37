// "Never lose a file", through whole checks on real files: items that change between the listing
// and the action, destinations that are missing, read-only or vanish, a "Moved To" folder inside
// the watched folder, links, odd names, and a destination on another file system.

#include "CheckSuite.h"
#include "Journal.h"

#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using Fixtures::ageRule;
using Fixtures::HookedOps;

// Runs whole checks on real files while disturbing them at chosen moments, to show that no item is
// lost. Items are changed from the progress callback, or file operations are made to fail through
// a HookedOps passed as fileOps. That hook sees each step with its paths and returns an errno to
// inject, or 0 to let the real operation run. After each check the tests look at the files on
// disk, the Trash, the journal beside the database and the items recorded in stored().
// movingFolder builds a folder whose zero-day limit makes every item due at once and whose items
// go to a given "Moved To" folder.
class TestCheckSafety : public QObject, protected CheckSuite
{
    Q_OBJECT

private:
    std::shared_ptr<Folder> movingFolder(const QString &watched, const QString &destination,
                                         bool dated = false, bool deep = false)
    {
        // Action value 2 together with TheMoveToFolderKey sends items to the destination, as the
        // tests below see; dated and deep are passed through as given.
        return Fixtures::folder(watched, m_home->path(), {ageRule(0, Rule::Days)},
                                {{TheActionKey, PlistValue::integer(2, 4)},
                                 {TheMoveToFolderKey, PlistValue::string(destination)},
                                 {TheDatedFolderKey, PlistValue::boolean(dated)},
                                 {TheDeepCheckingKey, PlistValue::boolean(deep)}});
    }

private slots:
    void init() { QVERIFY(makeHome()); }

    void changedBetweenListingAndAction_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reported");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("written to") << u"write"_s << u"modified"_s << true;
        QTest::newRow("date changed") << u"touch"_s << u"modified"_s << true;
        QTest::newRow("replaced") << u"replace"_s << u"replaced"_s << true;
        QTest::newRow("removed") << u"remove"_s << u"no longer there"_s << false;
    }

    void changedBetweenListingAndAction()
    {
        QFETCH(QString, change);
        QFETCH(QString, reported);
        QFETCH(bool, recorded);
        const QString w = path(u"Downloads"_s);
        // Both files share an old modified time, so the only difference seen during the check is
        // the change injected below.
        const QString victim = Fixtures::makeFile(w + u"/report.pdf"_s, "v1", 1'700'000'000'000);
        Fixtures::makeFile(w + u"/other.txt"_s, "o", 1'700'000'000'000);
        QVERIFY(Fixtures::writeDatabase(m_database,
                                        {Fixtures::folder(w, m_home->path(), {ageRule(0, Rule::Days)})}));
        CheckRun::Options o = options();
        // Progress is reported right before each item is looked at again and acted on: the
        // moment another program might still be busy with it.
        o.progress = [&](qsizetype, qsizetype, const QString &current) {
            if (current != victim)
                return;
            if (change == u"write"_s) {
                // Appending changes the size and the contents of the file after it was listed.
                QFile file(victim);
                QVERIFY(file.open(QIODevice::Append));
                file.write("v2");
            } else if (change == u"touch"_s) {
                // Only the modified time changes here; size and contents stay the same.
                Fixtures::setModified(victim, 1'700'000'100'000);
            } else if (change == u"replace"_s) {
                QFile::remove(victim);
                Fixtures::makeFile(w + u"/placeholder"_s); // so the new file gets another inode
                // The new file has the old name, contents and time, so only its file identity
                // tells it apart from the one that was listed.
                Fixtures::makeFile(victim, "v1", 1'700'000'000'000);
            } else {
                QFile::remove(victim);
            }
        };
        // Only appending changes the contents, so every other row expects the original bytes.
        const QByteArray content = change == u"write"_s ? "v1v2" : "v1";
        const auto result = run(o);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QCOMPARE(result->itemsRemoved, 1); // the other one
        QCOMPARE(result->itemsSkipped, 1);
        QVERIFY2(m_log.join(u'\n').contains(reported), qPrintable(m_log.join(u'\n')));
        if (change != u"remove"_s)
            QCOMPARE(Fixtures::readAll(victim), content);
        // The victim must not reach the Trash in any row.
        QVERIFY(!QFileInfo::exists(path(u".local/share/Trash/files/report.pdf"_s)));
        // After a change the item is still recorded for later checks; once it is removed there is
        // nothing left to record.
        QCOMPARE(Fixtures::recordedItems(*stored()[0]).contains(u"report.pdf"_s), recorded);
    }

    void unusableDestinationStopsTheFolder_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("reported");
        QTest::newRow("missing") << u"Gone"_s << u"is missing"_s;
        QTest::newRow("a file") << u"file.txt"_s << u"is not a folder"_s;
        QTest::newRow("none given") << QString() << u"has no “Moved To” folder"_s;
        // This row is made unwritable through the hook, not by real permissions.
        QTest::newRow("not writable (injected)") << u"Locked"_s << u"cannot be written to"_s;
        // A tmpfs mounted read-only gives a real volume that cannot be written to.
        QTest::newRow("read-only volume") << u"ReadOnly"_s << u"cannot be written to"_s;
    }

    void unusableDestinationStopsTheFolder()
    {
        QFETCH(QString, destination);
        QFETCH(QString, reported);
        const QString w = path(u"Downloads"_s);
        Fixtures::makeFile(w + u"/a.txt"_s);
        Fixtures::makeFile(w + u"/b.txt"_s);
        Fixtures::makeFile(path(u"file.txt"_s));
        QDir().mkpath(path(u"Locked"_s));
        std::unique_ptr<Fixtures::TmpfsMount> mount;
        if (destination == u"ReadOnly"_s) {
            mount = std::make_unique<Fixtures::TmpfsMount>(path(u"ReadOnly"_s), true);
            if (!mount->isMounted())
                QSKIP("A tmpfs cannot be mounted here; the injected case covers a folder that cannot be "
                      "written.");
        }
        const QString second = path(u"Second"_s);
        Fixtures::makeFile(second + u"/c.txt"_s);
        QVERIFY(Fixtures::writeDatabase(
            m_database, {movingFolder(w, destination.isEmpty() ? QString() : path(destination)),
                         Fixtures::folder(second, m_home->path(), {ageRule(0, Rule::Days)})}));
        // Only the watched folder is snapshotted, because the second folder is meant to change.
        const QMap<QString, QString> before = Fixtures::snapshot(w);
        HookedOps ops;
        ops.hook = [&](HookedOps::Step step, const QByteArray &p, const QByteArray &) {
            // EACCES is returned only for the writability check on a path ending in "/Locked";
            // every other step returns 0 and runs for real.
            return step == HookedOps::CheckWritable && p.endsWith("/Locked") ? EACCES : 0;
        };
        CheckRun::Options o = options();
        o.fileOps = &ops;
        const auto result = run(o);
        QVERIFY(result.ok());
        QCOMPARE(Fixtures::snapshot(w), before);
        QVERIFY2(m_log.join(u'\n').contains(reported), qPrintable(m_log.join(u'\n')));
        QCOMPARE(ops.steps.count(HookedOps::Rename), 1); // only the second folder's item moved
        QCOMPARE(result->itemsRemoved, 1);
        // a.txt and b.txt are the two skipped items; the second folder's c.txt is the one removed.
        QCOMPARE(result->itemsSkipped, 2);
        // Nothing left the stopped folder, so its last out count is 0 and both of its items stay
        // recorded.
        QCOMPARE(stored()[0]->data().value(TheLastOutCountKey).toInt64(), 0);
        QCOMPARE(Fixtures::recordedItems(*stored()[0]).size(), 2);
        // A destination that cannot be used stops only its own folder, not the folders after it.
        QVERIFY(!QFileInfo::exists(second + u"/c.txt"_s));
    }

    void destinationVanishingStopsTheRest()
    {
        const QString w = path(u"Downloads"_s);
        for (const QString &name : {u"a"_s, u"b"_s, u"c"_s})
            Fixtures::makeFile(w + u'/' + name);
        QDir().mkpath(path(u"Old"_s));
        QVERIFY(Fixtures::writeDatabase(m_database, {movingFolder(w, path(u"Old"_s))}));
        HookedOps ops;
        int renames = 0;
        ops.hook = [&](HookedOps::Step step, const QByteArray &, const QByteArray &) {
            // The first rename runs for real; the second deletes the destination and reports
            // ENOENT, so one item moves and the next one fails.
            if (step == HookedOps::Rename && ++renames == 2) {
                QDir(path(u"Old"_s)).removeRecursively(); // the volume went away after one item
                return ENOENT;
            }
            return 0;
        };
        CheckRun::Options o = options();
        o.fileOps = &ops;
        const auto result = run(o);
        QVERIFY(result.ok());
        // renames stays at 2, so the third item is skipped without even trying to move it once the
        // destination is gone.
        QCOMPARE(result->itemsRemoved, 1);
        QCOMPARE(result->itemsSkipped, 2);
        QCOMPARE(renames, 2);
        QCOMPARE(QDir(w).entryList(QDir::Files).size(), 2);
        QCOMPARE(Fixtures::recordedItems(*stored()[0]).size(), 2);
        // The intents written ahead for the items left alone are marked failed, so putting back
        // looks only for the one that moved.
        const auto journal = Journal::read(Journal::pathFor(m_database));
        QVERIFY(journal.ok());
        // There are three entries, one intent per item, all written before the first move.
        QCOMPARE(journal->entries.size(), size_t(3));
        QCOMPARE(std::count_if(journal->entries.begin(), journal->entries.end(),
                               [](const Journal::Entry &e) { return e.done && !e.failed; }),
                 1);
        QCOMPARE(std::count_if(journal->entries.begin(), journal->entries.end(),
                               [](const Journal::Entry &e) { return e.failed; }),
                 2);
    }

    // More items than one batch of intents: each item's intent is in the journal before the item
    // is moved, and every one ends up done.
    void everyIntentPrecedesItsAction()
    {
        const QString w = path(u"Downloads"_s);
        // Three hundred items are more than one batch of intents, as the comment above puts it.
        const int count = 300;
        for (int i = 0; i < count; ++i)
            Fixtures::makeFile(w + u"/item %1"_s.arg(i));
        QDir().mkpath(path(u"Old"_s));
        QVERIFY(Fixtures::writeDatabase(m_database, {movingFolder(w, path(u"Old"_s))}));
        HookedOps ops;
        QStringList unannounced;
        // The items moved so far are marked done in the file too, so that a check killed at any
        // point leaves every moved item to be put back.
        int moved = 0;
        int unmarked = 0;
        ops.hook = [&](HookedOps::Step step, const QByteArray &from, const QByteArray &) {
            // Only renames out of the watched folder are checked; any other step passes through
            // untouched.
            if (step != HookedOps::Rename || !from.startsWith(QFile::encodeName(w)))
                return 0;
            QFile journal(Journal::pathFor(m_database));
            // The journal is read from disk at the moment of the rename, so only intents already
            // written to the file count.
            const QByteArray text = journal.open(QIODevice::ReadOnly) ? journal.readAll() : QByteArray();
            if (!text.contains(QByteArray(" move " + Journal::encodePath(from) + ' ')))
                unannounced.append(QFile::decodeName(from));
            // moved counts the earlier renames; at the third rename it is 2, so at least two
            // "\ndone " lines must be in the file. After the comparison moved goes up to 3.
            if (text.count("\ndone ") < moved++)
                ++unmarked;
            return 0;
        };
        CheckRun::Options o = options();
        o.fileOps = &ops;
        const auto result = run(o);
        QVERIFY(result.ok());
        QCOMPARE(result->itemsRemoved, count);
        QVERIFY2(unannounced.isEmpty(), qPrintable(unannounced.join(u", "_s)));
        QCOMPARE(unmarked, 0);
        const auto journal = Journal::read(Journal::pathFor(m_database));
        QVERIFY(journal.ok());
        // There is one entry per item, and every one is done and not failed.
        QCOMPARE(journal->entries.size(), size_t(count));
        QVERIFY(std::all_of(journal->entries.begin(), journal->entries.end(),
                            [](const Journal::Entry &e) { return e.done && !e.failed; }));
    }

    void movedToFolderInsideIsNeverChecked_data()
    {
        QTest::addColumn<bool>("deep");
        QTest::addColumn<bool>("dated");
        QTest::newRow("direct entries") << false << false;
        QTest::newRow("direct entries, dated") << false << true;
        QTest::newRow("deep") << true << false;
        QTest::newRow("deep, dated") << true << true;
    }

    void movedToFolderInsideIsNeverChecked()
    {
        QFETCH(bool, deep);
        QFETCH(bool, dated);
        const QString w = path(u"Desktop"_s);
        // The destination sits one level below a subfolder of the watched folder, next to
        // Archive/keep.txt.
        const QString old = w + u"/Archive/Old"_s; // inside, one level down
        Fixtures::makeFile(w + u"/a.txt"_s, "a");
        Fixtures::makeFile(w + u"/Archive/keep.txt"_s, "k");
        Fixtures::makeFile(old + u"/earlier.txt"_s, "e");
        QVERIFY(Fixtures::writeDatabase(m_database, {movingFolder(w, old, dated, deep)}));
        // With dated on, items go into a subfolder of the destination named for the day.
        const QString target = dated ? old + u"/2026-03-04"_s : old;
        // The second check must remove nothing: items already moved inside the watched folder are
        // never picked up again.
        for (int check = 0; check < 2; ++check) {
            const auto result = run(options());
            QVERIFY(result.ok());
            QCOMPARE(result->itemsRemoved, check == 0 ? (deep ? 2 : 1) : 0);
        }
        QCOMPARE(Fixtures::readAll(target + u"/a.txt"_s), QByteArray("a"));
        // A file already in the destination before the check stays where it was.
        QCOMPARE(Fixtures::readAll(old + u"/earlier.txt"_s), QByteArray("e"));
        // Without deep checking the folder holding the "Moved To" folder is not an item either.
        QCOMPARE(QFileInfo::exists(w + u"/Archive/keep.txt"_s), !deep);
        QCOMPARE(QFileInfo::exists(target + u"/keep.txt"_s), deep);
        const Database::Folders folders = stored();
        // No recorded item may lie inside the destination.
        for (const std::shared_ptr<Item> &item : *folders[0]->items())
            QVERIFY2(!item->path().startsWith(old), qPrintable(item->path()));
    }

    void symbolicLinkIsMovedAsALink()
    {
        const QString w = path(u"Downloads"_s);
        const QString target =
            Fixtures::makeFile(path(u"Documents/thesis.tex"_s), "keep me", 1'600'000'000'000);
        QDir().mkpath(w);
        // Both links are relative, so they resolve only from where they sit in Downloads.
        QCOMPARE(::symlink("../Documents/thesis.tex", QFile::encodeName(w + u"/shortcut"_s).constData()), 0);
        QCOMPARE(::symlink("../Documents", QFile::encodeName(w + u"/folder link"_s).constData()), 0);
        QVERIFY(Fixtures::writeDatabase(
            m_database, {Fixtures::folder(w, m_home->path(), {ageRule(0, Rule::Days)},
                                          {{TheDeepCheckingKey, PlistValue::boolean(true)}})}));
        const QMap<QString, QString> documents = Fixtures::snapshot(path(u"Documents"_s));
        const auto result = run(options());
        QVERIFY(result.ok());
        QCOMPARE(result->itemsRemoved, 2);
        const QString trashed = path(u".local/share/Trash/files/shortcut"_s);
        QVERIFY(QFileInfo(trashed).isSymLink());
        char text[256] = {};
        // 23 is the length of the link text "../Documents/thesis.tex". readlink does not add a
        // terminator, so the buffer is zeroed and one byte is kept free.
        QCOMPARE(::readlink(QFile::encodeName(trashed).constData(), text, sizeof(text) - 1), ssize_t(23));
        QCOMPARE(QByteArray(text), QByteArray("../Documents/thesis.tex"));
        QVERIFY(QFileInfo(path(u".local/share/Trash/files/folder link"_s)).isSymLink());
        // Documents is unchanged, so neither link was followed, not even with deep checking on.
        QCOMPARE(Fixtures::snapshot(path(u"Documents"_s)), documents);
        QCOMPARE(Fixtures::readAll(target), QByteArray("keep me"));
    }

    void oddNamesOneLogLineEach()
    {
        const QString w = path(u"Downloads"_s);
        // The names hold a newline, quotes, runs of spaces and non-ASCII letters.
        const QStringList names{u"two\nlines.txt"_s, u"it's \"quoted\".txt"_s, u"  spaced  out .txt"_s,
                                u"Überweisung – 東京.pdf"_s};
        for (const QString &name : names)
            Fixtures::makeFile(w + u'/' + name, name.toUtf8());
        QVERIFY(Fixtures::writeDatabase(m_database,
                                        {Fixtures::folder(w, m_home->path(), {ageRule(0, Rule::Days)})}));
        const auto result = run(options());
        QVERIFY(result.ok());
        QCOMPARE(result->itemsRemoved, names.size());
        for (const QString &name : names)
            QCOMPARE(Fixtures::readAll(path(u".local/share/Trash/files/"_s) + name), name.toUtf8());
        for (const QString &line : std::as_const(m_log))
            QVERIFY2(!line.contains(u'\n'), qPrintable(line));
        // The newline is logged as a backslash followed by n.
        QVERIFY(m_log.contains(u"Moved “%1/two\\nlines.txt” to the Trash."_s.arg(w)));
    }

    void movingToAnotherFileSystem()
    {
        const QString w = path(u"Downloads"_s);
        // A 1 MiB file and a subfolder show that both plain files and folders are carried over.
        Fixtures::makeFile(w + u"/movie.mkv"_s, QByteArray(1 << 20, 'm'), 1'600'000'000'000);
        Fixtures::makeFile(w + u"/album/track.ogg"_s, "ogg");
        // A tmpfs on Backup puts the destination on another file system, so a plain rename cannot
        // move the items there.
        Fixtures::TmpfsMount mount(path(u"Backup"_s));
        if (!mount.isMounted())
            QSKIP("A tmpfs cannot be mounted here; tst_mover covers the copy with an injected EXDEV.");
        QVERIFY(Fixtures::writeDatabase(m_database, {movingFolder(w, path(u"Backup"_s), true)}));
        const QMap<QString, QString> before = Fixtures::snapshot(w);
        const auto result = run(options());
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QCOMPARE(result->itemsRemoved, 2);
        // The dated subfolder ends up with exactly what the watched folder held before.
        QCOMPARE(Fixtures::snapshot(path(u"Backup/2026-03-04"_s)), before);
        // The watched folder is left empty, album folder included.
        QCOMPARE(QDir(w).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void aFailedMoveKeepsTheItem()
    {
        const QString w = path(u"Downloads"_s);
        Fixtures::makeFile(w + u"/a.txt"_s, "a");
        QVERIFY(Fixtures::writeDatabase(m_database,
                                        {Fixtures::folder(w, m_home->path(), {ageRule(0, Rule::Days)})}));
        HookedOps ops;
        ops.hook = [](HookedOps::Step step, const QByteArray &, const QByteArray &) {
            // Every rename fails with EIO, so the item cannot be moved to the Trash.
            return step == HookedOps::Rename ? EIO : 0;
        };
        CheckRun::Options o = options();
        o.fileOps = &ops;
        const auto result = run(o);
        QVERIFY(result.ok());
        QCOMPARE(result->itemsRemoved, 0);
        QCOMPARE(result->itemsSkipped, 1);
        QCOMPARE(Fixtures::readAll(w + u"/a.txt"_s), QByteArray("a"));
        QVERIFY(QDir(path(u".local/share/Trash/info"_s)).isEmpty()); // its claim was given back
        // The item stays recorded, so later checks still see it.
        QCOMPARE(Fixtures::recordedItems(*stored()[0]).size(), 1);
        QVERIFY(m_log.join(u'\n').contains(u"could not be moved to the Trash"_s));
    }
};

QTEST_GUILESS_MAIN(TestCheckSafety)
#include "tst_checksafety.moc"
