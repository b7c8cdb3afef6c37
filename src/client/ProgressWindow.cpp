#include "ProgressWindow.h"

#include "Paths.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

ProgressWindow::ProgressWindow(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_folder(new QLabel(this))
    , m_item(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(title);
    setObjectName(u"progressWindow"_s);
    m_folder->setObjectName(u"folder"_s);
    m_item->setObjectName(u"item"_s);
    m_bar->setObjectName(u"progress"_s);
    m_cancel->setObjectName(u"cancel"_s);
    m_folder->setText(tr("Reading the folder list…"));
    m_item->setTextFormat(Qt::PlainText);
    m_folder->setTextFormat(Qt::PlainText);
    m_bar->setRange(0, 0); // busy until the first count arrives

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_folder);
    layout->addWidget(m_item);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::cancel);
}

void ProgressWindow::showProgress(qsizetype done, qsizetype total, const QString &currentPath)
{
    const QFileInfo item(currentPath);
    m_folder->setText(tr("Checking %1").arg(Paths::abbreviated(item.path())));
    // A long name must not widen the window; the middle of it goes.
    m_item->setText(m_item->fontMetrics().elidedText(item.fileName(), Qt::ElideMiddle, m_item->width()));
    // QProgressBar counts in int; keep the ratio for very large counts.
    const qsizetype scale =
        total > std::numeric_limits<int>::max() ? total / std::numeric_limits<int>::max() + 1 : 1;
    m_bar->setRange(0, int(total / scale));
    m_bar->setValue(int(done / scale));
}

void ProgressWindow::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // Closing the window while the check runs means Cancel; it closes when the check has stopped.
    event->ignore();
    cancel();
}

void ProgressWindow::closeForGood()
{
    m_closing = true;
    close();
}

void ProgressWindow::cancel()
{
    if (m_cancelling)
        return;
    m_cancelling = true;
    m_cancel->setEnabled(false);
    m_cancel->setText(tr("Stopping…"));
    emit cancelRequested();
}
