// The models behind the folder information window's two lists: the items of the last check
// (ItemTableModel) and the preview of the next check (PreviewReason, PreviewRun), run over real
// folders: the right items with the right words, nothing on disk or in the caller's
// record changed, and a run that can be cancelled, replaced and deleted while it works.

#include "CheckFixtures.h"
#include "ItemTableModel.h"
#include "PreviewModel.h"
#include "PreviewReason.h"
#include "PreviewRun.h"
#include "PreviewTree.h"
#include "UiTestHome.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>

#include <chrono>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Lets Folder::Rules travel through QTest's data table, which holds every column value in a
// QVariant.
Q_DECLARE_METATYPE(Folder::Rules)

namespace {

// Seconds in a day. It is used directly for ages in seconds, and multiplied by 1000 for the
// millisecond times in itemTableSortsAndCounts.
constexpr qint64 Day = 86400;

// Every row as "item|action|reason", sorted: the order of a listing is the file system's.
QStringList rowTexts(const QList<PreviewRow> &rows)
{
    QStringList texts;
    for (const PreviewRow &row : rows)
        texts.append(row.displayPath + u'|' + row.action + u'|' + row.reason);
    texts.sort();
    return texts;
}

// Lists each item as its path, its hit count and the value under TheInDateKey to three decimals. A
// run that changed any item's hits or stored date would therefore make the before and after lists
// differ.
QStringList itemData(const Folder &folder)
{
    QStringList texts;
    for (const auto &item : *folder.items())
        texts.append(item->path() + u' ' + QString::number(item->hits()) + u' ' +
                     QString::number(item->data().value(TheInDateKey).toDate(), 'f', 3));
    return texts;
}

} // namespace

// Tests the preview of the next check, and the table of the last check, over real files under a
// fresh test home. Every test gets the Watched folder made by init. m_now is passed to the runs,
// so the files' ages are measured against the same instant the tree was dated from.
class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void reasonTexts_data();
    void reasonTexts();
    void previewOfARealFolder_data();
    void previewOfARealFolder();
    void checksAreCountedFromTheLastCheck();
    void cancelStopsEarly();
    void replacingAndDeletingARunningPreview();
    void itemTableSortsAndCounts();

private:
    QString makeTree();
    QList<PreviewRow> runPreview(const Folder &folder, QStringList *notes = nullptr,
                                 qsizetype *listed = nullptr);

    std::unique_ptr<UiTestHome> m_home;
    QString m_watched;
    QDateTime m_now;
};

void TestPreview::init()
{
    m_home = std::make_unique<UiTestHome>();
    QVERIFY(m_home->isValid());
    m_watched = m_home->filePath(u"Watched"_s);
    QVERIFY(QDir().mkpath(m_watched));
    // Whole seconds: the files' dates are set to exact ages before it.
    m_now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
}

// The tree's files get their dates from m_now. Callers treat an empty return as a failure to build
// the tree.
QString TestPreview::makeTree()
{
    return PreviewTree::make(m_watched, m_now);
}

// Runs one preview to the end and collects every rowsReady batch. The finished arguments are read
// by position: 0 is false unless the run was cancelled, 1 must be empty, 2 is the number of
// entries listed, 3 must equal the rows delivered and 4 is the list of notes. The QTest macros
// return from the function they sit in, so here they sit in lambdas returning void.
QList<PreviewRow> TestPreview::runPreview(const Folder &folder, QStringList *notes, qsizetype *listed)
{
    PreviewRun run;
    QList<PreviewRow> rows;
    connect(&run, &PreviewRun::rowsReady, this, [&](const QList<PreviewRow> &batch) { rows += batch; });
    QSignalSpy finished(&run, &PreviewRun::finished);
    run.start(folder, m_now);
    [&] { QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000); }();
    // The wait timed out and the test has already failed, so there is nothing to read.
    if (finished.isEmpty())
        return {};
    const QList<QVariant> args = finished.constFirst();
    [&] {
        QCOMPARE(args.at(0).toBool(), false);
        QCOMPARE(args.at(1).toString(), QString());
        QCOMPARE(args.at(3).value<qsizetype>(), rows.size());
        QVERIFY(!run.isRunning());
    }();
    if (notes)
        *notes = args.at(4).toStringList();
    if (listed)
        *listed = args.at(2).value<qsizetype>();
    return rows;
}

