/*
 * Builds two case lists once in initTestCase, with each PlistSamples value paired with binary and
 * with XML. In m_ours, this codec writes the files and Python's plistlib reads them all back
 * through the peer script in a single process. In m_theirs, plistlib writes the files from a
 * manifest and this codec reads them. Values cross the process boundary as tagged JSON, built by
 * tagged() and parsed by untagged(). Data functions hand out only row indexes into those lists, so
 * they rely on initTestCase having filled them first; separate tests have plistutil convert our
 * files and compare our XML with plistlib's byte for byte.
 */
#include "Plist.h"
#include "PlistSamples.h"
#include "XmlPlist.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstring>

// Our codec against two independent implementations: Python's plistlib (through
// tests/platform/plist_peer.py, which speaks a tagged JSON) and libplist's plistutil. Each reads
// what we write and writes what we read, for every type, in both formats.

using namespace Qt::StringLiterals;

namespace {

// Gives the raw IEEE 754 bits as 16 hex digits, so values cross JSON unrounded and keep the sign
// of zero: 1.0 becomes 3ff0000000000000, and 0.0 is padded from "0" to sixteen zeros.
QString doubleHex(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return QString::fromLatin1(QByteArray::number(bits, 16).rightJustified(16, '0'));
}

// Inverse of doubleHex: parses the hex digits as a 64-bit pattern and reinterprets it as a double.
double fromDoubleHex(const QString &text)
{
    const quint64 bits = text.toULongLong(nullptr, 16);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Turns a value into the peer script's JSON shape: an object with the type in "t" and, except for
// null, the payload in "v"; containers recurse.
QJsonObject tagged(const PlistValue &value)
{
    QJsonObject node;
    const auto set = [&](const char *type, const QJsonValue &v) {
        node[u"t"_s] = QLatin1String(type);
        node[u"v"_s] = v;
    };
    switch (value.type()) {
    case PlistValue::Type::Null: node[u"t"_s] = u"null"_s; break;
    case PlistValue::Type::Boolean: set("bool", value.toBool()); break;
    case PlistValue::Type::Integer: {
        const PlistValue::Integer i = value.integerValue();
        set("int", i.isUnsigned ? QString::number(i.bits) : QString::number(qint64(i.bits)));
        break;
    }
    case PlistValue::Type::Real: set("real", doubleHex(value.toDouble())); break;
    case PlistValue::Type::String: set("string", value.toString()); break;
    case PlistValue::Type::Date: set("date", doubleHex(value.toDate())); break;
    case PlistValue::Type::Data: set("data", QString::fromLatin1(value.toData().toBase64())); break;
    case PlistValue::Type::Uid: set("uid", QString::number(value.toUid())); break;
    case PlistValue::Type::Array: {
        QJsonArray items;
        for (const PlistValue &item : value.toArray())
            items.append(tagged(item));
        set("array", items);
        break;
    }
    case PlistValue::Type::Dictionary: {
        QJsonArray entries;
        // A dictionary becomes a list of [key, node] pairs rather than a JSON object, because
        // QJsonObject keeps its keys sorted and would lose entry order.
        for (const auto &[key, item] : value.toDictionary())
            entries.append(QJsonArray{key, tagged(item)});
        set("dict", entries);
        break;
    }
    }
    return node;
}

// Inverse of tagged(); any type it does not know, including "null", yields a default PlistValue,
// the same form the null case in m_theirs is built from.
PlistValue untagged(const QJsonObject &node)
{
    const QString type = node[u"t"_s].toString();
    const QJsonValue v = node[u"v"_s];
    if (type == u"bool")
        return PlistValue::boolean(v.toBool());
    if (type == u"int") {
        const QString text = v.toString();
        // Negative text is signed; otherwise the value stays signed unless it exceeds qint64's
        // maximum: "5" gives integer(5), while "18446744073709551615" gives unsignedInteger.
        if (text.startsWith(u'-'))
            return PlistValue::integer(text.toLongLong());
        const quint64 bits = text.toULongLong();
        return bits > quint64(std::numeric_limits<qint64>::max()) ? PlistValue::unsignedInteger(bits)
                                                                  : PlistValue::integer(qint64(bits));
    }
    if (type == u"real")
        return PlistValue::real(fromDoubleHex(v.toString()));
    if (type == u"string")
        return PlistValue::string(v.toString());
    if (type == u"date")
        return PlistValue::date(fromDoubleHex(v.toString()));
    if (type == u"data")
        return PlistValue::data(QByteArray::fromBase64(v.toString().toLatin1()));
    if (type == u"uid")
        return PlistValue::uid(v.toString().toULongLong());
    if (type == u"array") {
        PlistArray items;
        for (const QJsonValue &item : v.toArray())
            items.append(untagged(item.toObject()));
        return PlistValue::array(items);
    }
    if (type == u"dict") {
        PlistDictionary entries;
        for (const QJsonValue &entry : v.toArray())
            entries.append(entry.toArray().at(0).toString(), untagged(entry.toArray().at(1).toObject()));
        return PlistValue::dictionary(entries);
    }
    return PlistValue();
}

// What a UID becomes in XML: Foundation's dictionary with the key "CF$UID", which every reader
// (ours included) keeps as a dictionary.
PlistValue uidsAsDictionaries(const PlistValue &value)
{
    if (value.isUid())
        return PlistValue::dictionary({{u"CF$UID"_s, PlistValue::integer(qint64(value.toUid()))}});
    if (value.isArray()) {
        PlistArray items;
        for (const PlistValue &item : value.toArray())
            items.append(uidsAsDictionaries(item));
        return PlistValue::array(items);
    }
    if (value.isDictionary()) {
        PlistDictionary entries;
        for (const auto &[key, item] : value.toDictionary())
            entries.append(key, uidsAsDictionaries(item));
        return PlistValue::dictionary(entries);
    }
    return value;
}

// Reports whether a UID appears anywhere, looking through array items and dictionary values at any
// depth.
bool containsUid(const PlistValue &value)
{
    if (value.isUid())
        return true;
    for (const PlistValue &item : value.toArray()) {
        if (containsUid(item))
            return true;
    }
    for (const auto &entry : value.toDictionary()) {
        if (containsUid(entry.second))
            return true;
    }
    return false;
}

} // namespace

// Lets Plist::Format serve as a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(Plist::Format)

class TestPlistConformance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void plistlibReadsOurs_data() { rows(m_ours); }
    void plistlibReadsOurs();
    void weReadPlistlib_data() { rows(m_theirs); }
    void weReadPlistlib();
    void plistutilConvertsOurs_data();
    void plistutilConvertsOurs();
    void xmlMatchesPlistlibByteForByte();

private:
    // One row: its name, the value, and the format it is written in.
    struct Case
    {
        QString name;
        PlistValue value;
        Plist::Format format;
    };
    static QList<Case> casesFor(const QList<PlistSamples::Sample> &samples);
    static void rows(const QList<Case> &cases);
    bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Writes the jobs as a compact JSON array of [format, tagged value, output path] triples, so
    // job i lands in prefix plus i; returns an empty string if the manifest cannot be written.
    QString writeManifest(const QList<Case> &cases, const QString &prefix);

