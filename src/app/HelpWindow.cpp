/*
 * Builds and runs the help window: a side list under a search field, and a page browser with back,
 * forward and contents buttons. showPage keeps one window in a static pointer and makes it anew
 * under the active modal alert when needed. The side list shows either the book's contents or the
 * search hits, depending on whether the search text is blank. Each row stores its file name, so
 * openListed can resolve it through HelpBook::pathOf. Link clicks come to followLink instead of
 * the browser, and every page change goes through pageChanged, which refreshes the title, the note
 * and the selection.
 */
#include "HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The text and tip also serve as the button's accessible name and description.
QToolButton *navigationButton(QWidget *parent, QStyle::StandardPixmap icon, const QString &text,
                              const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setText(text);
    button->setToolTip(tip);
    button->setAccessibleName(text);
    button->setAccessibleDescription(tip);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

// Pictures wider than the page at the window's first size are shown scaled down smoothly; the
// text browser would draw them at full size, past the page's edge.
class PageBrowser : public QTextBrowser
{
public:
    static constexpr int PictureWidth = 560;

    using QTextBrowser::QTextBrowser;

    // Only image resources are changed, and only when their bytes decode as an image; anything
    // else is returned as loaded. A picture 1200 pixels wide comes back 560 wide with its height
    // scaled in proportion, while one 400 wide is returned unscaled.
    QVariant loadResource(int type, const QUrl &name) override
    {
        const QVariant loaded = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::ImageResource)
            return loaded;
        QImage image;
        if (!image.loadFromData(loaded.toByteArray()))
            return loaded;
        return image.width() > PictureWidth ? image.scaledToWidth(PictureWidth, Qt::SmoothTransformation)
                                            : image;
    }
};

