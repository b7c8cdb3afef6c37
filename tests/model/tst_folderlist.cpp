// The folder list: saving, loading, the snapshot and the change test, on real files in a
// temporary home folder.

#include "Database.h"
#include "FolderList.h"
#include "KeyedArchiver.h"
#include "Keys.h"
#include "Plist.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Records that look like folders but hold values of the wrong type, and a class nobody knows.
struct OddFolder : Archivable
{
    // pathIsNumber picks which of the two malformed records is written.
    bool pathIsNumber = false;
    // The name "Folder" makes the decoder treat this record as a folder, so decoding gets as far
    // as the checks on each value's type.
    QString className() const override { return QStringLiteral("Folder"); }
    // Under FolderDataCoderKey this writes either a dictionary whose path is the integer 42 or a
    // bare text. Each case needs its own error.
    void encodeWithCoder(KeyedArchiver &coder) const override
    {
        if (pathIsNumber)
            coder.encodeObject(PlistDictionary{{ThePathKey, PlistValue::integer(42)}}, FolderDataCoderKey);
        else
            coder.encodeObject(ArchiveObject(QStringLiteral("a text where a dictionary belongs")),
                               FolderDataCoderKey);
    }
};

// No decoder knows this class name, and it encodes no values. The expected error must name
// "Gadget".
struct Stranger : Archivable
{
    QString className() const override { return QStringLiteral("Gadget"); }
    void encodeWithCoder(KeyedArchiver &) const override { }
};

