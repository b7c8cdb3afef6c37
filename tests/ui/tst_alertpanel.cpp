// The alert window's layout: how it shrinks from its design for short texts, without a check
// box, and how long button titles push the buttons to the left; and what the buttons show.

#include "AlertPanel.h"
#include "Bert.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Checks how AlertPanel::layoutFor shrinks the window from the panel's Design, and how prepare
// sets the button texts, their enabled state and shortcuts, and the check box. One panel, created
// in initTestCase and deleted in cleanupTestCase, serves every layout test; each of them only
// reads design() and layoutFor(). buttonsAndCheckBox builds its own panel because prepare changes
// that panel's widgets. request() fills in the shared cancel title and leaves the key empty unless
// one is given. labelHeight measures with a fresh QLabel, so the expected heights do not come from
// the panel's own arithmetic.
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace Qt::StringLiterals;

namespace {

// Texts long enough to need the wide fields; HugeInfo repeats LongInfo six times so that it runs
// past the designed info height, which the "texts beyond the design" row relies on.
const QString LongMessage =
    u"Do you want to remove the folder 'Screenshots from the summer holiday in the archipelago' from the list?"_s;
// The hard newline forces a line break of its own, in addition to the breaks from word wrap.
const QString LongInfo =
    u"The checking process is scheduled through the built-in cron daemon, i.e. a standard UNIX background "
    "process.\nNB. The current schedule is to check your folders on the odd days of the month."_s;
const QString HugeInfo = LongInfo.repeated(6);

// Cancel always gets the shared title object from Bert, so a test that wants another cancel title
// must overwrite it. With an empty key no check box is shown.
AlertRequest request(const QString &message, const QString &info, const QString &key = QString())
{
    AlertRequest r;
    r.message = message;
    r.info = info;
    r.cancel = Bert::AlertCancelButtonTitle();
    r.key = key;
    return r;
}

// How high Qt's own word-wrapping label is for the text at that width, independently of the
// panel's arithmetic.
int labelHeight(const QLabel *like, const QString &text, int width)
{
    // A fresh label with the same font and word wrap on gives Qt's own height for the text at that
    // width.
    QLabel label(text);
    label.setFont(like->font());
    label.setWordWrap(true);
    return label.heightForWidth(width);
}

// Layout rectangles are in window coordinates, so the window is placed at the origin;
// contains(QRect) is true only when the whole rectangle lies within it.
bool inside(const QRect &rect, const QSize &window)
{
    return QRect(QPoint(0, 0), window).contains(rect);
}

} // namespace

// QTest runs the private slots in the order they are declared, with initTestCase first and
// cleanupTestCase last.
class TestAlertPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void neverLargerThanDesigned_data();
    void neverLargerThanDesigned();
    void noKeyMakesTheWindow32Lower();
    void shortTextsMakeItNarrowerAndLower();
    void messageWidthDecidesTheWindowWidth();
    void infoWrapsAtTheMessageWidth();
    void longOkTitleWidensToTheLeft();
    void longCancelTitleWidensToTheLeft();
    void wideButtonsInANarrowWindowDoNotOverlap();
    void buttonsAndCheckBox_data();
    void buttonsAndCheckBox();

private:
    // Owned by the test: created in initTestCase, deleted in cleanupTestCase.
    AlertPanel *m_panel = nullptr;
};

void TestAlertPanel::initTestCase()
{
    m_panel = new AlertPanel;
    const AlertPanel::Design &d = m_panel->design();
    // The window may narrow only by as much as the message field does. For example, a design
    // window 500 wide with a message field 350 wide and a minHeadWidth of 200 gives a minimumWidth
    // of 350.
    QVERIFY(d.minHeadWidth > 0 && d.minHeadWidth < d.message.width());
    QCOMPARE(d.window.width() - d.minimumWidth, d.message.width() - d.minHeadWidth);
}

void TestAlertPanel::cleanupTestCase()
{
    delete m_panel;
}

