/*
 * Shows the quit question as a message box: createBox builds and fills it, runQuitSheet runs it
 * modally, and codeFor turns the button it was closed with into one of the sheet's three codes.
 * The box is read and deleted only if its window did not take it along.
 */
#include "QuitSheetDialog.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

QMessageBox *QuitSheetDialog::createBox(QWidget *window)
{
    auto *box = new QMessageBox(window);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(QStringLiteral("Tidewick"));
    box->setText(tr("Do you want to save the changes you made to the folder list?"));
    box->setInformativeText(tr("Your changes will be lost if you don't save them."));
    QPushButton *save = box->addButton(tr("Save and Quit"), QMessageBox::AcceptRole);
    QPushButton *cancel = box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    box->addButton(tr("Don't Save"), QMessageBox::DestructiveRole);
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    // Window-modal blocks only the window; without one (a null parent) the box blocks the whole
    // application.
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    return box;
}

int QuitSheetDialog::codeFor(const QMessageBox &box)
{
    QAbstractButton *pressed = box.clickedButton();
    if (!pressed)
        return Cancel;
    // Any role but accept or destructive counts as Cancel.
    switch (box.buttonRole(pressed)) {
    case QMessageBox::AcceptRole: return SaveAndQuit;
    case QMessageBox::DestructiveRole: return DontSave;
    default: return Cancel;
    }
}

int QuitSheetDialog::runQuitSheet(QObject *window)
{
    // The box belongs to the window; should the window go while the box runs, so does the box.
    const QPointer<QMessageBox> box = createBox(qobject_cast<QWidget *>(window));
    box->exec();
    if (!box)
        return Cancel;
    const int code = codeFor(*box);
    delete box;
    return code;
}