// Each row gives the rules, whether all of them must hold (testAll) or any one, a file's name, its
// age in seconds, its hit count and the reason expected; an empty reason means the file is not
// acted on. In "weeks, rounded down", 14 weeks and 3 days reports 14 whole weeks. In "too few
// checks" a huge age does not help, since the rule counts checks and 1 is fewer than 2.
void TestPreview::reasonTexts_data()
{
    QTest::addColumn<Folder::Rules>("rules");
    QTest::addColumn<bool>("testAll");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("age");
    QTest::addColumn<int>("hits");
    QTest::addColumn<QString>("reason");

    using Fixtures::ageRule;
    using Fixtures::nameRule;
    const double week = 7 * Day;
    // One name rule is switched off through TheEnabledKey, and one rule has its stored type
    // replaced by a value no known rule type uses. Neither may be named or matched.
    auto disabled = nameRule(u"log"_s, 3);
    disabled->data().insert(TheEnabledKey, PlistValue::boolean(false));
    auto unknownType = Rule::withType(Rule::NameRule);
    unknownType->data().insert(TheTypeKey, PlistValue::integer(5));

    QTest::newRow("weeks, rounded down") << Folder::Rules{ageRule(13, Rule::Weeks)} << true << u"a"_s
                                         << 14 * week + 3 * Day << 0 << u"not modified for 14 weeks"_s;
    QTest::newRow("one of the unit") << Folder::Rules{ageRule(0.5, Rule::Weeks)} << true << u"a"_s
                                     << week + 3600 << 0 << u"not modified for a week"_s;
    QTest::newRow("less than one unit") << Folder::Rules{ageRule(0.5, Rule::Weeks)} << true << u"a"_s
                                        << 4.0 * Day << 0 << u"not modified for less than a week"_s;
    QTest::newRow("exactly the limit") << Folder::Rules{ageRule(30, Rule::Days)} << true << u"a"_s
                                       << 30.0 * Day << 0 << u"not modified for 30 days"_s;
    QTest::newRow("months") << Folder::Rules{ageRule(2, Rule::Months)} << true << u"a"_s << 100.0 * Day << 0
                            << u"not modified for 3 months"_s;
    QTest::newRow("hours") << Folder::Rules{ageRule(1, Rule::Hours)} << true << u"a"_s << 3.0 * 3600 + 59 << 0
                           << u"not modified for 3 hours"_s;
    QTest::newRow("always") << Folder::Rules{ageRule(1, Rule::NoLimit)} << true << u"a"_s << 0.0 << 0
                            << u"any age"_s;
    QTest::newRow("limit 0") << Folder::Rules{ageRule(0, Rule::Years)} << true << u"a"_s << 10.0 << 0
                             << u"any age"_s;
    QTest::newRow("checks") << Folder::Rules{ageRule(2, Rule::Checks)} << true << u"a"_s << 0.0 << 3
                            << u"unchanged at 3 checks"_s;
    QTest::newRow("one check") << Folder::Rules{ageRule(1, Rule::Checks)} << true << u"a"_s << 0.0 << 1
                               << u"unchanged at 1 check"_s;
    QTest::newRow("too few checks") << Folder::Rules{ageRule(2, Rule::Checks)} << true << u"a"_s << 1e9 << 1
                                    << QString();
    // The name test ignores case, and the reason quotes the rule's text as written, not the file's
    // name.
    QTest::newRow("name is") << Folder::Rules{nameRule(u"Notes.TXT"_s, 0)} << true << u"notes.txt"_s << 0.0
                             << 0 << u"name is 'Notes.TXT'"_s;
    QTest::newRow("name contains") << Folder::Rules{nameRule(u"tmp"_s, 1)} << true << u"a-TMP-b"_s << 0.0 << 0
                                   << u"name contains 'tmp'"_s;
    QTest::newRow("name does not start with") << Folder::Rules{nameRule(u"x"_s, 2, true)} << true << u"abc"_s
                                              << 0.0 << 0 << u"name does not start with 'x'"_s;
    QTest::newRow("name ends with") << Folder::Rules{nameRule(u".log"_s, 3)} << true << u"a.log"_s << 0.0 << 0
                                    << u"name ends with '.log'"_s;
    QTest::newRow("name is not") << Folder::Rules{nameRule(u"keep"_s, 0, true)} << true << u"other"_s << 0.0
                                 << 0 << u"name is not 'keep'"_s;
    // When all rules are required, the met rules are joined with a comma. When any one suffices,
    // only the rules that were met are named, joined with "or".
    QTest::newRow("all met") << Folder::Rules{ageRule(30, Rule::Days), nameRule(u"tmp"_s, 1)} << true
                             << u"old-tmp"_s << 40.0 * Day << 0
                             << u"not modified for 40 days, name contains 'tmp'"_s;
    QTest::newRow("all, one not met") << Folder::Rules{ageRule(30, Rule::Days), nameRule(u"tmp"_s, 1)} << true
                                      << u"old"_s << 40.0 * Day << 0 << QString();
    QTest::newRow("any, both met") << Folder::Rules{ageRule(30, Rule::Days), nameRule(u"tmp"_s, 1)} << false
                                   << u"tmp"_s << 40.0 * Day << 0
                                   << u"not modified for 40 days or name contains 'tmp'"_s;
    QTest::newRow("any, only the met one is named")
        << Folder::Rules{ageRule(30, Rule::Days), nameRule(u"tmp"_s, 1)} << false << u"tmp"_s << 3.0 * Day
        << 0 << u"name contains 'tmp'"_s;
    QTest::newRow("disabled and unknown rules are not named")
        << Folder::Rules{disabled, unknownType, nameRule(u"a"_s, 2)} << false << u"a.log"_s << 0.0 << 0
        << u"name starts with 'a'"_s;
    QTest::newRow("no rule on") << Folder::Rules{disabled} << false << u"a.log"_s << 1e9 << 0 << QString();
}

