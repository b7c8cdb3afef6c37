// The rule sheet driven with the keyboard and the mouse: every edit writes its own keys, with the
// value types the shared database keeps, and the label follows; a name rule without a usable
// text cannot be confirmed; the keys and buttons report their tags without closing the sheet; a
// rule of a foreign type keeps its data; the sheet keeps its size.

#include "RuleSheet.h"

#include <Keys.h>
#include <Rule.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The tags the sheet reports, in order.
using Tags = QList<CommandTag>;

// A value with its type, as the other program reading the database sees it.
QString describe(const PlistValue &value)
{
    // Each value is printed with its type, and integers also with their byte width, so a value
    // rewritten with the same number but another type or width still counts as a change: an
    // integer 7 stored in 4 bytes prints as "int4 7", and in 8 bytes as "int8 7".
    switch (value.type()) {
    case PlistValue::Type::Null: return u"missing"_s;
    case PlistValue::Type::Boolean: return value.toBool() ? u"true"_s : u"false"_s;
    case PlistValue::Type::Integer: return u"int%1 %2"_s.arg(value.integerValue().width).arg(value.toInt64());
    case PlistValue::Type::Real: return u"real %1"_s.arg(value.toDouble());
    case PlistValue::Type::String: return u"'%1'"_s.arg(value.toString());
    // Other types print only their type name, so for them only a change of type is seen, never a
    // change of content.
    default: return QString::fromLatin1(PlistValue::typeName(value.type()));
    }
}

// "key=value" for every key whose value or type differs between the two.
QStringList changes(const PlistDictionary &before, const PlistDictionary &after)
{
    // Keys from both sides are joined and duplicates removed, so each key is checked once,
    // including a key that only one side has.
    QStringList keys = before.keys() + after.keys();
    keys.removeDuplicates();
    QStringList out;
    for (const QString &key : keys) {
        const QString now = describe(after.value(key));
        // Equality is judged on the printed text, so two values are equal exactly when describe()
        // prints them alike.
        if (describe(before.value(key)) != now)
            out.append(key + u'=' + now);
    }
    // Sorted, so the expected lists in the tests are written in key order, as in "name='tmp',
    // oppo=int8 0, part=int8 0, type=int8 1".
    out.sort();
    return out;
}

// A new rule as Rule::withType makes it, or as read from a database that stored its integers in
// `width` bytes and lacks the keys in `missing`.
std::shared_ptr<Rule> makeRule(qint64 type, int width = 8, const QStringList &missing = {})
{
    auto rule = Rule::withType(type);
    // Each of the four integer keys is stored again with its own value but in `width` bytes, so a
    // row can check that the sheet writes back in the width it found, as "4-byte unit" expects
    // "tune=int4 7".
    for (const QString &key : {TheTypeKey, TheTimeUnitKey, ThePartKey, TheInvertKey})
        rule->data().insert(key, PlistValue::integer(rule->data().value(key).toInt64(), quint8(width)));
    // Dropping keys gives a rule like one from a database that never had them; the "name keys
    // missing" row expects the sheet to write them once they are needed.
    for (const QString &key : missing)
        rule->data().remove(key);
    // update() follows the direct edits to data(), as valueShownAsStored also does before a sheet
    // shows the rule.
    rule->update();
    return rule;
}

