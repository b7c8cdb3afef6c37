// Drag and drop in the folder table: rows dragged to a new place, folders dropped from the file
// manager, refused and malformed drags; the table view's selection, context menu, keys and empty
// note; the link button.

#include "../uicore/UiTestHome.h"
#include "Butt.h"
#include "FolderTableModel.h"
#include "MyTV.h"

#include <Folder.h>
#include <FolderList.h>
#include <Plist.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QFontDatabase>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The folders the list starts with, in order. Rows that refuse a drop expect this order back
// unchanged.
const QStringList ABC{u"A"_s, u"B"_s, u"C"_s};
// A folder name with non-ASCII letters, spaces, double quotes and an apostrophe. It checks that
// paths pass through a drop intact.
const QString Quoted = u"Ünïcødé \"quoted\" it's here"_s;

QByteArray rowPayload(const PlistArray &values)
{
    // value() unwraps the Result from Plist::write. The rows use it to build row payloads in the
    // binary format.
    return Plist::write(PlistValue::array(values), Plist::Format::Binary).value();
}

// The bounding box of the pixels that differ from the background.
QRect inkBox(const QImage &image, QRgb background)
{
    // The box grows by a 1×1 rect for each differing pixel. If every pixel matches the background,
    // the result is an empty QRect.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

// The view with its drag start reachable, as a press and move on a selected row would reach it.
class ViewUnderTest : public MyTV
{
public:
    using MyTV::startDrag;
    // state() is protected in QAbstractItemView. This lets keysAndClicks check that a double-click
    // did not start editing.
    bool isEditing() const { return state() == EditingState; }
};

// The model is tested directly through canDropMimeData and dropMimeData, and through the view by
// sending it drag, drop, menu, key and mouse events.
class TestFolderTableDrops : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowDragData();
    void rowMoves_data();
    void rowMoves();
    void fileDrops_data();
    void fileDrops();
    void admissionDecidesEachFolder();
    void malformedRowDrags_data();
    void malformedRowDrags();
    void dropsThroughTheView_data();
    void dropsThroughTheView();
    void dragCarriesRowsOnlyAsAMove();
    void contextMenu_data();
    void contextMenu();
    void keysAndClicks();
    void emptyTableNote();
    void linkButton();

private:
    // Names from the FolderList. modelNames reads the model's name column, and tests compare both
    // to show that list and model agree.
    QStringList listNames() const;
    QStringList modelNames() const;
    QList<int> selectedRows() const;
    std::unique_ptr<QMimeData> rowData(const QList<int> &rows) const;
    std::unique_ptr<QMimeData> fileData(const QStringList &names) const;

    std::unique_ptr<UiTestHome> m_home;
    std::unique_ptr<FolderList> m_list;
    std::unique_ptr<FolderTableModel> m_model;
    // Checks the model's signals and structure throughout every test and reports any inconsistency
    // as a QtTest failure.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    std::unique_ptr<ViewUnderTest> m_view;
};

QStringList TestFolderTableDrops::listNames() const
{
    QStringList names;
    for (const auto &folder : m_list->folderList())
        names.append(folder->name());
    return names;
}

QStringList TestFolderTableDrops::modelNames() const
{
    QStringList names;
    for (int row = 0; row < m_model->rowCount(); ++row)
        names.append(m_model->index(row, FolderTableModel::NameColumn).data().toString());
    return names;
}

QList<int> TestFolderTableDrops::selectedRows() const
{
    QList<int> rows;
    const QModelIndexList selected = m_view->selectionModel()->selectedRows();
    for (const QModelIndex &index : selected)
        rows.append(index.row());
    return rows;
}

std::unique_ptr<QMimeData> TestFolderTableDrops::rowData(const QList<int> &rows) const
{
    QModelIndexList indexes;
    for (int row : rows)
        indexes.append(m_model->index(row, FolderTableModel::NameColumn));
    // The model's mimeData returns a new object, and the unique_ptr takes ownership of it.
    return std::unique_ptr<QMimeData>(m_model->mimeData(indexes));
}