    QTemporaryDir m_dir;
    QString m_python;
    QString m_plistutil;
    QString m_peer;
    // plistlib runs once for all cases (starting Python costs more than the work): what it
    // read of each of our files, and the files it wrote for us to read.
    QList<Case> m_ours;
    // plistlib's tagged reading of each file ours-i, at the same index as m_ours.
    QJsonArray m_plistlibRead;
    QList<Case> m_theirs;
    QString m_plistlibError;
};

// Each sample yields two cases, binary then XML, named with the format first, such as "binary: "
// plus the sample name.
QList<TestPlistConformance::Case> TestPlistConformance::casesFor(const QList<PlistSamples::Sample> &samples)
{
    QList<Case> cases;
    for (const PlistSamples::Sample &sample : samples) {
        cases.append({u"binary: "_s + sample.name, sample.value, Plist::Format::Binary});
        cases.append({u"xml: "_s + sample.name, sample.value, Plist::Format::Xml});
    }
    return cases;
}

void TestPlistConformance::rows(const QList<Case> &cases)
{
    // The row holds only an index into the case list, which the test function uses to look up the
    // value and format.
    QTest::addColumn<int>("index");
    for (qsizetype i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases.at(i).name)) << int(i);
}

QString TestPlistConformance::writeManifest(const QList<Case> &cases, const QString &prefix)
{
    QJsonArray jobs;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QString format = cases.at(i).format == Plist::Format::Xml ? u"xml"_s : u"binary"_s;
        jobs.append(QJsonArray{format, tagged(cases.at(i).value), path(prefix + QString::number(i))});
    }
    const QString manifest = path(prefix + u"manifest.json"_s);
    QFile file(manifest);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(jobs).toJson(QJsonDocument::Compact)) < 0)
        return {};
    return manifest;
}