// All slots share one temporary home and write the same database path. Each test that reads the
// database therefore writes it first, rather than relying on what an earlier slot left behind.
class TestFolderList : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;

    QString home() const { return m_home.path(); }
    // initTestCase creates this directory, so saves here fail only where a test means them to.
    QString dbPath() const
    {
        return m_home.filePath(QStringLiteral("Library/Application Support/Tidewick/Tidewick.data"));
    }

    // The directory is created before the folder is built, so the folder refers to something that
    // exists. A relocation run then finds it where it was saved. The mkpath result is not checked.
    std::shared_ptr<Folder> folderAt(const QString &relative)
    {
        const QString path = m_home.filePath(relative);
        QDir().mkpath(path);
        return Folder::withPath(path, home());
    }

    // A file that cannot be opened reads as an empty array, so a comparison with real bytes then
    // fails instead of throwing.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A failing QVERIFY here returns only from this helper; the calling test continues after the
    // failure is recorded.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(QDir().mkpath(QFileInfo(dbPath()).path()));
    }

    // An empty list is not modified, even though it was never saved. Its file is a keyed archive
    // whose $archiver entry reads NSKeyedArchiver. Loading the file gives zero folders and leaves
    // the loaded list unmodified.
    void emptyListRoundTrips()
    {
        FolderList list;
        QVERIFY(!list.modified());
        QVERIFY(list.archiveToFile(dbPath()).ok());
        const Result<PlistValue> plist = Plist::readFile(dbPath());
        QVERIFY(plist.ok());
        QCOMPARE(plist->toDictionary().value(QStringLiteral("$archiver")).toString(),
                 QStringLiteral("NSKeyedArchiver"));

        FolderList loaded;
        const Status read = loaded.unarchiveWithFile(dbPath());
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QCOMPARE(loaded.countOfFolderList(), 0);
        QVERIFY(!loaded.modified());
    }

    // The stored values include a non-ASCII rule name, the largest 64-bit and 32-bit unsigned
    // values, and a fixed UTC date. Both folders must come back with equal data and with no diff
    // against the originals.
    void foldersRoundTripWithEveryValue()
    {
        FolderList list;
        auto checked = folderAt(QStringLiteral("Downloads"));
        auto name = Rule::withType(Rule::NameRule);
        name->data().insert(TheNameKey, PlistValue::string(QStringLiteral("Ünïcødé – 日本")));
        name->data().insert(ThePartKey, PlistValue::integer(1));
        checked->rules().append(name);
        checked->data().insert(TheLastOutCountKey, PlistValue::integer(7));
        checked->setDate(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC), TheLastTouchedKey);
        checked->data().insert(QStringLiteral("busy"), PlistValue::real(1.25)); // a key we don't write
        auto item = Item::withPath(m_home.filePath(QStringLiteral("Downloads")));
        item->data().insert(TheSizeKey, PlistValue::unsignedInteger(18446744073709551615ULL));
        item->data().insert(TheHitCountKey, PlistValue::unsignedInteger(4294967295u));
        checked->setItems(Folder::Items{item});
        checked->update();
        // The folder's own path holds an en dash and an umlaut, so the path's encoding is
        // round-tripped too.
        auto fresh = folderAt(QStringLiteral("Desktop/Ablage – März"));
        list.insertObjectInFolderListAtIndex(checked, 0);
        list.insertObjectInFolderListAtIndex(fresh, 1);
        QVERIFY(list.modified());
        QVERIFY(list.archiveToFile(dbPath()).ok());
        // A successful save takes a new snapshot, which clears the modified state.
        QVERIFY(!list.modified());

        FolderList loaded;
        const Status read = loaded.unarchiveWithFile(dbPath());
        QVERIFY2(read.ok(), qPrintable(read.error()));
        // Every folder is still at its stored path, so relocation finds nothing that needs
        // rewriting.
        QVERIFY(!loaded.relocateFolders(home()).databaseNeedsWriting());
        QCOMPARE(loaded.countOfFolderList(), 2);
        const auto a = loaded.objectInFolderListAtIndex(0);
        const auto b = loaded.objectInFolderListAtIndex(1);
        QVERIFY(a->data() == checked->data());
        QVERIFY(b->data() == fresh->data());
        QVERIFY(!a->diff(*checked) && !b->diff(*fresh));
        // Two rules: the default one plus the added name rule, kept in that order.
        QCOMPARE(a->rules().size(), 2);
        QVERIFY(a->rules().at(1)->data() == name->data());
        QCOMPARE(a->rules().at(1)->info(), QStringLiteral("Name contains 'Ünïcødé – 日本'"));
        QVERIFY(a->items().has_value());
        QCOMPARE(a->items()->size(), 1);
        QVERIFY(a->items()->first()->data() == item->data());
        QCOMPARE(a->show().value(TheCountKey).toString(), QStringLiteral("1 item"));
        // The one item plus the stored last-out count of 7 gives the "7 of 8" total.
        QVERIFY(a->info().contains(QStringLiteral("Tidewick removed 7 of 8 items.")));
        QVERIFY(!b->items().has_value());
        // The folder that was never checked still has no item list after loading. Its count text
        // is nevertheless "0 items", whereas a newly made folder shows no count at all.
        QCOMPARE(b->show().value(TheCountKey).toString(),
                 QStringLiteral("0 items")); // decoded: always counted
        QCOMPARE(b->info(), fresh->info());
        QVERIFY(!loaded.modified());
    }

    void readersOfTheOldFileKeepItWhileASaveReplacesIt()
    {
        // The client may be reading the database while the application saves it: a save writes a
        // new file that takes the old one's name, so whoever holds the old file (open, or by a
        // second link) reads it whole to the end, never a mix of the two.
        FolderList list;
        list.setFolderList({folderAt(QStringLiteral("Old"))});
        QVERIFY(list.archiveToFile(dbPath()).ok());
        const QByteArray oldBytes = contents(dbPath());
        // The reader opens the file before the second save and reads it only afterwards.
        QFile reader(dbPath());
        QVERIFY(reader.open(QIODevice::ReadOnly));
        // link() makes a second hard link to the same file and returns 0 on success. If the save
        // rewrote that file in place, the link would show the new bytes.
        const QByteArray link = QFile::encodeName(m_home.filePath(QStringLiteral("linked.data")));
        QCOMPARE(::link(QFile::encodeName(dbPath()).constData(), link.constData()), 0);

        list.setFolderList({folderAt(QStringLiteral("New")), folderAt(QStringLiteral("Newer"))});
        QVERIFY(list.archiveToFile(dbPath()).ok());
        QVERIFY(contents(dbPath()) != oldBytes);
        QCOMPARE(reader.readAll(), oldBytes);
        QCOMPARE(contents(QFile::decodeName(link)), oldBytes);
        FolderList loaded;
        QVERIFY(loaded.unarchiveWithFile(dbPath()).ok());
        QCOMPARE(loaded.countOfFolderList(), 2);
    }

    // The directory is renamed after the save, so the database still holds the old path until
    // relocateFolders runs.
    void movedFolderIsFoundAndItsItemsFollow()
    {
        auto folder = folderAt(QStringLiteral("Projects/Inbox"));
        const QString oldPath = folder->path();
        auto item = std::make_shared<Item>(
            PlistDictionary{{ThePathKey, PlistValue::string(oldPath + QStringLiteral("/a.txt"))}});
        folder->setItems(Folder::Items{item});
        FolderList list;
        list.setFolderList({folder});
        QVERIFY(list.archiveToFile(dbPath()).ok());

        const QString newPath = m_home.filePath(QStringLiteral("Projects/Inbox (2025)"));
        QVERIFY(QDir().rename(oldPath, newPath));
        FolderList loaded;
        QVERIFY(loaded.unarchiveWithFile(dbPath()).ok());
        // Decoding alone leaves the folder where the file says it was.
        QCOMPARE(loaded.objectInFolderListAtIndex(0)->path(), oldPath);
        // The spy is attached before relocation so that it sees the one replacement.
        QSignalSpy replaced(&loaded, &FolderList::folderReplaced);
        const FolderRelocation::Outcome relocated = loaded.relocateFolders(home());
        QVERIFY(relocated.databaseNeedsWriting()); // found at a new place: the caller writes the file again
        QCOMPARE(relocated.moved.size(), 1);
        QVERIFY(relocated.notFound.isEmpty());
        QCOMPARE(replaced.size(), 1);
        // After relocation the list is still unmodified, although a folder was replaced. The new
        // place is reported to the caller through databaseNeedsWriting, not through modified().
        QVERIFY(!loaded.modified());
        const auto moved = loaded.objectInFolderListAtIndex(0);
        QCOMPARE(moved->path(), newPath);
        QCOMPARE(moved->name(), QStringLiteral("Inbox (2025)"));
        QVERIFY(moved->isEnabled());
        // The item paths move with the folder, by the same prefix rewrite that tst_folder tests.
        QCOMPARE(moved->items()->first()->path(), newPath + QStringLiteral("/a.txt"));
        QVERIFY(moved->info().startsWith(QStringLiteral("Items inside the Inbox (2025) folder")));

        // Saved again, it loads unchanged.
        QVERIFY(loaded.archiveToFile(dbPath()).ok());
        FolderList again;
        QVERIFY(again.unarchiveWithFile(dbPath()).ok());
        QVERIFY(!again.relocateFolders(home()).databaseNeedsWriting());
        QCOMPARE(again.objectInFolderListAtIndex(0)->path(), newPath);
        // The rename back puts the directory under its original name again.
        QVERIFY(QDir().rename(newPath, oldPath));
    }

    // The folder's directory is deleted after the save. Decoding alone keeps it enabled;
    // relocation then switches it off and reports it in notFound. Its path is kept, and the file
    // does not need writing.
    void lostFolderIsSwitchedOff()
    {
        auto folder = folderAt(QStringLiteral("Temporary/Scratch"));
        FolderList list;
        list.setFolderList({folder});
        QVERIFY(list.archiveToFile(dbPath()).ok());
        QVERIFY(QDir(folder->path()).removeRecursively());

        FolderList loaded;
        QVERIFY(loaded.unarchiveWithFile(dbPath()).ok());
        QVERIFY(loaded.objectInFolderListAtIndex(0)->isEnabled()); // as stored
        const FolderRelocation::Outcome relocated = loaded.relocateFolders(home());
        QVERIFY(!relocated.databaseNeedsWriting());
        QCOMPARE(relocated.notFound.size(), 1);
        const auto lost = loaded.objectInFolderListAtIndex(0);
        QVERIFY(!lost->isEnabled());
        QCOMPARE(lost->path(), folder->path());
        QVERIFY(!loaded.modified()); // the snapshot is taken after the switch
    }

    // makeCopy takes the snapshot that modified() is measured against. The list holds the same
    // shared folders a and b, so any change to them shows through the list.
    void changeTest()
    {
        FolderList list;
        auto a = folderAt(QStringLiteral("A"));
        auto b = folderAt(QStringLiteral("B"));
        list.setFolderList({a, b});
        QVERIFY(list.makeCopy());

        // Moving a row is a change; moving it back is none.
        list.removeObjectFromFolderListAtIndex(0);
        list.insertObjectInFolderListAtIndex(a, 1);
        QVERIFY(list.modified());
        list.removeObjectFromFolderListAtIndex(1);
        list.insertObjectInFolderListAtIndex(a, 0);
        QVERIFY(!list.modified());

        a->setEnabled(false);
        QVERIFY(list.modified());
        a->setEnabled(true);
        QVERIFY(!list.modified());

        b->setItems(Folder::Items{std::make_shared<Item>()});
        QVERIFY(!list.modified()); // items are not compared

        // A failed save keeps the list modified and the old file as it was.
        QVERIFY(list.archiveToFile(dbPath()).ok());
        const QByteArray before = contents(dbPath());
        a->rules().first()->data().insert(TheTimeValueKey, PlistValue::real(2));
        QVERIFY(list.modified());
        // "plain file" is a regular file. A path beneath it cannot be created, so the save must
        // fail and report an error. The snapshot and the existing database must stay as they were.
        writeFile(m_home.filePath(QStringLiteral("plain file")), "x");
        const Status failed = list.archiveToFile(m_home.filePath(QStringLiteral("plain file/Tidewick.data")));
        QVERIFY(!failed.ok());
        QVERIFY(!failed.error().isEmpty());
        QVERIFY(list.modified());
        QCOMPARE(contents(dbPath()), before);
    }

    // Each mutator emits its own signal with the row it touched. setFolderList reports the row
    // count of the list it replaced, here 3. Five folders plus one inserted, minus one removed,
    // leaves five rows.
    void observersHearOfEveryChange()
    {
        FolderList list;
        list.setFolderList(
            {folderAt(QStringLiteral("1")), folderAt(QStringLiteral("2")), folderAt(QStringLiteral("3"))});
        QSignalSpy replacedAll(&list, &FolderList::folderListReplaced);
        QSignalSpy inserted(&list, &FolderList::folderInserted);
        QSignalSpy removed(&list, &FolderList::folderRemoved);
        QSignalSpy replaced(&list, &FolderList::folderReplaced);

        FolderList::Folders five;
        for (int i = 0; i < 5; ++i)
            five.append(folderAt(QStringLiteral("f%1").arg(i)));
        list.setFolderList(five);
        QCOMPARE(replacedAll.size(), 1);
        QCOMPARE(replacedAll.first().first().value<qsizetype>(), qsizetype(3)); // the old list's rows

        // Inserting at index 5 in a list of five rows appends at the end.
        list.insertObjectInFolderListAtIndex(folderAt(QStringLiteral("new")), 5);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first().first().value<qsizetype>(), qsizetype(5));
        list.removeObjectFromFolderListAtIndex(2);
        QCOMPARE(removed.first().first().value<qsizetype>(), qsizetype(2));
        list.replaceObjectInFolderListAtIndex(0, folderAt(QStringLiteral("other")));
        QCOMPARE(replaced.first().first().value<qsizetype>(), qsizetype(0));
        QCOMPARE(list.countOfFolderList(), 5);
        QCOMPARE(list.objectInFolderListAtIndex(0)->name(), QStringLiteral("other"));
    }

    // The expected text is a substring of the error. An empty expectation matches any message,
    // since every string contains the empty string.
    void damagedFilesFailAndChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");

        QTest::newRow("text") << QByteArray("hello, I am not a database") << QString();
        // These eleven bytes are the binary plist header followed by a cut-off start.
        QTest::newRow("truncated") << QByteArray("bplist00\xd4\x01\x02", 11) << QString();
        // A valid binary plist that is not a keyed archive.
        QTest::newRow("plain plist") << *Plist::write(
                                            PlistValue::array({PlistValue::string(QStringLiteral("x"))}),
                                            Plist::Format::Binary)
                                     << QString();
        QTest::newRow("root is a text")
            << *KeyedArchiver::archiveRootObject(ArchiveObject(QStringLiteral("x")))
            << QStringLiteral("not an array");
        QTest::newRow("root holds texts")
            << *KeyedArchiver::archiveRootObject(ArchiveObject::array({ArchiveObject(QStringLiteral("x"))}))
            << QStringLiteral("other than folders");
        auto odd = std::make_shared<OddFolder>();
        QTest::newRow("data is not a dictionary")
            << *KeyedArchiver::archiveRootObject(ArchiveObject::array({ArchiveObject(odd)})) << QString();
        auto oddPath = std::make_shared<OddFolder>();
        oddPath->pathIsNumber = true;
        QTest::newRow("path is a number")
            << *KeyedArchiver::archiveRootObject(ArchiveObject::array({ArchiveObject(oddPath)}))
            << QStringLiteral("not a text");
        auto stranger = std::make_shared<Stranger>();
        QTest::newRow("unknown class")
            << *KeyedArchiver::archiveRootObject(ArchiveObject::array({ArchiveObject(stranger)}))
            << QStringLiteral("Gadget");
    }

    // The list is seeded with one folder and a snapshot before a damaged file is read. After the
    // failure, the same folder object must still be there, the list must still be unmodified, and
    // the file must be unchanged.
    void damagedFilesFailAndChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        FolderList list;
        auto folder = folderAt(QStringLiteral("Keep"));
        list.setFolderList({folder});
        list.makeCopy();
        const QString path = m_home.filePath(QStringLiteral("damaged.data"));
        writeFile(path, bytes);

        QFETCH(QString, expected);
        const Status read = list.unarchiveWithFile(path);
        QVERIFY(!read.ok());
        QVERIFY(!read.error().isEmpty());
        QVERIFY2(read.error().contains(expected), qPrintable(read.error()));
        QCOMPARE(list.countOfFolderList(), 1);
        QCOMPARE(list.objectInFolderListAtIndex(0), folder);
        QVERIFY(!list.modified());
        QCOMPARE(contents(path), bytes);
    }
};

// The test main runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TestFolderList)
#include "tst_folderlist.moc"