// A file manager's file list: names in the temporary home, or whole addresses.
std::unique_ptr<QMimeData> TestFolderTableDrops::fileData(const QStringList &names) const
{
    QList<QUrl> urls;
    for (const QString &name : names)
        urls.append(name.contains(u"://"_s) ? QUrl(name) : QUrl::fromLocalFile(m_home->filePath(name)));
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

void TestFolderTableDrops::init()
{
    m_home = std::make_unique<UiTestHome>();
    QVERIFY(m_home->isValid());
    const QDir home(m_home->path());
    // Makes folders for plain drops (D, E, Quoted), a folder with Contents/Info.plist, and folders
    // ending ".app" and ".APP" for the refused cases.
    for (const QString &name :
         {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"Bundle/Contents"_s, u"Foo.app"_s, u"Tool.APP"_s, Quoted})
        QVERIFY(home.mkpath(name));
    for (const QString &name : {u"Bundle/Contents/Info.plist"_s, u"plain.txt"_s}) {
        QFile file(home.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A symbolic link to D, for the row that drops a link to a folder.
    QVERIFY(QFile::link(home.filePath(u"D"_s), home.filePath(u"LinkToD"_s)));

    m_list = std::make_unique<FolderList>();
    FolderList::Folders folders;
    for (const QString &name : ABC)
        folders.append(Folder::withPath(home.filePath(name), m_home->path()));
    // The list starts as A, B, C. Each test can change it, because init rebuilds everything before
    // the next test.
    m_list->setFolderList(folders);
    m_model = std::make_unique<FolderTableModel>(*m_list);
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_view = std::make_unique<ViewUnderTest>();
    m_view->setModel(m_model.get());
    m_view->resize(240, 220);
    // The view is shown so that visualRect, viewport events and grabs work.
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestFolderTableDrops::cleanup()
{
    // Resets in the reverse of creation: the view and tester hold the model, and the model was
    // built on the list.
    m_view.reset();
    m_tester.reset();
    m_model.reset();
    m_list.reset();
    m_home.reset();
}

void TestFolderTableDrops::rowDragData()
{
    // Drags from the table only move rows, while drops may move rows or copy folders in.
    QCOMPARE(m_model->mimeTypes(), (QStringList{u"Fart"_s, u"text/uri-list"_s}));
    QCOMPARE(m_model->supportedDragActions(), Qt::MoveAction);
    QCOMPARE(m_model->supportedDropActions(), Qt::MoveAction | Qt::CopyAction);

    // Every column of a row and rows out of order: each row once, ascending.
    const QModelIndexList indexes{m_model->index(2, 1), m_model->index(0, 0), m_model->index(2, 0)};
    const std::unique_ptr<QMimeData> data(m_model->mimeData(indexes));
    QVERIFY(data);
    QCOMPARE(data->formats(), QStringList{FolderRowType});
    const Result<PlistValue> payload = Plist::read(data->data(FolderRowType));
    QVERIFY2(payload.ok(), qPrintable(payload.error()));
    QCOMPARE(*payload, PlistValue::array({PlistValue::integer(0), PlistValue::integer(2)}));

    // Rows are dragged; drops land only between rows, never on one.
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const Qt::ItemFlags flags = m_model->index(1, column).flags();
        QVERIFY(flags & Qt::ItemIsDragEnabled);
        QVERIFY(!(flags & Qt::ItemIsDropEnabled));
    }
    // The root index accepts drops, so a drop lands between rows, at a row number under the root.
    QVERIFY(m_model->flags(QModelIndex()) & Qt::ItemIsDropEnabled);
}

void TestFolderTableDrops::rowMoves_data()
{
    // dragged is the list of dragged rows. row is the drop position in the numbering before the
    // move.
    QTest::addColumn<QList<int>>("dragged");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("parentRow"); // -1: no parent
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("selected");

    // Row 0 dropped at 3, below C, gives B, C, A, and the moved row ends at 2. A row dropped at 1
    // or 2 lands where it already is.
    QTest::newRow("first to the end") << QList<int>{0} << 3 << -1 << QStringList{u"B"_s, u"C"_s, u"A"_s} << 2;
    QTest::newRow("last to the top") << QList<int>{2} << 0 << -1 << QStringList{u"C"_s, u"A"_s, u"B"_s} << 0;
    QTest::newRow("just above itself") << QList<int>{1} << 1 << -1 << ABC << 1;
    QTest::newRow("just below itself") << QList<int>{1} << 2 << -1 << ABC << 1;
    // Of rows 1 and 2, only row 1 (B) moves to the top, giving B, A, C. C stays in place.
    QTest::newRow("only the first of two moves")
        << QList<int>{1, 2} << 0 << -1 << QStringList{u"B"_s, u"A"_s, u"C"_s} << 0;
    QTest::newRow("no row: after the last")
        << QList<int>{0} << -1 << -1 << QStringList{u"B"_s, u"C"_s, u"A"_s} << 2;
    // With row -1 and parent row 2, A goes above C: B, A, C, with A at row 1.
    QTest::newRow("no row, a parent: above it")
        << QList<int>{0} << -1 << 2 << QStringList{u"B"_s, u"A"_s, u"C"_s} << 1;
}

void TestFolderTableDrops::rowMoves()
{
    QFETCH(QList<int>, dragged);
    QFETCH(int, row);
    QFETCH(int, parentRow);
    QFETCH(QStringList, order);
    QFETCH(int, selected);

    const std::unique_ptr<QMimeData> data = rowData(dragged);
    const QModelIndex parent = parentRow < 0 ? QModelIndex() : m_model->index(parentRow, 0);
    // Clearing the selection first shows that the selection checked below comes from the drop.
    m_view->selectionModel()->clear();
    QSignalSpy moved(m_model.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy folderMoved(m_model.get(), &FolderTableModel::folderMoved);

    QVERIFY(m_model->canDropMimeData(data.get(), Qt::MoveAction, row, 0, parent));
    QVERIFY(m_model->dropMimeData(data.get(), Qt::MoveAction, row, 0, parent));
    QCOMPARE(listNames(), order);
    QCOMPARE(modelNames(), order);
    // Views see one move (or nothing at all), never rows removed and added again.
    QCOMPARE(moved.count(), order == ABC ? 0 : 1);
    QCOMPARE(inserted.count() + removed.count() + reset.count(), 0);
    QCOMPARE(folderMoved.count(), 1);
    // folderMoved carries the row where the moved folder ended up.
    QCOMPARE(folderMoved.first().first().toInt(), selected);
    // The view answers: the moved row alone is selected and current.
    QCOMPARE(selectedRows(), QList<int>{selected});
    QCOMPARE(m_view->currentIndex().row(), selected);
}

void TestFolderTableDrops::admissionDecidesEachFolder()
{
    // The editor asks about the home folder here; a "no" leaves that folder out, not the others.
    QStringList asked;
    // The callback sees each dropped folder's path. Returning false for the path ending "/D"
    // refuses D alone.
    m_model->setAdmission([&](const QString &path) {
        asked.append(QFileInfo(path).fileName());
        return !path.endsWith(u"/D"_s);
    });
    const std::unique_ptr<QMimeData> data = fileData({u"D"_s, u"E"_s, u"plain.txt"_s});
    QVERIFY(m_model->dropMimeData(data.get(), Qt::CopyAction, 0, 0, QModelIndex()));
    // plain.txt is never asked about, because only folders reach the admission callback.
    QCOMPARE(asked, (QStringList{u"D"_s, u"E"_s}));
    // E is inserted at row 0, and the refused D leaves no gap.
    QCOMPARE(listNames(), (QStringList{u"E"_s, u"A"_s, u"B"_s, u"C"_s}));
}

void TestFolderTableDrops::fileDrops_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("order");

    // row is where the folders go in. E and D at 1 give A, E, D, B, C. Row -1 appends.
    QTest::newRow("two folders keep their order")
        << QStringList{u"E"_s, u"D"_s} << 1 << true << QStringList{u"A"_s, u"E"_s, u"D"_s, u"B"_s, u"C"_s};
    QTest::newRow("no row: after the last")
        << QStringList{u"D"_s} << -1 << true << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    // Folders holding Contents/Info.plist, or named with .app in any case, even with a trailing
    // slash, are refused. Among several, only the plain folder goes in.
    QTest::newRow("bundle with Info.plist") << QStringList{u"Bundle"_s} << 1 << false << ABC;
    QTest::newRow(".app folder") << QStringList{u"Foo.app"_s} << 1 << false << ABC;
    QTest::newRow(".APP folder") << QStringList{u"Tool.APP"_s} << 1 << false << ABC;
    QTest::newRow(".app folder with a slash") << QStringList{u"Foo.app/"_s} << 1 << false << ABC;
    QTest::newRow("bundles and a folder") << QStringList{u"Bundle"_s, u"D"_s, u"Foo.app"_s} << 0 << true
                                          << QStringList{u"D"_s, u"A"_s, u"B"_s, u"C"_s};
    QTest::newRow("plain file") << QStringList{u"plain.txt"_s} << 1 << false << ABC;
    QTest::newRow("missing path") << QStringList{u"Gone"_s} << 1 << false << ABC;
    QTest::newRow("not a local file") << QStringList{u"https://example.org/D"_s} << 1 << false << ABC;
    QTest::newRow("spaces, quotes, letters")
        << QStringList{Quoted} << 3 << true << QStringList{u"A"_s, u"B"_s, u"C"_s, Quoted};
    // A link is listed under its own name at its own path, not resolved to D.
    QTest::newRow("link to a folder")
        << QStringList{u"LinkToD"_s} << 2 << true << QStringList{u"A"_s, u"B"_s, u"LinkToD"_s, u"C"_s};
    QTest::newRow("a system folder") << QStringList{u"/etc"_s} << 1 << false << ABC;
    QTest::newRow("a system folder and a folder")
        << QStringList{u"/usr"_s, u"D"_s} << 0 << true << QStringList{u"D"_s, u"A"_s, u"B"_s, u"C"_s};
    // A folder that is already listed is accepted again, and A appears twice.
    QTest::newRow("folder already listed")
        << QStringList{u"A"_s} << 3 << true << QStringList{u"A"_s, u"B"_s, u"C"_s, u"A"_s};
}

void TestFolderTableDrops::fileDrops()
{
    QFETCH(QStringList, names);
    QFETCH(int, row);
    QFETCH(bool, accepted);
    QFETCH(QStringList, order);

    const std::unique_ptr<QMimeData> data = fileData(names);
    QCOMPARE(m_model->canDropMimeData(data.get(), Qt::CopyAction, row, 0, QModelIndex()), accepted);
    // The drop must agree with canDropMimeData: it succeeds exactly when the drop was accepted.
    QCOMPARE(m_model->dropMimeData(data.get(), Qt::CopyAction, row, 0, QModelIndex()), accepted);
    QCOMPARE(listNames(), order);
    QCOMPARE(modelNames(), order);
    // Each folder is the one that was dropped, its path intact.
    for (const auto &folder : m_list->folderList())
        QCOMPARE(folder->path(), m_home->filePath(folder->name()));
    // The static check must agree with the drop for rows with a single local name. The URL row has
    // no local path to check.
    if (names.size() == 1 && !names.first().contains(u"://"_s))
        QCOMPARE(FolderTableModel::isValidDropPath(m_home->filePath(names.first())), accepted);
}

void TestFolderTableDrops::malformedRowDrags_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("action");

    const int move = Qt::MoveAction;
    // Each row must be refused by both canDropMimeData and dropMimeData, leaving A, B, C and no
    // folderMoved.
    QTest::newRow("not a property list") << QByteArray("0") << 0 << move;
    QTest::newRow("empty payload") << QByteArray() << 0 << move;
    QTest::newRow("a dictionary") << Plist::write(
                                         PlistValue::dictionary({{u"row"_s, PlistValue::integer(0)}}),
                                         Plist::Format::Binary)
                                         .value()
                                  << 0 << move;
    QTest::newRow("a number, not an array")
        << Plist::write(PlistValue::integer(0), Plist::Format::Xml).value() << 2 << move;
    QTest::newRow("strings") << rowPayload({PlistValue::string(u"0"_s)}) << 2 << move;
    QTest::newRow("reals") << rowPayload({PlistValue::real(1.0)}) << 0 << move;
    QTest::newRow("empty array") << rowPayload({}) << 0 << move;
    // There are three rows, so 3 is out of range. ~0ULL is the largest unsigned value, and a drop
    // row of 4 is past the last gap at 3.
    QTest::newRow("row past the end") << rowPayload({PlistValue::integer(3)}) << 0 << move;
    QTest::newRow("negative row") << rowPayload({PlistValue::integer(-1)}) << 0 << move;
    QTest::newRow("huge row") << rowPayload({PlistValue::unsignedInteger(~0ULL)}) << 0 << move;
    QTest::newRow("second row out of range")
        << rowPayload({PlistValue::integer(0), PlistValue::integer(7)}) << 2 << move;
    QTest::newRow("dropped past the end") << rowPayload({PlistValue::integer(0)}) << 4 << move;
    // A valid payload for row 0 is refused as a copy, because rows only move.
    QTest::newRow("dropped as a copy") << rowPayload({PlistValue::integer(0)}) << 2 << int(Qt::CopyAction);
}

void TestFolderTableDrops::malformedRowDrags()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, row);
    QFETCH(int, action);

    QMimeData data;
    // Only the row format is set, so the drop cannot fall back on URLs.
    data.setData(FolderRowType, payload);
    QSignalSpy folderMoved(m_model.get(), &FolderTableModel::folderMoved);
    const auto dropAction = Qt::DropAction(action);
    QVERIFY(!m_model->canDropMimeData(&data, dropAction, row, 0, QModelIndex()));
    QVERIFY(!m_model->dropMimeData(&data, dropAction, row, 0, QModelIndex()));
    QCOMPARE(listNames(), ABC);
    QCOMPARE(folderMoved.count(), 0);
}

