#pragma once

#include "Journal.h"
#include "Restorer.h"

#include <QDialog>

class FileOps;
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// "Restore Last Check…": lists what the last check moved to the Trash or into a "Moved To"
// folder (from its journal, leaving out what was put back since), one check box each, all on;
// Restore puts the checked items back (Restorer) and the dialog then says, one line per item,
// what came back and what could not, and why. Without anything to put back it says so.
class RestoreDialog : public QDialog
{
    Q_OBJECT

public:
    // ops must outlive the dialog.
    RestoreDialog(const QString &databasePath, FileOps &ops, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    QPushButton *restoreButton() const { return m_restore; }
    // The sentence above the list (or above the report).
    QString heading() const;
    // The report after Restore, one line per item; empty before.
    QString report() const;

    // One line of the report about an item.
    static QString describe(const Restorer::ItemReport &item);

private:
    void load();
    void restore();
    void updateRestoreButton();
    void showOnlyClose();
    QSet<int> chosen() const;

    QString m_databasePath;
    FileOps &m_ops;
    QLabel *m_heading;
    QTreeWidget *m_list;
    QPlainTextEdit *m_report;
    QDialogButtonBox *m_buttons;
    QPushButton *m_restore;
};
