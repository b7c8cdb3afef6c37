// The folder information window's two lists as the user sees them: the preview of the next check
// (PreviewPane) with its result, error and notes, and the items of the last check (FindingsPane).

#include "../uicore/PreviewTree.h"
#include "../uicore/UiTestHome.h"
#include "CheckFixtures.h"
#include "FindingsPane.h"
#include "PreviewModel.h"
#include "PreviewPane.h"
#include "Workspace.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Seconds in a day, used to date files to exact ages counted back from m_now.
constexpr qint64 Day = 86400;

// Opening a file always fails here. Every path the pane asks to show is recorded in order, so the
// test can compare the calls it made.
class RecordingWorkspace : public Workspace
{
public:
    bool openFile(const QString &) override { return false; }
    bool showInFileManager(const QString &path) override
    {
        shown.append(path);
        return true;
    }
    QStringList shown;
};

} // namespace

class TestPreviewPane : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void paneShowsResultErrorAndNotes();
    void findingsPaneShowsTheSelectedItem();

private:
    // Fills m_watched with PreviewTree's files, dated relative to m_now. The test treats an empty
    // result as failure.
    QString makeTree() { return PreviewTree::make(m_watched, m_now); }

    // init runs before each test function, so each one gets a fresh home, and assigning a new one
    // drops the previous test's home.
    std::unique_ptr<UiTestHome> m_home;
    QString m_watched;
    QDateTime m_now;
};

void TestPreviewPane::init()
{
    m_home = std::make_unique<UiTestHome>();
    QVERIFY(m_home->isValid());
    m_watched = m_home->filePath(u"Watched"_s);
    QVERIFY(QDir().mkpath(m_watched));
    // Whole seconds: the files' dates are set to exact ages before it.
    m_now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
}

