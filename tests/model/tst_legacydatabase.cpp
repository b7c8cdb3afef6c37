// A folder database written by the original platform (a hand-made fixture in its layout, see
// tests/data/database/make_database_fixtures.py) loads with every value intact, and what we write
// of it loads again the same.

#include "Database.h"
#include "FolderList.h"
#include "FolderRelocation.h"
#include "KeyedArchiver.h"
#include "Keys.h"
#include "Plist.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Loads a hand-made database file in the keyed-archive layout, relocates its four folders against
// a test home, and checks that paths, flags, rules, descriptions, items and unknown keys arrive
// with their values and types. initTestCase loads the file once into m_folders and records whether
// relocation asks for a rewrite. The per-folder tests then read those shared folders by index, so
// they depend on the order of folders in the file. The later tests write the folders back through
// FolderList and Database::encode, read them again, and compare data, diffs, item records, the
// archive's structure and finally the exact bytes against a stored resaved file.
class TestLegacyDatabase : public QObject
{
    Q_OBJECT

private:
    // Base for relocation and the place resaved files are written; initTestCase fails unless it is
    // valid.
    TestHome m_home;
    // Made as a real directory before relocation, so the first folder resolves to it; the
    // non-ASCII name also tests path handling. cleanupTestCase removes its parent.
    const QString m_resolvable = QStringLiteral("/tmp/tidewick-fixture/Downloads – März");
    Database::Folders m_folders;
    // Only the databaseNeedsWriting answer of the first relocation is kept, for
    // checkedFolderWithAnOriginalAlias.
    bool m_aliasChanged = false;

