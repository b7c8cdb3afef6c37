#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The help book: HTML pages in the bundle's Resources/help. Every help number of an alert names a
// page of its own ("503.html"); index.html is the table of contents. An anchor without a page of
// its own is looked for in index.html.
class HelpBook
{
public:
    // Opens an address; answers whether it could.
    using Opener = std::function<bool(const QUrl &url)>;

    explicit HelpBook(const QString &folder);

    QString folder() const { return m_folder; }
    // The page for an anchor ("503"), or the contents for an empty anchor.
    QUrl urlForAnchor(const QString &anchor) const;

    // Shows the page: in the desktop's browser by default, else in a help window of our own.
    bool open(const QString &anchor) const;
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    // The opener used when none is set.
    static bool openWithDesktop(const QUrl &url);

private:
    QString m_folder;
    Opener m_opener;
};
