// The platform services the application adds: termination signals turned into a quit request,
// one running instance per user and home folder, and the help book's pages.

#include "AppTestSupport.h"
#include "HelpBook.h"
#include "SignalHandler.h"
#include "SingleInstance.h"

#include <QSignalSpy>

#include <csignal>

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
};

void TestAppServices::signalsBecomeRequests_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestAppServices::signalsBecomeRequests()
{
    QFETCH(int, number);
    SignalHandler handler;
    QVERIFY(handler.isActive());
    QSignalSpy requested(&handler, &SignalHandler::terminationRequested);

    QCOMPARE(::raise(number), 0); // the process lives on: the handler only takes note

    QTRY_COMPARE(requested.size(), 1);
    QCOMPARE(requested.constFirst().constFirst().toInt(), number);
}

void TestAppServices::secondInstanceActivatesFirst()
{
    TemporaryHome home;
    SingleInstance first;
    QVERIFY(first.claim());
    QVERIFY(first.isListening());
    QVERIFY(SingleInstance::serverName().startsWith(home.filePath(u".run/"_s)));
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    SingleInstance second;
    QVERIFY(!second.claim());
    QVERIFY(!second.isListening());
    QTRY_COMPARE(activated.size(), 1);
}

void TestAppServices::staleSocketIsTakenOver()
{
    TemporaryHome home;
    // A socket file nobody listens on, as a crashed instance leaves it.
    QVERIFY(writeBytes(SingleInstance::serverName(), QByteArray()));
    SingleInstance instance;
    QVERIFY(instance.claim());
    QVERIFY(instance.isListening());
}

void TestAppServices::instancesOfOtherHomesDoNotMeet()
{
    auto firstHome = std::make_unique<TemporaryHome>();
    SingleInstance first;
    QVERIFY(first.claim());
    const QString firstName = SingleInstance::serverName();
    TemporaryHome secondHome;
    QVERIFY(SingleInstance::serverName() != firstName);
    SingleInstance second;
    QVERIFY(second.claim());
}

void TestAppServices::helpPages_data()
{
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("fragment");
    for (const char *number : {"503", "504", "505", "506", "507", "510", "511", "512"})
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
    const HelpBook book(u"" TIDEWICK_SOURCE_DIR "/resources/help"_s);
    const QUrl url = book.urlForAnchor(anchor);
    QCOMPARE(url.fileName(), page);
    QCOMPARE(url.fragment(), fragment);
    QVERIFY(QFileInfo::exists(url.toLocalFile()));
    // Every page names its help number as an anchor and explains more than a line.
    if (page != u"index.html"_s) {
        const QString text = QString::fromUtf8(readBytes(url.toLocalFile()));
        QVERIFY(text.contains(u"<a name=\"%1\">"_s.arg(anchor)));
        QVERIFY(text.size() > 800);
    }
}

QTEST_GUILESS_MAIN(TestAppServices)
#include "tst_appservices.moc"