void TestAlertPanel::neverLargerThanDesigned_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("key");
    // A nonzero help value shows the help button, as buttonsAndCheckBox checks.
    QTest::addColumn<int>("help");

    QTest::newRow("long texts, key, help") << LongMessage << LongInfo << u"kill"_s << 504;
    QTest::newRow("texts beyond the design") << LongMessage.repeated(4) << HugeInfo << u"cron"_s << 503;
    // Runs of 400 letters with no space cannot be broken by word wrap, so the fields must stay
    // within the design even though the text overflows.
    QTest::newRow("one word wider than the field")
        << u"x"_s.repeated(400) << u"y"_s.repeated(400) << QString() << 0;
    // With empty texts the info field may have zero height, which the check on the message and
    // info order below allows.
    QTest::newRow("empty texts") << QString() << QString() << QString() << 0;
    QTest::newRow("short texts, no key, help") << u"Done."_s << u"Saved."_s << QString() << 505;
}

void TestAlertPanel::neverLargerThanDesigned()
{
    QFETCH(QString, message);
    QFETCH(QString, info);
    QFETCH(QString, key);
    QFETCH(int, help);
    AlertRequest r = request(message, info, key);
    r.help = help;
    const AlertPanel::Layout l = m_panel->layoutFor(r);
    const AlertPanel::Design &d = m_panel->design();

    // Whatever the texts, the window stays between the minimum width and the designed size.
    QVERIFY(l.window.width() <= d.window.width());
    QVERIFY(l.window.height() <= d.window.height());
    QVERIFY(l.window.width() >= d.minimumWidth);
    QVERIFY(l.message.height() <= d.message.height());
    QVERIFY(l.info.height() <= d.info.height());
    // On failure, the message shows the rectangle that left the window.
    for (const QRect &rect : {l.message, l.info, l.ok, l.cancel})
        QVERIFY2(
            inside(rect, l.window),
            qPrintable(u"%1,%2 %3x%4"_s.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())));
    // The check box and help rectangles are checked only when those widgets are shown.
    if (l.checkBoxVisible)
        QVERIFY(inside(l.checkBox, l.window));
    if (l.helpVisible)
        QVERIFY(inside(l.help, l.window));
    // The texts never run into the check box row or the buttons.
    QVERIFY(l.info.bottom() < (l.checkBoxVisible ? l.checkBox.top() : l.ok.top()));
    // An info field of zero height is exempt, because its top need not lie below the message.
    QVERIFY(l.message.bottom() < l.info.top() || l.info.height() == 0);
    // The icon stays clear of the buttons.
    for (const QRect &rect : {l.ok, l.cancel, l.help})
        QVERIFY(!rect.intersects(l.icon) || (rect == l.help && !l.helpVisible));
}

void TestAlertPanel::noKeyMakesTheWindow32Lower()
{
    const AlertPanel::Layout with = m_panel->layoutFor(request(LongMessage, LongInfo, u"guld"_s));
    const AlertPanel::Layout without = m_panel->layoutFor(request(LongMessage, LongInfo));
    QVERIFY(with.checkBoxVisible);
    QVERIFY(!without.checkBoxVisible);
    QCOMPARE(without.window.width(), with.window.width());
    // The check box row is the only height difference. The constant is also compared with 32 so
    // that the test name stays true.
    QCOMPARE(without.window.height(), with.window.height() - AlertPanel::CheckBoxRowHeight);
    QCOMPARE(AlertPanel::CheckBoxRowHeight, 32);
    // The texts keep their place below the top edge; the buttons keep theirs above the bottom.
    QCOMPARE(without.message, with.message);
    QCOMPARE(without.info, with.info);
    // The buttons are measured from the bottom edge, since the window is lower without the row.
    QCOMPARE(with.window.height() - with.ok.y(), without.window.height() - without.ok.y());
    QCOMPARE(without.ok.size(), with.ok.size());
}