void TestPlistConformance::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // An empty path means the tool is missing, and the tests that need it skip; the peer script,
    // though, must exist.
    m_python = QStandardPaths::findExecutable(u"python3"_s);
    m_plistutil = QStandardPaths::findExecutable(u"plistutil"_s);
    m_peer = QStringLiteral(TIDEWICK_SOURCE_DIR "/tests/platform/plist_peer.py");
    QVERIFY(QFile::exists(m_peer));

    QList<PlistSamples::Sample> samples = PlistSamples::all();
    // Two samples are added to PlistSamples::all(): one dictionary holding everything, and a large
    // value built with 25000 as its argument.
    samples.append({u"dictionary of everything"_s, PlistSamples::everything()});
    samples.append({u"large"_s, PlistSamples::large(25000)});
    m_ours = casesFor(samples);

    // plistlib refuses to write a UID as XML (there is no element for it), so only values
    // without one go that way.
    for (const Case &c : casesFor(samples)) {
        if (c.format == Plist::Format::Binary || !containsUid(c.value))
            m_theirs.append(c);
    }
    // plistlib writes None as the binary null object, which we read but never write; XML has no null.
    m_theirs.append({u"binary: null in an array"_s, PlistValue::array({PlistValue::integer(1), PlistValue()}),
                     Plist::Format::Binary});

    // Without Python the case lists are still built, so the data functions produce rows that then
    // skip.
    if (m_python.isEmpty())
        return;
    QStringList files;
    for (qsizetype i = 0; i < m_ours.size(); ++i) {
        files.append(path(u"ours-"_s + QString::number(i)));
        // Each case is written to ours-i so that plistlib can read every file in one start of
        // Python.
        const Status written = Plist::writeFile(files.last(), m_ours.at(i).value, m_ours.at(i).format);
        QVERIFY2(written.ok(), qPrintable(written.error()));
    }
    QByteArray json;
    QVERIFY(run(m_python, QStringList{m_peer, u"load"_s} + files, &json));
    m_plistlibRead = QJsonDocument::fromJson(json).array();
    // The peer must answer with one entry per file, in order, or every later index would be off.
    QCOMPARE(m_plistlibRead.size(), m_ours.size());

    // dump writes theirs-i for each case of m_theirs, which weReadPlistlib reads by the same
    // index.
    const QString manifest = writeManifest(m_theirs, u"theirs-"_s);
    QVERIFY(!manifest.isEmpty());
    QVERIFY(run(m_python, {m_peer, u"dump"_s, manifest}));
}

bool TestPlistConformance::run(const QString &program, const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 120000 ms, two minutes; on timeout the process is killed and reaped before
    // failure is reported.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        qWarning("%s did not finish", qPrintable(program));
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    // A crash or a non-zero exit code counts as failure.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return false;
    }
    return true;
}

void TestPlistConformance::plistlibReadsOurs()
{
    if (m_python.isEmpty())
        QSKIP("python3 is not installed");
    QFETCH(int, index);
    const Case &c = m_ours.at(index);
    const QJsonObject read = m_plistlibRead.at(index).toObject();
    // The peer records a per-file failure as an "error" member in place of a value.
    QVERIFY2(!read.contains(u"error"_s), qPrintable(read[u"error"_s].toString()));
    // Read from XML, a UID comes back as its CF$UID dictionary, so that is what is expected there.
    QCOMPARE(untagged(read), c.format == Plist::Format::Xml ? uidsAsDictionaries(c.value) : c.value);
}