void TestFolderTableDrops::dropsThroughTheView_data()
{
    // An empty files list means the test drags row dragged instead of folders.
    QTest::addColumn<QStringList>("files"); // none: a drag of row `dragged`
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("targetRow"); // -1: the empty space below the rows
    // upperEdge picks a point one pixel inside the row's top, or two pixels below its centre.
    QTest::addColumn<bool>("upperEdge");
    QTest::addColumn<int>("action"); // what the drop does; IgnoreAction when refused
    QTest::addColumn<QStringList>("order");
    // A selected of -1 skips the selection check.
    QTest::addColumn<int>("selected");

    const int move = Qt::MoveAction;
    const int copy = Qt::CopyAction;
    const int refused = Qt::IgnoreAction;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    // With Ctrl, row 0 dropped on row 2's top edge still moves, landing above C: B, A, C. Row 2
    // dropped in row 0's middle lands below A: A, C, B.
    QTest::newRow("row, Ctrl, top edge of row 2")
        << QStringList() << 0 << ctrl << 2 << true << move << QStringList{u"B"_s, u"A"_s, u"C"_s} << 1;
    QTest::newRow("row, Ctrl+Shift, below the rows") << QStringList() << 0 << (ctrl | shift) << -1 << true
                                                     << move << QStringList{u"B"_s, u"C"_s, u"A"_s} << 2;
    QTest::newRow("row, Shift, middle of row 0 goes below it")
        << QStringList() << 2 << shift << 0 << false << move << QStringList{u"A"_s, u"C"_s, u"B"_s} << 1;
    QTest::newRow("folder, Shift, top edge of row 1")
        << QStringList{u"D"_s} << -1 << shift << 1 << true << copy
        << QStringList{u"A"_s, u"D"_s, u"B"_s, u"C"_s} << -1;
    QTest::newRow("folder, no keys, below the rows") << QStringList{u"D"_s} << -1 << 0 << -1 << true << copy
                                                     << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s} << -1;
    QTest::newRow("bundle, Ctrl") << QStringList{u"Foo.app"_s} << -1 << ctrl << 1 << true << refused << ABC
                                  << -1;
}

