// A check stores its findings into the database as it is when the check ends, not as it was when
// the check began: while a folder set to ask first waits for its answer, the check holds only its
// own lock, the user saves edits through the database lock, and afterwards every edit is still
// there next to what the check found.

#include "CheckSuite.h"
#include "DatabaseLock.h"
#include "Values.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Fixtures::ageRule;

class TestFindingsStore : public QObject, protected CheckSuite
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(makeHome()); }

    void editsSavedWhileTheCheckAsks_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("paths");   // the folders in the file afterwards
        QTest::addColumn<QStringList>("removed"); // what each recorded as removed ("-": nothing)
        // Not saved at all: the check writes the folders it read, without reading the file again.
        QTest::newRow("no save") << u"no save"_s << QStringList{u"Downloads"_s, u"Desktop"_s}
                                 << QStringList{u"2"_s, u"0"_s};
        QTest::newRow("nothing") << u"nothing"_s << QStringList{u"Downloads"_s, u"Desktop"_s}
                                 << QStringList{u"2"_s, u"0"_s};
        QTest::newRow("folder added on top, rule changed")
            << u"add and change"_s << QStringList{u"Projects"_s, u"Downloads"_s, u"Desktop"_s}
            << QStringList{u"-"_s, u"2"_s, u"0"_s};
        QTest::newRow("asking folder removed")
            << u"remove"_s << QStringList{u"Desktop"_s} << QStringList{u"0"_s};
        QTest::newRow("asking folder given another path")
            << u"move"_s << QStringList{u"Elsewhere"_s, u"Desktop"_s} << QStringList{u"-"_s, u"0"_s};
    }

    void editsSavedWhileTheCheckAsks()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, removed);
        Fixtures::makeFile(path(u"Downloads/a.txt"_s));
        Fixtures::makeFile(path(u"Downloads/b.txt"_s));
        Fixtures::makeFile(path(u"Desktop/keep.txt"_s));
        QVERIFY(Fixtures::writeDatabase(
            m_database,
            {Fixtures::folder(path(u"Downloads"_s), m_home->path(), {ageRule(0, Rule::Days)},
                              {{TheConfirmActionKey, PlistValue::boolean(true)},
                               {TheActionKey, PlistValue::integer(1, 4)}}),
             Fixtures::folder(path(u"Desktop"_s), m_home->path(), {Fixtures::nameRule(u"nothing here"_s)})}));

        CheckRun::Options options;
        options.databasePath = m_database;
        options.home = m_home->path();
        options.pause = [](double) {};
        bool asked = false;
        options.confirm = [&](const Folder &, const QStringList &) {
            asked = true;
            // Only one check at a time, still; but the database is free for a save.
            [&] {
                QVERIFY(!DatabaseLock::acquireCheck(m_database, false).ok());
                Result<DatabaseLock> save = DatabaseLock::acquire(m_database, false);
                QVERIFY2(save.ok(), qPrintable(save.error()));
                Database::Folders list = Fixtures::readDatabase(m_database, m_home->path());
                QCOMPARE(list.size(), 2);
                if (edit == u"no save"_s)
                    return;
                if (edit == u"add and change"_s) {
                    list.insert(
                        0, Fixtures::folder(path(u"Projects"_s), m_home->path(), {ageRule(9, Rule::Days)}));
                    list.at(1)->setRules({ageRule(5, Rule::Days)});
                } else if (edit == u"remove"_s) {
                    list.removeFirst();
                } else if (edit == u"move"_s) {
                    QDir().mkpath(path(u"Elsewhere"_s));
                    list.first()->setPath(path(u"Elsewhere"_s), m_home->path());
                }
                QVERIFY(Fixtures::writeDatabase(m_database, list));
            }();
            return true;
        };

        const Result<CheckRun::Summary> result = CheckRun::run(options);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QVERIFY(asked);
        QCOMPARE(result->itemsRemoved, 2);
        QVERIFY(QDir(path(u"Downloads"_s)).isEmpty());

        const Database::Folders stored = Fixtures::readDatabase(m_database, m_home->path());
        QStringList storedPaths;
        QStringList storedRemoved;
        for (const auto &folder : stored) {
            storedPaths << QFileInfo(folder->path()).fileName();
            storedRemoved << (folder->items()
                                  ? QString::number(Values::toInt(folder->data().value(TheLastOutCountKey)))
                                  : u"-"_s);
        }
        QCOMPARE(storedPaths, paths);
        QCOMPARE(storedRemoved, removed);
        const qsizetype downloads = paths.indexOf(u"Downloads"_s);
        if (downloads >= 0) {
            QVERIFY(stored.at(downloads)->items()->isEmpty());
            const double days = edit == u"add and change"_s ? 5 : 0;
            QCOMPARE(Values::toDouble(stored.at(downloads)->rules().first()->data().value(TheTimeValueKey)),
                     days);
        }
        const Folder &desktop = *stored.at(paths.indexOf(u"Desktop"_s));
        QCOMPARE(Fixtures::recordedItems(desktop).keys(), QStringList{u"keep.txt"_s});
    }

    void fileDamagedWhileTheCheckAsksIsLeftAlone()
    {
        Fixtures::makeFile(path(u"Downloads/a.txt"_s));
        QVERIFY(Fixtures::writeDatabase(
            m_database, {Fixtures::folder(path(u"Downloads"_s), m_home->path(), {ageRule(0, Rule::Days)},
                                          {{TheConfirmActionKey, PlistValue::boolean(true)},
                                           {TheActionKey, PlistValue::integer(1, 4)}})}));
        const QByteArray damaged("bplist00 and then nothing");
        CheckRun::Options options;
        options.databasePath = m_database;
        options.home = m_home->path();
        options.confirm = [&](const Folder &, const QStringList &) {
            Fixtures::makeFile(m_database, damaged);
            return true;
        };
        // The item is gone, so the run does not fail as if nothing had changed: it says that
        // what it found could not be recorded.
        const Result<CheckRun::Summary> result = CheckRun::run(options);
        QVERIFY(result.ok());
        QCOMPARE(result->itemsRemoved, 1);
        QVERIFY2(result->notRecorded.contains(u"was not stored"_s) &&
                     result->notRecorded.contains(u"journal"_s),
                 qPrintable(result->notRecorded));
        QCOMPARE(Fixtures::readAll(m_database), damaged);
        QVERIFY(!QFileInfo::exists(path(u"Downloads/a.txt"_s)));
    }
};

QTEST_GUILESS_MAIN(TestFindingsStore)
#include "tst_findingsstore.moc"
