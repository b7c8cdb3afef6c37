#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

// A plain window that shows a page of the help book, used when the desktop has no browser to
// show it in. One window serves every page.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    void setPage(const QUrl &url);
    QUrl page() const;

    // Shows the page in the one help window, making it when needed. While an alert waits for an
    // answer the window belongs to the alert, so that it can be read and scrolled meanwhile.
    static HelpWindow *showPage(const QUrl &url);

private:
    QTextBrowser *m_browser;
};
