/*
 * Shows a dry run of the next check for one folder. PreviewRun does the work and reports through
 * three signals. rowsReady batches are appended to PreviewModel, progress counts go to the
 * progress label, and finished reaches showResult, which writes the summary, fills the notes and
 * emits previewFinished. The table shows the model through a QSortFilterProxyModel that sorts on
 * PreviewModel::SortRole. setFolder stops any run and clears the pane, startPreview clears it and
 * starts a run, and updateButtons sets Preview and Cancel from whether a folder is set and a run
 * is going.
 */
#include "PreviewPane.h"

#include "Folder.h"
#include "PreviewModel.h"
#include "PreviewRun.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

PreviewPane::PreviewPane(QWidget *parent)
    : QWidget(parent)
    , m_run(new PreviewRun(this))
    , m_model(new PreviewModel(this))
    , m_proxy(new QSortFilterProxyModel(this))
    , m_preview(new QPushButton(tr("Preview"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
    , m_progress(new QLabel(this))
    , m_error(new QLabel(this))
    , m_notesButton(new QToolButton(this))
    , m_notes(new QListWidget(this))
    , m_table(new QTableView(this))
{
    m_preview->setObjectName(QStringLiteral("preview"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_progress->setObjectName(QStringLiteral("progress"));
    m_error->setObjectName(QStringLiteral("error"));
    m_notesButton->setObjectName(QStringLiteral("notesButton"));
    m_notes->setObjectName(QStringLiteral("notes"));
    m_table->setObjectName(QStringLiteral("previewItems"));
    m_preview->setAccessibleDescription(tr("List what the next check would do now, changing nothing"));
    m_cancel->setAccessibleDescription(tr("Stop the preview"));
    m_notesButton->setAccessibleDescription(tr("Show or hide the entries the preview could not look at"));
    m_notes->setAccessibleName(tr("Notes"));
    m_notes->setAccessibleDescription(tr("Entries the preview could not look at, and downloads left alone"));
    m_table->setAccessibleName(tr("Items the next check would act on"));
    m_table->setAccessibleDescription(tr("Each item, what would happen to it, and why"));

    auto *intro = new QLabel(
        tr("What the next check would do with this folder's items now. Nothing is changed."), this);
    intro->setWordWrap(true);
    m_error->setWordWrap(true);
    // Made selectable so the error text can be copied.
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until showResult receives an error; reset hides it again.
    m_error->hide();

    // The notes (entries that could not be read, downloads left alone) fold away: they matter
    // now and then, and there may be many.
    m_notesButton->setCheckable(true);
    m_notesButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Points right while the notes are folded; the toggled handler below turns it down when they
    // open.
    m_notesButton->setArrowType(Qt::RightArrow);
    m_notesButton->setAutoRaise(true);
    // Stays hidden while there are no notes; showResult shows it only when the list is not empty.
    m_notesButton->hide();
    // Capped at about six lines of text, so a font height of 16 pixels gives 96 pixels; longer
    // lists scroll.
    m_notes->setMaximumHeight(fontMetrics().height() * 6);
    m_notes->hide();
    connect(m_notesButton, &QToolButton::toggled, this, [this](bool open) {
        m_notesButton->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_notes->setVisible(open);
    });

    m_proxy->setSourceModel(m_model);
    // Sorts on the data the model gives for SortRole rather than on the displayed text, and text
    // comparisons ignore case.
    m_proxy->setSortRole(PreviewModel::SortRole);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_table->setModel(m_proxy);
    m_table->setSortingEnabled(true);
    // In the order found until a header is clicked; unsorted, a batch of rows is appended cheaply.
    m_table->sortByColumn(-1, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // Fixed row heights: a table of 100,000 rows never measures them.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Only the item column stretches. The other columns keep the widths set when the first rows
    // arrive.
    m_table->horizontalHeader()->setSectionResizeMode(PreviewModel::ItemColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setHighlightSections(false);

    auto *controls = new QHBoxLayout;
    controls->addWidget(m_preview);
    controls->addWidget(m_cancel);
    controls->addWidget(m_progress, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(controls);
    layout->addWidget(m_error);
    layout->addWidget(m_notesButton);
    layout->addWidget(m_notes);
    layout->addWidget(m_table, 1);

    connect(m_preview, &QPushButton::clicked, this, &PreviewPane::startPreview);
    connect(m_cancel, &QPushButton::clicked, this, &PreviewPane::cancelPreview);
    connect(m_run, &PreviewRun::rowsReady, this, [this](const QList<PreviewRow> &rows) {
        // Checked before appending: reset clears the model, so it is empty only for the first
        // batch of a run.
        const bool first = m_model->rowCount() == 0;
        m_model->appendRows(rows);
        // Sized once to what the first rows hold, so the actions and reasons can be read; later
        // batches leave the widths (and the user's) alone.
        if (first && !rows.isEmpty()) {
            for (int column : {PreviewModel::ActionColumn, PreviewModel::ReasonColumn,
                               PreviewModel::SizeColumn, PreviewModel::ModifiedColumn})
                m_table->resizeColumnToContents(column);
        }
    });
    connect(m_run, &PreviewRun::progress, this,
            [this](qsizetype listed, qsizetype) { showProgress(listed); });
    connect(m_run, &PreviewRun::finished, this, &PreviewPane::showResult);

    // Sets the starting state. No folder is set yet, so both Preview and Cancel are disabled.
    updateButtons();
}

PreviewPane::~PreviewPane()
{
    // Before the model and the labels go: nothing is delivered to them any more.
    m_run->stop();
}

void PreviewPane::setFolder(std::shared_ptr<const Folder> folder)
{
    // Stopped first, so no batch for the old folder reaches the model after reset has cleared it.
    m_run->stop();
    m_folder = std::move(folder);
    reset();
    updateButtons();
}

bool PreviewPane::isRunning() const
{
    return m_run->isRunning();
}

void PreviewPane::startPreview()
{
    // The Preview button is disabled without a folder, but the slot can still be called directly.
    if (!m_folder)
        return;
    // Clears the previous run's rows, notes and messages before the new run can add any.
    reset();
    m_run->start(*m_folder);
    // Shows a count of 0 at once, before the first progress signal arrives.
    showProgress(0);
    updateButtons();
}

void PreviewPane::cancelPreview()
{
    m_run->cancel();
    // Disabled at once so it cannot be pressed twice. Preview stays disabled until showResult
    // calls updateButtons.
    m_cancel->setEnabled(false);
}

void PreviewPane::reset()
{
    m_model->clear();
    m_progress->clear();
    m_error->clear();
    m_error->hide();
    m_notes->clear();
    m_notesButton->setChecked(false);
    m_notesButton->hide();
}

void PreviewPane::showProgress(qsizetype listed)
{
    // QLocale groups the digits, so 12345 shows as 12,345 in an English locale.
    m_progress->setText(tr("Looking through %1 items...").arg(QLocale().toString(listed)));
}

void PreviewPane::showResult(bool cancelled, const QString &error, qsizetype listed, qsizetype matched,
                             const QStringList &notes)
{
    const QString count = QLocale().toString(listed);
    // An error takes precedence over cancellation and over the counts. Only the error label shows,
    // and the progress line is cleared.
    if (!error.isEmpty()) {
        m_progress->clear();
        m_error->setText(error);
        m_error->show();
    } else if (cancelled) {
        m_progress->setText(
            tr("Stopped after looking through %1 items; the rows found so far are shown.").arg(count));
    } else if (matched == 0) {
        m_progress->setText(tr("Nothing in this folder meets its rules now."));
    } else {
        // Singular and plural are separate strings. For example, 3 matched of 1200 listed reads
        // "act on 3 items of 1,200".
        m_progress->setText(
            matched == 1
                ? tr("The next check would act on 1 item of %1.").arg(count)
                : tr("The next check would act on %1 items of %2.").arg(QLocale().toString(matched), count));
    }
    // Notes are added in every outcome, including errors and cancellations.
    m_notes->addItems(notes);
    m_notesButton->setText(notes.size() == 1 ? tr("1 note") : tr("%1 notes").arg(notes.size()));
    // With no notes the button stays hidden, and the list stays folded because reset unchecked the
    // button.
    m_notesButton->setVisible(!notes.isEmpty());
    updateButtons();
    emit previewFinished();
}

void PreviewPane::updateButtons()
{
    const bool running = m_run->isRunning();
    // Preview needs a folder and no run in progress; Cancel is enabled exactly while a run is
    // going.
    m_preview->setEnabled(m_folder && !running);
    m_cancel->setEnabled(running);
}