void TestAlertPanel::shortTextsMakeItNarrowerAndLower()
{
    const AlertPanel::Design &d = m_panel->design();
    const AlertPanel::Layout l = m_panel->layoutFor(request(u"Done."_s, u"All saved."_s, u"home"_s));
    // "Done." needs less than the minimum, so both the window and the message field sit at their
    // lower limits, as set by the invariant from initTestCase.
    QCOMPARE(l.window.width(), d.minimumWidth);
    QCOMPARE(l.message.width(), d.minHeadWidth);
    QVERIFY(l.window.height() < d.window.height());

    // One line each: the window is lower by what the fields did not need.
    const int messageHeight =
        labelHeight(m_panel->findChild<QLabel *>(u"amsg"_s), u"Done."_s, l.message.width());
    const int infoHeight =
        labelHeight(m_panel->findChild<QLabel *>(u"ainf"_s), u"All saved."_s, l.info.width());
    QCOMPARE(l.message.height(), messageHeight);
    QCOMPARE(l.info.height(), infoHeight);
    // For example, designed fields 60 and 80 high whose texts need 20 and 18 make the window 102
    // lower than the design.
    QCOMPARE(d.window.height() - l.window.height(),
             (d.message.height() - messageHeight) + (d.info.height() - infoHeight));
    // The informative text keeps its distance from the message.
    QCOMPARE(l.info.top() - l.message.bottom(), d.info.top() - d.message.bottom());
    // The message keeps its top-left corner, so all the shrinking happens below and to the right
    // of it.
    QCOMPARE(l.message.topLeft(), d.message.topLeft());
    // Buttons keep their distance from the right and bottom edges.
    QCOMPARE(l.window.width() - l.ok.right(), d.window.width() - d.ok.right());
    QCOMPARE(l.window.height() - l.ok.bottom(), d.window.height() - d.ok.bottom());
    // The horizontal offset between OK and cancel is the same as in the design.
    QCOMPARE(l.ok.x() - l.cancel.x(), d.ok.x() - d.cancel.x());
}

void TestAlertPanel::messageWidthDecidesTheWindowWidth()
{
    const AlertPanel::Design &d = m_panel->design();
    const QLabel *amsg = m_panel->findChild<QLabel *>(u"amsg"_s);
    // One line somewhat wider than the minimum: the field is as wide as the line.
    QString message = u"Adding"_s;
    // Words are added until the line is at least 40 wider than minHeadWidth; the next check makes
    // sure it is still narrower than the designed field.
    while (QFontMetrics(amsg->font()).horizontalAdvance(message) < d.minHeadWidth + 40)
        message += u" Tidewick"_s;
    const int lineWidth = QFontMetrics(amsg->font()).horizontalAdvance(message);
    QVERIFY(lineWidth < d.message.width());

    const AlertPanel::Layout l = m_panel->layoutFor(request(message, u"i"_s));
    QVERIFY(l.message.width() >= lineWidth);
    // The field may exceed the measured advance by at most 2 pixels.
    QVERIFY(l.message.width() <= lineWidth + 2);
    // The window narrows exactly as much as the message field does.
    QCOMPARE(d.window.width() - l.window.width(), d.message.width() - l.message.width());
    // Still one line at that width.
    QCOMPARE(labelHeight(amsg, message, l.message.width()), labelHeight(amsg, u"A"_s, l.message.width()));
}

void TestAlertPanel::infoWrapsAtTheMessageWidth()
{
    const AlertPanel::Design &d = m_panel->design();
    const QLabel *ainf = m_panel->findChild<QLabel *>(u"ainf"_s);
    // "Short." keeps the fields at their narrowest, while LongMessage widens them, so the same
    // info text wraps at two widths.
    const AlertPanel::Layout narrow = m_panel->layoutFor(request(u"Short."_s, LongInfo));
    const AlertPanel::Layout wide = m_panel->layoutFor(request(LongMessage, LongInfo));
    QCOMPARE(narrow.info.width(), narrow.message.width());
    QCOMPARE(wide.info.width(), wide.message.width());
    QVERIFY(wide.info.width() <= d.info.width());
    // The narrower field needs more lines, and gets them.
    QCOMPARE(narrow.info.height(), labelHeight(ainf, LongInfo, narrow.info.width()));
    QVERIFY(narrow.info.height() > wide.info.height());
}