void TestPreviewPane::paneShowsResultErrorAndNotes()
{
    QVERIFY(!makeTree().isEmpty());
    // Two rules and one stored setting. With the tree from makeTree, the preview below acts on 3
    // of the 6 items.
    auto folder = Fixtures::folder(m_watched, m_home->path(),
                                   {Fixtures::ageRule(30, Rule::Days), Fixtures::nameRule(u"tmp"_s, 1)},
                                   {{TheTestAllKey, PlistValue::integer(0, 4)}});
    PreviewPane pane;
    // Checks the pane's model against Qt's model rules on every change and reports any breach as a
    // test failure.
    QAbstractItemModelTester tester(pane.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy finished(&pane, &PreviewPane::previewFinished);
    // No folder has been set yet, so there is nothing to preview.
    QVERIFY(!pane.previewButton()->isEnabled());

    pane.setFolder(folder);
    QVERIFY(pane.previewButton()->isEnabled());
    QVERIFY(!pane.cancelButton()->isEnabled());
    QTest::mouseClick(pane.previewButton(), Qt::LeftButton);
    // Read right after the click and before the wait, so the label must show progress while the
    // preview is still running.
    QVERIFY(pane.progressLabel()->text().startsWith(u"Looking through"_s));
    // previewFinished fires once per run, so the expected count grows by one with each preview
    // below.
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(pane.progressLabel()->text(), u"The next check would act on 3 items of 6."_s);
    QCOMPARE(pane.model()->rowCount(), 3);
    QVERIFY(pane.errorLabel()->isHidden());
    QVERIFY(!pane.notesButton()->isHidden());
    QCOMPARE(pane.notesList()->count(), 1);
    QVERIFY(pane.previewButton()->isEnabled());

    // Sorting through the header: by size as numbers.
    QVERIFY(!Fixtures::makeFile(m_watched + u"/old-tmp.txt"_s, QByteArray(1000, 'x'),
                                (m_now.toSecsSinceEpoch() - 40 * Day) * 1000)
                 .isEmpty());
    // This file gets no date argument, so it counts as new.
    QVERIFY(!Fixtures::makeFile(m_watched + u"/new-tmp.dat"_s, QByteArray(200, 'x')).isEmpty());
    pane.startPreview();
    QTRY_COMPARE(finished.size(), 2);
    pane.table()->sortByColumn(PreviewModel::SizeColumn, Qt::AscendingOrder);
    // The rows are read through the proxy, because the sorting happens there and not in the model.
    QStringList bySize;
    for (int row = 0; row < pane.proxy()->rowCount(); ++row)
        bySize.append(pane.proxy()->index(row, PreviewModel::ItemColumn).data().toString());
    // Ascending by size puts the 200-byte file before the 1000-byte one. Comparing the sizes as
    // text would put "1000" first.
    QCOMPARE(bySize, (QStringList{u"old.log"_s, u"new-tmp.dat"_s, u"old-tmp.txt"_s}));

    // Another folder: the old result goes at once.
    folder =
        Fixtures::folder(m_home->filePath(u"Quiet"_s), m_home->path(), {Fixtures::nameRule(u"zzz"_s, 1)});
    pane.setFolder(folder);
    // Setting a different folder clears the old rows and notes at once, before any new preview
    // runs.
    QCOMPARE(pane.model()->rowCount(), 0);
    QVERIFY(pane.notesButton()->isHidden());
    pane.startPreview();
    QTRY_COMPARE(finished.size(), 3);
    QCOMPARE(pane.progressLabel()->text(), u"Nothing in this folder meets its rules now."_s);

    // With the folder gone, the next preview fails, and the error label names the folder.
    QVERIFY(QDir(folder->path()).removeRecursively());
    pane.startPreview();
    QTRY_COMPARE(finished.size(), 4);
    QVERIFY(!pane.errorLabel()->isHidden());
    QVERIFY(pane.errorLabel()->text().contains(u"Quiet"_s));
}

void TestPreviewPane::findingsPaneShowsTheSelectedItem()
{
    // The folder has no rules and its items are set by hand, so no check runs in this test.
    const auto folder = Fixtures::folder(m_watched, m_home->path(), {});
    Folder::Items items;
    for (const QString &name : {u"one"_s, u"two"_s}) {
        QVERIFY(!Fixtures::makeFile(m_watched + u'/' + name).isEmpty());
        items.append(Item::withPath(m_watched + u'/' + name));
    }
    folder->setItems(items);

    RecordingWorkspace workspace;
    FindingsPane pane(&workspace);
    pane.setFolder(folder);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QCOMPARE(pane.countLabel()->text(), u"2 items"_s);
    // Nothing is selected yet, so the show button stays off.
    QVERIFY(!pane.showButton()->isEnabled());

    pane.table()->selectRow(1);
    QVERIFY(pane.showButton()->isEnabled());
    QTest::mouseClick(pane.showButton(), Qt::LeftButton);
    // Row 1 holds "two", as the recorded path shows.
    QCOMPARE(workspace.shown, QStringList{m_watched + u"/two"_s});

    // visualRect gives the position of "one" through the proxy, in viewport coordinates.
    const QRect first = pane.table()->visualRect(pane.proxy()->index(0, 0));
    // A view takes a double click on the row the button went down on.
    QTest::mousePress(pane.table()->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(pane.table()->viewport(), Qt::LeftButton, {}, first.center());
    // The double click adds the path of "one" after the path of "two".
    QCOMPARE(workspace.shown, (QStringList{m_watched + u"/two"_s, m_watched + u"/one"_s}));

    // nullopt means the folder has never been checked, which is not the same as an empty list of
    // items. The count label says so.
    folder->setItems(std::nullopt);
    pane.setFolder(folder);
    QVERIFY(!pane.showButton()->isEnabled());
    QCOMPARE(pane.countLabel()->text(), u"Tidewick has not checked this folder yet."_s);

    FindingsPane withoutWorkspace(nullptr);
    // With no workspace there is nowhere to show an item, so the button is hidden rather than only
    // disabled.
    QVERIFY(withoutWorkspace.showButton()->isHidden());
}

QTEST_MAIN(TestPreviewPane)
#include "tst_previewpane.moc"
