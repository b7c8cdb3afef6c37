/*
 * Runs the log-file chooser as a window-modal, non-native save dialog whose Select button passes
 * the chosen file to the request's approve callback before the dialog may close. run blocks in
 * exec and returns 1 with the first selected path written to chosen, or 0 when the dialog is
 * cancelled or ends with nothing selected.
 */
#include "LogFileDialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

class ApprovingDialog : public QFileDialog
{
public:
    ApprovingDialog(QWidget *parent, const LogFileChooser::Request &request)
        : QFileDialog(parent)
        , m_approve(request.approve)
    {
        setWindowTitle(QCoreApplication::translate("LogFileDialog", "Choose the Log File"));
        setOption(QFileDialog::DontUseNativeDialog);
        // The client appends to the log; choosing an existing one replaces nothing.
        setOption(QFileDialog::DontConfirmOverwrite);
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setLabelText(QFileDialog::FileName, QCoreApplication::translate("LogFileDialog", "Log File:"));
        setLabelText(QFileDialog::Accept, QCoreApplication::translate("LogFileDialog", "Select"));
        setNameFilters({QCoreApplication::translate("LogFileDialog", "Log files (*.log)"),
                        QCoreApplication::translate("LogFileDialog", "All files (*)")});
        // The last filter, "All files (*)", starts selected, so existing files without the .log
        // ending are listed too.
        selectNameFilter(nameFilters().constLast());
        setDirectory(request.folder);
        selectFile(request.name);
        // Blocks only the parent window, not the whole application.
        setWindowModality(Qt::WindowModal);
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        // A folder typed or chosen is opened by the dialog itself.
        if (files.isEmpty() || QFileInfo(files.constFirst()).isDir()) {
            QFileDialog::accept();
            return;
        }
        // With no callback any file is taken; a false answer keeps the dialog open for another
        // choice.
        if (!m_approve || m_approve(files.constFirst()))
            QFileDialog::accept();
    }

private:
    std::function<bool(const QString &)> m_approve;
};

} // namespace

int LogFileDialog::run(QObject *window, const Request &request, QString *chosen)
{
    // qobject_cast gives null when window is no widget, and the dialog then has no parent.
    ApprovingDialog dialog(qobject_cast<QWidget *>(window), request);
    // On cancel or an empty selection, chosen is left as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 0;
    if (chosen)
        *chosen = dialog.selectedFiles().constFirst();
    return 1;
}
