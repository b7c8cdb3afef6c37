// "Restore Last Check…" as the user meets it: the items the last check moved, all chosen; some
// chosen, Restore, and the report says per item what came back and what could not; what was put
// back is not offered again; without anything to put back the dialog says so.

#include "CheckSuite.h"
#include "RestoreDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using Fixtures::ageRule;

// CheckSuite provides makeHome, path, run, options, m_home and m_database, which these tests use.
class TestRestoreDialog : public QObject, protected CheckSuite
{
    Q_OBJECT

private:
    // Two items go to the Trash, one into the "Moved To" folder "Old"; tmp files are deleted.
    void checkThreeItems(bool alsoDelete = false)
    {
        // All four files are created every time, even when only Tmp is checked.
        Fixtures::makeFile(path(u"Desktop/a.txt"_s), "a");
        Fixtures::makeFile(path(u"Desktop/b.txt"_s), "b");
        Fixtures::makeFile(path(u"Downloads/c.pdf"_s), "c");
        Fixtures::makeFile(path(u"Tmp/d.tmp"_s), "d");
        QDir().mkpath(path(u"Old"_s));
        // Downloads carries an action setting and a Moved To folder, so c.pdf goes to Old while
        // Desktop's files go to the Trash.
        Database::Folders folders{
            Fixtures::folder(path(u"Desktop"_s), m_home->path(), {ageRule(0, Rule::Days)}),
            Fixtures::folder(path(u"Downloads"_s), m_home->path(), {ageRule(0, Rule::Days)},
                             {{TheActionKey, PlistValue::integer(2, 4)},
                              {TheMoveToFolderKey, PlistValue::string(path(u"Old"_s))}})};
        // With alsoDelete the list is replaced, not extended. Only Tmp is checked and its file is
        // deleted, leaving nothing to put back.
        if (alsoDelete)
            folders = {Fixtures::folder(path(u"Tmp"_s), m_home->path(), {ageRule(0, Rule::Days)},
                                        {{TheActionKey, PlistValue::integer(1, 4)}})};
        QVERIFY(Fixtures::writeDatabase(m_database, folders));
        // A real check run, whose record the dialog reads later.
        const auto checked = run(options());
        QVERIFY2(checked.ok(), qPrintable(checked.error()));
    }

    // Returns null unless exactly one row has the name, so a duplicated row fails the test just as
    // a missing one would.
    static QTreeWidgetItem *row(const RestoreDialog &dialog, const QString &name)
    {
        const QList<QTreeWidgetItem *> found = dialog.list()->findItems(name, Qt::MatchExactly, 0);
        return found.size() == 1 ? found.first() : nullptr;
    }

