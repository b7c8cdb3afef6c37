/*
 * Lets the user put back items that the last check moved. load reads the journal for the database
 * path, asks Restorer which entries can be restored, and lists them all checked, with each row
 * carrying its entry number under NumberRole. When there is nothing to list, the heading says why.
 * restore collects the checked numbers and runs Restorer::restore with a deadline for giving up
 * while a check is running. It then hides the list and shows a heading and one line per item from
 * describe. Both endings go through showOnlyClose, after which the dialog offers only Close and
 * the Restore button is gone.
 */
#include "RestoreDialog.h"

#include "Paths.h"

#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// How long Restore waits for a check that is running before it gives up.
constexpr int LockWaitMs = 3000;
// Item data role that holds the journal entry number in column 0; chosen reads it back.
constexpr int NumberRole = Qt::UserRole;

// Decodes the raw path with the local file-name encoding and keeps the last component, so
// /a/b/c.txt gives c.txt.
QString fileName(const QByteArray &path)
{
    return QFileInfo(QFile::decodeName(path)).fileName();
}

QString folderOf(const QByteArray &path)
{
    // The path's parent folder, shortened by Paths::abbreviated and written with native
    // separators.
    return QDir::toNativeSeparators(Paths::abbreviated(QFileInfo(QFile::decodeName(path)).path()));
}

// Where the check put an item, as the user knows the place.
QString placeOf(Journal::Kind kind, const QByteArray &where)
{
    // Items in the Trash show the words "the Trash" rather than a path inside it.
    return kind == Journal::Kind::Trash ? RestoreDialog::tr("the Trash") : folderOf(where);
}

} // namespace

RestoreDialog::RestoreDialog(const QString &databasePath, FileOps &ops, QWidget *parent)
    : QDialog(parent)
    , m_databasePath(databasePath)
    , m_ops(ops)
    , m_heading(new QLabel(this))
    , m_list(new QTreeWidget(this))
    , m_report(new QPlainTextEdit(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Cancel, this))
    , m_restore(m_buttons->addButton(tr("Restore"), QDialogButtonBox::AcceptRole))
{
    setObjectName(QStringLiteral("restoreLastCheck"));
    setWindowTitle(tr("Restore Last Check"));
    m_heading->setWordWrap(true);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({tr("Name"), tr("Was in"), tr("Is now in"), tr("Removed")});
    // The last column does not stretch. With Interactive sections, all widths come from
    // resizeColumnToContents in load, or from the user.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_report->setReadOnly(true);
    // Shown only after a restore, and only when there are report lines.
    m_report->hide();
    m_restore->setDefault(true);
    m_list->setAccessibleName(tr("Items the last check moved"));
    m_list->setAccessibleDescription(
        tr("Check the items to put back; Space checks or unchecks the selected one"));
    m_report->setAccessibleName(tr("What was put back"));
    m_report->setAccessibleDescription(
        tr("One line for each item: put back, put back under a new name, or why not"));
    m_restore->setAccessibleDescription(tr("Put the checked items back where they were"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_report, 1);
    layout->addWidget(m_buttons);

    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_restore, &QPushButton::clicked, this, &RestoreDialog::restore);
    // Every check or uncheck re-evaluates whether Restore can be pressed.
    connect(m_list, &QTreeWidget::itemChanged, this, &RestoreDialog::updateRestoreButton);
    resize(720, 360);
    // Filled last, once the widgets and connections exist.
    load();
}

QString RestoreDialog::heading() const
{
    return m_heading->text();
}

QString RestoreDialog::report() const
{
    return m_report->toPlainText();
}

void RestoreDialog::load()
{
    const Result<Journal::Contents> contents = Journal::read(Journal::pathFor(m_databasePath));
    std::vector<Journal::Entry> entries;
    // Restorable entries are asked for only when the journal could be read.
    if (contents)
        entries = Restorer::restorable(*contents);
    // Three cases lead here: the journal cannot be read, it has no entries, or none of its entries
    // can be restored. Each sets its own heading and leaves only Close.
    if (!contents || entries.empty()) {
        m_heading->setText(!contents
                               ? tr("The record of the last check cannot be read: %1").arg(contents.error())
                           : contents->entries.empty()
                               ? tr("There is nothing to put back: no check has removed anything yet.")
                               : tr("There is nothing to put back: the last check moved nothing to the "
                                    "Trash or to a “Moved To” folder that is still there to restore."));
        showOnlyClose();
        return;
    }
    // The check's start time in the local zone and the locale's short format. The same text fills
    // every row's Removed column.
    const QString when = QLocale().toString(contents->began.toLocalTime(), QLocale::ShortFormat);
    m_heading->setText(
        tr("The last check, on %1, moved these items. Choose the ones to put back where they were; an item "
           "whose name is taken there meanwhile comes back under a new name.")
            .arg(when));
    // Signals are blocked while rows are added and checked, so itemChanged does not call
    // updateRestoreButton once per row. It is called once after the loop instead.
    m_list->blockSignals(true);
    for (const Journal::Entry &entry : entries) {
        auto *item = new QTreeWidgetItem(
            m_list, {fileName(entry.source), folderOf(entry.source), placeOf(entry.kind, entry.where), when});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
        item->setData(0, NumberRole, entry.number);
        item->setToolTip(0, QDir::toNativeSeparators(QFile::decodeName(entry.source)));
        // Full paths go in the tooltips, because the columns show only the name and an abbreviated
        // folder.
        item->setToolTip(2, QDir::toNativeSeparators(QFile::decodeName(entry.where)));
    }
    m_list->blockSignals(false);
    for (int column = 0; column < m_list->columnCount(); ++column)
        m_list->resizeColumnToContents(column);
    updateRestoreButton();
}