void TestPlistConformance::weReadPlistlib()
{
    if (m_python.isEmpty())
        QSKIP("python3 is not installed");
    QFETCH(int, index);
    const Result<PlistValue> read = Plist::readFile(path(u"theirs-"_s + QString::number(index)));
    QVERIFY2(read.ok(), qPrintable(read.error()));
    // Compared with the very value plistlib was asked to write.
    QCOMPARE(*read, m_theirs.at(index).value);
}

void TestPlistConformance::plistutilConvertsOurs_data()
{
    QTest::addColumn<PlistValue>("value");
    QTest::addColumn<Plist::Format>("format");
    // libplist 2.2 reads a UID of more than four bytes as nothing at all (and Foundation
    // limits UIDs to 32 bits too), so the 64-bit UID is left out here.
    QList<PlistSamples::Sample> samples;
    // Rebuilt from the filtered samples instead of taken from PlistSamples::everything(), which
    // would bring the large UID back.
    PlistDictionary everything;
    for (const PlistSamples::Sample &sample : PlistSamples::all()) {
        // 0xFFFFFFFF is the largest 32-bit value, so a UID of 2^32 or more is skipped.
        if (sample.value.isUid() && sample.value.toUid() > 0xFFFFFFFFu)
            continue;
        samples.append(sample);
        everything.append(sample.name, sample.value);
    }
    samples.append({u"dictionary of everything"_s, PlistValue::dictionary(everything)});
    samples.append({u"large"_s, PlistSamples::large(25000)});
    for (const Case &c : casesFor(samples))
        QTest::newRow(qPrintable(c.name)) << c.value << c.format;
}

void TestPlistConformance::plistutilConvertsOurs()
{
    if (m_plistutil.isEmpty())
        QSKIP("plistutil (libplist-utils) is not installed");
    QFETCH(PlistValue, value);
    QFETCH(Plist::Format, format);
    const QString ours = path(u"ours.plist"_s);
    const QString converted = path(u"converted.plist"_s);
    QVERIFY(Plist::writeFile(ours, value, format).ok());
    // plistutil converts each file to the other format: binary to XML, and XML to binary.
    const bool toXml = format == Plist::Format::Binary;
    QVERIFY(run(m_plistutil, {u"-i"_s, ours, u"-o"_s, converted, u"-f"_s, toXml ? u"xml"_s : u"bin"_s}));

    QFile file(converted);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The header shows that plistutil really produced the requested format.
    QCOMPARE(bytes.startsWith("bplist00"), !toXml);
    const Result<PlistValue> read = Plist::read(bytes);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    // UIDs come back as their XML dictionaries (libplist keeps XML's CF$UID as a dictionary).
    QCOMPARE(*read, uidsAsDictionaries(value));
}

void TestPlistConformance::xmlMatchesPlistlibByteForByte()
{
    if (m_python.isEmpty())
        QSKIP("python3 is not installed");
    // Everything plistlib can write as XML, less whole-number reals: plistlib writes Python's
    // repr ("0.0") where we write the shortest form ("0").
    PlistDictionary entries;
    for (const PlistSamples::Sample &sample : PlistSamples::all()) {
        const PlistValue &v = sample.value;
        // std::trunc leaves a finite whole number unchanged, so 3.0 is skipped while 2.5 stays;
        // infinities and NaN fail std::isfinite and stay in.
        if (containsUid(v) ||
            (v.isReal() && std::isfinite(v.toDouble()) && std::trunc(v.toDouble()) == v.toDouble()))
            continue;
        entries.append(sample.name, v);
    }
    const PlistValue value = PlistValue::dictionary(entries);
    // One job only, so plistlib's output is bytes-0.
    const QString manifest = writeManifest({{u"xml"_s, value, Plist::Format::Xml}}, u"bytes-"_s);
    QVERIFY(!manifest.isEmpty());
    QVERIFY(run(m_python, {m_peer, u"dump"_s, manifest}));
    QFile theirs(path(u"bytes-0"_s));
    QVERIFY(theirs.open(QIODevice::ReadOnly));
    const Result<QByteArray> ours = XmlPlist::write(value);
    QVERIFY(ours.ok());
    // Compared as text so that a mismatch prints readable XML.
    QCOMPARE(QString::fromUtf8(*ours), QString::fromUtf8(theirs.readAll()));
}

QTEST_GUILESS_MAIN(TestPlistConformance)
#include "tst_plistconformance.moc"
