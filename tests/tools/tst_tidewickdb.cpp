// End-to-end tests of the tidewick-db tool: the built program is run on real files.

#include "Plist.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// exitCode stays -1 when the tool timed out or did not end normally.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run runTool(const QStringList &args)
{
    QProcess process;
    // TIDEWICK_BUNDLE_DIR is set at build time, so the test runs the tool from the built bundle.
    process.start(QStringLiteral(TIDEWICK_BUNDLE_DIR "/Contents/Resources/tidewick-db"), args);
    Run run;
    // After 30 seconds the process is killed, and its end is awaited so that no process is left
    // behind.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("timed out");
        return run;
    }
    // A crash gives -1, so no exit code a test expects can match it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Wraps an index into the archive's $objects array as a UID reference.
PlistValue uid(std::uint64_t n)
{
    return PlistValue::uid(n);
}

// A small keyed archive in the published layout: an array holding one record whose data
// dictionary has a name and a size.
PlistValue sampleArchive()
{
    // Each object's position in this list is the number that uid() refers to: $null at 0, the root
    // array at 1, the record at 3, its data dictionary at 4, and so on up to index 11.
    PlistArray objects;
    objects << PlistValue::string(QStringLiteral("$null"));
    objects << PlistValue::dictionary(
        {{QStringLiteral("NS.objects"), PlistValue::array({uid(3)})}, {QStringLiteral("$class"), uid(9)}});
    objects << PlistValue(); // placeholder, replaced below to keep the indexes readable
    // No uid() points at index 2, so the dump has no reason to show this string.
    objects[2] = PlistValue::string(QStringLiteral("unused"));
    // The record: fdat refers to the dictionary at index 4, fink holds two raw bytes, and its
    // class is at index 8.
    objects << PlistValue::dictionary({{QStringLiteral("fdat"), uid(4)},
                                       {QStringLiteral("fink"), PlistValue::data(QByteArray("\x01\x02", 2))},
                                       {QStringLiteral("$class"), uid(8)}});
    // Keys at indexes 5 and 6 are paired in order with values at 7 and 10, so "name" maps to the
    // folder name and "size" to the large integer.
    objects << PlistValue::dictionary({{QStringLiteral("NS.keys"), PlistValue::array({uid(5), uid(6)})},
                                       {QStringLiteral("NS.objects"), PlistValue::array({uid(7), uid(10)})},
                                       {QStringLiteral("$class"), uid(11)}});
    objects << PlistValue::string(QStringLiteral("name"));
    objects << PlistValue::string(QStringLiteral("size"));
    // A non-ASCII name, so the test also shows the text survives the round trip through the file
    // and the tool.
    objects << PlistValue::string(QStringLiteral("Downloads – März"));
    objects << PlistValue::dictionary(
        {{QStringLiteral("$classname"), PlistValue::string(QStringLiteral("Folder"))},
         {QStringLiteral("$classes"), PlistValue::array({PlistValue::string(QStringLiteral("Folder")),
                                                         PlistValue::string(QStringLiteral("NSObject"))})}});
    objects << PlistValue::dictionary(
        {{QStringLiteral("$classname"), PlistValue::string(QStringLiteral("NSMutableArray"))},
         {QStringLiteral("$classes"), PlistValue::array({PlistValue::string(QStringLiteral("NSMutableArray")),
                                                         PlistValue::string(QStringLiteral("NSArray")),
                                                         PlistValue::string(QStringLiteral("NSObject"))})}});
    // The largest unsigned 64-bit value, which does not fit in a signed 64-bit integer.
    objects << PlistValue::unsignedInteger(18446744073709551615ULL);
    objects << PlistValue::dictionary(
        {{QStringLiteral("$classname"), PlistValue::string(QStringLiteral("NSMutableDictionary"))},
         {QStringLiteral("$classes"),
          PlistValue::array({PlistValue::string(QStringLiteral("NSMutableDictionary")),
                             PlistValue::string(QStringLiteral("NSDictionary")),
                             PlistValue::string(QStringLiteral("NSObject"))})}});
    return PlistValue::dictionary(
        {{QStringLiteral("$archiver"), PlistValue::string(QStringLiteral("NSKeyedArchiver"))},
         {QStringLiteral("$version"), PlistValue::integer(100000)},
         {QStringLiteral("$top"), PlistValue::dictionary({{QStringLiteral("root"), uid(1)}})},
         {QStringLiteral("$objects"), PlistValue::array(objects)}});
}

} // namespace

