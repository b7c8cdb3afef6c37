#pragma once

#include "HelpBook.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

// Tidewick's help window: the page, back and forward, the contents of the book beside it and a
// search field that lists the pages holding the words typed. One window serves every page.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(const HelpBook &book, QWidget *parent = nullptr);

    void setPage(const QUrl &url);
    QUrl page() const;

    // Where links to web pages go; by default the desktop's browser, when there is one.
    void setExternalOpener(HelpBook::Opener opener) { m_external = std::move(opener); }
    // Whether the desktop names a browser to open web addresses with: the same places Qt looks
    // in, so that asking it never ends in a warning on standard error.
    static bool browserAvailable();

    QTextBrowser *browser() const { return m_browser; }
    QLineEdit *searchField() const { return m_search; }
    QListWidget *pageList() const { return m_list; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *forwardButton() const { return m_forward; }
    QLabel *note() const { return m_note; }
    QLabel *foundNote() const { return m_found; }

    // Shows the page in the one help window, making it when needed. While an alert waits for an
    // answer the window belongs to the alert, so that it can be read and scrolled meanwhile.
    static HelpWindow *showPage(const HelpBook &book, const QUrl &url);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followLink(const QUrl &link);
    void pageChanged(const QUrl &url);
    void listContents();
    void listFound(const QString &query);
    void openListed(int row);

    HelpBook m_book;
    HelpBook::Opener m_external;
    QTextBrowser *m_browser;
    QLineEdit *m_search;
    QListWidget *m_list;
    QLabel *m_found;
    QLabel *m_note;
    QToolButton *m_back;
    QToolButton *m_forward;
    QToolButton *m_home;
};