void TestFolderTableDrops::dropsThroughTheView()
{
    QFETCH(QStringList, files);
    QFETCH(int, dragged);
    QFETCH(int, modifiers);
    QFETCH(int, targetRow);
    QFETCH(bool, upperEdge);
    QFETCH(int, action);
    QFETCH(QStringList, order);
    QFETCH(int, selected);

    // selectRowAlone makes the dragged row the only selected row, as a real drag from a selected
    // row would.
    if (dragged >= 0)
        m_view->selectRowAlone(dragged);
    const std::unique_ptr<QMimeData> data = files.isEmpty() ? rowData({dragged}) : fileData(files);
    QPoint pos;
    if (targetRow < 0) {
        const QRect last = m_view->visualRect(m_model->index(m_model->rowCount() - 1, 1));
        // Twenty pixels below the last row is empty table space. The check makes sure the point is
        // still inside the viewport.
        pos = QPoint(last.center().x(), last.bottom() + 20);
        QVERIFY(m_view->viewport()->rect().contains(pos));
    } else {
        const QRect rect = m_view->visualRect(m_model->index(targetRow, 1));
        // top + 1 lands on the row's upper edge. centre + 2 lands in the lower half, which places
        // the drop below the row.
        pos = upperEdge ? QPoint(rect.center().x(), rect.top() + 1) : rect.center() + QPoint(0, 2);
    }
    // The keys propose a copy or a link; the table decides by what is dragged.
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const auto keys = Qt::KeyboardModifiers(modifiers);
    QWidget *viewport = m_view->viewport();

    // The viewport must accept the enter event before the move and drop events matter.
    QDragEnterEvent enter(pos, offered, data.get(), Qt::LeftButton, keys);
    QCoreApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent over(pos, offered, data.get(), Qt::LeftButton, keys);
    QCoreApplication::sendEvent(viewport, &over);
    // The view replaces the proposed action: move for rows, copy for folders, or IgnoreAction when
    // refused.
    QCOMPARE(over.isAccepted(), action != Qt::IgnoreAction);
    QCOMPARE(int(over.dropAction()), action);
    QDropEvent drop(pos, offered, data.get(), Qt::LeftButton, keys);
    QCoreApplication::sendEvent(viewport, &drop);
    QCOMPARE(drop.isAccepted(), action != Qt::IgnoreAction);
    QCOMPARE(int(drop.dropAction()), action);

    QCOMPARE(listNames(), order);
    if (selected >= 0)
        QCOMPARE(selectedRows(), QList<int>{selected});
}