void clickCheckBox(QCheckBox *box)
{
    // The click goes to the centre of the indicator rectangle that the box's own style reports, so
    // it lands on the box itself as a user's click would.
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

void typeInto(QWidget *field, const QString &text)
{
    // Select-all and Delete come before the new text, so typing replaces the field's contents
    // instead of adding to them; with empty text the field is simply left empty, which is how the
    // "name:" step erases a name.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void pick(QComboBox *combo, int index)
{
    // The number of Down or Up presses is the distance from the current item: going from 3 to 7
    // takes four Down presses. Picking the item already shown presses nothing, which is why the
    // weeks row of edits_data expects no change.
    const int steps = index - combo->currentIndex();
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(combo, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
}

// One user action: "value:30", "unit:2", "op:1", "type:1", "name:tmp", "negate", "on".
bool perform(RuleSheet &sheet, const QString &step)
{
    // "value:1.5" gives "value" and "1.5"; a step with no colon such as "negate" gets an empty
    // argument, and "name:" gets an empty one too.
    const QString what = step.section(u':', 0, 0);
    const QString arg = step.section(u':', 1);
    if (what == u"value")
        typeInto(sheet.valueField(), arg);
    else if (what == u"name")
        typeInto(sheet.nameField(), arg);
    else if (what == u"unit")
        pick(sheet.unitCombo(), arg.toInt());
    else if (what == u"op")
        pick(sheet.operatorCombo(), arg.toInt());
    else if (what == u"type")
        pick(sheet.typeCombo(), arg.toInt());
    else if (what == u"negate")
        clickCheckBox(sheet.negateBox());
    else if (what == u"on")
        clickCheckBox(sheet.enabledBox());
    else
        return false;
    // An unknown step returns false, so the callers' QVERIFY2 fails and names it.
    return true;
}

} // namespace

class TestRuleSheet : public QObject
{
    Q_OBJECT

private slots:
    // With the C locale the decimal point is '.', so typed "1.5" and shown "1.5" mean the same on
    // any machine.
    void initTestCase();
    void init();
    void cleanup();

    void edits_data();
    void edits();
    void valueShownAsStored_data();
    void valueShownAsStored();
    void validation_data();
    void validation();
    void keysAndButtons_data();
    void keysAndButtons();
    void foreignRuleKeepsItsData();
    void sizeStaysAndNothingIsCut();

private:
    // The window owns the sheet as a child widget; m_sheet only points into it.
    std::unique_ptr<QWidget> m_window;
    RuleSheet *m_sheet = nullptr;
};

void TestRuleSheet::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestRuleSheet::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(700, 500);
    m_window->show();
    // The sheet is made as a child of the shown window, which sizeStaysAndNothingIsCut checks
    // along with its window modality.
    m_sheet = new RuleSheet(m_window.get());
}

void TestRuleSheet::cleanup()
{
    // Destroying the window destroys the sheet with it, so the pointer is cleared at the same time
    // and never dangles into the next test.
    m_window.reset();
    m_sheet = nullptr;
}

void TestRuleSheet::edits_data()
{
    QTest::addColumn<qint64>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("steps");   // separated by spaces
    QTest::addColumn<QString>("changed"); // by key, separated by ", "
    QTest::addColumn<QString>("label");

    // Rows default to 8-byte integers and no missing keys; only the width and missing-key rows
    // pass them.
    const auto row = [](const char *name, qint64 type, const QString &steps, const QString &changed,
                        const QString &label, int width = 8, const QStringList &missing = {}) {
        QTest::newRow(name) << type << width << missing << steps << changed << label;
    };
    const qint64 age = Rule::AgeRule;
    const qint64 name = Rule::NameRule;
    row("type a value", age, u"value:30"_s, u"teve=real 30"_s, u"Not modified for 30 weeks"_s);
    row("type a fraction", age, u"value:1.5"_s, u"teve=real 1.5"_s, u"Not modified for 1.5 weeks"_s);
    // A value of 0 reads as "Always" in the label while the stored unit is not touched.
    row("0 is Always", age, u"value:0"_s, u"teve=real 0"_s, u"Not modified for Always"_s);
    // The expected value shows that the field refused the seventh digit, rather than clamping to
    // 999999.
    row("beyond the range", age, u"value:1234567"_s, u"teve=real 123456"_s,
        u"Not modified for 123456 weeks"_s);
    // The field keeps three decimals, so the fourth typed digit is dropped: 1.2345 is stored as
    // 1.234.
    row("fourth decimal", age, u"value:1.2345"_s, u"teve=real 1.234"_s, u"Not modified for 1.234 weeks"_s);
    // Indexed by unit number; the expected labels say 13 because a new age rule's labels in these
    // rows show 13 weeks, so changing only the unit shows 13 of the new unit.
    const char *units[] = {"minutes", "hours", "days", "weeks", "months", "years", "Always", "checks"};
    // One row per unit from 0 to Checks; the unit that is already selected writes nothing, and
    // NoLimit shows "Always" with no number.
    for (int unit = 0; unit <= Rule::Checks; ++unit) {
        const QString phrase =
            unit == Rule::NoLimit ? u"Always"_s : QString(u"13 "_s + QLatin1StringView(units[unit]));
        QTest::addRow("unit %s", units[unit])
            << age << 8 << QStringList() << u"unit:%1"_s.arg(unit)
            << (unit == Rule::Weeks ? QString() : u"tune=int8 %1"_s.arg(unit))
            << QString(u"Not modified for "_s + phrase);
    }
    row("30 days", age, u"value:30 unit:2"_s, u"teve=real 30, tune=int8 2"_s, u"Not modified for 30 days"_s);
    // A value of 1 with unit 4 gives the singular "a month", not "1 months".
    row("a month", age, u"value:1 unit:4"_s, u"teve=real 1, tune=int8 4"_s, u"Not modified for a month"_s);
    row("4-byte unit", age, u"unit:7"_s, u"tune=int4 7"_s, u"Not modified for 13 checks"_s, 4);
    row("switch off", age, u"on"_s, u"ison=false"_s, u"Not modified for 13 weeks"_s);
    // Switching an age rule to a name rule writes only the type; the new label quotes an empty
    // name.
    row("age to name", age, u"type:1"_s, u"type=int8 1"_s, u"Name is ''"_s);
    // With the name, part and invert keys removed, typing a name writes the name and also writes
    // both operator keys as 8-byte zeros next to the new type.
    row("age to name, name keys missing", age, u"type:1 name:tmp"_s,
        u"name='tmp', oppo=int8 0, part=int8 0, type=int8 1"_s, u"Name is 'tmp'"_s, 8,
        {TheNameKey, ThePartKey, TheInvertKey});
    row("name to age, 4-byte type", name, u"type:0"_s, u"type=int4 0"_s, u"Not modified for 13 weeks"_s, 4);
    row("type a name", name, u"name:tmp"_s, u"name='tmp'"_s, u"Name is 'tmp'"_s);
    row("contains", name, u"name:tmp op:1"_s, u"name='tmp', part=int8 1"_s, u"Name contains 'tmp'"_s);
    row("starts with", name, u"op:2 name:IMG_"_s, u"name='IMG_', part=int8 2"_s,
        u"Name starts with 'IMG_'"_s);
    row("does not end with", name, u"name:.log op:3 negate"_s, u"name='.log', oppo=int8 1, part=int8 3"_s,
        u"Name does not end with '.log'"_s);
    row("is not", name, u"negate name:x"_s, u"name='x', oppo=int8 1"_s, u"Name is not 'x'"_s);
    // Negating twice and going back to operator 0 puts those keys back to their first values, so
    // against the snapshot only the name has changed.
    row("negate twice, back to is", name, u"name:x negate op:2 negate op:0"_s, u"name='x'"_s,
        u"Name is 'x'"_s);
    // Both operator keys are written in the 4 bytes the rule was read with.
    row("4-byte operator", name, u"name:tmp op:1 negate"_s, u"name='tmp', oppo=int4 1, part=int4 1"_s,
        u"Name does not contain 'tmp'"_s, 4);
}

void TestRuleSheet::edits()
{
    QFETCH(qint64, type);
    QFETCH(int, width);
    QFETCH(QStringList, missing);
    QFETCH(QString, steps);
    QFETCH(QString, changed);
    QFETCH(QString, label);

    const auto rule = makeRule(type, width, missing);
    // A copy made before the sheet sees the rule, so every later change is measured against it.
    const PlistDictionary before = rule->data();
    // The spy is in place before beginSheet, so any ruleEdited sent while the fields are being
    // filled is counted.
    QSignalSpy edited(m_sheet, &RuleSheet::ruleEdited);
    m_sheet->beginSheet(rule);
    // Waiting until the sheet is on screen makes sure the key and mouse events reach visible
    // widgets.
    QVERIFY(QTest::qWaitForWindowExposed(m_sheet));
    // Filling the fields is not an edit.
    QCOMPARE(changes(before, rule->data()), QStringList());
    QCOMPARE(edited.count(), 0);

    // SkipEmptyParts makes an empty steps string perform nothing.
    for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts))
        QVERIFY2(perform(*m_sheet, step), qPrintable(step));

    QCOMPARE(changes(before, rule->data()).join(u", "_s), changed);
    QCOMPARE(rule->info(), label);
    QCOMPARE(m_sheet->previewField()->text(), label);
    // Only asks for at least one ruleEdited when something changed, not for a particular number of
    // them.
    QVERIFY(changed.isEmpty() || !edited.isEmpty());
    // The fields of the rule's type are the ones shown.
    QCOMPARE(m_sheet->valueField()->isVisible(), rule->type() == Rule::AgeRule);
    QCOMPARE(m_sheet->nameField()->isVisible(), rule->type() == Rule::NameRule);
    // The value field is disabled while the unit is NoLimit, the "Always" case.
    QCOMPARE(m_sheet->valueField()->isEnabled(), rule->unit() != Rule::NoLimit);
}

