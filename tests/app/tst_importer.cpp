// The importer "Dunsgrove", run as the application runs it: from the bundle, with no arguments,
// in a home folder holding the previous version's folder settings.

#include "AppPaths.h"
#include "AppTestSupport.h"
#include "BundleLayout.h"
#include "DatabaseLock.h"
#include "Plist.h"
#include "Rule.h"
#include "Values.h"

#include <QProcess>

using namespace Qt::StringLiterals;
using namespace AppTest;

namespace {

// Runs the built importer as a child process with no arguments and checks what it leaves behind:
// its exit code, its standard output and error, the database file and the import marker. Each test
// gets a fresh TemporaryHome, made in init and dropped in cleanup, and lays out its own
// previous-version settings file and folders in it before the run. The cases cover a normal import
// from a sample registry, each refusal with its reason on the last line of standard error, and an
// import that must wait on a DatabaseLock the test holds.
const QString Importer = BundleLayout(QStringLiteral(TIDEWICK_BUNDLE_DIR)).importer();

// The result of one run; exitCode stays -1 when the process did not finish within the timeout or
// did not exit normally, so a check for 0 or 1 fails in both cases.
struct Run
{
    int exitCode = -1;
    QString output;
    QString errors;
};

} // namespace

class TestImporter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importsFolders();
    void refusals_data();
    void refusals();
    void waitsForTheDatabaseLock_data();
    void waitsForTheDatabaseLock();

private:
    Run run() const;

    std::unique_ptr<TemporaryHome> m_home;
};

