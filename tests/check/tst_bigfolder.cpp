// A folder of 100,000 files: listed one entry at a time and planned in bounded memory, then
// checked for real, its items recorded, read back and counted again at the next check.

#include "CheckSuite.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

long peakKilobytes()
{
    struct rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

constexpr int Files = 100000;

int entriesIn(const QString &folder)
{
    int count = 0;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot); it.hasNext(); it.next())
        ++count;
    return count;
}

} // namespace

class TestBigFolder : public QObject, protected CheckSuite
{
    Q_OBJECT

private:
    QString m_watched;

    CheckRun::Options options(const QDateTime &now, bool dryRun) const
    {
        CheckRun::Options o;
        o.databasePath = m_database;
        o.home = m_home->path();
        o.now = now;
        o.dryRun = dryRun;
        return o;
    }

    void writeFolder(const std::shared_ptr<Rule> &rule)
    {
        QVERIFY(Fixtures::writeDatabase(
            m_database, {Fixtures::folder(m_watched, m_home->path(), {rule},
                                          {{TheDeepCheckingKey, PlistValue::boolean(true)}})}));
    }

private slots:
    void initTestCase()
    {
        // A memory-backed folder where there is one: making and removing 100,000 files on a
        // disk is slow and not what is measured.
        const QString shm = u"/dev/shm"_s;
        const QString parent = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
        QVERIFY(makeHome(parent));
        m_watched = m_home->filePath(u"Big"_s);
        QDir().mkpath(m_watched + u"/sub"_s);
        const QByteArray folder = QFile::encodeName(m_watched);
        for (int i = 0; i < Files; ++i) {
            // Some in a subfolder, so that the walk goes through more than one folder.
            const QByteArray name = folder + (i % 10 == 0 ? "/sub/file " : "/file ") + QByteArray::number(i);
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
    }

    void listingAndPlanningInBoundedMemory()
    {
        constexpr long BoundKilobytes = 200 * 1024;
        const long before = peakKilobytes();
        QElapsedTimer timer;
        timer.start();
        // A record for every item that stays...
        writeFolder(Fixtures::nameRule(u"999"_s, 3));
        const auto few = CheckRun::run(options(m_now, true));
        QVERIFY2(few.ok(), qPrintable(few.error()));
        QCOMPARE(few->itemsRemoved, Files / 1000);
        // ... and an action planned for every item.
        writeFolder(Fixtures::ageRule(0, Rule::Days));
        const auto all = CheckRun::run(options(m_now, true));
        QVERIFY(all.ok());
        QCOMPARE(all->itemsRemoved, Files);
        const long growth = peakKilobytes() - before;
        qInfo("Two dry runs over %d files: %lld ms, peak memory grew by %ld MB.", Files, timer.elapsed(),
              growth / 1024);
        QCOMPARE(entriesIn(m_watched), Files - Files / 10 + 1); // nothing moved (the files and "sub")
        if (Sanitized)
            QSKIP("The memory bound is not measured under AddressSanitizer (its quarantine keeps freed "
                  "memory).");
        QVERIFY2(growth < BoundKilobytes, qPrintable(u"%1 MB"_s.arg(growth / 1024)));
    }

    void recordingEveryItem()
    {
        writeFolder(Fixtures::nameRule(u"999"_s, 3));
        const long before = peakKilobytes();
        QElapsedTimer timer;
        timer.start();
        const auto first = CheckRun::run(options(m_now, false));
        QVERIFY2(first.ok(), qPrintable(first.error()));
        QCOMPARE(first->itemsRemoved, Files / 1000);
        const auto second = CheckRun::run(options(m_now.addDays(1), false));
        QVERIFY2(second.ok(), qPrintable(second.error()));
        QCOMPARE(second->itemsRemoved, 0);
        qInfo("Two checks recording %d items: %lld ms, peak memory grew by %ld MB (mostly the database's "
              "archive).",
              Files, timer.elapsed(), (peakKilobytes() - before) / 1024);

        const Database::Folders stored = Fixtures::readDatabase(m_database, m_home->path());
        QCOMPARE(stored[0]->items()->size(), Files - Files / 1000);
        for (const qsizetype i : {qsizetype(0), qsizetype(12345), qsizetype(99899)})
            QCOMPARE(stored[0]->items()->at(i)->hits(), 1u);
        QCOMPARE(entriesIn(m_home->filePath(u".local/share/Trash/files"_s)), Files / 1000);
    }
};

QTEST_GUILESS_MAIN(TestBigFolder)
#include "tst_bigfolder.moc"