void TestPreview::reasonTexts()
{
    QFETCH(Folder::Rules, rules);
    QFETCH(bool, testAll);
    QFETCH(QString, name);
    QFETCH(double, age);
    QFETCH(int, hits);
    QFETCH(QString, reason);

    // The facts are built by hand, so no file is needed, and the age and hits are exactly the
    // values in the row.
    RuleMatcher::Facts facts;
    facts.name = name;
    facts.ageSeconds = age;
    facts.hits = quint32(hits);
    QCOMPARE(PreviewReason(rules, testAll).reason(facts), reason);
    // Named exactly when the check acts on it.
    QCOMPARE(RuleMatcher(rules, testAll).matches(facts), !reason.isEmpty());
}

// Each action value is paired with the text the preview should show for it, and %1 in the expected
// rows is replaced by that text. A dated move adds today's date as yyyy-MM-dd to the archive path.
// A value with no known action gives the unknown-action text. With all, only old-tmp.txt meets
// both rules; with any, three files meet one or both.
void TestPreview::previewOfARealFolder_data()
{
    QTest::addColumn<bool>("testAll");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QString>("actionText");
    QTest::addColumn<QStringList>("rows");

    const QStringList all{u"old-tmp.txt|%1|not modified for 40 days, name contains 'tmp'"_s};
    const QStringList any{u"new-tmp.dat|%1|name contains 'tmp'"_s,
                          u"old-tmp.txt|%1|not modified for 40 days or name contains 'tmp'"_s,
                          u"old.log|%1|not modified for 40 days"_s};
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    QTest::newRow("all, Trash") << true << 0 << false << u"Move to Trash"_s << all;
    QTest::newRow("any, Trash") << false << 0 << false << u"Move to Trash"_s << any;
    QTest::newRow("any, delete") << false << 1 << false << u"Delete"_s << any;
    QTest::newRow("all, move") << true << 2 << false << u"Move to Archive"_s << all;
    QTest::newRow("all, move dated") << true << 2 << true << u"Move to Archive/"_s + today << all;
    QTest::newRow("all, unknown action") << true << 7 << false << u"Nothing (unknown action)"_s << all;
}

