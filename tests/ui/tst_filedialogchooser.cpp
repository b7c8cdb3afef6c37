// The folder chooser the user sees: its Trash button answers the user's Trash folder at once, and
// it belongs to the window the request names.

#include "../uicore/UiTestHome.h"
#include "FileDialogChooser.h"
#include "Folder.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

// Each run opens FileDialogChooser's real QFileDialog and answers it from a timer queued before
// the blocking chooseFolder call.
class TestFileDialogChooser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileDialogTrashButton_data();
    void fileDialogTrashButton();

private:
    std::unique_ptr<UiTestHome> m_home;
};

void TestFileDialogChooser::init()
{
    // Each test function gets a new temporary home, which is both the start directory and the
    // place where the Trash folder must lie.
    m_home = std::make_unique<UiTestHome>();
    QVERIFY(m_home->isValid());
}

void TestFileDialogChooser::cleanup()
{
    m_home.reset();
}

void TestFileDialogChooser::fileDialogTrashButton_data()
{
    // pressTrash picks between pressing the Trash button and rejecting the dialog. withWindow
    // names a parent window in the request.
    QTest::addColumn<bool>("pressTrash");
    QTest::addColumn<bool>("withWindow");
    QTest::newRow("Trash button") << true << false;
    QTest::newRow("cancelled") << false << false;
    QTest::newRow("over a window") << true << true;
}

void TestFileDialogChooser::fileDialogTrashButton()
{
    QFETCH(bool, pressTrash);
    QFETCH(bool, withWindow);
    QWidget window;
    bool sawButton = false;
    // This starts non-null, so the rows that expect no parent fail unless the dialog was found and
    // its parent actually read.
    QWidget *parent = &window;
    // The zero-delay timer fires inside the dialog's modal loop, where the QFileDialog is the
    // active modal widget.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        parent = dialog->parentWidget();
        // The button is looked up by its object name. Its absence fails the sawButton check below
        // rather than crashing.
        auto *trash = dialog->findChild<QPushButton *>(u"trashButton"_s);
        sawButton = trash != nullptr;
        if (pressTrash && trash)
            trash->click();
        else
            dialog->reject();
    });
    FileDialogChooser chooser;
    FolderChooserRequest request;
    request.startDirectory = m_home->path();
    // trashButton asks the chooser to add the button.
    request.trashButton = true;
    if (withWindow)
        request.parent = &window;
    // Rejecting the dialog gives nullopt. The Trash button gives a folder at once, without a
    // choice in the dialog.
    const std::optional<QString> chosen = chooser.chooseFolder(request);
    QVERIFY(sawButton);
    QCOMPARE(parent, withWindow ? &window : nullptr);
    QCOMPARE(chosen.has_value(), pressTrash);
    if (pressTrash) {
        // The answer is Folder::trash(), and it lies under the temporary home rather than the
        // user's real one.
        QCOMPARE(*chosen, Folder::trash());
        QVERIFY(chosen->startsWith(m_home->path()));
    }
}

// Creates the QApplication and runs the test slots.
QTEST_MAIN(TestFileDialogChooser)
#include "tst_filedialogchooser.moc"