bool isWebAddress(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

HelpWindow::HelpWindow(const HelpBook &book, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_book(book)
    , m_browser(new PageBrowser(this))
    , m_search(new QLineEdit(this))
    , m_list(new QListWidget(this))
    , m_found(new QLabel(this))
    , m_note(new QLabel(this))
    , m_back(navigationButton(this, QStyle::SP_ArrowBack, tr("Back"), tr("Go back to the page shown before")))
    , m_forward(navigationButton(this, QStyle::SP_ArrowForward, tr("Forward"), tr("Go forward again")))
    , m_home(navigationButton(this, QStyle::SP_DirHomeIcon, tr("Contents"), tr("Show the help's first page")))
{
    setWindowTitle(tr("Tidewick Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Web links go to the desktop only when browserAvailable finds a program. On a desktop without
    // one, followLink gets false and shows its note.
    m_external = [](const QUrl &url) { return browserAvailable() && QDesktopServices::openUrl(url); };

    // The browser does not follow links itself. Every click goes to followLink, which opens local
    // pages, hands web pages on and reports the rest.
    m_browser->setOpenLinks(false);
    m_browser->setAccessibleName(tr("Help page"));
    m_search->setPlaceholderText(tr("Search the help"));
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(tr("Search the help"));
    m_search->setAccessibleDescription(
        tr("Lists the pages that hold every word typed; Enter opens the first."));
    m_list->setAccessibleName(tr("Help pages"));
    m_list->setWordWrap(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_found->setWordWrap(true);
    // The count of found pages shows only during a search.
    m_found->hide();
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_note->hide();
    // Both buttons stay off until the browser reports history through the connections below.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    auto *side = new QWidget(this);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(6, 6, 0, 6);
    sideLayout->addWidget(m_search);
    sideLayout->addWidget(m_found);
    sideLayout->addWidget(m_list, 1);

    auto *main = new QWidget(this);
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 6, 6, 6);
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(m_home);
    bar->addStretch(1);
    mainLayout->addLayout(bar);
    mainLayout->addWidget(m_browser, 1);
    mainLayout->addWidget(m_note);

    auto *split = new QSplitter(this);
    split->addWidget(side);
    split->addWidget(main);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 600});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
    setTabOrder(m_search, m_list);
    // The filter sees the search field's key presses before the line edit does.
    m_search->installEventFilter(this);
    setTabOrder(m_list, m_browser);

    // Alt+Left and Alt+Right wherever the focus is, the search field included.
    auto *back = new QAction(this);
    back->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)});
    auto *forward = new QAction(this);
    forward->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_Forward)});
    addActions({back, forward});
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);

    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    // Contents is the empty anchor, which gives index.html in the chosen language.
    connect(m_home, &QToolButton::clicked, this, [this] { setPage(m_book.urlForAnchor(QString())); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::pageChanged);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.trimmed().isEmpty())
            listContents();
        else
            listFound(text);
    });
    // With a blank field, Enter opens the selected contents row. With a query it opens row 0, the
    // best match, whichever row is selected.
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { openListed(m_search->text().trimmed().isEmpty() ? m_list->currentRow() : 0); });
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { openListed(m_list->row(item)); });
    // A single click opens the page, as activation does.
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { openListed(m_list->row(item)); });

    // The list is filled before any page is set, so no row is selected yet; pageChanged selects
    // one once a page loads.
    listContents();
    resize(920, 640);
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Down from the search field goes on into the pages found, as in a search box's own list.
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_list->count() > 0) {
        // The event is consumed, so the line edit does not act on Down too. With no current row,
        // the first row is selected.
        m_list->setFocus();
        if (m_list->currentRow() < 0)
            m_list->setCurrentRow(0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HelpWindow::setPage(const QUrl &url)
{
    m_browser->setSource(url);
}

QUrl HelpWindow::page() const
{
    return m_browser->source();
}

bool HelpWindow::browserAvailable()
{
    // Qt's desktop services take the first of these that is a program in PATH and warn when none
    // is; a desktop session without any has nothing to show a web page with.
    for (const char *variable : {"DEFAULT_BROWSER", "BROWSER"}) {
        // A variable counts only when it names a program found in PATH.
        const QString named = qEnvironmentVariable(variable);
        if (!named.isEmpty() && !QStandardPaths::findExecutable(named).isEmpty())
            return true;
    }
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    // Next come the launchers and browsers Qt tries, with the desktop's own tool added for KDE or
    // GNOME.
    QStringList programs{QStringLiteral("xdg-open")};
    if (desktop.contains(QLatin1String("KDE")))
        programs.append(QStringLiteral("kfmclient"));
    if (desktop.contains(QLatin1String("GNOME")))
        programs.append(QStringLiteral("gnome-open"));
    programs += {QStringLiteral("google-chrome"), QStringLiteral("firefox"), QStringLiteral("mozilla"),
                 QStringLiteral("opera")};
    for (const QString &program : std::as_const(programs))
        if (!QStandardPaths::findExecutable(program).isEmpty())
            return true;
    return false;
}

void HelpWindow::followLink(const QUrl &link)
{
    // Relative links are resolved against the page shown, so "503.html" clicked in
    // help/sv/index.html names help/sv/503.html.
    const QUrl url = m_browser->source().resolved(link);
    if (url.isLocalFile()) {
        if (QFileInfo(url.toLocalFile()).isFile()) {
            setPage(url);
            return;
        }
        // A local link to a missing file leaves the current page in place and shows a note.
        m_note->setText(tr("The page %1 is missing from the help.").arg(url.fileName()));
    } else if (isWebAddress(url)) {
        // A successful hand-over hides any earlier note. A failed one, or no opener at all, leaves
        // a note naming the address.
        if (m_external && m_external(url)) {
            m_note->hide();
            return;
        }
        m_note->setText(tr("No web browser is set up on this desktop to open %1.").arg(url.toString()));
    } else {
        // Other schemes, such as mailto, only get the note.
        m_note->setText(tr("The help cannot open %1.").arg(url.toString()));
    }
    m_note->show();
}

void HelpWindow::pageChanged(const QUrl &url)
{
    // Called while the browser takes the page, before source() names it.
    m_note->hide();
    // A page without a title, or titled as the book itself, gives the plain book name rather than
    // "Tidewick Help – Tidewick Help".
    const QString title = m_browser->documentTitle().simplified();
    const QString book = tr("Tidewick Help");
    setWindowTitle(title.isEmpty() || title == book ? book : tr("%1 \u2013 Tidewick Help").arg(title));
    // Only the contents list follows the page shown; during a search the hits and their selection
    // stay as they are.
    if (m_search->text().trimmed().isEmpty()) {
        const QString file = url.fileName();
        for (int row = 0; row < m_list->count(); ++row)
            if (m_list->item(row)->data(Qt::UserRole).toString() == file)
                m_list->setCurrentRow(row);
    }
}

void HelpWindow::listContents()
{
    m_list->clear();
    m_found->hide();
    for (const HelpBook::Page &page : m_book.pages()) {
        auto *item = new QListWidgetItem(page.title.isEmpty() ? page.file : page.title, m_list);
        item->setData(Qt::UserRole, page.file);
        // Marks the row of the page already shown, if there is one.
        if (page.file == this->page().fileName())
            m_list->setCurrentItem(item);
    }
}

void HelpWindow::listFound(const QString &query)
{
    m_list->clear();
    const QList<HelpBook::Page> found = m_book.search(query);
    for (const HelpBook::Page &page : found) {
        auto *item = new QListWidgetItem(page.title.isEmpty() ? page.file : page.title, m_list);
        item->setData(Qt::UserRole, page.file);
    }
    // The best match is preselected, so Enter and Down start from it.
    if (!found.isEmpty())
        m_list->setCurrentRow(0);
    m_found->setText(found.isEmpty()     ? tr("No page holds \u201c%1\u201d.").arg(query.simplified())
                     : found.size() == 1 ? tr("1 page found.")
                                         : tr("%1 pages found.").arg(found.size()));
    m_found->show();
}

void HelpWindow::openListed(int row)
{
    // Row -1, as when nothing is selected, gives no item and opens nothing.
    QListWidgetItem *item = m_list->item(row);
    if (!item)
        return;
    // The stored file name goes through pathOf, so a page the translation lacks opens in English.
    setPage(QUrl::fromLocalFile(m_book.pathOf(item->data(Qt::UserRole).toString())));
}

HelpWindow *HelpWindow::showPage(const HelpBook &book, const QUrl &url)
{
    // The QPointer becomes null once the window is deleted, which WA_DeleteOnClose does after the
    // window closes.
    static QPointer<HelpWindow> window;
    // A window made while a modal alert runs would take no input; it belongs to the alert then.
    QWidget *modal = QApplication::activeModalWidget();
    // The window is reused only while its parent is the present modal alert (or both are null) and
    // it shows the same book folder. Otherwise it is closed, which deletes it, and made anew under
    // the alert.
    if (window && (window->parentWidget() != modal || window->m_book.folder() != book.folder())) {
        window->close();
        window = nullptr;
    }
    if (!window)
        window = new HelpWindow(book, modal);
    window->setPage(url);
    // The window is raised and activated, so an existing one behind other windows comes forward.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