    static void snap(QWidget *widget, const QString &name)
    {
        // Screenshots are taken only when this variable is set; otherwise the widget is never
        // shown.
        const QString folder = qEnvironmentVariable("TIDEWICK_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        widget->show();
        // Lets the window lay out and paint before it is grabbed.
        QTest::qWait(100);
        QVERIFY(widget->grab().save(folder + u'/' + name + u".png"_s));
    }

private slots:
    // A fresh home before every test slot keeps one test's checks from reaching another.
    void init() { QVERIFY(makeHome()); }

    void restoresTheChosenItems()
    {
        checkThreeItems();
        FileOps ops;
        RestoreDialog dialog(m_database, ops);
        // Only the three items that were moved are listed, and all start checked.
        QCOMPARE(dialog.list()->topLevelItemCount(), 3);
        QTreeWidgetItem *a = row(dialog, u"a.txt"_s);
        QTreeWidgetItem *b = row(dialog, u"b.txt"_s);
        QTreeWidgetItem *c = row(dialog, u"c.pdf"_s);
        QVERIFY(a && b && c);
        for (QTreeWidgetItem *item : {a, b, c})
            QCOMPARE(item->checkState(0), Qt::Checked);
        // Column 1 is where the item was, with the home shown as ~, and column 2 is where it went.
        QCOMPARE(a->text(1), u"~/Desktop"_s);
        QCOMPARE(a->text(2), u"the Trash"_s);
        QCOMPARE(c->text(2), u"~/Old"_s);
        QVERIFY(dialog.restoreButton()->isEnabled());
        snap(&dialog, u"restore-last-check"_s);

        // Two of three chosen; meanwhile a.txt left the Trash, and c.pdf's old name was taken.
        b->setCheckState(0, Qt::Unchecked);
        // Removing the Trash copy makes a.txt fail to come back. The new c.pdf forces the restored
        // file onto another name.
        QVERIFY(QFile::remove(path(u".local/share/Trash/files/a.txt"_s)));
        Fixtures::makeFile(path(u"Downloads/c.pdf"_s), "newer");
        QTest::mouseClick(dialog.restoreButton(), Qt::LeftButton);

        // Two items are chosen and one comes back: c.pdf counts as put back under its new name,
        // and a.txt does not.
        QCOMPARE(dialog.heading(), u"1 of 2 items were put back."_s);
        // There is one line per chosen item, so b.txt, which was not chosen, is not mentioned.
        QCOMPARE(dialog.report().split(u'\n'),
                 QStringList({u"“c.pdf” is back in ~/Downloads as “c 2.pdf”, because its name was taken."_s,
                              u"“a.txt” could not be put back: it is no longer in the Trash."_s}));
        QVERIFY(dialog.list()->isHidden());
        QVERIFY(dialog.restoreButton()->isHidden());
        snap(&dialog, u"restore-last-check-report"_s);
        // The newer file keeps its name, and the restored one gets " 2" before its extension.
        QCOMPARE(Fixtures::readAll(path(u"Downloads/c.pdf"_s)), QByteArray("newer"));
        QCOMPARE(Fixtures::readAll(path(u"Downloads/c 2.pdf"_s)), QByteArray("c"));
        QVERIFY(!QFileInfo::exists(path(u"Desktop/b.txt"_s))); // not chosen: still in the Trash
        QCOMPARE(Fixtures::readAll(path(u".local/share/Trash/files/b.txt"_s)), QByteArray("b"));

        // What came back is not offered again; with nothing chosen there is nothing to restore.
        RestoreDialog again(m_database, ops);
        // A new dialog reads the record again. c.pdf has left it, while a.txt and b.txt remain.
        QCOMPARE(again.list()->topLevelItemCount(), 2);
        QVERIFY(row(again, u"a.txt"_s) && row(again, u"b.txt"_s));
        for (int i = 0; i < again.list()->topLevelItemCount(); ++i)
            again.list()->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        // Restore is off while no row is checked.
        QVERIFY(!again.restoreButton()->isEnabled());
    }

    // Each row names a setup step and the start of the expected heading. startsWith leaves the end
    // of the last-check sentences open.
    void saysWhenThereIsNothingToPutBack_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("heading");
        QTest::newRow("no check yet")
            << QString() << u"There is nothing to put back: no check has removed anything yet."_s;
        QTest::newRow("everything put back")
            << u"restore"_s << u"There is nothing to put back: the last check"_s;
        QTest::newRow("deleted for good only")
            << u"delete"_s << u"There is nothing to put back: the last check"_s;
        QTest::newRow("damaged record") << u"damage"_s << u"The record of the last check cannot be read"_s;
    }

    void saysWhenThereIsNothingToPutBack()
    {
        QFETCH(QString, before);
        QFETCH(QString, heading);
        if (before == u"restore"_s) {
            checkThreeItems();
            // Putting everything back empties the record before the dialog opens.
            QVERIFY(CheckRun::restoreLast(m_database, {}).ok());
        } else if (before == u"delete"_s) {
            checkThreeItems(true);
        } else if (before == u"damage"_s) {
            // Overwrites the check record with text that cannot be read as one.
            Fixtures::makeFile(Journal::pathFor(m_database), "not a journal\n");
        }
        FileOps ops;
        RestoreDialog dialog(m_database, ops);
        QVERIFY2(dialog.heading().startsWith(heading), qPrintable(dialog.heading()));
        QVERIFY(dialog.list()->isHidden());
        // In every case only the heading is left: the list and the Restore button are both hidden.
        QVERIFY(dialog.restoreButton()->isHidden());
    }
};

QTEST_MAIN(TestRestoreDialog)
#include "tst_restoredialog.moc"