class TestTidewickDb : public QObject
{
    Q_OBJECT

private slots:
    // Every test needs the shared temporary folder, so a failure to make it fails each test early.
    void init() { QVERIFY(m_dir.isValid()); }

    void dumpShowsTypesOfAPlainPropertyList()
    {
        const QString path = m_dir.filePath(QStringLiteral("plain.plist"));
        const PlistValue value = PlistValue::dictionary(
            {{QStringLiteral("flag"), PlistValue::boolean(true)},
             {QStringLiteral("count"), PlistValue::integer(-42)},
             {QStringLiteral("big"), PlistValue::unsignedInteger(9223372036854775808ULL)},
             {QStringLiteral("when"), PlistValue::date(0)},
             {QStringLiteral("text"), PlistValue::string(QStringLiteral("a \"quoted\" naïve line\n"))}});
        QVERIFY(Plist::writeFile(path, value, Plist::Format::Binary).ok());

        const Run run = runTool({QStringLiteral("dump"), path});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("\"flag\": boolean YES")), qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("\"count\": integer -42")));
        QVERIFY(run.out.contains(QStringLiteral("\"big\": unsigned integer 9223372036854775808")));
        QVERIFY(run.out.contains(QStringLiteral("\"when\": date 2001-01-01T00:00:00.000Z")));
        // The expected text has the quotes and the newline backslash-escaped inside the quoted
        // string.
        QVERIFY(run.out.contains(QStringLiteral("\"text\": string \"a \\\"quoted\\\" naïve line\\n\"")));
        QVERIFY(run.err.isEmpty());
    }

    void dumpResolvesAKeyedArchive()
    {
        const QString path = m_dir.filePath(QStringLiteral("Tidewick.data"));
        QVERIFY(Plist::writeFile(path, sampleArchive(), Plist::Format::Binary).ok());

        const Run run = runTool({QStringLiteral("dump"), path});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("keyed archive (NSKeyedArchiver, version 100000)")),
                 qPrintable(run.out));
        // The root resolves to the NSMutableArray class at index 9, with the one element it holds.
        QVERIFY(run.out.contains(QStringLiteral("\"root\": NSMutableArray (1)")));
        QVERIFY(run.out.contains(QStringLiteral("[0] Folder")));
        QVERIFY(run.out.contains(QStringLiteral("\"fink\": data (2 bytes) <0102>")));
        QVERIFY(run.out.contains(QStringLiteral("\"fdat\": NSMutableDictionary (2)")));
        QVERIFY(run.out.contains(QStringLiteral("\"name\": string \"Downloads – März\"")));
        // The value reached through the keys and values at indexes 6 and 10 prints at its full
        // unsigned width.
        QVERIFY(run.out.contains(QStringLiteral("\"size\": unsigned integer 18446744073709551615")));

        const Run raw = runTool({QStringLiteral("dump"), QStringLiteral("--raw"), path});
        QCOMPARE(raw.exitCode, 0);
        // --raw prints the archive as stored, without resolving references, so the 12 entries of
        // $objects are shown as a plain array.
        QVERIFY(raw.out.contains(QStringLiteral("\"$objects\": array (12)")));
    }

    void dumpStopsAtAReferenceCycle()
    {
        PlistValue archive = sampleArchive();
        // Make the array contain itself.
        PlistValue &objects = *archive.dictionaryRef().find(QStringLiteral("$objects"));
        // Index 1 is the root array; its only element now points back at index 1.
        objects.arrayRef()[1] =
            PlistValue::dictionary({{QStringLiteral("NS.objects"), PlistValue::array({uid(1)})},
                                    {QStringLiteral("$class"), uid(9)}});
        const QString path = m_dir.filePath(QStringLiteral("cycle.data"));
        QVERIFY(Plist::writeFile(path, archive, Plist::Format::Binary).ok());

        const Run run = runTool({QStringLiteral("dump"), path});
        QCOMPARE(run.exitCode, 0);
        // The tool must still exit with 0, and it must print a note about the cycle instead of
        // looping.
        QVERIFY2(run.out.contains(QStringLiteral("a reference cycle")), qPrintable(run.out));
    }

    void damagedOrMissingFilesFailWithAMessage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::newRow("text file") << QByteArray("just some text\n") << QStringLiteral("notes.txt");
        // A cut-off binary file of 11 bytes.
        QTest::newRow("truncated binary")
            << QByteArray("bplist00\xd1\x01\x02", 11) << QStringLiteral("cut.plist");
        QTest::newRow("broken xml") << QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key></plist>")
                                    << QStringLiteral("bad.plist");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("empty file.plist");
        // An empty name means no file is written, so the tool is given a path that does not exist.
        QTest::newRow("missing") << QByteArray() << QStringLiteral("");
    }

    void damagedOrMissingFilesFailWithAMessage()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QString path = m_dir.filePath(QStringLiteral("does not exist.plist"));
        if (!name.isEmpty()) {
            path = m_dir.filePath(name);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const Run run = runTool({QStringLiteral("dump"), path});
        // Each of these cases must exit with 1 and leave standard output empty.
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        // Each error message starts with the tool's name and then the path, so a user can tell
        // which file failed.
        QVERIFY2(run.err.startsWith(QStringLiteral("tidewick-db: ") + path + QStringLiteral(": ")),
                 qPrintable(run.err));
        // Some text must follow the prefix, so a message with no reason after it does not pass.
        QVERIFY(run.err.trimmed().size() >
                (QStringLiteral("tidewick-db: ") + path + QStringLiteral(": ")).size());
    }

    void convertRoundTripsAndNeverReplacesByAccident()
    {
        const QString in = m_dir.filePath(QStringLiteral("in.plist"));
        const QString xml = m_dir.filePath(QStringLiteral("out put.xml"));
        const QString bin = m_dir.filePath(QStringLiteral("back.plist"));
        const PlistValue value = sampleArchive();
        QVERIFY(Plist::writeFile(in, value, Plist::Format::Binary).ok());

        // Binary to XML and back to binary; the result must equal the original value.
        QCOMPARE(runTool({QStringLiteral("convert"), QStringLiteral("--xml"), in, xml}).exitCode, 0);
        QFile xmlFile(xml);
        QVERIFY(xmlFile.open(QIODevice::ReadOnly));
        QVERIFY(xmlFile.readAll().startsWith("<?xml"));
        QCOMPARE(runTool({QStringLiteral("convert"), QStringLiteral("--binary"), xml, bin}).exitCode, 0);
        const Result<PlistValue> back = Plist::readFile(bin);
        QVERIFY2(back.ok(), qPrintable(back.error()));
        // The whole tree, with the UID references and the unsigned 64-bit value, survives both
        // conversions.
        QVERIFY(*back == value);

        // An existing output file is kept unless --force is given.
        QFile keep(m_dir.filePath(QStringLiteral("keep.plist")));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("precious");
        keep.close();
        const Run refused =
            runTool({QStringLiteral("convert"), QStringLiteral("--xml"), in, keep.fileName()});
        QCOMPARE(refused.exitCode, 1);
        // The refusal message points to --force.
        QVERIFY(refused.err.contains(QStringLiteral("--force")));
        QVERIFY(keep.open(QIODevice::ReadOnly));
        // The earlier contents are still there, so the refused run did not touch the file at all.
        QCOMPARE(keep.readAll(), QByteArray("precious"));
        keep.close();
        QCOMPARE(runTool({QStringLiteral("convert"), QStringLiteral("--xml"), QStringLiteral("--force"), in,
                          keep.fileName()})
                     .exitCode,
                 0);
        // With --force the file is replaced by a readable property list.
        QVERIFY(Plist::readFile(keep.fileName()).ok());
    }

    void showDescribesAFolderDatabase()
    {
        // Set before the tool starts so the child process prints the check time in UTC, matching
        // the expected text.
        qputenv("TZ", "UTC");
        const QString path = QStringLiteral(TIDEWICK_TEST_DATA "/database/legacy.data");
        const Run run = runTool({QStringLiteral("show"), path});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(
            run.out.contains(QStringLiteral("Folder 2: /Users/someone/Desktop/Ablage\n  On: no\n"
                                            "  Rule: Not modified for 2.5 days\n  Items: not yet checked\n")),
            qPrintable(run.out));
        // The second folder's block lists its rules in stored order, with the second rule marked
        // off, then its move target and its item count.
        QVERIFY(run.out.contains(
            QStringLiteral("  Rule: Name ends with '.tmp'\n  Rule: Not modified for 1 check (off)\n"
                           "  Moved To Old Stuff\n  Items: 0 items\n")));
        QVERIFY(run.out.contains(
            QStringLiteral("  | Items inside the Gone folder will be removed if they were not "
                           "modified for Always.")));
        // The date in the file is shown as this time and date when TZ is UTC.
        QVERIFY(run.out.contains(QStringLiteral("checked at 14:05 on Tuesday, 03 April 2007")));

        const Run check = runTool({QStringLiteral("check"), path});
        QCOMPARE(check.exitCode, 0);
        // check counts 4 folders and 2 items in this file.
        QVERIFY2(check.out.contains(QStringLiteral("a sound folder database with 4 folders and 2 items")),
                 qPrintable(check.out));
    }

    void checkRefusesADamagedDatabase()
    {
        const QString path = m_dir.filePath(QStringLiteral("not a database.data"));
        // A valid property list that is not a keyed archive, so only the database layer can reject
        // it.
        const PlistValue notAnArchive = PlistValue::array({PlistValue::string(QStringLiteral("x"))});
        QVERIFY(Plist::writeFile(path, notAnArchive, Plist::Format::Binary).ok());
        // show and check must both fail with 1 and a prefixed message.
        for (const QString &command : {QStringLiteral("check"), QStringLiteral("show")}) {
            const Run run = runTool({command, path});
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.startsWith(QStringLiteral("tidewick-db: ") + path + QStringLiteral(": ")),
                     qPrintable(run.err));
        }
        const Run run = runTool({QStringLiteral("check"),
                                 QStringLiteral(TIDEWICK_TEST_DATA "/database/make_database_fixtures.py")});
        QCOMPARE(run.exitCode, 1);
    }

    // The files of tests/data/plist/edge (see make_edge_fixtures.py there) through dump and
    // convert: what must appear in the printout, the messages and the converted file, and what
    // must not.
    void edgeFixtures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("command"); // dump, or the format to convert to
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const QString dump = QStringLiteral("dump");
        const QString xml = QStringLiteral("--xml");
        const QString binary = QStringLiteral("--binary");
        // absent defaults to empty, so rows that only require text can leave it out.
        const auto row = [](const char *name, const QString &fixture, const QString &command, int exitCode,
                            const QStringList &present, const QStringList &absent = {}) {
            QTest::newRow(name) << fixture << command << exitCode << present << absent;
        };

        row("year past 9999", QStringLiteral("date-beyond-9999.bplist"), dump, 0,
            {QStringLiteral("[0] date 12345-06-07T08:09:10.000Z ("),
             QStringLiteral("[1] date 0000-01-01T00:00:00.000Z (")},
            {QStringLiteral("date  (")});
        row("year past 9999 to xml", QStringLiteral("date-beyond-9999.bplist"), xml, 1,
            {QStringLiteral("cannot be written in an XML property list")});
        row("shortened xml dates", QStringLiteral("xml-dates-shortened.plist"), dump, 0,
            {QStringLiteral("[1] date 2004-10-26T10:33:00.000Z"),
             QStringLiteral("[2] date 2004-10-26T10:00:00.000Z"),
             QStringLiteral("[4] date 2004-10-01T00:00:00.000Z"),
             QStringLiteral("[5] date 2004-01-01T00:00:00.000Z")});
        row("512 levels", QStringLiteral("deep-512.bplist"), dump, 0,
            {QString(1024, u' ') + QStringLiteral("[0] string \"bottom\"\n")}, {QStringLiteral("...")});
        row("512 levels to xml", QStringLiteral("deep-512.bplist"), xml, 0,
            {QString(512, u'\t') + QStringLiteral("<string>bottom</string>")});
        row("negative zero", QStringLiteral("negative-zero.bplist"), dump, 0,
            {QStringLiteral("[0] real -0\n  [1] real (float) -0\n  [2] real 0\n")});
        row("negative zero to xml", QStringLiteral("negative-zero.bplist"), xml, 0,
            {QStringLiteral("<real>-0</real>\n\t<real>-0</real>\n\t<real>0</real>")});
        row("keys that are no plain strings", QStringLiteral("archive-odd-keys.bplist"), dump, 0,
            {QStringLiteral("\n    integer 7: string \"by number\"\n"),
             QStringLiteral("\n    NSMutableString \"label\": string \"by label\"\n"),
             QStringLiteral("\n    \"plain\": string \"by name\"\n")},
            {QStringLiteral("\"\": ")});
        row("shared 2^40 times", QStringLiteral("shared-doubling-40.bplist"), dump, 0,
            {QStringLiteral("array (2)\n  [0] array (2) <shared #1>\n    [0] array (2) <shared #2>\n"),
             QString(80, u' ') + QStringLiteral("[0] integer 42\n"),
             QStringLiteral("\n  [1] <shared #1, shown above>\n")});
        row("shared 2^40 times to xml", QStringLiteral("shared-doubling-40.bplist"), xml, 1,
            {QStringLiteral("more than 256 MiB as XML")});
        // Binary keeps the sharing, so the conversion succeeds; the size check in edgeFixtures
        // holds it to a small file.
        row("shared 2^40 times to binary", QStringLiteral("shared-doubling-40.bplist"), binary, 0, {});
        row("archived objects shared 2^40 times", QStringLiteral("archive-shared-doubling.bplist"), dump, 0,
            {QStringLiteral("\"root\": NSArray (2)\n    [0] NSArray (2) <object 2>\n"),
             QStringLiteral("\n    [1] <object 2, shown above>\n")});
        row("archive holding a container shared 2^40 times",
            QStringLiteral("archive-holding-shared-doubling.bplist"), dump, 0,
            {QStringLiteral("[0] array (2) <shared #1>"), QStringLiteral("[1] <shared #1, shown above>")});
        row("archive holding a container shared 2^40 times to binary",
            QStringLiteral("archive-holding-shared-doubling.bplist"), binary, 0, {});
        row("archive holding a container shared 2^40 times to xml",
            QStringLiteral("archive-holding-shared-doubling.bplist"), xml, 1,
            {QStringLiteral("more than 256 MiB")});
        row("archived chain deeper than 512", QStringLiteral("archive-deep-chain.bplist"), dump, 0,
            {QStringLiteral("[0] <object 513 not shown: it lies deeper than 512 levels")});
        row("half a surrogate pair to xml", QStringLiteral("utf16-lone-high-surrogate.bplist"), xml, 1,
            {QStringLiteral("object 2 holds half of a UTF-16 surrogate pair")}, {QStringLiteral("as XML")});
        row("ascii text of latin-1 bytes", QStringLiteral("ascii-latin1.bplist"), dump, 1,
            {QStringLiteral("object 2 holds bytes that are neither ASCII nor UTF-8")});
    }

    void edgeFixtures()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, command);
        QFETCH(int, exitCode);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // TIDEWICK_TEST_DATA is set at build time and points at the checked-in fixture files.
        const QString in = QStringLiteral(TIDEWICK_TEST_DATA "/plist/edge/") + fixture;
        const QString out =
            m_dir.filePath(QStringLiteral("converted ") + QString::fromUtf8(QTest::currentDataTag()));

        const bool dumping = command == QStringLiteral("dump");
        const Run run = runTool(dumping ? QStringList{command, in}
                                        : QStringList{QStringLiteral("convert"), command, in, out});
        QCOMPARE(run.exitCode, exitCode);
        // Fragments are searched in standard output and standard error together, and also in the
        // converted file when there is one.
        QString text = run.out + run.err;
        if (dumping) {
            // Small files make small printouts, however their objects are shared.
            QVERIFY(run.out.count(u'\n') < 1000);
        } else if (exitCode == 0) {
            const Result<PlistValue> converted = Plist::readFile(out);
            QVERIFY2(converted.ok(), qPrintable(converted.error()));
            QFile file(out);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            if (command == QStringLiteral("--binary"))
                QVERIFY(bytes.size() < 4 * QFileInfo(in).size() + 1024);
            text += QString::fromUtf8(bytes);
        } else {
            // A failed conversion must not leave a partly written output file behind.
            QVERIFY(!QFileInfo::exists(out));
        }
        for (const QString &fragment : present)
            QVERIFY2(text.contains(fragment),
                     qPrintable(fragment + QStringLiteral(" is missing from:\n") + text.left(4000)));
        for (const QString &fragment : absent)
            QVERIFY2(!text.contains(fragment),
                     qPrintable(fragment + QStringLiteral(" is in:\n") + text.left(4000)));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")};
        QTest::newRow("dump without file") << QStringList{QStringLiteral("dump")};
        QTest::newRow("convert without format")
            << QStringList{QStringLiteral("convert"), QStringLiteral("a"), QStringLiteral("b")};
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        const Run run = runTool(args);
        // Usage errors exit with 2, which sets them apart from the 1 returned when a file cannot
        // be handled.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains(QStringLiteral("Usage:")));
    }

private:
    // A single temporary folder for the whole suite; files written in one test are still there in
    // later ones.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestTidewickDb)
#include "tst_tidewickdb.moc"