void TestRuleSheet::valueShownAsStored_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("whole") << 13.0 << u"13"_s;
    QTest::newRow("half") << 1.5 << u"1.5"_s;
    QTest::newRow("three decimals") << 0.125 << u"0.125"_s;
    QTest::newRow("zero") << 0.0 << u"0"_s;
    QTest::newRow("largest") << 999999.0 << u"999999"_s;
    // A stored value larger than the field can hold is shown as the field's largest value, 999999.
    QTest::newRow("beyond the field") << 2.5e6 << u"999999"_s;
}

void TestRuleSheet::valueShownAsStored()
{
    QFETCH(double, stored);
    QFETCH(QString, shown);

    const auto rule = makeRule(Rule::AgeRule);
    // The value is written straight into the data, bypassing the sheet, as a database might hold
    // it.
    rule->data().insert(TheTimeValueKey, PlistValue::real(stored));
    rule->update();
    const PlistDictionary before = rule->data();
    m_sheet->beginSheet(rule);
    QCOMPARE(m_sheet->valueField()->text(), shown);
    // Showing a value the field cannot hold does not change the stored one.
    QVERIFY(m_sheet->commitEditing());
    QCOMPARE(changes(before, rule->data()), QStringList());
}

void TestRuleSheet::validation_data()
{
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("message");

    const qint64 age = Rule::AgeRule;
    const qint64 name = Rule::NameRule;
    const QString typeText = u"Type the text that item names are compared with."_s;
    // A new name rule has no text yet, so it cannot be confirmed until one is typed.
    QTest::newRow("new name rule") << name << QString() << typeText;
    QTest::newRow("name typed") << name << u"name:tmp"_s << QString();
    QTest::newRow("name erased") << name << u"name:tmp name:"_s << typeText;
    QTest::newRow("slash") << name << u"name:a/b"_s
                           << u"Names never contain \"/\": remove it from the text."_s;
    // Age rules do not need a name, so an empty one is fine.
    QTest::newRow("age rule, empty name") << age << QString() << QString();
    QTest::newRow("switched to age") << name << u"type:0"_s << QString();
    QTest::newRow("switched to name") << age << u"type:1"_s << typeText;
}

