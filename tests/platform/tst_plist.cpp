/*
 * Exercises the property-list front end. Plist::read must tell binary from XML by content alone,
 * and refuse other input with a message that holds a given fragment. Plist::readFile and
 * Plist::writeFile must round-trip both formats, name the path in their errors, and replace files
 * without leaving partial results behind. Each test function gets a fresh temporary folder from
 * init(), so files written by one test never meet another. The two helpers read and write files
 * directly, bypassing the code under test, so tests can plant or inspect raw bytes independently.
 */
#include "BinaryPlist.h"
#include "Plist.h"
#include "XmlPlist.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A dictionary with a non-ASCII string (the UTF-8 bytes of Café) and an integer: small enough to
// compare by value, yet enough to show that text encoding survives each format.
const PlistValue sample =
    PlistValue::dictionary({{u"name"_s, PlistValue::string(QString::fromUtf8("Caf\xc3\xa9"))},
                            {u"count"_s, PlistValue::integer(3)}});

// Returns an empty array when the file cannot be opened, which callers cannot tell apart from an
// empty file.
QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; a short write counts as failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestPlist : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void detectsFormat_data();
    void detectsFormat();
    void refusesWhatIsNoPropertyList_data();
    void refusesWhatIsNoPropertyList();
    void writesBothFormats();
    void readFileErrorsNameThePath();
    void refusesHugeFiles();
    void writeFileReplacesAtomically();
    void failedWriteLeavesOldFile();

private:
    // Replaced before each test function, so the previous folder and everything in it is removed
    // along with the old QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QTest calls init() before every test function.
void TestPlist::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPlist::detectsFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The XML text is reused by three rows that wrap it differently, so detection has to look past
    // a byte order mark, leading white space, or a UTF-16 encoding.
    const QByteArray xml = *XmlPlist::write(sample);
    QTest::newRow("binary") << *BinaryPlist::write(sample);
    QTest::newRow("xml") << xml;
    QTest::newRow("xml after a byte order mark") << QByteArray("\xEF\xBB\xBF") + xml;
    QTest::newRow("xml after white space") << QByteArray(" \r\n\t") + xml;
    // Re-encodes the XML as UTF-16LE with a byte order mark and rewrites its declared encoding to
    // match, so the reader must notice the encoding rather than assume UTF-8.
    QByteArray utf16 = QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)
                           .encode(QString::fromUtf8(xml).replace(u"UTF-8"_s, u"UTF-16"_s));
    QTest::newRow("utf-16 xml") << utf16;
}

void TestPlist::detectsFormat()
{
    QFETCH(QByteArray, bytes);
    // No format is given: the reader picks one from the bytes.
    const Result<PlistValue> read = Plist::read(bytes);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(*read, sample);
}

void TestPlist::refusesWhatIsNoPropertyList_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("keyword");
    // Each row pairs input with a fragment the error must contain; the first four rows are not
    // recognised as either format.
    QTest::newRow("empty") << QByteArray() << u"not a property list"_s;
    QTest::newRow("text") << QByteArray("just some words") << u"not a property list"_s;
    QTest::newRow("old-style plist") << QByteArray("{ name = value; }") << u"not a property list"_s;
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n") << u"not a property list"_s;
    // The binary signature followed by a different version and 60 zero bytes must be refused as
    // unsupported, while the ten-byte broken binary row below must be reported as truncated.
    QTest::newRow("newer binary format")
        << QByteArray("bplist16") + QByteArray(60, '\0') << u"not supported"_s;
    QTest::newRow("broken binary") << QByteArray("bplist00\x01\x02") << u"truncated"_s;
    // Malformed XML must report where parsing stopped, given as a line.
    QTest::newRow("broken xml") << QByteArray("<plist><dict></plist>") << u"Line 1"_s;
}

void TestPlist::refusesWhatIsNoPropertyList()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, keyword);
    const Result<PlistValue> read = Plist::read(bytes);
    QVERIFY(!read.ok());
    QVERIFY2(read.error().contains(keyword), qPrintable(read.error()));
}

