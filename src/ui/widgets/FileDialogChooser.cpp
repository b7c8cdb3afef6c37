/*
 * Runs a modal, non-native, folder-only QFileDialog built from a FolderChooserRequest and turns
 * its outcome into an optional path. The request gives the parent, the title, the start directory
 * and whether a Trash button is added. That button's handler records the Trash path in a local and
 * accepts the dialog, and the recorded path then wins over the dialog's own selection. Cancelling,
 * or accepting with nothing selected, gives std::nullopt.
 */
#include "FileDialogChooser.h"

#include "Folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QPushButton>

std::optional<QString> FileDialogChooser::chooseFolder(const FolderChooserRequest &request)
{
    QFileDialog dialog(qobject_cast<QWidget *>(request.parent.data()));
    dialog.setObjectName(QStringLiteral("folderChooser"));
    // Qt's own dialog is needed so that layout() is the QGridLayout the Trash button is added to
    // below.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setLabelText(QFileDialog::Accept, QCoreApplication::translate("FileDialogChooser", "Choose"));
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    else
        dialog.setWindowTitle(QCoreApplication::translate("FileDialogChooser", "Choose a Folder"));
    if (!request.startDirectory.isEmpty())
        dialog.setDirectory(request.startDirectory);

    QString trashChosen;
    if (request.trashButton) {
        // The accessory row: the Trash is hidden from most file dialogs, yet it is a folder people
        // want to keep tidy.
        auto *trash =
            new QPushButton(QCoreApplication::translate("FileDialogChooser", "Choose the Trash"), &dialog);
        trash->setObjectName(QStringLiteral("trashButton"));
        trash->setToolTip(QCoreApplication::translate("FileDialogChooser",
                                                      "Watch your Trash folder, to empty it of old items."));
        // Not auto-default, so Enter in the dialog still presses Choose rather than this button.
        trash->setAutoDefault(false);
        QObject::connect(trash, &QPushButton::clicked, &dialog, [&dialog, &trashChosen] {
            const QString folder = Folder::trash();
            // With no Trash folder found the click does nothing and the dialog stays open.
            if (folder.isEmpty())
                return;
            trashChosen = folder;
            dialog.setDirectory(folder);
            // QFileDialog hides done(); the dialog ends as if its Choose button was pressed.
            static_cast<QDialog &>(dialog).done(QDialog::Accepted);
        });
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
            grid->addWidget(trash, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
    }

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    if (!trashChosen.isEmpty())
        return trashChosen;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.constFirst();
}
