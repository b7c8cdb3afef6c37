/*
 * Reads the help book from disk and answers questions about it. The translated folder is used only
 * when it holds index.html, and pathOf and urlForAnchor fall back to the English folder page by
 * page. pages() reads every page once into a cached list of titles and plain text, and search()
 * ranks that list. open() turns an anchor into a URL and hands it to the opener, or to HelpWindow
 * when none is set.
 */
#include "HelpBook.h"

#include "HelpWindow.h"
#include "Translations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString readPage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The named entities the pages use; anything else numeric is decoded by number.
QString entity(const QString &name)
{
    static const QHash<QString, QString> named{{QStringLiteral("amp"), QStringLiteral("&")},
                                               {QStringLiteral("lt"), QStringLiteral("<")},
                                               {QStringLiteral("gt"), QStringLiteral(">")},
                                               {QStringLiteral("quot"), QStringLiteral("\"")},
                                               {QStringLiteral("apos"), QStringLiteral("'")},
                                               {QStringLiteral("nbsp"), QStringLiteral(" ")},
                                               {QStringLiteral("ndash"), QStringLiteral("\u2013")},
                                               {QStringLiteral("mdash"), QStringLiteral("\u2014")},
                                               {QStringLiteral("minus"), QStringLiteral("\u2212")},
                                               {QStringLiteral("hellip"), QStringLiteral("\u2026")},
                                               {QStringLiteral("rsaquo"), QStringLiteral("\u203a")}};
    // Numeric references are read as hexadecimal after "#x" ("#x41" gives 65, "A") and as decimal
    // otherwise. Zero, numbers past the Unicode range and digits that do not parse give an empty
    // string.
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.startsWith(QStringLiteral("#x"), Qt::CaseInsensitive)
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok);
        const char32_t point = char32_t(code);
        return ok && code > 0 && code <= 0x10FFFF ? QString::fromUcs4(&point, 1) : QString();
    }
    // A name not in the table becomes a blank.
    return named.value(name, QStringLiteral(" "));
}

QString decodeEntities(const QString &text)
{
    static const QRegularExpression reference(QStringLiteral("&(#?[A-Za-z0-9]+);"));
    QString out;
    qsizetype from = 0;
    // Text between matches is copied as it stands, each match is replaced by its decoding, and the
    // tail after the last match is appended: "a &amp; b" becomes "a & b".
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += entity(m.captured(1));
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

// The pages index.html links to, in the order it names them.
QStringList linkedPages(const QString &html)
{
    // No quote, hash, colon or slash may come before ".html", so only pages beside index.html
    // count. Links such as "http:..." and "sub/x.html" are skipped, while "503.html#top" still
    // yields "503.html".
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#:/]+\\.html)"));
    QStringList files;
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString file = it.next().captured(1);
        if (!files.contains(file))
            files.append(file);
    }
    return files;
}

} // namespace

HelpBook::HelpBook(const QString &folder)
    : HelpBook(folder, Translations::language())
{ }

HelpBook::HelpBook(const QString &folder, const QString &language)
    : m_folder(folder)
    , m_english(folder)
{
    // An empty language, or a subfolder without index.html, leaves the book on the English folder,
    // so m_folder then equals m_english.
    const QString translated = folder + u'/' + language;
    if (!language.isEmpty() && QFileInfo::exists(translated + QStringLiteral("/index.html")))
        m_folder = translated;
}

QUrl HelpBook::urlForAnchor(const QString &anchor) const
{
    // For anchor "503" the translated 503.html is tried first, then the English one. With neither,
    // index.html is returned with the fragment "#503", so the anchor is looked for in the
    // contents.
    if (!anchor.isEmpty()) {
        for (const QString &folder : {m_folder, m_english}) {
            const QString page = folder + u'/' + anchor + QStringLiteral(".html");
            if (QFileInfo::exists(page))
                return QUrl::fromLocalFile(page);
        }
    }
    QUrl contents = QUrl::fromLocalFile(m_folder + QStringLiteral("/index.html"));
    if (!anchor.isEmpty())
        contents.setFragment(anchor);
    return contents;
}