void TestFolderTableDrops::dragCarriesRowsOnlyAsAMove()
{
    m_view->selectRowAlone(1);
    // Copy is offered too, but the drag that is created must support only a move and carry only
    // the row payload.
    m_view->startDrag(Qt::MoveAction | Qt::CopyAction);
    // The drag is deleted later; until then it tells what was offered.
    const QDrag *drag = m_view->findChild<QDrag *>();
    QVERIFY(drag);
    QCOMPARE(drag->supportedActions(), Qt::MoveAction);
    QVERIFY(drag->mimeData());
    QCOMPARE(drag->mimeData()->formats(), QStringList{FolderRowType});
    QVERIFY(!drag->mimeData()->hasUrls());
    QCOMPARE(Plist::read(drag->mimeData()->data(FolderRowType)).value(),
             PlistValue::array({PlistValue::integer(1)}));
    // Deleting the drag here shows that starting it changed nothing in the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(listNames(), ABC);
}

void TestFolderTableDrops::contextMenu_data()
{
    // A right-click on row 1 must select row 1 alone and make it current. A right-click below the
    // last row must clear the selection.
    QTest::addColumn<bool>("onRow1");
    QTest::addColumn<QList<int>>("selection");
    QTest::newRow("on row 1") << true << QList<int>{1};
    QTest::newRow("below the last row") << false << QList<int>{};
}