void TestPreview::previewOfARealFolder()
{
    QFETCH(bool, testAll);
    QFETCH(int, action);
    QFETCH(bool, dated);
    QFETCH(QString, actionText);
    QFETCH(QStringList, rows);

    QVERIFY(!makeTree().isEmpty());
    const auto folder = Fixtures::folder(
        m_watched, m_home->path(), {Fixtures::ageRule(30, Rule::Days), Fixtures::nameRule(u"tmp"_s, 1)},
        {{TheTestAllKey, PlistValue::integer(testAll ? 1 : 0, 4)},
         {TheActionKey, PlistValue::integer(action, 4)},
         {TheMoveToFolderKey, PlistValue::string(m_home->filePath(u"Archive"_s))},
         {TheDatedFolderKey, PlistValue::boolean(dated)}});
    // A record for old.log exists before the run, so the later comparison can show that the run
    // left its hits and date alone.
    folder->setItems(Folder::Items{Item::withPath(m_watched + u"/old.log"_s)});
    // The folder record, its items and every file under the home are captured before the run, to
    // be compared after it.
    const auto before = folder->carbonCopy();
    const QStringList itemsBefore = itemData(*folder);
    const QMap<QString, QString> disk = Fixtures::snapshot(m_home->path());

    QStringList notes;
    qsizetype listed = 0;
    const QList<PreviewRow> found = runPreview(*folder, &notes, &listed);
    QCOMPARE(rowTexts(found), rows.replaceInStrings(u"%1"_s, actionText));
    // The listed count takes in every entry the run looked at, so it is six even where fewer rows
    // are shown.
    QCOMPARE(listed, 6);
    for (const PreviewRow &row : found) {
        // Each row's path is the watched folder plus its display path, and each of these files
        // holds four bytes; the modification time is compared in UTC.
        QCOMPARE(row.path, m_watched + u'/' + row.displayPath);
        QCOMPARE(row.size, quint64(4));
        QCOMPARE(row.modified, QFileInfo(row.path).lastModified().toUTC());
    }
    // The old partial download meets the age rule only.
    QCOMPARE(notes.size(), testAll ? 0 : 1);
    if (!testAll)
        QVERIFY(notes.constFirst().contains(u"movie.part"_s));

    // Nothing was touched: not the files (no Trash or "Moved To" folder was made either), not the
    // caller's record, not its items' hits.
    QCOMPARE(Fixtures::snapshot(m_home->path()), disk);
    QVERIFY(!folder->diff(*before));
    QCOMPARE(folder->data(), before->data());
    QCOMPARE(itemData(*folder), itemsBefore);
}

