// The journal of a check and putting its items back: from the Trash (with the .trashinfo
// removed), from a dated "Moved To" folder, never overwriting what took an item's place, and
// reporting what cannot come back.

#include "CheckSuite.h"
#include "Journal.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Fixtures::ageRule;
using Fixtures::nameRule;

class TestRestore : public QObject, protected CheckSuite
{
    Q_OBJECT

private:
    QString journal() const { return Journal::pathFor(m_database); }

    Result<CheckRun::Summary> check(const QDateTime &now = {})
    {
        CheckRun::Options o;
        o.databasePath = m_database;
        o.home = m_home->path();
        o.now = now.isValid() ? now : m_now;
        o.pause = [](double) {};
        return CheckRun::run(o);
    }

    Result<int> restore()
    {
        m_log.clear();
        return CheckRun::restoreLast(m_database, [this](const QString &line) { m_log.append(line); });
    }

private slots:
    void init() { QVERIFY(makeHome()); }

    void putsTheLastCheckBack()
    {
        const QString trashed = path(u"Desktop"_s);
        const QString moved = path(u"Downloads"_s);
        const QString deleted = path(u"Tmp"_s);
        Fixtures::makeFile(trashed + u"/notes.txt"_s, "notes", 1'600'000'000'000);
        Fixtures::makeFile(trashed + u"/line\nbreak.txt"_s, "odd");
        Fixtures::makeFile(moved + u"/setup.dmg"_s, "dmg");
        Fixtures::makeFile(moved + u"/sub/deep.iso"_s, "iso");
        Fixtures::makeFile(deleted + u"/x.o"_s, "obj");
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
        QCOMPARE(checked->itemsRemoved, 5);
        QVERIFY(QFileInfo::exists(path(u"Old/2026-03-04/deep.iso"_s)));

        // Something new took one of the old names meanwhile: it is not overwritten.
        Fixtures::makeFile(moved + u"/setup.dmg"_s, "newer");
        const auto restored = restore();
        QVERIFY2(restored.ok(), qPrintable(restored.error()));
        QCOMPARE(*restored, 4);
        QCOMPARE(Fixtures::readAll(moved + u"/setup.dmg"_s), QByteArray("newer"));
        QCOMPARE(Fixtures::readAll(moved + u"/setup 2.dmg"_s), QByteArray("dmg"));
        QVERIFY(m_log.contains(
            u"Put “%1” back as “setup 2.dmg”, because its name is taken."_s.arg(moved + u"/setup.dmg"_s)));
        QVERIFY(
            m_log.contains(u"“%1” was deleted for good and cannot be put back."_s.arg(deleted + u"/x.o"_s)));
        QVERIFY(QDir(path(u".local/share/Trash/files"_s)).isEmpty());
        QVERIFY(QDir(path(u".local/share/Trash/info"_s)).isEmpty());
        QVERIFY(!QFileInfo::exists(path(u"Old/2026-03-04"_s))); // made by the check, empty again

        QMap<QString, QString> after = Fixtures::snapshot(m_home->path());
        for (auto it = after.begin(); it != after.end();) {
            const bool ours = it.key().startsWith(u"/Library"_s) || it.key().startsWith(u"/.local"_s) ||
                              it.key().startsWith(u"/Downloads/setup"_s) || it.key() == u"/Downloads"_s ||
                              it.key() == u"/Tmp"_s || it.key() == u"/Desktop"_s || it.key() == u"/Old"_s ||
                              it.key() == u"/Downloads/sub"_s;
            it = ours ? after.erase(it) : std::next(it);
        }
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
        QVERIFY(again.ok());
        QCOMPARE(*again, 0);
        QCOMPARE(Fixtures::readAll(moved + u"/setup 2.dmg"_s), QByteArray("dmg"));
    }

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
        Fixtures::makeFile(path(u"spacer"_s));
        Fixtures::makeFile(trash + u"swapped.txt"_s, "another"); // another item under that name
        const auto restored = restore();
        QVERIFY(restored.ok());
        QCOMPARE(*restored, 0);
        QCOMPARE(m_log.size(), 2);
        QVERIFY(m_log.join(u'\n').contains(u"is no longer at"_s));
        QVERIFY(m_log.join(u'\n').contains(u"is another item now"_s));
        QCOMPARE(Fixtures::readAll(trash + u"swapped.txt"_s), QByteArray("another"));
        QVERIFY(!QFileInfo::exists(w + u"/swapped.txt"_s));
    }

    void aCheckThatRemovesNothingKeepsTheJournal()
    {
        const QString w = path(u"Desktop"_s);
        Fixtures::makeFile(w + u"/a.log"_s);
        QVERIFY(Fixtures::writeDatabase(m_database,
                                        {Fixtures::folder(w, m_home->path(), {nameRule(u".log"_s, 3)})}));
        QVERIFY(check().ok());
        const QByteArray written = Fixtures::readAll(journal());
        QVERIFY(written.contains("intent 1 trash "));
        QVERIFY(check(m_now.addDays(1)).ok()); // nothing left to remove
        QCOMPARE(Fixtures::readAll(journal()), written);
        const auto restored = restore();
        QVERIFY(restored.ok());
        QCOMPARE(*restored, 1);
        QVERIFY(QFileInfo::exists(w + u"/a.log"_s));
    }

    void anActionCutShortIsReported()
    {
        // A crash after the journal said what would happen, before it said it happened.
        const QString source = path(u"Desktop/half.txt"_s);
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

    void journalReading_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("entries");
        const QByteArray head = "tidewick-journal 1\nbegin 2026-03-04T11:00:00Z\n";
        QTest::newRow("missing file") << QByteArray() << true << 0;
        QTest::newRow("torn last line is left out")
            << head + "intent 1 trash /a /T\ndone 1 /T/files/a 1 2 -" << true << 1;
        QTest::newRow("another program's file") << QByteArray("hello\n") << false << 0;
        QTest::newRow("unknown record") << head + "explode 1\n" << false << 0;
        QTest::newRow("done without intent") << head + "done 7 /x 1 2 -\n" << false << 0;
        QTest::newRow("unknown kind") << head + "intent 1 shred /a -\n" << false << 0;
    }

    void journalReading()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(int, entries);
        if (!text.isEmpty())
            Fixtures::makeFile(journal(), text);
        const Result<Journal::Contents> contents = Journal::read(journal());
        QCOMPARE(contents.ok(), ok);
        if (ok) {
            QCOMPARE(int(contents->entries.size()), entries);
            if (entries > 0)
                QVERIFY(!contents->entries[0].done);
        }
    }

    void pathsSurviveTheJournal_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("plain") << QByteArray("/home/u/a.txt");
        QTest::newRow("spaces and percent") << QByteArray("/home/u/a b 100%.txt");
        QTest::newRow("line break") << QByteArray("/home/u/a\nb");
        QTest::newRow("not UTF-8") << QByteArray("/home/u/\xe9t\xe9");
        QTest::newRow("dash") << QByteArray("/-");
    }

    void pathsSurviveTheJournal()
    {
        QFETCH(QByteArray, path);
        const QByteArray field = Journal::encodePath(path);
        QVERIFY(!field.contains(' ') && !field.contains('\n'));
        QCOMPARE(Journal::decodePath(field), path);
    }
};

QTEST_GUILESS_MAIN(TestRestore)
#include "tst_restore.moc"