void TestAlertPanel::longOkTitleWidensToTheLeft()
{
    const AlertPanel::Design &d = m_panel->design();
    AlertRequest plain = request(LongMessage, LongInfo);
    plain.ok = u"OK"_s;
    AlertRequest longTitle = plain;
    longTitle.ok = u"Move the Previous Settings to the Trash Now"_s;

    const AlertPanel::Layout a = m_panel->layoutFor(plain);
    const AlertPanel::Layout b = m_panel->layoutFor(longTitle);
    // "OK" and the shared cancel title fit the designed button sizes.
    QCOMPARE(a.ok.size(), d.ok.size());
    QCOMPARE(a.cancel.size(), d.cancel.size());
    // A long title widens the button but leaves the window size as it is.
    QCOMPARE(a.window, b.window);

    const int grow = b.ok.width() - d.ok.width();
    QVERIFY(grow > 0);
    // The button is at least as wide as a default QPushButton with that title would like to be.
    QVERIFY(b.ok.width() >= QPushButton(*longTitle.ok).sizeHint().width());
    QCOMPARE(b.ok.right(), a.ok.right());
    // The right edge stays put, so all the growth goes to the left, and the cancel button moves
    // left by the same amount.
    QCOMPARE(b.ok.x(), a.ok.x() - grow);
    QCOMPARE(b.cancel.x(), a.cancel.x() - grow);
    QCOMPARE(b.cancel.size(), a.cancel.size());
    QCOMPARE(b.ok.y(), a.ok.y());
}

void TestAlertPanel::longCancelTitleWidensToTheLeft()
{
    const AlertPanel::Design &d = m_panel->design();
    AlertRequest r = request(LongMessage, LongInfo);
    const AlertPanel::Layout plain = m_panel->layoutFor(r);
    r.cancel = u"Keep the Previous Settings Where They Are"_s;
    const AlertPanel::Layout l = m_panel->layoutFor(r);
    // A long cancel title leaves the OK button exactly where it was.
    QCOMPARE(l.ok, plain.ok);
    QVERIFY(l.cancel.width() > d.cancel.width());
    QCOMPARE(l.cancel.right(), plain.cancel.right());

    // Both long: the cancel button moves by the OK button's growth and grows by its own.
    r.ok = u"Move the Previous Settings to the Trash"_s;
    const AlertPanel::Layout both = m_panel->layoutFor(r);
    QVERIFY(both.ok.width() > d.ok.width());
    // (Measured from the right edge: buttons this wide may take back some of the narrowing.)
    QCOMPARE(both.window.width() - both.cancel.right(),
             plain.window.width() - plain.cancel.right() + (both.ok.width() - d.ok.width()));
    // The cancel button's width depends only on its own title, not on the OK button's growth.
    QCOMPARE(both.cancel.width(), l.cancel.width());
}

void TestAlertPanel::wideButtonsInANarrowWindowDoNotOverlap()
{
    const AlertPanel::Design &d = m_panel->design();
    AlertRequest r = request(u"Quit?"_s, u"Unsaved changes."_s);
    r.ok = u"Save and Quit Tidewick Now"_s;
    r.cancel = u"Don't Save the Folder List"_s;
    r.help = 505;
    const AlertPanel::Layout l = m_panel->layoutFor(r);
    // Wide buttons can widen the window beyond minimumWidth, up to the designed width.
    QVERIFY(l.window.width() > d.minimumWidth);
    QVERIFY(l.window.width() <= d.window.width());
    QVERIFY(!l.cancel.intersects(l.help));
    QVERIFY(!l.cancel.intersects(l.ok));
    QVERIFY(inside(l.ok, l.window));
    // The text fields stay as narrow as the message needs.
    QCOMPARE(l.message.width(), d.minHeadWidth);
}