void TestPreview::checksAreCountedFromTheLastCheck()
{
    QVERIFY(!makeTree().isEmpty());
    // The only rule acts once an item has been seen unchanged at 2 checks.
    const auto folder = Fixtures::folder(m_watched, m_home->path(), {Fixtures::ageRule(2, Rule::Checks)});
    // Seen unmodified once by the last check: this check is the second. A record whose date no
    // longer matches the file starts again at 0.
    auto seen = Item::withPath(m_watched + u"/old.log"_s);
    seen->incrHits();
    auto changed = Item::withPath(m_watched + u"/new.txt"_s);
    changed->incrHits();
    changed->data().insert(TheMdDateKey, PlistValue::date(0));
    folder->setItems(Folder::Items{seen, changed});

    // Only old.log is named: its one stored hit plus this check make 2. Its record still holds 1
    // afterwards, so the preview counted without writing.
    QCOMPARE(rowTexts(runPreview(*folder)), QStringList{u"old.log|Move to Trash|unchanged at 2 checks"_s});
    QCOMPARE(seen->hits(), 1u);
}

// 20000 empty files are made with plain open and close, so the listing takes long enough for the
// cancel to arrive while the run is still working.
void TestPreview::cancelStopsEarly()
{
    constexpr int Files = 20000;
    for (int i = 0; i < Files; ++i) {
        const int fd = ::open(QFile::encodeName(m_watched + u"/f"_s + QString::number(i)).constData(),
                              O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    // An age limit of 0 matches any age, as the "limit 0" row of reasonTexts shows, so any file
    // that is listed can become a row.
    const auto folder = Fixtures::folder(m_watched, m_home->path(), {Fixtures::ageRule(0, Rule::Days)});

    PreviewRun run;
    qsizetype rows = 0;
    connect(&run, &PreviewRun::rowsReady, this,
            [&](const QList<PreviewRow> &batch) { rows += batch.size(); });
    QSignalSpy finished(&run, &PreviewRun::finished);
    run.start(*folder);
    QVERIFY(run.isRunning());
    run.cancel();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    // An argument 0 of true marks the run as cancelled. Fewer entries listed than files exist
    // shows it stopped early; the rows delivered still equal the count it reports, and every file
    // is still on disk.
    QCOMPARE(finished.constFirst().at(0).toBool(), true);
    const qsizetype listed = finished.constFirst().at(2).value<qsizetype>();
    QVERIFY2(listed < Files, qPrintable(QString::number(listed)));
    QCOMPARE(rows, finished.constFirst().at(3).value<qsizetype>());
    QVERIFY(!run.isRunning());
    QCOMPARE(QDir(m_watched).entryList(QDir::Files).size(), Files);
}

void TestPreview::replacingAndDeletingARunningPreview()
{
    // The big folder gets three thousand files to keep its run busy, while the small folder has a
    // single file.
    for (int i = 0; i < 3000; ++i)
        QVERIFY(!Fixtures::makeFile(m_watched + u"/f"_s + QString::number(i), {}).isEmpty());
    const QString small = m_home->filePath(u"Small"_s);
    QVERIFY(!Fixtures::makeFile(small + u"/only"_s, {}).isEmpty());
    const auto big = Fixtures::folder(m_watched, m_home->path(), {Fixtures::ageRule(0, Rule::Days)});
    const auto other = Fixtures::folder(small, m_home->path(), {Fixtures::ageRule(0, Rule::Days)});

    // Started again: the first run reports nothing more, the second reports its own folder only.
    auto run = std::make_unique<PreviewRun>();
    QStringList paths;
    connect(run.get(), &PreviewRun::rowsReady, this, [&](const QList<PreviewRow> &batch) {
        for (const PreviewRow &row : batch)
            paths.append(row.path);
    });
    QSignalSpy finished(run.get(), &PreviewRun::finished);
    run->start(*big);
    // The second start comes before the first run can finish, and replaces it.
    run->start(*other);
    QTRY_COMPARE(finished.size(), 1);
    // The short wait gives any late finish or batch from the first run time to arrive. None may
    // arrive, and the one finish reports the single entry of the small folder.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.constFirst().at(2).value<qsizetype>(), 1);
    QCOMPARE(paths, QStringList{small + u"/only"_s});

    // Deleted while its worker lists, with deliveries queued for it: the worker is joined and
    // the deliveries are dropped with the object.
    run->start(*big);
    // The sleep lets the worker begin listing before the object is destroyed.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    run.reset();
    // The wait gives queued deliveries time to arrive. Neither a finish nor a further row may
    // reach the spy or the list.
    QTest::qWait(150);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(paths.size(), 1);
}

// An ItemTableModel over a folder that no check has seen yet shows no rows and a count line saying
// so.
void TestPreview::itemTableSortsAndCounts()
{
    ItemTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto folder = Fixtures::folder(m_watched, m_home->path(), {});

    model.setFolder(folder);
    QCOMPARE(model.countLine(), u"Tidewick has not checked this folder yet."_s);
    QCOMPARE(model.rowCount(), 0);

    // Sizes whose texts sort otherwise than their numbers, dates whose texts sort otherwise than
    // their times ("10/..." before "9/..." in a short format).
    const qint64 base = QDateTime(QDate(2024, 9, 5), QTime(8, 0)).toMSecsSinceEpoch();
    // The rows keep the items' order b, a, sub/c. Their sizes are 300, 2000 and 10 bytes, and
    // their times are base plus 40 days, base, and base plus 20 days.
    const QList<std::tuple<QString, int, qint64>> files{{u"b"_s, 300, base + 40 * Day * 1000},
                                                        {u"a"_s, 2000, base},
                                                        {u"sub/c"_s, 10, base + 20 * Day * 1000}};
    Folder::Items items;
    for (const auto &[name, size, modified] : files) {
        const QString path = m_watched + u'/' + name;
        QVERIFY(!Fixtures::makeFile(path, QByteArray(size, 'x'), modified).isEmpty());
        items.append(Item::withPath(path));
    }
    folder->setItems(items);
    model.setFolder(folder);
    QCOMPARE(model.countLine(), u"3 items"_s);
    // The name is shown relative to the watched folder, and the tooltip is the full path.
    QCOMPARE(model.index(2, ItemTableModel::NameColumn).data().toString(), u"sub/c"_s);
    QCOMPARE(model.index(2, ItemTableModel::NameColumn).data(Qt::ToolTipRole).toString(),
             m_watched + u"/sub/c"_s);
    QCOMPARE(model.index(1, ItemTableModel::SizeColumn).data().toString(), QLocale().formattedDataSize(2000));
    QCOMPARE(
        model.index(0, ItemTableModel::ModifiedColumn).data().toString(),
        QLocale().toString(QDateTime::fromMSecsSinceEpoch(base + 40 * Day * 1000), QLocale::ShortFormat));

    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // The proxy sorts by SortRole, the value behind the text. Sizes therefore sort as 10, 300,
    // 2000, and dates as base, base plus 20 days, base plus 40 days, giving the orders compared
    // below.
    proxy.setSortRole(ItemTableModel::SortRole);
    const auto order = [&](int column, Qt::SortOrder sortOrder) {
        proxy.sort(column, sortOrder);
        QString names;
        for (int row = 0; row < proxy.rowCount(); ++row)
            names += proxy.index(row, ItemTableModel::NameColumn).data().toString() + u' ';
        return names.trimmed();
    };
    QCOMPARE(order(ItemTableModel::SizeColumn, Qt::AscendingOrder), u"sub/c b a"_s);
    QCOMPARE(order(ItemTableModel::SizeColumn, Qt::DescendingOrder), u"a b sub/c"_s);
    QCOMPARE(order(ItemTableModel::ModifiedColumn, Qt::AscendingOrder), u"a sub/c b"_s);

    // The count line uses the singular for one item, and a null folder empties the table.
    folder->setItems(Folder::Items{items.constFirst()});
    model.setFolder(folder);
    QCOMPARE(model.countLine(), u"1 item"_s);
    model.setFolder(nullptr);
    QCOMPARE(model.rowCount(), 0);
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