bool HelpBook::open(const QString &anchor) const
{
    const QUrl url = urlForAnchor(anchor);
    // A set opener gets every URL, even one whose file is missing; only the built-in window checks
    // for the file first.
    if (m_opener)
        return m_opener(url);
    // The book is ours and always at hand, so it is shown in our own window: handing a local file
    // to the desktop fails (with a warning on standard error) wherever no launcher is set up, and
    // a browser would offer neither the contents nor the search.
    if (!QFileInfo::exists(url.toLocalFile()))
        return false;
    HelpWindow::showPage(*this, url);
    return true;
}

QString HelpBook::pathOf(const QString &file) const
{
    const QString page = m_folder + u'/' + file;
    // Without a translation the path is returned unchecked. Otherwise a file the translation lacks
    // is taken from the English folder.
    return m_folder == m_english || QFileInfo::exists(page) ? page : m_english + u'/' + file;
}

const QList<HelpBook::Page> &HelpBook::pages() const
{
    // The list is built on the first call and kept in the mutable m_pages, so later calls return
    // the same list.
    if (m_pages)
        return *m_pages;
    QStringList order{QStringLiteral("index.html")};
    for (const QString &file : linkedPages(readPage(pathOf(QStringLiteral("index.html")))))
        if (!order.contains(file))
            order.append(file);
    for (const QString &folder : {m_folder, m_english})
        for (const QString &file :
             QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
            if (!order.contains(file))
                order.append(file);
    auto pages = std::make_shared<QList<Page>>();
    for (const QString &file : std::as_const(order)) {
        const QString path = pathOf(file);
        // A name that resolves to no regular file is dropped from the list.
        if (!QFileInfo(path).isFile())
            continue;
        const QString html = readPage(path);
        pages->append({file, titleOf(html), plainText(html)});
    }
    m_pages = pages;
    return *m_pages;
}

QList<HelpBook::Page> HelpBook::search(const QString &query) const
{
    // The query is case-folded and split on collapsed blanks, so a blank query finds nothing.
    const QStringList words = query.simplified().toCaseFolded().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    struct Hit
    {
        qsizetype score;
        qsizetype order;
    };
    QList<Hit> hits;
    const QList<Page> &all = pages();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString title = all.at(i).title.toCaseFolded();
        const QString text = all.at(i).text.toCaseFolded();
        qsizetype score = 0;
        // A page is left out when any word is missing from both its text and its title. Each word
        // scores its occurrences in the text, substrings included, plus 1000 when the title holds
        // it. A page titled "Alert sounds" whose text has "alert" three times and "sound" twice
        // scores 3 + 1000 + 2 + 1000 = 2005.
        for (const QString &word : words) {
            const qsizetype found = text.count(word);
            if (found == 0 && !title.contains(word)) {
                score = -1;
                break;
            }
            score += found + (title.contains(word) ? 1000 : 0);
        }
        if (score >= 0)
            hits.append({score, i});
    }
    // The sort is stable, so pages with equal scores keep their contents order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.score > b.score; });
    QList<Page> found;
    for (const Hit &hit : std::as_const(hits))
        found.append(all.at(hit.order));
    return found;
}

QString HelpBook::titleOf(const QString &html)
{
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    // The first <title> is taken, across line breaks and in any case; a page without one gets an
    // empty title.
    return decodeEntities(title.match(html).captured(1)).simplified();
}

QString HelpBook::plainText(const QString &html)
{
    static const QRegularExpression head(QStringLiteral("<head>.*?</head>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.remove(head);
    // Tags become blanks, so "<p>a</p><p>b</p>" gives "a b", not "ab". Entities are decoded only
    // after the tags are gone, so a decoded "&lt;" cannot be read as a tag.
    text.replace(tag, QStringLiteral(" "));
    return decodeEntities(text).simplified();
}