void TestAlertPanel::buttonsAndCheckBox_data()
{
    // The first five columns are the request's inputs; the last four are what the widgets should
    // show afterwards.
    QTest::addColumn<std::optional<QString>>("ok");
    QTest::addColumn<std::optional<QString>>("cancel");
    QTest::addColumn<bool>("okIsCancelTitle");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("help");
    QTest::addColumn<QString>("okText");
    QTest::addColumn<QString>("cancelText");
    QTest::addColumn<bool>("cancelEnabled");
    QTest::addColumn<bool>("cancelHasEscape");

    using Title = std::optional<QString>;
    QTest::newRow("titles given") << Title(u"Remove"_s) << Title(u"Keep"_s) << false << u"cave"_s << 0
                                  << u"Remove"_s << u"Keep"_s << true << true;
    // Without titles the buttons show "OK" and "Cancel", and the cancel button is disabled but
    // still answers to Escape.
    QTest::newRow("no titles: shared titles, cancel disabled")
        << Title() << Title() << false << u"home"_s << 510 << u"OK"_s << u"Cancel"_s << false << true;
    // When OK carries the cancel title, the cancel button loses the Escape shortcut.
    QTest::newRow("OK carries the cancel title")
        << Title(u"Cancel"_s) << Title(u"Remove"_s) << true << u"kill"_s << 0 << u"Cancel"_s << u"Remove"_s
        << true << false;
    // A single '&' in a QPushButton text marks a mnemonic, so the title is shown with a doubled
    // ampersand to appear as it is.
    QTest::newRow("ampersand shown as it is")
        << Title(u"Save & Quit"_s) << Title(u"Cancel"_s) << false << QString() << 0 << u"Save && Quit"_s
        << u"Cancel"_s << true << true;
}

void TestAlertPanel::buttonsAndCheckBox()
{
    QFETCH(std::optional<QString>, ok);
    QFETCH(std::optional<QString>, cancel);
    QFETCH(bool, okIsCancelTitle);
    QFETCH(QString, key);
    QFETCH(int, help);
    QFETCH(QString, okText);
    QFETCH(QString, cancelText);
    QFETCH(bool, cancelEnabled);
    QFETCH(bool, cancelHasEscape);

    // This test uses its own panel, so prepare's changes do not reach the shared one.
    AlertPanel panel;
    // The check box comes back on for every alert.
    panel.findChild<QCheckBox *>(u"aflg"_s)->setChecked(false);

    AlertRequest r = request(u"m"_s, u"i"_s, key);
    r.ok = ok;
    r.cancel = cancel;
    r.okTitleIsCancelTitle = okIsCancelTitle;
    r.help = help;
    panel.prepare(r);

    auto *aaok = panel.findChild<QPushButton *>(u"aaok"_s);
    auto *aesc = panel.findChild<QPushButton *>(u"aesc"_s);
    auto *ahlp = panel.findChild<QPushButton *>(u"ahlp"_s);
    auto *aflg = panel.findChild<QCheckBox *>(u"aflg"_s);
    QCOMPARE(aaok->text(), okText);
    QCOMPARE(aesc->text(), cancelText);
    QCOMPARE(aesc->isEnabled(), cancelEnabled);
    QCOMPARE(aesc->shortcut() == QKeySequence(Qt::Key_Escape), cancelHasEscape);
    // An enabled cancel button without Escape must have no shortcut at all.
    if (!cancelHasEscape && cancelEnabled)
        QVERIFY(aesc->shortcut().isEmpty());
    QVERIFY(aaok->isDefault());
    // isVisibleTo is used because the panel itself is never shown, so isVisible would be false for
    // every child.
    QCOMPARE(ahlp->isVisibleTo(&panel), help != 0);
    QCOMPARE(aflg->isVisibleTo(&panel), !key.isEmpty());
    QVERIFY(aflg->isChecked());
    QCOMPARE(panel.findChild<QLabel *>(u"amsg"_s)->text(), u"m"_s);
    QCOMPARE(panel.findChild<QLabel *>(u"ainf"_s)->text(), u"i"_s);

    // After prepare, the panel and its buttons have exactly the geometry that layoutFor computes
    // for the same request.
    const AlertPanel::Layout l = panel.layoutFor(r);
    QCOMPARE(panel.size(), l.window);
    QCOMPARE(aaok->geometry(), l.ok);
    QCOMPARE(aesc->geometry(), l.cancel);
}

QTEST_MAIN(TestAlertPanel)
#include "tst_alertpanel.moc"
