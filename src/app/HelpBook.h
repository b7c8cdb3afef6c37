#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// The help book: HTML pages in the bundle's Resources/help. Every help number of an alert names a
// page of its own ("503.html"); index.html is the table of contents. An anchor without a page of
// its own is looked for in index.html.
//
// A translated book lies in a subfolder named by its language ("help/sv"), with the same file names
// and anchors; it is read when the user interface is in that language, and a page it lacks is taken
// from the English book.
class HelpBook
{
public:
    // Opens an address; answers whether it could.
    using Opener = std::function<bool(const QUrl &url)>;

    struct Page
    {
        QString file;  // the file name inside the book's folder ("503.html")
        QString title; // the page's <title>
        QString text;  // what the page says, without its markup
    };

    // The book in the user interface's language (Translations::language()).
    explicit HelpBook(const QString &folder);
    HelpBook(const QString &folder, const QString &language);

    // The folder of the book in the chosen language, and the path of one of its pages there (or in
    // the English book when the translation lacks it).
    QString folder() const { return m_folder; }
    QString pathOf(const QString &file) const;
    // The page for an anchor ("503"), or the contents for an empty anchor.
    QUrl urlForAnchor(const QString &anchor) const;

    // Shows the page: in Tidewick's help window unless another opener is set.
    bool open(const QString &anchor) const;
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    // Every page, in the order of the contents: index.html, the pages it links to in the order it
    // names them, then any others by name. Read once and kept.
    const QList<Page> &pages() const;
    // The pages that hold every word of the query (capitals ignored), the best match first: words
    // in the title count most, then how often the words occur.
    QList<Page> search(const QString &query) const;

    // The title of a page, and its text without markup (entities decoded, blanks collapsed).
    static QString titleOf(const QString &html);
    static QString plainText(const QString &html);

private:
    QString m_folder;
    QString m_english;
    Opener m_opener;
    mutable std::shared_ptr<const QList<Page>> m_pages;
};