    // TIDEWICK_TEST_DATA is joined to the rest of the path by string-literal concatenation.
    static QString fixture() { return QStringLiteral(TIDEWICK_TEST_DATA "/database/legacy.data"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Set before any description is built, so the clock time in the expected text (14:05) does
        // not depend on the zone the test runs in.
        qputenv("TZ", "UTC");
        // The directory must exist before relocate runs; folders whose paths do not exist stay
        // unresolved and are switched off.
        QVERIFY(QDir().mkpath(m_resolvable));
        const Result<Database::Contents> contents = Database::readFile(fixture());
        QVERIFY2(contents.ok(), qPrintable(contents.error()));
        m_folders = contents->folders;
        m_aliasChanged = FolderRelocation::relocate(m_folders, m_home.path()).databaseNeedsWriting();
        // Index 0 is checked and resolvable, 1 was never checked, 2 carries unknown keys and
        // non-ASCII text, and 3 has no alias bytes.
        QCOMPARE(m_folders.size(), 4);
    }

    void cleanupTestCase() { QDir(QStringLiteral("/tmp/tidewick-fixture")).removeRecursively(); }

    void checkedFolderWithAnOriginalAlias()
    {
        const Folder &f = *m_folders.at(0);
        QCOMPARE(f.path(), m_resolvable);
        QVERIFY(f.isEnabled());
        // Found through the original alias record's path: the next save stores our own reference.
        QVERIFY(m_aliasChanged);
        // The stored alias begins with the binary property-list header.
        QVERIFY(f.alias().startsWith("bplist00"));
        QCOMPARE(f.data().value(TheLastOutCountKey).toInt64(), 3);
        QCOMPARE(f.rules().size(), 2);
        QCOMPARE(f.rules().at(0)->info(), QStringLiteral("Not modified for 13 weeks"));
        QCOMPARE(f.rules().at(1)->info(), QStringLiteral("Name is not 'keep'"));
        QCOMPARE(f.info(),
                 QStringLiteral("Items inside the Downloads – März folder will be removed if they were not "
                                "modified for 13 weeks and their name is not 'keep'.\n\nThe folder was last "
                                "checked at 14:05 on Tuesday, 03 April 2007, at which point Tidewick removed "
                                "3 of 5 items."));
        // Five items seen and three removed leaves two in the list, which is what the count shows
        // rather than the last out count.
        QCOMPARE(f.show().value(TheCountKey).toString(), QStringLiteral("2 items"));

        QVERIFY(f.items().has_value());
        const Item &big = *f.items()->at(0);
        // 2^64 - 1 survives only if the size stays unsigned, as the next line checks.
        QCOMPARE(big.data().value(TheSizeKey).toUInt64(), 18446744073709551615ULL);
        QVERIFY(big.data().value(TheSizeKey).integerValue().isUnsigned);
        QCOMPARE(big.data().value(TheMdDateKey).toDateTime(),
                 QDateTime::fromSecsSinceEpoch(1170000000, Qt::UTC));
        QCOMPARE(big.path(), m_resolvable + QStringLiteral("/setup.dmg"));
        const Item &other = *f.items()->at(1);
        // File number and hits at 2^32 - 1, the top of the 32-bit range.
        QCOMPARE(other.fileNumber(), quint64(4294967295u));
        QCOMPARE(other.hits(), 4294967295u);
        QCOMPARE(other.path(), m_resolvable + QStringLiteral("/Ünïcødé notes.txt"));
    }

    void unresolvableFoldersAreSwitchedOff()
    {
        const Folder &never = *m_folders.at(1);
        // No such directory exists here, so the stored path stays as it is and the folder is
        // switched off with no item list.
        QCOMPARE(never.path(), QStringLiteral("/Users/someone/Desktop/Ablage"));
        QVERIFY(!never.isEnabled());
        QVERIFY(!never.items().has_value());
        QVERIFY(never.info().endsWith(
            QStringLiteral("This folder is new; Tidewick has not yet checked its contents.")));
        QCOMPARE(never.rules().first()->info(), QStringLiteral("Not modified for 2.5 days"));

        const Folder &gone = *m_folders.at(3);
        QVERIFY(!gone.isEnabled()); // no alias bytes at all, and no folder at the stored path
        QCOMPARE(gone.rules().first()->info(), QStringLiteral("Not modified for Always"));
    }

    void foreignKeysAndNonAsciiSurvive()
    {
        const Folder &f = *m_folders.at(2);
        QCOMPARE(f.name(), QStringLiteral("Ordner ünïcødé 日本"));
        // Keys the program does not name are kept with their values, a real and two integers.
        QCOMPARE(f.data().value(QStringLiteral("busy")).toDouble(), 12.5);
        QCOMPARE(f.data().value(QStringLiteral("cout")).toInt64(), 40);
        QCOMPARE(f.data().value(QStringLiteral("ckin")).toInt64(), 41);
        QCOMPARE(f.show().value(TheMoveToFolderKey).toString(), QStringLiteral("Moved To Old Stuff"));
        QCOMPARE(f.show().value(TheCountKey).toString(), QStringLiteral("0 items"));
        // "any rule", but only one rule is on: no joiner.
        QVERIFY(f.info().startsWith(
            QStringLiteral("Items inside the Ordner ünïcødé 日本 folder will be removed if "
                           "their name ends with '.tmp'.\n\n")));
        // A folder with no items still reports its last check, as 0 of 0.
        QVERIFY(f.info().contains(QStringLiteral("removed 0 of 0 items.")));
    }

    void whatWeWriteLoadsAgainTheSame()
    {
        FolderList list;
        list.setFolderList(m_folders);
        const QString path = m_home.filePath(QStringLiteral("resaved.data"));
        QVERIFY(list.archiveToFile(path).ok());

        const Result<Database::Contents> again = Database::readFile(path);
        QVERIFY2(again.ok(), qPrintable(again.error()));
        // After a save, relocating the loaded result must find nothing to rewrite, unlike the
        // first load.
        QVERIFY(!FolderRelocation::relocate(again->folders, m_home.path()).databaseNeedsWriting());
        for (qsizetype i = 0; i < m_folders.size(); ++i) {
            const Folder &a = *m_folders.at(i);
            const Folder &b = *again->folders.at(i);
            QVERIFY2(a.data() == b.data(), qPrintable(a.path()));
            // diff must report no difference between a folder and its reloaded copy.
            QVERIFY(!a.diff(b));
            QCOMPARE(a.items().has_value(), b.items().has_value());
            for (qsizetype j = 0; a.items() && j < a.items()->size(); ++j)
                QVERIFY(a.items()->at(j)->data() == b.items()->at(j)->data());
            QCOMPARE(a.info(), b.info());
        }
        // Types are kept, not only values.
        const PlistDictionary &d = again->folders.at(0)->data();
        // Beyond equal values, each key must keep its kind: boolean, integer, and real for the
        // test-all, slow-motion and last-touched keys.
        QVERIFY(d.value(TheEnabledKey).isBoolean());
        QVERIFY(d.value(TheTestAllKey).isInteger());
        QVERIFY(d.value(TheSlowMotionKey).isReal());
        QVERIFY(d.value(TheLastTouchedKey).isReal());
    }

    void ourArchiveHasTheSharedLayout()
    {
        const Result<QByteArray> bytes = Database::encode(m_folders);
        QVERIFY(bytes.ok());
        const Result<PlistValue> plist = Plist::read(*bytes);
        QVERIFY(plist.ok());
        const PlistDictionary &top = plist->toDictionary();
        QCOMPARE(top.value(QStringLiteral("$archiver")).toString(), QStringLiteral("NSKeyedArchiver"));
        // The archive's top level: the archiver name, the version number, an object table whose
        // first entry is "$null", and a root UID that points into that table.
        QCOMPARE(top.value(QStringLiteral("$version")).toInt64(), 100000);
        const PlistArray &objects = top.value(QStringLiteral("$objects")).toArray();
        QCOMPARE(objects.first().toString(), QStringLiteral("$null"));
        const std::uint64_t root =
            top.value(QStringLiteral("$top")).toDictionary().value(QStringLiteral("root")).toUid();
        const PlistDictionary &rootObject = objects.at(qsizetype(root)).toDictionary();
        // The root is an array holding the four folders.
        QCOMPARE(rootObject.value(QStringLiteral("NS.objects")).toArray().size(), 4);

        // Follows an object's $class UID into the object table to reach its class description.
        auto classOf = [&objects](const PlistDictionary &object) {
            return objects.at(qsizetype(object.value(QStringLiteral("$class")).toUid())).toDictionary();
        };
        QCOMPARE(classOf(rootObject).value(QStringLiteral("$classname")).toString(),
                 QStringLiteral("NSMutableArray"));
        const PlistDictionary &folder =
            objects.at(qsizetype(rootObject.value(QStringLiteral("NS.objects")).toArray().first().toUid()))
                .toDictionary();
        QCOMPARE(classOf(folder).value(QStringLiteral("$classes")).toArray(),
                 PlistArray({PlistValue::string(QStringLiteral("Folder")),
                             PlistValue::string(QStringLiteral("NSObject"))}));
        QVERIFY(folder.value(FolderAliasCoderKey).isData()); // raw bytes stand in the record itself
        // The data, items and rules are not stored inline but as UIDs into the object table.
        for (const QString &key : {FolderDataCoderKey, FolderItemsCoderKey, FolderRulesCoderKey})
            QVERIFY2(folder.value(key).isUid(), qPrintable(key));
        const PlistDictionary &fdat =
            objects.at(qsizetype(folder.value(FolderDataCoderKey).toUid())).toDictionary();
        QCOMPARE(classOf(fdat).value(QStringLiteral("$classname")).toString(),
                 QStringLiteral("NSMutableDictionary"));
        // NS.keys marks the folder data as a keyed dictionary in the archive.
        QVERIFY(fdat.contains(QStringLiteral("NS.keys")));
    }

    // The bytes of the file are kept stable on purpose: the same folders give the same file,
    // however the writing is done. legacy-resaved.data is the fixture as an earlier build loaded
    // and saved it (bench/bench_database --save IN OUT); make it again only when the file is
    // meant to change.
    void resavedBytesStayTheSame()
    {
        QFile expectedFile(QStringLiteral(TIDEWICK_TEST_DATA "/database/legacy-resaved.data"));
        QVERIFY(expectedFile.open(QIODevice::ReadOnly));
        const QByteArray expected = expectedFile.readAll();
        // Reads the file afresh rather than using m_folders, so the relocation done in
        // initTestCase plays no part in these bytes.
        const Result<Database::Contents> contents = Database::readFile(fixture());
        QVERIFY2(contents.ok(), qPrintable(contents.error()));

        const Result<QByteArray> bytes = Database::encode(contents->folders);
        QVERIFY2(bytes.ok(), qPrintable(bytes.error()));
        // Comparing sizes first shows both lengths when they differ; the byte comparison that
        // follows only reports a failed condition.
        QCOMPARE(bytes->size(), expected.size());
        QVERIFY(*bytes == expected);

        // Writing through FolderList::archiveToFile must give the same bytes as Database::encode,
        // since both are held to the one expected file.
        FolderList list;
        list.setFolderList(contents->folders);
        const QString path = m_home.filePath(QStringLiteral("same-bytes.data"));
        QVERIFY(list.archiveToFile(path).ok());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll() == expected);
    }
};

QTEST_GUILESS_MAIN(TestLegacyDatabase)
#include "tst_legacydatabase.moc"
