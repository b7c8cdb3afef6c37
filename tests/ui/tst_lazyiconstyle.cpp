// The application's style as the menu bar meets it: an overflow arrow read only when it is first
// painted still looks as the desktop's style draws it, and shows when the window is too narrow
// for its menus; every other standard icon is the base style's own.

#include "LazyIconStyle.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// Every slot runs against the style set once in initTestCase, which is reached through
// QApplication::style() and not kept here.
class TestLazyIconStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void iconsAreTheBaseStyles_data();
    void iconsAreTheBaseStyles();
    void narrowMenuBarShowsItsOverflowArrow();

private:
    // The cast is not checked, so it needs initTestCase to have run and LazyIconStyle to be a
    // QProxyStyle. The base style it returns is what every icon is compared with.
    QStyle *baseStyle() const { return static_cast<QProxyStyle *>(QApplication::style())->baseStyle(); }
};

void TestLazyIconStyle::initTestCase()
{
    // The style is set once for the whole run, before the other slots, and QApplication takes
    // ownership of it.
    QApplication::setStyle(new LazyIconStyle);
}

// The rows are both toolbar overflow arrows plus one other standard icon, which should come
// through unchanged.
void TestLazyIconStyle::iconsAreTheBaseStyles_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("horizontal overflow") << int(QStyle::SP_ToolBarHorizontalExtensionButton);
    QTest::newRow("vertical overflow") << int(QStyle::SP_ToolBarVerticalExtensionButton);
    QTest::newRow("other icons as they are") << int(QStyle::SP_ArrowBack);
}

void TestLazyIconStyle::iconsAreTheBaseStyles()
{
    QFETCH(int, which);
    const auto pixmap = QStyle::StandardPixmap(which);
    const QIcon icon = QApplication::style()->standardIcon(pixmap);
    const QIcon expected = baseStyle()->standardIcon(pixmap);
    QVERIFY(!expected.isNull());
    QVERIFY(!icon.isNull());
    // Matching sizes alone would let through an icon that has the right sizes but other pictures,
    // so the pixels are compared below as well.
    QCOMPARE(icon.availableSizes(), expected.availableSizes());
    // Three sizes at two ratios in two modes make 12 pixmaps per icon, so the icon must match at
    // every scale and state, not only the first one asked for.
    for (const int size : {12, 16, 24}) {
        for (const qreal ratio : {1.0, 2.0}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                const QPixmap got = icon.pixmap(QSize(size, size), ratio, mode);
                // A 2x pixmap with ratio 1 would be drawn at twice the size, even with the right
                // pixels.
                QCOMPARE(got.devicePixelRatio(),
                         expected.pixmap(QSize(size, size), ratio, mode).devicePixelRatio());
                QCOMPARE(got.toImage(), expected.pixmap(QSize(size, size), ratio, mode).toImage());
            }
        }
        // Buttons lay out by actualSize, so it has to agree as well.
        QCOMPARE(icon.actualSize(QSize(size, size)), expected.actualSize(QSize(size, size)));
    }
}

void TestLazyIconStyle::narrowMenuBarShowsItsOverflowArrow()
{
    QMainWindow window;
    // Six menus cannot fit in 120 pixels, so the menu bar moves some of them behind its overflow
    // button.
    for (const QString &title : {u"File"_s, u"Edit"_s, u"Folder"_s, u"Rule"_s, u"Window"_s, u"Help"_s})
        window.menuBar()->addMenu(title)->addAction(title + u" item"_s);
    window.resize(120, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *overflow = window.menuBar()->findChild<QToolButton *>(u"qt_menubar_ext_button"_s);
    QVERIFY(overflow);
    // QTRY_ is used because the button may only show after later layout events.
    QTRY_VERIFY(overflow->isVisible());
    const QImage expected = baseStyle()
                                ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                                .pixmap(overflow->iconSize())
                                .toImage();
    // At the button's own icon size, the icon it holds must be the base style's arrow.
    QCOMPARE(overflow->icon().pixmap(overflow->iconSize()).toImage(), expected);
    // Painted: the button's picture holds the arrow's colours, not only the background.
    const QImage painted = overflow->grab().toImage();
    bool arrowSeen = false;
    // Any pixel unlike the top-left one counts as drawn content, so a grab of one flat colour
    // fails.
    for (int y = 0; y < painted.height() && !arrowSeen; ++y)
        for (int x = 0; x < painted.width() && !arrowSeen; ++x)
            arrowSeen = painted.pixel(x, y) != painted.pixel(0, 0);
    QVERIFY(arrowSeen);
}

QTEST_MAIN(TestLazyIconStyle)
#include "tst_lazyiconstyle.moc"