void TestPlist::writesBothFormats()
{
    for (const Plist::Format format : {Plist::Format::Binary, Plist::Format::Xml}) {
        // Both passes use the same path, so the XML pass also checks that an existing binary file
        // is overwritten.
        const QString path = m_dir->filePath(u"out.plist"_s);
        const Status written = Plist::writeFile(path, sample, format);
        QVERIFY2(written.ok(), qPrintable(written.error()));
        // The header is checked on the raw bytes, so the file really is in the requested format
        // and is not merely readable.
        QCOMPARE(BinaryPlist::hasHeader(fileContents(path)), format == Plist::Format::Binary);
        const Result<PlistValue> read = Plist::readFile(path);
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QCOMPARE(*read, sample);
    }
}

void TestPlist::readFileErrorsNameThePath()
{
    const QString missing = m_dir->filePath(u"missing.plist"_s);
    Result<PlistValue> read = Plist::readFile(missing);
    QVERIFY(!read.ok());
    QVERIFY2(read.error().contains(missing) && read.error().contains(u"does not exist"_s),
             qPrintable(read.error()));

    // The temporary folder itself is an existing directory, not a missing path.
    read = Plist::readFile(m_dir->path());
    QVERIFY(!read.ok());
    QVERIFY2(read.error().contains(u"is a folder"_s), qPrintable(read.error()));

    const QString broken = m_dir->filePath(u"broken.plist"_s);
    // Well-formed XML whose integer element holds no number, so the failure comes from value
    // parsing, and its message must still carry the file path.
    QVERIFY(writeBytes(broken, "<plist><integer>x</integer></plist>"));
    read = Plist::readFile(broken);
    QVERIFY(!read.ok());
    QVERIFY2(read.error().contains(broken) && read.error().contains(u"not a valid integer"_s),
             qPrintable(read.error()));
}

void TestPlist::refusesHugeFiles()
{
    // A sparse file: refused by its size before anything is read.
    const QString path = m_dir->filePath(u"huge.plist"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // (1 << 30) + 1 is 1,073,741,825 bytes, one byte over 1 GiB.
    QVERIFY(file.resize((qint64(1) << 30) + 1));
    file.close();
    const Result<PlistValue> read = Plist::readFile(path);
    QVERIFY(!read.ok());
    QVERIFY2(read.error().contains(u"too large"_s) && read.error().contains(path), qPrintable(read.error()));
}

void TestPlist::writeFileReplacesAtomically()
{
    const QString path = m_dir->filePath(u"settings.plist"_s);
    QVERIFY(writeBytes(path, "old contents"));
    // Owner-only permissions, so the check below can tell whether the replacement kept them or got
    // defaults.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(Plist::writeFile(path, sample, Plist::Format::Binary).ok());
    QCOMPARE(*Plist::readFile(path), sample);
    // Only the file itself is left: no temporary beside it, and its permissions kept.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"settings.plist"_s});
    // Group and other read bits must still be clear after the write.
    QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void TestPlist::failedWriteLeavesOldFile()
{
    const QString path = m_dir->filePath(u"keep.plist"_s);
    QVERIFY(writeBytes(path, "old contents"));

    // A value with no written form: refused before the file is touched.
    Status status = Plist::writeFile(path, PlistValue::array({PlistValue()}), Plist::Format::Binary);
    QVERIFY(!status.ok());
    // Compared byte for byte with what writeBytes planted.
    QCOMPARE(fileContents(path), QByteArray("old contents"));

    // A folder where the file should be: the rename fails, the folder stays as it was.
    const QString folder = m_dir->filePath(u"folder.plist"_s);
    // The folder is given content so that its survival shows the failed write neither deleted nor
    // replaced it.
    QVERIFY(QDir().mkpath(folder + u"/inside"_s));
    status = Plist::writeFile(folder, sample, Plist::Format::Xml);
    QVERIFY(!status.ok());
    QVERIFY2(status.error().contains(folder), qPrintable(status.error()));
    QVERIFY(QFileInfo(folder + u"/inside"_s).isDir());

    // A folder that does not exist.
    const QString nowhere = m_dir->filePath(u"no/such/folder/x.plist"_s);
    status = Plist::writeFile(nowhere, sample, Plist::Format::Xml);
    QVERIFY(!status.ok());
    QVERIFY2(status.error().contains(nowhere), qPrintable(status.error()));
    // The listing includes hidden files, showing that none of the three failures left a temporary
    // behind; folder.plist is a directory and is not listed.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"keep.plist"_s});
}

// Creates a QCoreApplication rather than a GUI application.
QTEST_GUILESS_MAIN(TestPlist)
#include "tst_plist.moc"