void TestRuleSheet::validation()
{
    QFETCH(qint64, type);
    QFETCH(QString, steps);
    QFETCH(QString, message);

    m_sheet->beginSheet(makeRule(type));
    for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts))
        QVERIFY(perform(*m_sheet, step));
    // The commit result, the OK button's state and the message all follow from the same check, and
    // a failed commit leaves the sheet open.
    QCOMPARE(m_sheet->commitEditing(), message.isEmpty());
    QCOMPARE(m_sheet->okButton()->isEnabled(), message.isEmpty());
    QCOMPARE(m_sheet->messageLabel()->text(), message);
    // The message label stays visible even when its text is empty.
    QVERIFY(m_sheet->messageLabel()->isVisible());
    QVERIFY(m_sheet->isVisible());
}

void TestRuleSheet::keysAndButtons_data()
{
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action");
    QTest::addColumn<Tags>("tags");

    const qint64 age = Rule::AgeRule;
    const qint64 name = Rule::NameRule;
    QTest::newRow("Escape in the name field")
        << name << u"tmp"_s << u"escape"_s << Tags{CommandTag::SheetCancel};
    QTest::newRow("Enter in the name field") << name << u"tmp"_s << u"enter"_s << Tags{CommandTag::SheetOk};
    // Enter with an empty name sends nothing, because the rule cannot be confirmed.
    QTest::newRow("Enter with an empty name") << name << QString() << u"enter"_s << Tags();
    QTest::newRow("Enter in the value field") << age << QString() << u"enter"_s << Tags{CommandTag::SheetOk};
    QTest::newRow("Escape in the value field")
        << age << QString() << u"escape"_s << Tags{CommandTag::SheetCancel};
    QTest::newRow("OK clicked") << name << u"tmp"_s << u"ok"_s << Tags{CommandTag::SheetOk};
    // Clicking a disabled OK button sends nothing.
    QTest::newRow("disabled OK clicked") << name << QString() << u"ok"_s << Tags();
    QTest::newRow("Cancel clicked") << name << QString() << u"cancel"_s << Tags{CommandTag::SheetCancel};
    // Closing the window reports SheetCancel like the Cancel button.
    QTest::newRow("window closed") << age << QString() << u"close"_s << Tags{CommandTag::SheetCancel};
}

