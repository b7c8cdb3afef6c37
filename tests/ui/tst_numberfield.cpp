// The number field's own panel, as the user meets it: a message box over the field's window that
// blocks the whole program, with the explanation and one OK button, and the field back at its last
// value once it is closed.

#include "NumberField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

class TestNumberField : public QObject
{
    Q_OBJECT

private slots:
    void rejectedTextIsExplainedOnAPanel();
};

void TestNumberField::rejectedTextIsExplainedOnAPanel()
{
    QWidget window;
    window.setGeometry(200, 150, 600, 400);
    auto *field = new NumberField(302, 0, 23, &window);
    (new QVBoxLayout(&window))->addWidget(field);
    field->setValue(17);
    QSignalSpy changed(field, &NumberField::valueChanged);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QString title;
    QString message;
    QStringList buttons;
    Qt::WindowModality modality = Qt::NonModal;
    QPoint offCentre(9999, 9999);
    QString textWhileShown;
    // Closes the panel once it is up, after looking at it.
    const auto answer = [&] {
        auto *panel = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!panel)
            return false;
        title = panel->text();
        message = panel->informativeText();
        for (QAbstractButton *button : panel->buttons())
            buttons.append(button->text());
        modality = panel->windowModality();
        offCentre = panel->geometry().center() - window.geometry().center();
        textWhileShown = field->text();
        panel->buttons().constFirst()->click();
        return true;
    };
    std::function<void()> poll = [&] {
        if (!answer())
            QTimer::singleShot(20, this, poll);
    };
    QTimer::singleShot(0, this, poll);

    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, u"24"_s);
    QTest::keyClick(field, Qt::Key_Return);

    QCOMPARE(title, u"Please enter a valid number."_s);
    QCOMPARE(message, u"For hours, enter a single number in the range from 0 to 23."_s);
    QCOMPARE(buttons, QStringList{u"OK"_s});
    QCOMPARE(modality, Qt::ApplicationModal);
    QVERIFY2(qAbs(offCentre.x()) <= 2 && qAbs(offCentre.y()) <= 60,
             qPrintable(u"%1,%2"_s.arg(offCentre.x()).arg(offCentre.y())));
    // What was typed stays in view while it is explained, then the last value comes back.
    QCOMPARE(textWhileShown, u"24"_s);
    QCOMPARE(field->text(), u"17"_s);
    QCOMPARE(field->value(), 17);
    QCOMPARE(changed.size(), 0);
}

QTEST_MAIN(TestNumberField)
#include "tst_numberfield.moc"
