// The help window as a reader uses it: opened from the help command with no desktop launcher at
// hand (and nothing said on standard error), back and forward by button and by Alt+Left/Right, the
// contents beside the page, the search field, and links to the web.

#include "HelpBook.h"
#include "HelpWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString Book = u"" TIDEWICK_SOURCE_DIR "/resources/help"_s;

QStringList s_messages;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // The offscreen platform the tests run on says what it cannot do for a window (raise it,
    // pass on its size hints); a desktop's platform does not.
    if (QGuiApplication::platformName() == u"offscreen"_s &&
        message.startsWith(u"This plugin does not support"_s))
        return;
    s_messages.append(message);
}

// Everything written to standard error (file descriptor 2, so Qt's own warnings and any library's
// are caught alike) and every Qt message while it lives.
class ErrorCapture
{
public:
    ErrorCapture()
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(recordMessage);
        if (m_file.open()) {
            std::fflush(stderr);
            m_saved = ::dup(2);
            ::dup2(m_file.handle(), 2);
        }
    }
    ~ErrorCapture() { restore(); }

    QString written()
    {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll()) + s_messages.join(u'\n');
    }

private:
    void restore()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
        }
        if (m_previous) {
            qInstallMessageHandler(m_previous);
            m_previous = nullptr;
        }
    }

    QTemporaryFile m_file;
    int m_saved = -1;
    QtMessageHandler m_previous = nullptr;
};

// A desktop with no launcher and no browser: an empty PATH and no browser named.
class NoLauncher
{
public:
    NoLauncher()
    {
        for (const char *name : {"PATH", "BROWSER", "DEFAULT_BROWSER"})
            m_saved.append({name, qgetenv(name)});
        qputenv("PATH", QFile::encodeName(m_empty.path()));
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }
    ~NoLauncher()
    {
        for (const auto &[name, value] : std::as_const(m_saved))
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

private:
    QTemporaryDir m_empty;
    QList<std::pair<const char *, QByteArray>> m_saved;
};

} // namespace

// Takes the addresses given to the desktop, in place of the desktop.
class DesktopStandIn : public QObject
{
    Q_OBJECT

public:
    explicit DesktopStandIn(const QString &scheme)
        : m_scheme(scheme)
    {
        QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopStandIn() override { QDesktopServices::unsetUrlHandler(m_scheme); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }

private:
    QString m_scheme;
};

class TestHelpWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void opensQuietly_data();
    void opensQuietly();
    void backAndForward();
    void contentsFollowThePage();
    void searchLists_data();
    void searchLists();
    void webLinks();
    void screenshot();

private:
    HelpWindow *open(const QString &anchor);
    static QString shown(HelpWindow *window) { return window->page().fileName(); }
    QPointer<HelpWindow> m_window;
};

HelpWindow *TestHelpWindow::open(const QString &anchor)
{
    const HelpBook book(Book);
    m_window = HelpWindow::showPage(book, book.urlForAnchor(anchor));
    return m_window;
}

void TestHelpWindow::cleanup()
{
    delete m_window;
}

void TestHelpWindow::opensQuietly_data()
{
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("contents") << QString() << u"index.html"_s << u"Tidewick Help"_s;
    QTest::newRow("cron table") << u"503"_s << u"503.html"_s
                                << u"Adding Tidewick to the cron table – Tidewick Help"_s;
    QTest::newRow("text application")
        << u"506"_s << u"506.html"_s << u"Unable to open your text application – Tidewick Help"_s;
    QTest::newRow("no page of its own") << u"999"_s << u"index.html"_s << u"Tidewick Help"_s;
}

void TestHelpWindow::opensQuietly()
{
    QFETCH(QString, anchor);
    QFETCH(QString, page);
    QFETCH(QString, title);
    NoLauncher noLauncher;
    // The page is never handed to the desktop, where no launcher may be set up to take it.
    DesktopStandIn desktop(u"file"_s);
    ErrorCapture capture;
    // The help command's own path: the book with no opener set.
    const HelpBook book(Book);
    QVERIFY(book.open(anchor));
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *help = qobject_cast<HelpWindow *>(widget); help && help->isVisible())
            m_window = help;
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(shown(m_window), page);
    QCOMPARE(m_window->windowTitle(), title);
    QCOMPARE(capture.written(), QString());
    QCOMPARE(desktop.opened, QList<QUrl>());
}