void TestFolderTableDrops::contextMenu()
{
    QFETCH(bool, onRow1);
    QFETCH(QList<int>, selection);

    QMenu menu;
    // The data values are attached so the actions can be told apart. The test only compares the
    // actions themselves.
    menu.addAction(u"Show in File Manager"_s)->setData(216);
    menu.addAction(u"Remove Folder"_s)->setData(217);
    menu.addSeparator();
    menu.addAction(u"Refresh"_s)->setData(230);
    QList<QAction *> validated;
    QList<QList<int>> selectionWhenValidated;
    m_view->setContextMenu(&menu);
    // The view calls this validator for each action before the menu opens. It records the
    // selection at that moment.
    m_view->setMenuValidator([&](QAction *action) {
        validated.append(action);
        selectionWhenValidated.append(selectedRows());
    });
    // Row 0 is selected first, to show that the right-click replaces the selection.
    m_view->selectRowAlone(0);

    const QRect row1 = m_view->visualRect(m_model->index(1, 1));
    const QPoint pos = onRow1 ? row1.center() : QPoint(row1.center().x(), row1.bottom() + 60);
    QVERIFY(m_view->viewport()->rect().contains(pos));
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, m_view->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(m_view->viewport(), &event);
    QVERIFY(event.isAccepted());
    QVERIFY(menu.isVisible());
    menu.close();

    QCOMPARE(selectedRows(), selection);
    QCOMPARE(m_view->currentIndex().isValid(), !selection.isEmpty());
    if (!selection.isEmpty())
        QCOMPARE(m_view->currentIndex().row(), selection.first());
    // Every item was validated, and against the selection the click made.
    QCOMPARE(validated, menu.actions());
    for (const QList<int> &seen : std::as_const(selectionWhenValidated))
        QCOMPARE(seen, selection);
}

