// The bundle's layout: found around the application's executable, and every path it names
// present in the bundle the build lays out, so that the code and the build cannot drift apart.

#include "BundleLayout.h"

#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// This is what each bundle path must be on disk: a folder, a plain file, or an executable file.
enum class Kind { Folder, File, Program };

// This is the layout of the bundle the build produced, at the folder named by the build macro, and
// both data functions share it.
const BundleLayout Built(QStringLiteral(TIDEWICK_BUNDLE_DIR));

} // namespace

// Registering Kind lets it serve as a QTest column type.
Q_DECLARE_METATYPE(Kind)

class TestBundleLayout : public QObject
{
    Q_OBJECT

private slots:
    void aroundExecutable_data();
    void aroundExecutable();
    void builtBundle_data();
    void builtBundle();
};

void TestBundleLayout::aroundExecutable_data()
{
    QTest::addColumn<QString>("executableFolder");
    QTest::addColumn<QString>("bundle");
    QTest::newRow("plain") << u"/Applications/Tidewick.app/Contents/MacOS"_s
                           << u"/Applications/Tidewick.app"_s;
    QTest::newRow("blanks and a trailing slash")
        << u"/opt/Tide wick/Tidewick.app/Contents/MacOS/"_s << u"/opt/Tide wick/Tidewick.app"_s;
    // Dot segments are resolved, so /a/./b/../c becomes /a/c.
    QTest::newRow("dots") << u"/a/./b/../c/Renamed.app/Contents/MacOS"_s << u"/a/c/Renamed.app"_s;
    // The build's own executable folder must lead back to the build's bundle, which ties the two
    // test functions together.
    QTest::newRow("the build's") << QFileInfo(Built.executable()).path() << Built.path();
}

void TestBundleLayout::aroundExecutable()
{
    QFETCH(QString, executableFolder);
    QFETCH(QString, bundle);
    const BundleLayout layout = BundleLayout::aroundExecutableIn(executableFolder);
    QCOMPARE(layout.path(), bundle);
    // The executable must sit under Contents/MacOS of the bundle that was found, with any trailing
    // slash of the input gone.
    QCOMPARE(QFileInfo(layout.executable()).path(), bundle + u"/Contents/MacOS"_s);
}

void TestBundleLayout::builtBundle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("Info.plist") << Built.infoPlist() << Kind::File;
    QTest::newRow("application") << Built.executable() << Kind::Program;
    QTest::newRow("resources") << Built.resources() << Kind::Folder;
    QTest::newRow("hidden client") << Built.hiddenClient() << Kind::Program;
    QTest::newRow("client bundle") << Built.clientBundle() << Kind::Folder;
    // The client bundle is laid out as a bundle itself, so a layout made on it finds its own
    // Info.plist.
    QTest::newRow("client's Info.plist") << BundleLayout(Built.clientBundle()).infoPlist() << Kind::File;
    QTest::newRow("client") << Built.clientExecutable() << Kind::Program;
    QTest::newRow("launcher") << Built.launcher() << Kind::Program;
    QTest::newRow("importer") << Built.importer() << Kind::Program;
    QTest::newRow("help book") << Built.helpFolder() + u"/index.html"_s << Kind::File;
}

void TestBundleLayout::builtBundle()
{
    QFETCH(QString, path);
    QFETCH(Kind, kind);
    const QFileInfo info(path);
    QVERIFY2(info.exists(), qPrintable(path));
    // isDir must also be false for files and programs, so a folder standing at a file's path
    // fails.
    QCOMPARE(info.isDir(), kind == Kind::Folder);
    if (kind == Kind::Program)
        QVERIFY2(info.isExecutable(), qPrintable(path));
}

QTEST_GUILESS_MAIN(TestBundleLayout)
#include "tst_bundlelayout.moc"
