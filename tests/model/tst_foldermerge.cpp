// Keeping the checking client's findings when the user's list is saved: which folder on disk is
// which folder in memory (path and creation date, not row), which keys come from the file and
// which stay the user's, and that the list tells its observers of every folder that changed.

#include "FolderList.h"
#include "FolderMerge.h"
#include "Keys.h"
#include "Values.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr double CreatedBase = 1.7e9;

// "Downloads@1": the folder /home/u/Downloads created at CreatedBase + 1 seconds; "@-" has no
// creation date. On disk, "=a,b" lists the items the last check recorded, and no "=" means the
// folder was never checked.
std::shared_ptr<Folder> folderFromSpec(const QString &spec, bool onDisk)
{
    const QString place = spec.section(u'=', 0, 0);
    auto folder = std::make_shared<Folder>();
    folder->data().insert(ThePathKey, PlistValue::string(u"/home/u/"_s + place.section(u'@', 0, 0)));
    const QString created = place.section(u'@', 1);
    if (created != u"-"_s)
        folder->setDate(QDateTime::fromSecsSinceEpoch(qint64(CreatedBase) + created.toLongLong(), Qt::UTC),
                        TheTypeKey);
    // What the user edits differs between the two sides: the action and the rules.
    folder->data().insert(TheActionKey, PlistValue::integer(onDisk ? 0 : 2, 4));
    folder->setRules(onDisk ? Folder::Rules{Rule::withType(Rule::AgeRule)}
                            : Folder::Rules{Rule::withType(Rule::AgeRule), Rule::withType(Rule::NameRule)});

    QStringList names;
    if (!onDisk)
        names << u"stale"_s; // findings of an earlier check, loaded with the list
    else if (spec.contains(u'='))
        names = spec.section(u'=', 1).split(u',', Qt::SkipEmptyParts);
    if (!onDisk || spec.contains(u'=')) {
        Folder::Items items;
        for (const QString &name : std::as_const(names))
            items.append(std::make_shared<Item>(
                PlistDictionary{{ThePathKey, PlistValue::string(folder->path() + u'/' + name)}}));
        folder->setItems(items);
        folder->data().insert(TheLastOutCountKey, PlistValue::integer(onDisk ? 7 : 99, 4));
        folder->setDate(QDateTime::fromSecsSinceEpoch(onDisk ? 2'000'000'000 : 1'000'000'000, Qt::UTC),
                        TheLastTouchedKey);
    }
    folder->updateItemCount();
    return folder;
}

Database::Folders folders(const QStringList &specs, bool onDisk)
{
    Database::Folders list;
    for (const QString &spec : specs)
        list.append(folderFromSpec(spec, onDisk));
    return list;
}

// The items of a folder as "a,b", or "-" when it was never checked.
QString itemSpec(const Folder &folder)
{
    if (!folder.items())
        return u"-"_s;
    QStringList names;
    for (const std::shared_ptr<Item> &item : *folder.items())
        names << item->path().section(u'/', -1);
    return names.join(u',');
}

} // namespace

class TestFolderMerge : public QObject
{
    Q_OBJECT

private slots:
    void keepClientFindings_data();
    void keepClientFindings();
};