// Every test is skipped, not failed, when the importer executable is missing from the bundle.
void TestImporter::init()
{
    if (!QFileInfo(Importer).isExecutable())
        QSKIP("The importer is not built.");
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

void TestImporter::cleanup()
{
    m_home.reset();
}

// Waits up to 30 seconds; on a timeout the default Run comes back with both texts empty.
Run TestImporter::run() const
{
    QProcess process;
    process.start(Importer, {});
    Run result;
    if (!process.waitForFinished(30000))
        return result;
    // A crash gives no meaningful exit code, so only a normal exit passes its code on.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestImporter::importsFolders()
{
    // Copies the sample registry into place, and makes the two folders its entries point at,
    // before the run.
    QVERIFY(writeBytes(AppPaths::previousSettingsFile(),
                       readBytes(u"" TIDEWICK_TEST_DATA "/app/previous.registry"_s)));
    m_home->makeFolder(u"Downloads"_s);
    m_home->makeFolder(u"Desktop"_s);

    const Run result = run();

    QCOMPARE(result.exitCode, 0);
    QVERIFY(QFileInfo::exists(AppPaths::importMarker()));
    // The importer reports skipped entries on standard output and still exits 0; the whole output
    // is printed if the line is missing.
    QVERIFY2(result.output.contains(u"Folder entry 3 has no path"_s), qPrintable(result.output));
    QVERIFY(result.output.contains(u"“~/Desktop” had a rule of an unknown kind"_s));
    const Result<Database::Contents> read = Database::readFile(Paths::databaseFile());
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(read->folders.size(), 2);

    // The first folder keeps its action (2), its move-to folder, its test-all flag (0) and both
    // rules; the second rule keeps its part (3) and its name.
    const Folder &downloads = *read->folders.at(0);
    QCOMPARE(downloads.path(), m_home->filePath(u"Downloads"_s));
    QCOMPARE(Values::toInt(downloads.data().value(TheActionKey)), 2);
    QCOMPARE(Values::toString(downloads.data().value(TheMoveToFolderKey)),
             m_home->filePath(u"Old Downloads"_s));
    QCOMPARE(Values::toInt(downloads.data().value(TheTestAllKey)), 0);
    QCOMPARE(downloads.rules().size(), 2);
    QCOMPARE(downloads.rules().at(0)->info(), u"Not modified for 3 days"_s);
    QCOMPARE(Values::toInt(downloads.rules().at(1)->data().value(ThePartKey)), 3);
    QCOMPARE(Values::toString(downloads.rules().at(1)->data().value(TheNameKey)), u".dmg"_s);

    // A folder whose only rule was left out keeps the default rule.
    const Folder &desktop = *read->folders.at(1);
    QVERIFY(!desktop.isEnabled());
    QCOMPARE(desktop.rules().size(), 1);
    QCOMPARE(desktop.rules().constFirst()->info(), u"Not modified for 13 weeks"_s);
}

void TestImporter::refusals_data()
{
    QTest::addColumn<QByteArray>("registry");
    QTest::addColumn<bool>("databaseExists");
    QTest::addColumn<QString>("reason");
    const QByteArray good = readBytes(u"" TIDEWICK_TEST_DATA "/app/previous.registry"_s);
    // An empty registry means nothing is written (see refusals), so the settings file is absent.
    QTest::newRow("no registry") << QByteArray() << false << u"cannot be read"_s;
    QTest::newRow("damaged registry") << QByteArray("<plist><dict>") << false << u"cannot be read"_s;
    QTest::newRow("not a dictionary")
        << QByteArray("<plist><array/></plist>") << false << u"not a dictionary"_s;
    QTest::newRow("newer version")
        << QByteArray("<plist><dict><key>Version</key><integer>2</integer></dict></plist>") << false
        << u"does not know"_s;
    // This row uses the readable registry, so only the existing database can cause the refusal.
    QTest::newRow("database exists") << good << true << u"exists already"_s;
}

void TestImporter::refusals()
{
    QFETCH(QByteArray, registry);
    QFETCH(bool, databaseExists);
    QFETCH(QString, reason);
    if (!registry.isEmpty())
        QVERIFY(writeBytes(AppPaths::previousSettingsFile(), registry));
    if (databaseExists)
        QVERIFY(writeBytes(Paths::databaseFile(), "the user's database"));

    const Run result = run();

    QCOMPARE(result.exitCode, 1);
    // Only the last line of standard error must hold the reason; trimming first drops the final
    // newline, which would otherwise leave an empty last piece.
    QVERIFY2(result.errors.trimmed().split(u'\n').constLast().contains(reason), qPrintable(result.errors));
    QVERIFY(!QFileInfo::exists(AppPaths::importMarker()));
    // The database is there afterwards exactly when it was there before, and its bytes are
    // unchanged.
    QCOMPARE(QFileInfo::exists(Paths::databaseFile()), databaseExists);
    if (databaseExists)
        QCOMPARE(readBytes(Paths::databaseFile()), QByteArray("the user's database"));
}

void TestImporter::waitsForTheDatabaseLock_data()
{
    QTest::addColumn<bool>("holderWrites");
    QTest::newRow("the holder writes nothing") << false;
    QTest::newRow("the holder writes a database") << true;
}

// Another writer holds the database lock: the importer waits for it, writes nothing meanwhile,
// and once it has the lock does not replace a database the holder wrote.
void TestImporter::waitsForTheDatabaseLock()
{
    QFETCH(bool, holderWrites);
    QVERIFY(writeBytes(AppPaths::previousSettingsFile(),
                       readBytes(u"" TIDEWICK_TEST_DATA "/app/previous.registry"_s)));
    m_home->makeFolder(u"Downloads"_s);
    m_home->makeFolder(u"Desktop"_s);
    QVERIFY(QDir().mkpath(Paths::programFolder()));
    // The test holds the lock before the importer starts; the check prints the lock's error if it
    // could not be taken.
    Result<DatabaseLock> held = DatabaseLock::acquire(Paths::databaseFile(), false);
    QVERIFY2(held, qPrintable(held.error()));

    QProcess process;
    process.start(Importer, {});
    QVERIFY(process.waitForStarted());
    // Far longer than an import takes when nobody holds the lock.
    QVERIFY(!process.waitForFinished(3000));
    QVERIFY(!QFileInfo::exists(Paths::databaseFile()));
    QVERIFY(!QFileInfo::exists(AppPaths::importMarker()));
    // The database is written while the lock is still held, so the importer can only see it once
    // the lock is released.
    if (holderWrites)
        QVERIFY(writeBytes(Paths::databaseFile(), "the user's database"));
    held->release();

    // Once the lock is released, the importer gets the full 30 seconds to finish.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    if (holderWrites) {
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(u"exists already"_s));
        QCOMPARE(readBytes(Paths::databaseFile()), QByteArray("the user's database"));
        QVERIFY(!QFileInfo::exists(AppPaths::importMarker()));
    } else {
        QCOMPARE(process.exitCode(), 0);
        const Result<Database::Contents> read = Database::readFile(Paths::databaseFile());
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QCOMPARE(read->folders.size(), 2);
        QVERIFY(QFileInfo::exists(AppPaths::importMarker()));
    }
}

QTEST_GUILESS_MAIN(TestImporter)
#include "tst_importer.moc"
