// The folder table's model over the folder list: rows follow every change of the list with the
// right signals, the two columns, the check box, and moving rows.

#include "FolderTableModel.h"
#include "UiTestHome.h"

#include <Folder.h>
#include <FolderList.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Checks FolderTableModel against the FolderList it was built over. Every test starts from the
// list A, B, C that init makes. A QAbstractItemModelTester in QtTest mode watches the model
// throughout, so any row signal or index that does not fit the model's state fails the running
// test, even where no QCOMPARE looks at it.
class TestFolderTableModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void columnsAndHeaders();
    void dataPerColumn();
    void insertRemoveReplace();
    void replacingTheWholeList_data();
    void replacingTheWholeList();
    void checkBoxSwitchesTheFolder();
    void moveRows_data();
    void moveRows();
    void moveRowsRefusesWhatIsNotAMove_data();
    void moveRowsRefusesWhatIsNotAMove();

private:
    std::shared_ptr<Folder> folder(const QString &name);
    QStringList modelNames() const;
    QStringList listNames() const;

    // Held by unique_ptr so that init can build them fresh for each test and cleanup can destroy
    // them in a chosen order.
    std::unique_ptr<UiTestHome> m_home;
    std::unique_ptr<FolderList> m_list;
    std::unique_ptr<FolderTableModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// Creates the directory under the test home before making the Folder, so the record points at a
// folder that exists; the home path is passed as the second argument of Folder::withPath.
std::shared_ptr<Folder> TestFolderTableModel::folder(const QString &name)
{
    const QString path = m_home->filePath(name);
    QDir().mkpath(path);
    return Folder::withPath(path, m_home->path());
}

// Reads the names through index() and data() of the name column, the way a view would. Tests
// compare the result with listNames, which reads the list directly, to show that the model and the
// list agree row for row.
QStringList TestFolderTableModel::modelNames() const
{
    QStringList names;
    for (int row = 0; row < m_model->rowCount(); ++row)
        names.append(m_model->index(row, FolderTableModel::NameColumn).data().toString());
    return names;
}

QStringList TestFolderTableModel::listNames() const
{
    QStringList names;
    for (const auto &f : m_list->folderList())
        names.append(f->name());
    return names;
}