void TestRuleSheet::keysAndButtons()
{
    QFETCH(qint64, type);
    QFETCH(QString, name);
    QFETCH(QString, action);
    QFETCH(Tags, tags);

    m_sheet->beginSheet(makeRule(type));
    QVERIFY(QTest::qWaitForWindowExposed(m_sheet));
    // The field the keys go to depends on the rule type; the cast gives both branches of the
    // conditional one type.
    QWidget *field =
        type == Rule::NameRule ? static_cast<QWidget *>(m_sheet->nameField()) : m_sheet->valueField();
    // Text is typed only into the name field of name rules, so the value of age rules stays as
    // made.
    if (!name.isEmpty())
        typeInto(field, name);
    // The spy starts after the typing, so only what the action itself sends is counted.
    QSignalSpy commands(m_sheet, &RuleSheet::buttonCommand);
    if (action == u"escape")
        QTest::keyClick(field, Qt::Key_Escape);
    else if (action == u"enter")
        QTest::keyClick(field, Qt::Key_Return);
    else if (action == u"ok")
        QTest::mouseClick(m_sheet->okButton(), Qt::LeftButton);
    else if (action == u"cancel")
        QTest::mouseClick(m_sheet->cancelButton(), Qt::LeftButton);
    else if (action == u"close")
        m_sheet->close();

    Tags emitted;
    // Each emission's first argument is read back as the tag, keeping their order.
    for (const QList<QVariant> &args : std::as_const(commands))
        emitted.append(args.at(0).value<CommandTag>());
    QCOMPARE(emitted, tags);
    // Only the controller ends the sheet.
    QVERIFY(m_sheet->isVisible());
    // The code is 1 only when the first tag is SheetOk, and result() must give back that same
    // code.
    m_sheet->endSheet(tags.value(0) == CommandTag::SheetOk ? 1 : 0);
    QVERIFY(!m_sheet->isVisible());
    QCOMPARE(m_sheet->result(), tags.value(0) == CommandTag::SheetOk ? 1 : 0);
}