void TestHelpWindow::backAndForward()
{
    HelpWindow *window = open(QString());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!window->backButton()->isEnabled());
    // Through a link of the page, as a reader clicks it.
    emit window->browser()->anchorClicked(QUrl(u"getting-started.html"_s));
    QCOMPARE(shown(window), u"getting-started.html"_s);
    emit window->browser()->anchorClicked(QUrl(u"rules.html"_s));
    QCOMPARE(shown(window), u"rules.html"_s);
    QVERIFY(window->backButton()->isEnabled());
    QVERIFY(!window->forwardButton()->isEnabled());

    window->backButton()->click();
    QCOMPARE(shown(window), u"getting-started.html"_s);
    QVERIFY(window->forwardButton()->isEnabled());
    // The keys work wherever the focus is, the search field included.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->searchField()->setFocus();
    QTest::keyClick(window->searchField(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(shown(window), u"index.html"_s);
    QVERIFY(!window->backButton()->isEnabled());
    QTest::keyClick(window->browser(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(shown(window), u"getting-started.html"_s);
    window->forwardButton()->click();
    QCOMPARE(shown(window), u"rules.html"_s);
    QVERIFY(!window->forwardButton()->isEnabled());
    QCOMPARE(window->windowTitle(), u"Rules: which items a folder acts on – Tidewick Help"_s);
}

void TestHelpWindow::contentsFollowThePage()
{
    HelpWindow *window = open(u"507"_s);
    QListWidget *list = window->pageList();
    const QList<HelpBook::Page> pages = HelpBook(Book).pages();
    QCOMPARE(list->count(), pages.size());
    QCOMPARE(list->item(0)->text(), u"Tidewick Help"_s);
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->data(Qt::UserRole).toString(), u"507.html"_s);
    // Choosing a page in the list opens it, and the list marks the page shown.
    const QList<QListWidgetItem *> found =
        list->findItems(u"The schedule: what runs when"_s, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    emit list->itemActivated(found.constFirst());
    QCOMPARE(shown(window), u"schedule.html"_s);
    emit window->browser()->anchorClicked(QUrl(u"index.html"_s));
    QCOMPARE(list->currentRow(), 0);
}

void TestHelpWindow::searchLists_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("note");
    QTest::newRow("a title word first") << u"troubleshooting"_s << u"troubleshooting.html"_s << QString();
    QTest::newRow("capitals ignored") << u"DOT FILES"_s << u"never-touched.html"_s << QString();
    QTest::newRow("every word must be there") << u"crontab marker"_s << QString() << QString();
    QTest::newRow("nothing found") << u"xylophone"_s << QString() << u"No page holds “xylophone”."_s;
}

void TestHelpWindow::searchLists()
{
    QFETCH(QString, query);
    QFETCH(QString, first);
    QFETCH(QString, note);
    HelpWindow *window = open(QString());
    QTest::keyClicks(window->searchField(), query);
    const QList<HelpBook::Page> found = HelpBook(Book).search(query);
    QListWidget *list = window->pageList();
    QCOMPARE(list->count(), found.size());
    QVERIFY(!window->foundNote()->isHidden());
    if (!note.isEmpty())
        QCOMPARE(window->foundNote()->text(), note);
    if (!first.isEmpty())
        QCOMPARE(found.constFirst().file, first);
    // Every page listed holds every word.
    for (const HelpBook::Page &page : found)
        for (const QString &word : query.split(u' '))
            QVERIFY2(page.text.contains(word, Qt::CaseInsensitive) ||
                         page.title.contains(word, Qt::CaseInsensitive),
                     qPrintable(page.file + u" lacks "_s + word));
    // Enter opens the first page found; with none found the page stays.
    QTest::keyClick(window->searchField(), Qt::Key_Return);
    QCOMPARE(shown(window), found.isEmpty() ? u"index.html"_s : found.constFirst().file);
    // Down goes on into the list, where Down and Enter open the next page found.
    if (found.size() > 1) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->searchField()->setFocus();
        QTest::keyClick(window->searchField(), Qt::Key_Down);
        QVERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(shown(window), found.at(1).file);
    }
    // Clearing the field brings the contents back.
    window->searchField()->clear();
    QCOMPARE(list->count(), HelpBook(Book).pages().size());
}

void TestHelpWindow::webLinks()
{
    HelpWindow *window = open(QString());
    QList<QUrl> opened;
    window->setExternalOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    emit window->browser()->anchorClicked(QUrl(u"https://tidewick.example/"_s));
    QCOMPARE(opened, QList<QUrl>{QUrl(u"https://tidewick.example/"_s)});
    QCOMPARE(shown(window), u"index.html"_s);
    // Other addresses are never handed on.
    emit window->browser()->anchorClicked(QUrl(u"ftp://tidewick.example/x"_s));
    QCOMPARE(opened.size(), 1);

    // Without a browser the address is told, quietly.
    NoLauncher noLauncher;
    QVERIFY(!HelpWindow::browserAvailable());
    HelpWindow plain{HelpBook(Book)};
    plain.setPage(HelpBook(Book).urlForAnchor(QString()));
    ErrorCapture capture;
    emit plain.browser()->anchorClicked(QUrl(u"https://tidewick.example/"_s));
    QCOMPARE(capture.written(), QString());
    QVERIFY(!plain.note()->isHidden());
    QVERIFY(plain.note()->text().contains(u"https://tidewick.example/"_s));
    QCOMPARE(shown(&plain), u"index.html"_s);
}

void TestHelpWindow::screenshot()
{
    const QString folder = qEnvironmentVariable("TIDEWICK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("Set TIDEWICK_SCREENSHOT_DIR to save a picture of the window.");
    HelpWindow *window = open(QString());
    window->resize(900, 600);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    emit window->browser()->anchorClicked(QUrl(u"getting-started.html"_s));
    QTest::keyClicks(window->searchField(), u"moved to"_s);
    QTest::qWait(100);
    QDir().mkpath(folder);
    QVERIFY(window->grab().save(folder + u"/help-window.png"_s));
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