QSet<int> RestoreDialog::chosen() const
{
    QSet<int> numbers;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        // Only fully checked rows count; each one gives the journal entry number stored under
        // NumberRole.
        if (item->checkState(0) == Qt::Checked)
            numbers.insert(item->data(0, NumberRole).toInt());
    }
    return numbers;
}

void RestoreDialog::updateRestoreButton()
{
    // Restore is disabled while no row is checked.
    m_restore->setEnabled(!chosen().isEmpty());
}

void RestoreDialog::restore()
{
    const QSet<int> numbers = chosen();
    if (numbers.isEmpty())
        return;
    // The timer starts here. Restorer calls the lambda to ask whether to stop waiting, and the
    // answer becomes true once 3000 ms have passed.
    const QDeadlineTimer deadline(LockWaitMs);
    // The restore runs synchronously, so a busy cursor shows until Restorer returns.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    const Result<Restorer::Report> done =
        Restorer::restore(m_databasePath, m_ops, numbers, [&] { return deadline.hasExpired(); });
    QGuiApplication::restoreOverrideCursor();

    QStringList lines;
    if (!done) {
        // A failure after the deadline has passed is reported as a check that is still running;
        // any other failure shows Restorer's own error.
        m_heading->setText(deadline.hasExpired()
                               ? tr("Nothing was put back: a check of your folders is running. Try again "
                                    "when it has ended.")
                               : tr("Nothing was put back: %1").arg(done.error()));
    } else {
        const int restored = done->restoredCount();
        const int asked = int(done->items.size());
        // For example, 2 restored of 5 asked gives "2 of 5 items were put back."
        m_heading->setText(restored == asked ? tr("Everything you chose was put back.")
                           : restored == 0   ? tr("Nothing could be put back.")
                                             : tr("%1 of %2 items were put back.").arg(restored).arg(asked));
        for (const Restorer::ItemReport &item : done->items)
            lines << describe(item);
    }
    // On failure lines is empty, so the report stays hidden.
    m_report->setPlainText(lines.join(u'\n'));
    m_report->setVisible(!lines.isEmpty());
    showOnlyClose();
}

void RestoreDialog::showOnlyClose()
{
    m_list->hide();
    // Laid out again by the box, which shows every button it holds: taken out of it.
    m_buttons->setStandardButtons(QDialogButtonBox::Close);
    m_buttons->removeButton(m_restore); // which leaves it without a parent
    // Reparented so the dialog still owns it, and hidden so it does not show up as a loose child
    // widget.
    m_restore->setParent(this);
    m_restore->hide();
}

QString RestoreDialog::describe(const Restorer::ItemReport &item)
{
    const QString name = fileName(item.source);
    const QString was = folderOf(item.source);
    QString line;
    // Each outcome has its own sentence. The outcomes about the place the item was moved to name
    // that place through placeOf.
    switch (item.outcome) {
    case Restorer::Outcome::Restored: line = tr("“%1” is back in %2.").arg(name, was); break;
    case Restorer::Outcome::RestoredRenamed:
        line = tr("“%1” is back in %2 as “%3”, because its name was taken.")
                   .arg(name, was, fileName(item.restoredAs));
        break;
    case Restorer::Outcome::AlreadyRestored: line = tr("“%1” was put back already.").arg(name); break;
    case Restorer::Outcome::DeletedForGood:
        line = tr("“%1” was deleted for good and cannot be put back.").arg(name);
        break;
    case Restorer::Outcome::NoLongerThere:
        line = tr("“%1” could not be put back: it is no longer in %2.")
                   .arg(name, placeOf(item.kind, item.where));
        break;
    case Restorer::Outcome::AnotherItem:
        line = tr("“%1” could not be put back: another item has taken its place in %2.")
                   .arg(name, placeOf(item.kind, item.where));
        break;
    case Restorer::Outcome::FolderNotMade:
        line =
            tr("“%1” could not be put back: its folder %2 is gone and cannot be made again.").arg(name, was);
        break;
    case Restorer::Outcome::MoveFailed:
        line = tr("“%1” could not be put back: %2.").arg(name, item.detail);
        break;
    case Restorer::Outcome::CutShort:
        line = tr("“%1” was being moved when the check stopped; look for it in %2.")
                   .arg(name, QDir::toNativeSeparators(QFile::decodeName(item.where)));
        break;
    }
    // A journal problem is added after the sentence for any outcome.
    if (!item.journalProblem.isEmpty())
        line += u' ' + tr("(It may be offered again: %1)").arg(item.journalProblem);
    return line;
}