void TestRuleSheet::foreignRuleKeepsItsData()
{
    // The data mixes a type number, a 4-byte integer, a string under the time value key, a 2-byte
    // integer and an extra key. All of it must come back exactly as given.
    const PlistDictionary data{{TheTypeKey, PlistValue::integer(5, 4)},
                               {TheEnabledKey, PlistValue::boolean(true)},
                               {TheTimeValueKey, PlistValue::string(u"soon"_s)},
                               {ThePartKey, PlistValue::integer(9, 2)},
                               {u"zork"_s, PlistValue::real(2.5, true)}};
    const auto rule = Rule::withData(data);
    m_sheet->beginSheet(rule);
    QVERIFY(QTest::qWaitForWindowExposed(m_sheet));
    QVERIFY(m_sheet->foreignNote()->isVisible());
    QVERIFY(!m_sheet->valueField()->isVisible());
    QVERIFY(!m_sheet->nameField()->isVisible());
    // With the type combo disabled, nothing can turn the rule into one the sheet knows.
    QVERIFY(!m_sheet->typeCombo()->isEnabled());
    // A rule with no editable fields can still be confirmed.
    QVERIFY(m_sheet->commitEditing());
    // Even values forced into the disabled combo and the hidden fields do not reach the data.
    m_sheet->typeCombo()->setCurrentIndex(Rule::NameRule);
    m_sheet->valueField()->setValue(3);
    m_sheet->unitCombo()->setCurrentIndex(Rule::Days);
    m_sheet->nameField()->setText(u"tmp"_s);
    m_sheet->operatorCombo()->setCurrentIndex(2);
    // Ending with 0 is the cancel path; the data must still be untouched afterwards.
    m_sheet->endSheet(0);
    QCOMPARE(changes(data, rule->data()), QStringList());

    // Switching it off is the one edit it takes.
    m_sheet->beginSheet(rule);
    // Clicking the enabled box is the one edit this rule accepts.
    clickCheckBox(m_sheet->enabledBox());
    QCOMPARE(changes(data, rule->data()), QStringList{u"ison=false"_s});
    m_sheet->endSheet(1);
}

void TestRuleSheet::sizeStaysAndNothingIsCut()
{
    QCOMPARE(m_sheet->parentWidget(), m_window.get());
    QCOMPARE(m_sheet->windowModality(), Qt::WindowModal);
    QCOMPARE(m_sheet->windowTitle(), u"Rule"_s);
    m_sheet->beginSheet(makeRule(Rule::AgeRule));
    QVERIFY(QTest::qWaitForWindowExposed(m_sheet));
    // The size after the first show is the reference for every later step.
    const QSize size = m_sheet->size();
    QVERIFY(size.width() >= 420);

    // The steps change the unit to checks, switch to a name rule, type a name that brings up a
    // message, switch back to age and pick NoLimit; the fields and texts shown change each time.
    for (const QString &step : {u"unit:7"_s, u"type:1"_s, u"name:a/b"_s, u"type:0"_s, u"unit:6"_s}) {
        QVERIFY(perform(*m_sheet, step));
        // Pending layout events are run so the sizes measured are the ones after the change.
        QCoreApplication::processEvents();
        QCOMPARE(m_sheet->size(), size);
        // Every text shown gets the room it asks for.
        const auto widgets = m_sheet->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            // Only visible labels, buttons and combo boxes are checked, since they are the widgets
            // that show text.
            if (!widget->isVisible() ||
                !(qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget) ||
                  qobject_cast<QComboBox *>(widget)))
                continue;
            QVERIFY2(widget->width() >= widget->sizeHint().width() &&
                         widget->height() >= widget->sizeHint().height(),
                     qPrintable(QString(step + u": "_s + widget->property("text").toString())));
        }
    }
}

// QTEST_MAIN gives the test the application object it needs for widgets.
QTEST_MAIN(TestRuleSheet)
#include "tst_rulesheet.moc"