// The list is filled before the model is constructed, so the model starts with three rows instead
// of learning of them through signals. The tester comes last, so it only ever sees the model in a
// consistent state.
void TestFolderTableModel::init()
{
    m_home = std::make_unique<UiTestHome>();
    QVERIFY(m_home->isValid());
    m_list = std::make_unique<FolderList>();
    m_list->setFolderList({folder(u"A"_s), folder(u"B"_s), folder(u"C"_s)});
    m_model = std::make_unique<FolderTableModel>(*m_list);
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

// Destroys in the reverse order of init: the tester before the model it watches, and the model
// before the list it was built over.
void TestFolderTableModel::cleanup()
{
    m_tester.reset();
    m_model.reset();
    m_list.reset();
    m_home.reset();
}

// The column identifiers are the stable names. A column past the last one gives an empty string,
// and an unknown identifier gives -1. Each header must give its identifier under
// ColumnIdentifierRole and some nonempty text under the display role.
void TestFolderTableModel::columnsAndHeaders()
{
    QCOMPARE(m_model->columnCount(), 2);
    QCOMPARE(FolderTableModel::columnIdentifier(0), u"ison"_s);
    QCOMPARE(FolderTableModel::columnIdentifier(1), u"name"_s);
    QCOMPARE(FolderTableModel::columnIdentifier(2), QString());
    QCOMPARE(FolderTableModel::columnForIdentifier(u"name"_s), int(FolderTableModel::NameColumn));
    QCOMPARE(FolderTableModel::columnForIdentifier(u"path"_s), -1);
    for (int column = 0; column < 2; ++column) {
        QCOMPARE(
            m_model->headerData(column, Qt::Horizontal, FolderTableModel::ColumnIdentifierRole).toString(),
            FolderTableModel::columnIdentifier(column));
        QVERIFY(!m_model->headerData(column, Qt::Horizontal).toString().isEmpty());
    }
}

void TestFolderTableModel::dataPerColumn()
{
    const QModelIndex on = m_model->index(1, FolderTableModel::EnabledColumn);
    const QModelIndex name = m_model->index(1, FolderTableModel::NameColumn);
    QCOMPARE(name.data().toString(), u"B"_s);
    // The tooltip of the name column is the folder's full path; other columns have none.
    QCOMPARE(name.data(Qt::ToolTipRole).toString(), m_home->filePath(u"B"_s));
    QVERIFY(!on.data(Qt::ToolTipRole).isValid());
    QVERIFY(!on.data(Qt::DisplayRole).isValid());
    QVERIFY(!name.data(Qt::CheckStateRole).isValid());
    // The check state is derived from the folder's isEnabled, whichever way the folder was
    // created.
    QCOMPARE(on.data(Qt::CheckStateRole).toInt(),
             m_list->objectInFolderListAtIndex(1)->isEnabled() ? int(Qt::Checked) : int(Qt::Unchecked));
    QVERIFY(on.flags() & Qt::ItemIsUserCheckable);
    QVERIFY(!(name.flags() & Qt::ItemIsUserCheckable));
    QVERIFY(!(name.flags() & Qt::ItemIsEditable));
    QCOMPARE(m_model->folderAt(2), m_list->objectInFolderListAtIndex(2));
    // Row 3 is one past the three rows, so folderAt returns nullptr there.
    QCOMPARE(m_model->folderAt(3), nullptr);
}

void TestFolderTableModel::insertRemoveReplace()
{
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);

    // The spy's arguments are the parent, the first row and the last row; first and last both
    // being 1 means exactly one row at 1. The list goes from A, B, C to A, D, B, C.
    m_list->insertObjectInFolderListAtIndex(folder(u"D"_s), 1);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.last().at(1).toInt(), 1);
    QCOMPARE(inserted.last().at(2).toInt(), 1);
    // Index 4 equals the row count of four, so E is appended at the end.
    m_list->insertObjectInFolderListAtIndex(folder(u"E"_s), 4);
    QCOMPARE(inserted.last().at(1).toInt(), 4);
    QCOMPARE(modelNames(), (QStringList{u"A"_s, u"D"_s, u"B"_s, u"C"_s, u"E"_s}));

    m_list->removeObjectFromFolderListAtIndex(0);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.last().at(1).toInt(), 0);
    QCOMPARE(modelNames(), (QStringList{u"D"_s, u"B"_s, u"C"_s, u"E"_s}));

    // This index is taken before the replacement. Replacing emits dataChanged on row 2 and no
    // removal or insertion, so the persistent index stays on row 2 and afterwards reads F.
    const QPersistentModelIndex persistentC = m_model->index(2, 1);
    m_list->replaceObjectInFolderListAtIndex(2, folder(u"F"_s));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toModelIndex().row(), 2);
    QCOMPARE(persistentC.data().toString(), u"F"_s);
    QCOMPARE(modelNames(), listNames());
}

// Covers growing, emptying and shrinking the three-row list in one step each.
void TestFolderTableModel::replacingTheWholeList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("3 -> 5") << QStringList{u"P"_s, u"Q"_s, u"R"_s, u"S"_s, u"T"_s};
    QTest::newRow("3 -> 0") << QStringList{};
    QTest::newRow("3 -> 1") << QStringList{u"Z"_s};
}

