// Items made from real files in a temporary folder.

#include "ArchiveObject.h"
#include "Item.h"
#include "KeyedArchiver.h"
#include "Keys.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Builds items from real files in a per-object temporary directory and checks their keys, identity
// and hit counting against what lstat reports for the same paths. makeFile writes each file into
// m_dir, and the tests read back inode, size and modification time to compare with the item. The
// data-driven record test builds two items from each dictionary. It forces one of them into
// dictionary form by calling data(), then checks that every accessor and the keyed archive agree,
// both before and after the same changes are made to each.
class TestItem : public QObject
{
    Q_OBJECT

private:
    // All test files live here and are removed with it when the test object goes away, so each
    // test must use file names the others do not.
    QTemporaryDir m_dir;

    // Returns the full path, or an empty string when the file cannot be opened for writing. Only
    // the equality test checks for empty; the others go on with the path they get.
    QString makeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(content);
        return path;
    }

private slots:
    void itemOfAnExistingFileHoldsSevenKeys()
    {
        // The name has spaces, an en dash and an umlaut, so the check through QFile::encodeName
        // and lstat also covers non-ASCII paths.
        const QString path = makeFile(QStringLiteral("report 1 – ä.txt"), QByteArray(1234, 'x'));
        // The first-seen date must fall between before and after, with a second of slack on each
        // side.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const auto item = Item::withPath(path);
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);

        const QStringList expected = {ThePathKey,   TheFnumKey,   TheSizeKey,    TheCrDateKey,
                                      TheMdDateKey, TheInDateKey, TheHitCountKey};
        // keys() is compared as a list, so the order of the seven keys is checked as well as their
        // presence.
        QCOMPARE(item->data().keys(), expected);
        QCOMPARE(item->path(), path);
        QCOMPARE(item->data().value(TheSizeKey).toUInt64(), quint64(1234));
        QVERIFY(item->data().value(TheSizeKey).integerValue().isUnsigned);
        QCOMPARE(item->hits(), 0u);

        // lstat rather than stat, so the inode and time are those of the path itself, as the link
        // test below relies on.
        struct stat st = {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(item->fileNumber(), quint64(st.st_ino));
        const QDateTime firstSeen = item->data().value(TheInDateKey).toDateTime();
        QVERIFY(firstSeen >= before && firstSeen <= after);
        QCOMPARE(item->data().value(TheMdDateKey).toDateTime().toSecsSinceEpoch(), qint64(st.st_mtime));
        // Only the type of the creation date is checked, not its value.
        QVERIFY(item->data().value(TheCrDateKey).isDate());
    }

    void itemOfAMissingPathHoldsThreeKeys()
    {
        // The path does not exist, yet it comes back cleaned ("gone/./away.txt" becomes
        // "gone/away.txt"), with file number and size 0 and no date or hit keys.
        const auto item = Item::withPath(m_dir.filePath(QStringLiteral("gone/./away.txt")));
        QCOMPARE(item->data().keys(), (QStringList{ThePathKey, TheFnumKey, TheSizeKey}));
        QCOMPARE(item->path(), m_dir.filePath(QStringLiteral("gone/away.txt")));
        QCOMPARE(item->fileNumber(), quint64(0));
        QCOMPARE(item->data().value(TheSizeKey).toUInt64(), quint64(0));
    }

    void aLinkIsDescribedItself()
    {
        const QString target = makeFile(QStringLiteral("big target"), QByteArray(100000, 'y'));
        const QString link = m_dir.filePath(QStringLiteral("the link"));
        QVERIFY(QFile::link(target, link));
        const auto item = Item::withPath(link);
        struct stat st = {};
        QCOMPARE(::lstat(QFile::encodeName(link).constData(), &st), 0);
        QCOMPARE(item->fileNumber(), quint64(st.st_ino));
        QVERIFY(item->fileNumber() != Item::withPath(target)->fileNumber());
        // For a symbolic link, lstat gives the length of the stored target path, so the size is
        // the UTF-8 length of target and not the 100000 bytes behind it.
        QCOMPARE(item->data().value(TheSizeKey).toUInt64(), quint64(target.toUtf8().size()));
    }

    void hitsWrapAtThirtyTwoBits()
    {
        // Starts two below the top: 4294967294 + 1 = 4294967295, one more wraps to 0, and the
        // third leaves a stored value equal to unsignedInteger(1).
        Item item({{TheHitCountKey, PlistValue::unsignedInteger(4294967294u)}});
        item.incrHits();
        QCOMPARE(item.hits(), 4294967295u);
        item.incrHits();
        QCOMPARE(item.hits(), 0u);
        item.incrHits();
        QCOMPARE(item.data().value(TheHitCountKey), PlistValue::unsignedInteger(1));
    }

    void equalityNeedsTheSameFileAtTheSamePath()
    {
        const QString path = makeFile(QStringLiteral("same.txt"), "one");
        const auto first = Item::withPath(path);
        QVERIFY(first->isEqualToItem(*Item::withPath(path)));

        // Replaced by another file under the same name: another file number. Keep the old file
        // alive so its inode cannot be reused for the new one.
        const QString kept = m_dir.filePath(QStringLiteral("kept.txt"));
        // Renaming keeps the old file under kept.txt, so the new same.txt gets a different inode
        // and the first item no longer matches that path.
        QVERIFY(QFile::rename(path, kept));
        QVERIFY(!makeFile(QStringLiteral("same.txt"), "two").isEmpty());
        QVERIFY(!first->isEqualToItem(*Item::withPath(path)));
        // The same file under another path is another item as well.
        QVERIFY(!first->isEqualToItem(*Item::withPath(kept)));
    }

    // Records as a check writes them are kept in fields rather than as a dictionary; others stay
    // dictionaries. Either way every reader sees the same record, and the archive is the same.
    void recordsReadTheSameWhateverTheyAreKeptAs_data()
    {
        QTest::addColumn<PlistDictionary>("data");
        const PlistDictionary usual{
            {ThePathKey, PlistValue::string(QStringLiteral("/home/me/Downloads/a.txt"))},
            {TheFnumKey, PlistValue::unsignedInteger(1234567, 8)},
            {TheSizeKey, PlistValue::integer(42, 4)},
            {TheCrDateKey, PlistValue::date(700000000.125)},
            {TheMdDateKey, PlistValue::date(700000100.5)},
            {TheInDateKey, PlistValue::date(700000200)},
            {TheHitCountKey, PlistValue::unsignedInteger(4294967295u)},
        };
        QTest::newRow("as a check writes it") << usual;
        // An unsigned fnum above 2^63 and a negative size, values outside the ranges of the usual
        // record, must read back unchanged.
        QTest::newRow("above 2^63") << [&] {
            PlistDictionary data = usual;
            data.insert(TheFnumKey, PlistValue::unsignedInteger(0xFFFFFFFFFFFFFFF0ull));
            data.insert(TheSizeKey, PlistValue::integer(-3));
            return data;
        }();
        QTest::newRow("other order") << [&] {
            std::vector<PlistDictionary::Entry> entries = usual.entries();
            // Swapping the second and third entries puts the size before the file number.
            std::swap(entries[1], entries[2]);
            return PlistDictionary(std::move(entries));
        }();
        QTest::newRow("another key") << [&] {
            PlistDictionary data = usual;
            data.append(QStringLiteral("note"), PlistValue::string(QStringLiteral("kept")));
            return data;
        }();
        QTest::newRow("a date as a number") << [&] {
            PlistDictionary data = usual;
            data.insert(TheInDateKey, PlistValue::real(700000200));
            return data;
        }();
        QTest::newRow("hits as text") << [&] {
            PlistDictionary data = usual;
            data.insert(TheHitCountKey, PlistValue::string(QStringLiteral("7")));
            return data;
        }();
        QTest::newRow("without dates")
            << PlistDictionary{{ThePathKey, PlistValue::string(QStringLiteral("/gone"))},
                               {TheFnumKey, PlistValue::unsignedInteger(0)},
                               {TheSizeKey, PlistValue::unsignedInteger(0)}};
    }

    void recordsReadTheSameWhateverTheyAreKeptAs()
    {
        QFETCH(PlistDictionary, data);
        // kept as it comes (fields when it fits them), and a copy made a dictionary for good
        const auto kept = std::make_shared<Item>(data);
        const auto dictionary = std::make_shared<Item>(data);
        // Calling the non-const data() is what makes this copy a dictionary. kept is read only
        // through a const reference inside agree, so it keeps the form it was built in.
        dictionary->data();
        const auto archived = [](const std::shared_ptr<Item> &item) {
            const Result<QByteArray> bytes =
                KeyedArchiver::archiveRootObject(ArchiveObject::records(QList<std::shared_ptr<Item>>{item}));
            // A failed archive yields empty bytes, which agree rejects before comparing, so two
            // failures never count as equal.
            return bytes ? *bytes : QByteArray();
        };
        const auto agree = [&](const PlistDictionary &expected) {
            const Item &constKept = *kept;
            QCOMPARE(constKept.data(), expected);
            QCOMPARE(constKept.data().keys(), expected.keys());
            // The extra "absent" key checks that both forms answer alike for a key the record does
            // not hold.
            for (const QString &key : expected.keys() + QStringList{QStringLiteral("absent")})
                QCOMPARE(constKept.value(key), expected.value(key));
            QCOMPARE(constKept.path(), dictionary->path());
            QCOMPARE(constKept.fileNumber(), dictionary->fileNumber());
            QCOMPARE(constKept.hits(), dictionary->hits());
            QVERIFY(constKept.isEqualToItem(*dictionary));
            const QByteArray bytes = archived(kept);
            QVERIFY(!bytes.isEmpty());
            QCOMPARE(bytes, archived(dictionary));
        };
        agree(data);
        // A QCOMPARE that fails inside agree returns only from the lambda, so the test must stop
        // here itself.
        if (QTest::currentTestFailed())
            return;

        // The same hit and path changes on both sides; afterwards the dictionary copy is the
        // reference that kept must match.
        kept->incrHits();
        dictionary->incrHits();
        kept->setPath(QStringLiteral("/home/me/Moved/a.txt"));
        dictionary->setPath(QStringLiteral("/home/me/Moved/a.txt"));
        agree(dictionary->data());
        if (QTest::currentTestFailed())
            return;

        // Changed through the dictionary, the record keeps the change.
        kept->data().insert(TheSizeKey, PlistValue::unsignedInteger(7));
        dictionary->data().insert(TheSizeKey, PlistValue::unsignedInteger(7));
        agree(dictionary->data());
    }
};

QTEST_GUILESS_MAIN(TestItem)
#include "tst_item.moc"
