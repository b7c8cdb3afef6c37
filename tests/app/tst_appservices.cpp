// The platform services the application adds: termination signals turned into a quit request,
// one running instance per user and home folder, and the help book: its pages, their links and
// pictures, and its search.

#include "AppTestSupport.h"
#include "HelpBook.h"
#include "SignalHandler.h"
#include "SingleInstance.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;
using namespace AppTest;

class TestAppServices : public QObject
{
    Q_OBJECT

private slots:
    void signalsBecomeRequests_data();
    void signalsBecomeRequests();
    void secondInstanceActivatesFirst();
    void staleSocketIsTakenOver();
    void instancesOfOtherHomesDoNotMeet();
    void helpPages_data();
    void helpPages();
    void helpBookPages_data();
    void helpBookPages();
    void helpSearch_data();
    void helpSearch();
};

void TestAppServices::signalsBecomeRequests_data()
{
    QTest::addColumn<int>("number");
    // Each of the three signals must arrive as terminationRequested, carrying its own number.
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestAppServices::signalsBecomeRequests()
{
    QFETCH(int, number);
    // The handler exists before raise, so the signal is caught instead of taking its default
    // action, which for these three ends the process.
    SignalHandler handler;
    QVERIFY(handler.isActive());
    QSignalSpy requested(&handler, &SignalHandler::terminationRequested);

    QCOMPARE(::raise(number), 0); // the process lives on: the handler only takes note

    // The request arrives through the event loop rather than during raise, so the comparison is
    // retried until it holds or times out.
    QTRY_COMPARE(requested.size(), 1);
    QCOMPARE(requested.constFirst().constFirst().toInt(), number);
}

// Every later start reaches the running instance, which alone may connect to its socket and
// takes the socket away when it ends.
void TestAppServices::secondInstanceActivatesFirst()
{
    TemporaryHome home;
    auto first = std::make_unique<SingleInstance>();
    QVERIFY(first->claim());
    QVERIFY(first->isListening());
    // The server name follows the current home: here it lies under .run in the temporary home.
    const QString socket = SingleInstance::serverName();
    QVERIFY(socket.startsWith(home.filePath(u".run/"_s)));
    // Only the owner may use the socket, so all read and write bits for group and others must be
    // clear.
    QCOMPARE(QFileInfo(socket).permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    QSignalSpy activated(first.get(), &SingleInstance::activationRequested);

    // Each of two later starts fails to claim, does not listen, and adds exactly one activation to
    // the first instance's spy.
    for (int start = 1; start <= 2; ++start) {
        SingleInstance later;
        QVERIFY(!later.claim());
        QVERIFY(!later.isListening());
        QTRY_COMPARE(activated.size(), start);
    }
    // Destroying the first instance removes its socket file, so a fresh instance can claim
    // straight away.
    first.reset();
    QVERIFY(!QFileInfo::exists(socket));
    SingleInstance next;
    QVERIFY(next.claim());
}

void TestAppServices::staleSocketIsTakenOver()
{
    TemporaryHome home;
    // A socket file nobody listens on, as a crashed instance leaves it.
    QVERIFY(writeBytes(SingleInstance::serverName(), QByteArray()));
    SingleInstance instance;
    // The claim must succeed and listen even though a file already sits at the socket path.
    QVERIFY(instance.claim());
    QVERIFY(instance.isListening());
}

void TestAppServices::instancesOfOtherHomesDoNotMeet()
{
    // firstHome is kept alive while secondHome is made, so both homes exist at once, and
    // serverName changes as soon as secondHome exists.
    auto firstHome = std::make_unique<TemporaryHome>();
    SingleInstance first;
    QVERIFY(first.claim());
    const QString firstName = SingleInstance::serverName();
    TemporaryHome secondHome;
    QVERIFY(SingleInstance::serverName() != firstName);
    SingleInstance second;
    // The second claim succeeds while the first instance still listens, because the two names
    // differ.
    QVERIFY(second.claim());
}

void TestAppServices::helpPages_data()
{
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("fragment");
    // Each numbered anchor has a page of the same number. An empty anchor gives index.html, and an
    // anchor without a page lands on index.html with the anchor kept as the fragment, so 999 gives
    // index.html#999.
    for (const char *number : {"503", "504", "505", "506", "507", "510", "511", "512", "513"})
        QTest::newRow(number) << QString::fromLatin1(number) << QString::fromLatin1(number) + u".html"_s
                              << QString();
    QTest::newRow("contents") << QString() << u"index.html"_s << QString();
    QTest::newRow("no page of its own") << u"999"_s << u"index.html"_s << u"999"_s;
}

void TestAppServices::helpPages()
{
    QFETCH(QString, anchor);
    QFETCH(QString, page);
    QFETCH(QString, fragment);
    // The help folder is read from the source tree, not from a built bundle.
    const HelpBook book(u"" TIDEWICK_SOURCE_DIR "/resources/help"_s);
    const QUrl url = book.urlForAnchor(anchor);
    QCOMPARE(url.fileName(), page);
    QCOMPARE(url.fragment(), fragment);
    QVERIFY(QFileInfo::exists(url.toLocalFile()));
    // Every page names its help number as an anchor and explains more than a line.
    if (page != u"index.html"_s) {
        const QString text = QString::fromUtf8(readBytes(url.toLocalFile()));
        // For 503.html, for example, the page must contain <a name="503">; 800 characters of raw
        // HTML is the bound used for "more than a line".
        QVERIFY(text.contains(u"<a name=\"%1\">"_s.arg(anchor)));
        QVERIFY(text.size() > 800);
    }
}

// Every page of the book as a reader meets it: titled as it is headed (the help window's title
// comes from it) without saying the title twice, styled by the shared sheet, with every link and
// picture there, in words that fit this desktop, and a message page leading on to its task.
void TestAppServices::helpBookPages_data()
{
    QTest::addColumn<QString>("file");
    const QDir book(u"" TIDEWICK_SOURCE_DIR "/resources/help"_s);
    // Rows come from listing the folder, so any HTML page added later is checked too; the named
    // task pages are required before any row is made.
    const QStringList files = book.entryList({u"*.html"_s}, QDir::Files);
    for (const char *task :
         {"getting-started.html", "rules.html", "actions.html", "schedule.html", "client.html",
          "checking.html", "database.html", "never-touched.html", "troubleshooting.html"})
        QVERIFY2(files.contains(QLatin1String(task)), task);
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << file;
}

void TestAppServices::helpBookPages()
{
    QFETCH(QString, file);
    const QString folder = u"" TIDEWICK_SOURCE_DIR "/resources/help"_s;
    const QString html = QString::fromUtf8(readBytes(folder + u'/' + file));
    const QString title = HelpBook::titleOf(html);
    QVERIFY(!title.isEmpty());
    // The lazy (.*?) stops at the first </h1>, and group 2 takes everything after it, across line
    // breaks because of DotMatchesEverythingOption.
    static const QRegularExpression heading(u"<h1>(.*?)</h1>(.*)"_s,
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch h1 = heading.match(html);
    QVERIFY(h1.hasMatch());
    QCOMPARE(HelpBook::plainText(h1.captured(1)), title);
    const QString after = HelpBook::plainText(h1.captured(2));
    // A trailing full stop is dropped from the title before comparing, so a title "Rules." still
    // catches body text starting "rules are", whatever the case.
    QVERIFY2(!after.startsWith(title.chopped(title.endsWith(u'.') ? 1 : 0), Qt::CaseInsensitive),
             "the page repeats its title");
    QVERIFY(html.contains(u"<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\">"_s));

    // The character class stops at #, a quote or a colon, so links with a scheme and links that
    // are only a fragment never match, while for "page.html#part" only page.html is captured.
    static const QRegularExpression target(u"(?:href|src)=\"([^\"#:]+)(?:#[^\"]*)?\""_s);
    QStringList tasks;
    for (auto it = target.globalMatch(html); it.hasNext();) {
        const QString linked = it.next().captured(1);
        const QFileInfo info(folder + u'/' + linked);
        QVERIFY2(info.isFile(), qPrintable(linked + u" is missing"_s));
        // Pictures must stay under 160 KiB, that is 163840 bytes.
        if (linked.endsWith(u".png"_s))
            QVERIFY2(info.size() < 160 * 1024, qPrintable(linked + u" is too large"_s));
        // Message pages are named by number, so task pages are the HTML links that start with no
        // digit and are not the contents page.
        if (linked.endsWith(u".html"_s) && !linked.front().isDigit() && linked != u"index.html"_s)
            tasks.append(linked);
    }
    static const QRegularExpression numbered(u"^\\d+\\.html$"_s);
    // A numbered page fails unless it links to at least one task page.
    if (numbered.match(file).hasMatch())
        QVERIFY2(!tasks.isEmpty(), "a message page leads on to the task it belongs to");

    const QString text = HelpBook::plainText(html);
    // \b keeps the listed names from matching inside longer words, and the word found becomes the
    // failure message.
    static const QRegularExpression foreign(u"\\b(TextEdit|Finder|Bummer)\\b"_s);
    QVERIFY2(!foreign.match(text).hasMatch(), qPrintable(foreign.match(text).captured()));
}

void TestAppServices::helpSearch_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("among");
    QTest::addColumn<QString>("first");
    // among lists files that must be in the results, not all of them. An empty among demands no
    // results at all, and first, when set, must be the leading result.
    QTest::newRow("one word") << u"crontab"_s << QStringList{u"503.html"_s, u"schedule.html"_s} << QString();
    QTest::newRow("title words first")
        << u"Moved To"_s << QStringList{u"actions.html"_s} << u"actions.html"_s;
    QTest::newRow("capitals and blanks ignored")
        << u"  DOWNLOADS   in PROGRESS "_s << QStringList{u"never-touched.html"_s} << QString();
    QTest::newRow("a command's name") << u"Check Now"_s << QStringList{u"checking.html"_s} << QString();
    // Every word must match, so adding a word that no page contains leaves nothing.
    QTest::newRow("every word") << u"crontab xylophone"_s << QStringList{} << QString();
    QTest::newRow("nothing") << u" "_s << QStringList{} << QString();
}

void TestAppServices::helpSearch()
{
    QFETCH(QString, query);
    QFETCH(QStringList, among);
    QFETCH(QString, first);
    const HelpBook book(u"" TIDEWICK_SOURCE_DIR "/resources/help"_s);
    QStringList found;
    for (const HelpBook::Page &page : book.search(query))
        found.append(page.file);
    for (const QString &file : among)
        QVERIFY2(found.contains(file), qPrintable(found.join(u' ')));
    if (among.isEmpty())
        QCOMPARE(found, QStringList());
    if (!first.isEmpty())
        QCOMPARE(found.constFirst(), first);
    // The contents: index.html first, then the pages in the order index.html names them.
    QCOMPARE(book.pages().constFirst().file, u"index.html"_s);
    QCOMPARE(book.pages().at(1).file, u"getting-started.html"_s);
    // Every HTML file in the folder must appear among the pages, with none left out and none
    // counted twice.
    QCOMPARE(book.pages().size(), QDir(book.folder()).entryList({u"*.html"_s}).size());
}

QTEST_GUILESS_MAIN(TestAppServices)
#include "tst_appservices.moc"