void TestFolderTableModel::replacingTheWholeList()
{
    QFETCH(QStringList, names);
    QSignalSpy aboutToReset(m_model.get(), &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    // The old rows are still there while the reset is announced.
    int rowsWhenAnnounced = -1;
    connect(m_model.get(), &QAbstractItemModel::modelAboutToBeReset, this,
            [&] { rowsWhenAnnounced = m_model->rowCount(); });

    FolderList::Folders folders;
    for (const QString &name : names)
        folders.append(folder(name));
    // Replacing the whole list is reported by the model as one reset, not as row removals and
    // insertions.
    m_list->setFolderList(folders);
    QCOMPARE(aboutToReset.count(), 1);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(rowsWhenAnnounced, 3);
    QCOMPARE(m_model->rowCount(), names.size());
    QCOMPARE(modelNames(), names);
}

void TestFolderTableModel::checkBoxSwitchesTheFolder()
{
    // B is switched on and updated first, and makeCopy comes after, so the copy holds B enabled.
    // As the later checks expect, modified() turns true once the box is unchecked and false again
    // once it is checked back.
    const std::shared_ptr<Folder> b = m_list->objectInFolderListAtIndex(1);
    b->setEnabled(true);
    b->update();
    QVERIFY(m_list->makeCopy());
    QSignalSpy folderChanged(m_model.get(), &FolderTableModel::folderChanged);
    QSignalSpy dataChanged(m_model.get(), &QAbstractItemModel::dataChanged);

    const QModelIndex on = m_model->index(1, FolderTableModel::EnabledColumn);
    QVERIFY(m_model->setData(on, Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!b->isEnabled());
    QCOMPARE(on.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(folderChanged.count(), 1);
    // The signal's first argument is the row of the changed folder.
    QCOMPARE(folderChanged.first().first().toInt(), 1);
    QCOMPARE(dataChanged.count(), 1);
    // An edit the next save must store.
    QVERIFY(m_list->modified());

    // Setting what is already set changes nothing; other roles and columns are refused.
    QVERIFY(m_model->setData(on, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(folderChanged.count(), 1);
    QVERIFY(!m_model->setData(on, true, Qt::EditRole));
    QVERIFY(!m_model->setData(m_model->index(1, FolderTableModel::NameColumn), u"X"_s, Qt::EditRole));
    // The refused edit on the name column left the folder's own name untouched.
    QCOMPARE(b->name(), u"B"_s);

    QVERIFY(m_model->setData(on, Qt::Checked, Qt::CheckStateRole));
    QVERIFY(b->isEnabled());
    QVERIFY(!m_list->modified());
}

// The destination follows QAbstractItemModel::moveRows: it is the row before which the block
// lands, counted in the order before the move, so 3 for three rows means after the last row. In
// "two to the top", rows 1 and 2 (B and C) go before A, giving B, C, A with B at row 0, which is
// the value in rowOfMoved.
void TestFolderTableModel::moveRows_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("destination");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("rowOfMoved");

    QTest::newRow("first to the end") << 0 << 1 << 3 << QStringList{u"B"_s, u"C"_s, u"A"_s} << 2;
    QTest::newRow("last to the top") << 2 << 1 << 0 << QStringList{u"C"_s, u"A"_s, u"B"_s} << 0;
    QTest::newRow("first below the second") << 0 << 1 << 2 << QStringList{u"B"_s, u"A"_s, u"C"_s} << 1;
    QTest::newRow("two to the top") << 1 << 2 << 0 << QStringList{u"B"_s, u"C"_s, u"A"_s} << 0;
}

void TestFolderTableModel::moveRows()
{
    QFETCH(int, from);
    QFETCH(int, count);
    QFETCH(int, destination);
    QFETCH(QStringList, order);
    QFETCH(int, rowOfMoved);

    QSignalSpy moved(m_model.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    // A persistent index on the first moved row, read before the move, must end at rowOfMoved and
    // still show the same name.
    const QPersistentModelIndex first = m_model->index(from, FolderTableModel::NameColumn);
    const QString movedName = first.data().toString();

    QVERIFY(m_model->moveRows(QModelIndex(), from, count, QModelIndex(), destination));
    QCOMPARE(listNames(), order);
    QCOMPARE(modelNames(), order);
    // One move, not a removal and an insertion: selections and persistent indexes follow it.
    QCOMPARE(moved.count(), 1);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(first.row(), rowOfMoved);
    QCOMPARE(first.data().toString(), movedName);
}

// A destination of 1 or 2 for the single row 1 lands the row where it already is. A destination of
// 4 is beyond the three rows. Rows 2 and 3 run past the end when only rows 0 to 2 exist. A count
// of 0 moves nothing.
void TestFolderTableModel::moveRowsRefusesWhatIsNotAMove_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("destination");
    QTest::newRow("above itself") << 1 << 1 << 1;
    QTest::newRow("below itself") << 1 << 1 << 2;
    QTest::newRow("past the end") << 0 << 1 << 4;
    QTest::newRow("source past the end") << 2 << 2 << 0;
    QTest::newRow("nothing") << 0 << 0 << 2;
}

void TestFolderTableModel::moveRowsRefusesWhatIsNotAMove()
{
    QFETCH(int, from);
    QFETCH(int, count);
    QFETCH(int, destination);
    QSignalSpy moved(m_model.get(), &QAbstractItemModel::rowsMoved);
    // A refusal returns false, emits no move and leaves the list order from init unchanged.
    QVERIFY(!m_model->moveRows(QModelIndex(), from, count, QModelIndex(), destination));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(listNames(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
}

// Runs the tests with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestFolderTableModel)
#include "tst_foldertablemodel.moc"