void TestFolderTableDrops::keysAndClicks()
{
    // Delete and Backspace must each emit deleteRequested once.
    QSignalSpy deleteRequested(m_view.get(), &MyTV::deleteRequested);
    QSignalSpy dick(m_view.get(), &MyTV::dick);
    m_view->setFocus();
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    QCOMPARE(deleteRequested.count(), 2);

    const QPoint row2 = m_view->visualRect(m_model->index(2, FolderTableModel::NameColumn)).center();
    // A single click selects row 2 without emitting dick.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, row2);
    QCOMPARE(selectedRows(), QList<int>{2});
    QCOMPARE(dick.count(), 0);
    // A double-click emits dick once. It must not open an editor or change the list.
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, row2);
    QCOMPARE(dick.count(), 1);
    QVERIFY(!m_view->isEditing());
    QCOMPARE(listNames(), ABC);
    // Below the rows there is nothing to open.
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, row2 + QPoint(0, 80));
    QCOMPARE(dick.count(), 1);
    QCOMPARE(deleteRequested.count(), 2);
}

void TestFolderTableDrops::emptyTableNote()
{
    // The note is text, so without fonts there would be no ink to measure.
    if (QFontDatabase::families().isEmpty())
        QSKIP("No fonts to draw the note with");
    m_view->resize(200, 200);
    const QRgb background = m_view->viewport()->palette().color(QPalette::Base).rgb();

    // Emptying the list, through the model, leaves the view with no rows, so it draws its note.
    m_list->setFolderList({});
    const QImage empty = m_view->viewport()->grab().toImage();
    const QRect note = inkBox(empty, background);
    // Centred, and wrapped within the viewport rather than cut off at its edges.
    QVERIFY(!note.isEmpty());
    // Ink taller than two lines shows that the note wrapped instead of running past the edges.
    QVERIFY(note.height() > 2 * QFontMetrics(m_view->font()).height());
    const QRect inside = empty.rect().adjusted(2, 2, -2, -2);
    QVERIFY(inside.contains(note));
    // A tolerance of four pixels in each direction allows for how the glyphs fall around the
    // centre.
    QVERIFY(qAbs(note.center().x() - empty.rect().center().x()) <= 4);
    QVERIFY(qAbs(note.center().y() - empty.rect().center().y()) <= 4);

    // With a row, the space below it stays empty.
    m_list->insertObjectInFolderListAtIndex(Folder::withPath(m_home->filePath(u"D"_s), m_home->path()), 0);
    const QImage one = m_view->viewport()->grab().toImage();
    const int below = m_view->visualRect(m_model->index(0, 1)).bottom() + 2;
    QVERIFY(inkBox(one.copy(0, below, one.width(), one.height() - below), background).isEmpty());
}

void TestFolderTableDrops::linkButton()
{
    // The link colour is set to pure red, so the text can be found by colour.
    Butt butt(u"Change"_s);
    QPalette palette = butt.palette();
    palette.setColor(QPalette::Link, QColor(255, 0, 0));
    butt.setPalette(palette);
    QVERIFY(butt.isFlat());
    QCOMPARE(butt.cursor().shape(), Qt::PointingHandCursor);
    butt.resize(butt.sizeHint());

    // Both states, up and pressed, are drawn and checked the same way.
    for (const bool down : {false, true}) {
        butt.setDown(down);
        const QImage image = butt.grab().toImage();
        // The text in the link colour, and no frame or panel around it.
        bool red = false;
        for (int y = 0; y < image.height() && !red; ++y) {
            for (int x = 0; x < image.width() && !red; ++x) {
                const QColor c = image.pixelColor(x, y);
                // The thresholds accept strongly red pixels, including antialiased edges, while
                // rejecting grey or dark ones.
                red = c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        }
        QVERIFY2(red, down ? "pressed" : "up");
        const QRgb corner = image.pixel(0, 0);
        // The top and bottom pixel rows must match the corner pixel all the way across, so no
        // frame or panel edge is drawn there.
        for (int x = 0; x < image.width(); ++x) {
            QCOMPARE(image.pixel(x, 0), corner);
            QCOMPARE(image.pixel(x, image.height() - 1), corner);
        }
    }
}

// Creates the QApplication and runs the test slots.
QTEST_MAIN(TestFolderTableDrops)
#include "tst_foldertabledrops.moc"
