#include "HelpWindow.h"

#include <QApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_browser(new QTextBrowser(this))
{
    setWindowTitle(tr("Tidewick Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(560, 520);
}

void HelpWindow::setPage(const QUrl &url)
{
    m_browser->setSource(url);
}

QUrl HelpWindow::page() const
{
    return m_browser->source();
}

HelpWindow *HelpWindow::showPage(const QUrl &url)
{
    static QPointer<HelpWindow> window;
    // A window made while a modal alert runs would take no input; it belongs to the alert then.
    QWidget *modal = QApplication::activeModalWidget();
    if (window && window->parentWidget() != modal) {
        window->close();
        window = nullptr;
    }
    if (!window)
        window = new HelpWindow(modal);
    window->setPage(url);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
