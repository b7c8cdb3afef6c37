/*
 * A separate top-level window that shows an update message and its release notes, with Close and
 * Download buttons; Download is only passed on through downloadRequested. Its frame is saved in
 * the settings as "x y width height" under frameKey(), and on first showing it is restored from
 * there or else centred on the main window's screen. Saving starts only once placeFirstTime() has
 * run, so the size set while building does not overwrite a saved frame. showPanel() is a separate
 * application-modal message box that blocks until dismissed.
 */
#include "UpdateWindow.h"

#include "Settings.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

// A null parent with Qt::Window makes this its own window, not one inside the main window; the
// main window is kept only for placement and as the parent of message boxes.
UpdateWindow::UpdateWindow(Settings &settings, QWidget *mainWindow)
    : QWidget(nullptr, Qt::Window)
    , m_settings(settings)
    , m_mainWindow(mainWindow)
    , m_info(new QLabel(this))
    , m_notes(new QPlainTextEdit(this))
    , m_download(new QPushButton(tr("Download"), this))
{
    setObjectName(QStringLiteral("upd"));
    setWindowTitle(tr("A New Version of Tidewick"));
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setWordWrap(true);
    // Plain text format keeps a message with markup characters from being read as rich text.
    m_info->setTextFormat(Qt::PlainText);
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_notes->setObjectName(QStringLiteral("notes"));
    // The notes come from the network: shown as text, never as markup.
    m_notes->setReadOnly(true);
    m_download->setObjectName(QStringLiteral("dwnl"));
    m_download->setDefault(true);
    m_download->setToolTip(tr("Open the download page in your web browser"));
    auto *close = new QPushButton(tr("Close"), this);

    auto *heading = new QLabel(tr("Release notes:"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(m_download);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(m_info);
    layout->addSpacing(6);
    layout->addWidget(heading);
    layout->addWidget(m_notes, 1);
    layout->addLayout(buttons);
    resize(520, 380);

    connect(m_download, &QPushButton::clicked, this, &UpdateWindow::downloadRequested);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::Close, this), &QShortcut::activated, this, &QWidget::close);
}

void UpdateWindow::showPanel(PanelKind kind, const QString &title, const QString &message,
                             const QString &button)
{
    // The box gets exactly one button, in the accept role, so exec() returns only once that button
    // is pressed or the box is dismissed.
    QMessageBox panel(kind == PanelKind::Warning ? QMessageBox::Warning : QMessageBox::Information,
                      QStringLiteral("Tidewick"), title, QMessageBox::NoButton, m_mainWindow);
    panel.setWindowModality(Qt::ApplicationModal);
    panel.setInformativeText(message);
    panel.addButton(button, QMessageBox::AcceptRole);
    panel.exec();
}

void UpdateWindow::showUpdate(const QString &message, const QString &releaseNotes)
{
    m_info->setText(message);
    m_notes->setPlainText(releaseNotes);
    // Placement happens only once; after that the window reopens wherever the user last left it.
    if (!m_placed)
        placeFirstTime();
    show();
    raise();
    activateWindow();
}

void UpdateWindow::placeFirstTime()
{
    // Set first, so that the setGeometry() or move() below already lets keepFrame() save, and the
    // final keepFrame() writes the chosen frame.
    m_placed = true;
    const QStringList frame = m_settings.stringForKey(frameKey()).split(u' ', Qt::SkipEmptyParts);
    // A saved "100 80 520 380" is restored as it stands; a frame with a part that does not parse,
    // a side of 100 or less, or a centre off every screen falls through to centring.
    if (frame.size() == 4) {
        bool ok[4];
        const QRect kept(frame[0].toInt(&ok[0]), frame[1].toInt(&ok[1]), frame[2].toInt(&ok[2]),
                         frame[3].toInt(&ok[3]));
        // Only where it can still be seen (the screens may have changed since).
        const QScreen *screen = QGuiApplication::screenAt(kept.center());
        if (ok[0] && ok[1] && ok[2] && ok[3] && kept.width() > 100 && kept.height() > 100 && screen) {
            setGeometry(kept);
            return;
        }
    }
    // With the default 520×380 on a 1920×1080 area at the origin, the top-left lands at about
    // (700, 350).
    const QScreen *screen = m_mainWindow ? m_mainWindow->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    keepFrame();
}

void UpdateWindow::keepFrame()
{
    // Moves and resizes before the first placement, such as resize() in the constructor, would
    // otherwise replace a saved frame before it is read.
    if (!m_placed)
        return;
    const QRect frame = geometry();
    m_settings.setString(
        frameKey(),
        QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
}

void UpdateWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    keepFrame();
}

void UpdateWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    keepFrame();
}