void TestFolderMerge::keepClientFindings_data()
{
    QTest::addColumn<QStringList>("memory");
    QTest::addColumn<QStringList>("disk");
    QTest::addColumn<QStringList>("expected"); // the items of each folder in memory afterwards

    QTest::newRow("same folder, same row")
        << QStringList{u"Downloads@1"_s} << QStringList{u"Downloads@1=a,b"_s} << QStringList{u"a,b"_s};
    QTest::newRow("reordered by the user")
        << QStringList{u"Desktop@2"_s, u"Downloads@1"_s} << QStringList{u"Downloads@1=a"_s, u"Desktop@2=d"_s}
        << QStringList{u"d"_s, u"a"_s};
    QTest::newRow("removed by the user stays removed")
        << QStringList{u"Downloads@1"_s} << QStringList{u"Downloads@1=a"_s, u"Desktop@2=d"_s}
        << QStringList{u"a"_s};
    QTest::newRow("added by the user keeps what it has")
        << QStringList{u"Downloads@1"_s, u"Projects@3"_s} << QStringList{u"Downloads@1=a"_s}
        << QStringList{u"a"_s, u"stale"_s};
    QTest::newRow("another path is another folder")
        << QStringList{u"Downloads 2@1"_s} << QStringList{u"Downloads@1=a"_s} << QStringList{u"stale"_s};
    QTest::newRow("same path, added again later")
        << QStringList{u"Downloads@5"_s} << QStringList{u"Downloads@1=a"_s} << QStringList{u"stale"_s};
    QTest::newRow("never checked on disk")
        << QStringList{u"Downloads@1"_s} << QStringList{u"Downloads@1"_s} << QStringList{u"-"_s};
    QTest::newRow("checked and emptied")
        << QStringList{u"Downloads@1"_s} << QStringList{u"Downloads@1="_s} << QStringList{QString()};
    QTest::newRow("twins are paired in order")
        << QStringList{u"Downloads@1"_s, u"Downloads@1"_s}
        << QStringList{u"Downloads@1=a"_s, u"Downloads@1=b"_s} << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("more twins on disk than in memory")
        << QStringList{u"Downloads@1"_s} << QStringList{u"Downloads@1=a"_s, u"Downloads@1=b"_s}
        << QStringList{u"a"_s};
    QTest::newRow("no creation date on either side")
        << QStringList{u"Downloads@-"_s} << QStringList{u"Downloads@-=a"_s} << QStringList{u"a"_s};
    QTest::newRow("creation date on one side only")
        << QStringList{u"Downloads@-"_s, u"Desktop@2"_s} << QStringList{u"Downloads@1=a"_s, u"Desktop@-=d"_s}
        << QStringList{u"stale"_s, u"stale"_s};
}

void TestFolderMerge::keepClientFindings()
{
    QFETCH(QStringList, memory);
    QFETCH(QStringList, disk);
    QFETCH(QStringList, expected);

    FolderList list;
    list.setFolderList(folders(memory, false));
    const Database::Folders onDisk = folders(disk, true);
    QSignalSpy replaced(&list, &FolderList::folderReplaced);

    list.keepClientFindings(onDisk);

    QCOMPARE(list.countOfFolderList(), memory.size());
    QList<qsizetype> took;
    for (qsizetype i = 0; i < memory.size(); ++i) {
        const Folder &folder = *list.objectInFolderListAtIndex(i);
        QCOMPARE(itemSpec(folder), expected.at(i));
        const bool fromDisk = expected.at(i) != u"stale"_s;
        if (fromDisk)
            took.append(i);
        // The path and everything the user edits stay as they were in memory.
        QCOMPARE(folder.path(), u"/home/u/"_s + memory.at(i).section(u'@', 0, 0));
        QCOMPARE(Values::toInt(folder.data().value(TheActionKey)), 2);
        QCOMPARE(folder.rules().size(), 2);
        // The check's count and date come along with its items, and go when it recorded none.
        const PlistValue *removed = folder.data().find(TheLastOutCountKey);
        const std::optional<QDateTime> last = folder.dateForKey(TheLastTouchedKey);
        if (expected.at(i) == u"-"_s) {
            QVERIFY(!removed && !last);
            QCOMPARE(folder.show().value(TheCountKey).toString(), u"0 items"_s);
            continue;
        }
        QVERIFY(removed && last);
        QCOMPARE(Values::toInt(*removed), fromDisk ? 7 : 99);
        QCOMPARE(last->toSecsSinceEpoch(), fromDisk ? 2'000'000'000 : 1'000'000'000);
        const qsizetype count = folder.items()->size();
        QCOMPARE(folder.show().value(TheCountKey).toString(),
                 count == 1 ? u"1 item"_s : u"%1 items"_s.arg(count));
    }
    QList<qsizetype> told;
    for (const QList<QVariant> &signal : std::as_const(replaced))
        told.append(signal.at(0).value<qsizetype>());
    QCOMPARE(told, took);
    // The folders on disk lend their findings and keep them.
    for (qsizetype i = 0; i < disk.size(); ++i)
        QCOMPARE(itemSpec(*onDisk.at(i)), disk.at(i).contains(u'=') ? disk.at(i).section(u'=', 1) : u"-"_s);
}

QTEST_GUILESS_MAIN(TestFolderMerge)
#include "tst_foldermerge.moc"
