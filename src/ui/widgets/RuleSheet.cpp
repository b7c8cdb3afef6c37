#include "RuleSheet.h"

#include "Keys.h"
#include "Rule.h"
#include "Values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The pages of the two stacks, in the order of the type combo.
enum Page { AgePage = 0, NamePage = 1, ForeignPage = 2 };

constexpr int MinimumWidth = 420;
constexpr double MaximumValue = 999999.0;
constexpr int ValueDecimals = 3;

bool isKnownType(qint64 type)
{
    return type == Rule::AgeRule || type == Rule::NameRule;
}

// The keys each type of rule reads besides "type" and "ison".
QStringList keysOfType(qint64 type)
{
    if (type == Rule::AgeRule)
        return {TheTimeValueKey, TheTimeUnitKey};
    if (type == Rule::NameRule)
        return {TheNameKey, ThePartKey, TheInvertKey};
    return {};
}

// Shows a value as the rule's label does: 13 rather than 13.000, 1.5 rather than 1.500.
class ValueSpinBox : public QDoubleSpinBox
{
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QString textFromValue(double value) const override
    {
        QString text = locale().toString(value, 'f', decimals());
        text.remove(locale().groupSeparator());
        const QString point = locale().decimalPoint();
        if (text.contains(point)) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(point))
                text.chop(point.size());
        }
        return text;
    }
};

QLabel *hintLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QWidget *page(QWidget *parent, QLayout *layout)
{
    auto *widget = new QWidget(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    widget->setLayout(layout);
    return widget;
}

} // namespace

RuleSheet::RuleSheet(QWidget *mainWindow)
    : QDialog(mainWindow)
{
    setObjectName(u"RuleSheet"_s);
    setWindowTitle(tr("Rule"));
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(false);
    buildFields();
}

RuleSheet::~RuleSheet() = default;

void RuleSheet::buildFields()
{
    m_enabled = new QCheckBox(tr("Use this rule"), this);
    m_enabled->setObjectName(TheEnabledKey);

    m_type = new QComboBox(this);
    m_type->setObjectName(TheTypeKey);
    m_type->addItems({tr("Age"), tr("Name")});
    m_type->setPlaceholderText(tr("Other"));

    // The age rule: "Not modified for [13] [weeks]".
    m_value = new ValueSpinBox(this);
    m_value->setObjectName(TheTimeValueKey);
    m_value->setRange(0, MaximumValue);
    m_value->setDecimals(ValueDecimals);
    m_value->setAlignment(Qt::AlignRight);
    m_unit = new QComboBox(this);
    m_unit->setObjectName(TheTimeUnitKey);
    m_unit->addItems({tr("minutes"), tr("hours"), tr("days"), tr("weeks"), tr("months"), tr("years"),
                      tr("— no limit (always)"), tr("checks")});
    auto *ageRow = new QHBoxLayout;
    ageRow->addWidget(new QLabel(tr("Not modified for"), this));
    ageRow->addWidget(m_value);
    ageRow->addWidget(m_unit);
    ageRow->addStretch(1);
    auto *ageHints = new QVBoxLayout;
    ageHints->setSpacing(2);
    ageHints->addWidget(hintLabel(tr("0 means Always, whatever the item's age."), this));
    m_checksHint = hintLabel(tr("Counts the checks that found the item unchanged."), this);
    // Shown for the checks unit only, without the sheet changing its height.
    QSizePolicy keepRoom = m_checksHint->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_checksHint->setSizePolicy(keepRoom);
    ageHints->addWidget(m_checksHint);

    // The name rule: "Name [contains] [tmp]".
    m_part = new QComboBox(this);
    m_part->setObjectName(ThePartKey);
    m_part->addItems({tr("is"), tr("contains"), tr("starts with"), tr("ends with")});
    m_name = new QLineEdit(this);
    m_name->setObjectName(TheNameKey);
    m_name->setMinimumWidth(160);
    m_negate = new QCheckBox(tr("Negate (is not, does not contain, ...)"), this);
    m_negate->setObjectName(TheInvertKey);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("Name"), this));
    nameRow->addWidget(m_part);
    nameRow->addWidget(m_name, 1);
    auto *nameDetails = new QVBoxLayout;
    nameDetails->addWidget(m_negate);

    m_foreignNote = new QLabel(tr("This kind of rule can't be edited here."), this);
    m_foreignNote->setObjectName(u"foreign"_s);

    // Two stacks switched together, so the form's label lines up with the first line of each
    // condition; a stack is as large as its largest page, so switching keeps the sheet's size.
    m_condition = new QStackedWidget(this);
    m_condition->addWidget(page(this, ageRow));
    m_condition->addWidget(page(this, nameRow));
    auto *foreignRow = new QHBoxLayout;
    foreignRow->addWidget(m_foreignNote);
    m_condition->addWidget(page(this, foreignRow));
    m_details = new QStackedWidget(this);
    m_details->addWidget(page(this, ageHints));
    nameDetails->addStretch(1);
    m_details->addWidget(page(this, nameDetails));
    m_details->addWidget(page(this, new QVBoxLayout));
    for (QStackedWidget *stack : {m_condition, m_details})
        stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_preview = new QLineEdit(this);
    m_preview->setObjectName(u"preview"_s);
    m_preview->setReadOnly(true);
    m_preview->setFrame(false);
    m_preview->setFocusPolicy(Qt::NoFocus);

    m_message = new QLabel(this);
    m_message->setObjectName(u"message"_s);
    QPalette alarm = m_message->palette();
    alarm.setColor(QPalette::WindowText, QColor(0xc0, 0x1c, 0x28));
    m_message->setPalette(alarm);
    // One line is always kept for it, so a message does not make the sheet jump.
    m_message->setMinimumHeight(m_message->fontMetrics().height());

    // The condition's fields share one form row, so each is named for a screen reader here.
    m_enabled->setAccessibleDescription(tr("Only rules that are on take part in checks."));
    m_type->setAccessibleDescription(tr("Whether the rule looks at an item's age or at its name"));
    m_value->setAccessibleName(tr("Not modified for"));
    m_value->setAccessibleDescription(tr("How long an item must have been left unchanged; 0 means always"));
    m_unit->setAccessibleName(tr("Unit of time"));
    m_unit->setAccessibleDescription(tr("The unit of the time an item was not modified for"));
    m_part->setAccessibleName(tr("Name comparison"));
    m_part->setAccessibleDescription(tr("How the item's name is compared with the text"));
    m_name->setAccessibleName(tr("Name text"));
    m_name->setAccessibleDescription(tr("The text the item's name is compared with"));
    m_negate->setAccessibleDescription(tr("The rule holds for the items the comparison does not hold for"));
    m_preview->setAccessibleName(tr("Preview"));
    m_preview->setAccessibleDescription(tr("The rule in words"));

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->addRow(tr("Rule:"), m_enabled);
    form->addRow(tr("Type:"), m_type);
    form->addRow(tr("Condition:"), m_condition);
    form->addRow(QString(), m_details);
    form->addRow(tr("Preview:"), m_preview);
    form->addRow(QString(), m_message);

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_ok->setObjectName(u"ok"_s);
    m_ok->setDefault(true);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(u"cancel"_s);
    // Enter means OK wherever the focus is.
    m_cancel->setAutoDefault(false);
    m_ok->setAccessibleDescription(tr("Keep the rule as shown"));
    m_cancel->setAccessibleDescription(tr("Leave the rule as it was"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->addLayout(form);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    layout->addStrut(MinimumWidth - 40);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The buttons only report: the controller checks, restores or keeps the data, and ends the sheet.
    connect(m_ok, &QPushButton::clicked, this, [this] { emit buttonCommand(CommandTag::SheetOk); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit buttonCommand(CommandTag::SheetCancel); });

    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling || !m_rule)
            return;
        writeBoolean(TheEnabledKey, on);
        edited();
    });
    connect(m_type, &QComboBox::currentIndexChanged, this, &RuleSheet::typeChosen);
    connect(m_value, &QDoubleSpinBox::valueChanged, this, &RuleSheet::valueChanged);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &RuleSheet::unitChosen);
    connect(m_part, &QComboBox::currentIndexChanged, this, &RuleSheet::operatorChosen);
    connect(m_negate, &QCheckBox::toggled, this, &RuleSheet::negateToggled);
    connect(m_name, &QLineEdit::textChanged, this, &RuleSheet::nameEdited);
}

void RuleSheet::beginSheet(const std::shared_ptr<Rule> &rule)
{
    if (!rule)
        return;
    m_rule = rule;
    fill();
    open();
    // The sheet takes the keyboard at once, also where no window manager hands it over.
    activateWindow();
    if (m_rule->type() == Rule::AgeRule) {
        m_value->setFocus();
        m_value->selectAll();
    } else if (m_rule->type() == Rule::NameRule) {
        m_name->setFocus();
        m_name->selectAll();
    }
}

bool RuleSheet::commitEditing()
{
    // A spin box takes typed text only when it loses the focus or is told to; the text field
    // has written every keystroke already.
    if (m_value->hasFocus())
        m_value->interpretText();
    refresh();
    return validationMessage().isEmpty();
}

void RuleSheet::endSheet(int returnCode)
{
    m_rule.reset();
    done(returnCode == 1 ? Accepted : Rejected);
}

void RuleSheet::reject()
{
    emit buttonCommand(CommandTag::SheetCancel);
}

QString RuleSheet::validationMessage() const
{
    if (!m_rule || m_rule->type() != Rule::NameRule)
        return {};
    // An empty text matches no name, and no name holds a slash: such a rule would never apply.
    const QString name = m_name->text();
    if (name.isEmpty())
        return tr("Type the text that item names are compared with.");
    if (name.contains(u'/'))
        return tr("Names never contain \"/\": remove it from the text.");
    return {};
}

void RuleSheet::fill()
{
    m_filling = true;
    const qint64 type = m_rule->type();
    m_enabled->setChecked(m_rule->isEnabled());
    m_type->setCurrentIndex(isKnownType(type) ? int(type) : -1);
    m_type->setEnabled(isKnownType(type));
    fillAge();
    fillName();
    showType(type);
    m_filling = false;
    refresh();
}

void RuleSheet::fillAge()
{
    const double value = Values::toDouble(m_rule->data().value(TheTimeValueKey));
    m_value->setValue(std::isfinite(value) ? value : 0.0);
    const int unit = m_rule->unit();
    m_unit->setCurrentIndex(unit);
    m_value->setEnabled(unit != Rule::NoLimit);
    m_checksHint->setVisible(unit == Rule::Checks);
}

void RuleSheet::fillName()
{
    const PlistDictionary &data = m_rule->data();
    const qint64 part = Values::toInt(data.value(ThePartKey));
    // Other values read as "is", as the rule's label reads them.
    m_part->setCurrentIndex(part >= 0 && part < m_part->count() ? int(part) : 0);
    m_negate->setChecked(Values::toInt(data.value(TheInvertKey)) != 0);
    m_name->setText(Values::toString(data.value(TheNameKey)));
}

void RuleSheet::showType(qint64 type)
{
    const int index = isKnownType(type) ? int(type) : ForeignPage;
    m_condition->setCurrentIndex(index);
    m_details->setCurrentIndex(index);
}

void RuleSheet::edited()
{
    m_rule->update();
    refresh();
    emit ruleEdited();
}

void RuleSheet::refresh()
{
    m_preview->setText(m_rule ? m_rule->info() : QString());
    m_preview->setCursorPosition(0);
    const QString message = validationMessage();
    m_message->setText(message);
    m_ok->setEnabled(message.isEmpty());
}

void RuleSheet::typeChosen(int index)
{
    if (m_filling || !m_rule || index < 0)
        return;
    // A rule of a foreign type keeps its data; its type combo is disabled.
    if (!isKnownType(m_rule->type()))
        return;
    const qint64 type = index;
    writeInteger(TheTypeKey, type);
    addMissingKeys(type);
    m_filling = true;
    if (type == Rule::AgeRule)
        fillAge();
    else
        fillName();
    m_filling = false;
    showType(type);
    edited();
}

void RuleSheet::valueChanged(double value)
{
    if (m_filling || !m_rule || m_rule->type() != Rule::AgeRule)
        return;
    writeReal(TheTimeValueKey, value);
    edited();
}

void RuleSheet::unitChosen(int index)
{
    if (m_filling || !m_rule || index < 0 || m_rule->type() != Rule::AgeRule)
        return;
    writeInteger(TheTimeUnitKey, index);
    m_value->setEnabled(index != Rule::NoLimit);
    m_checksHint->setVisible(index == Rule::Checks);
    edited();
}

void RuleSheet::operatorChosen(int index)
{
    if (m_filling || !m_rule || index < 0 || m_rule->type() != Rule::NameRule)
        return;
    writeInteger(ThePartKey, index);
    edited();
}

void RuleSheet::negateToggled(bool on)
{
    if (m_filling || !m_rule || m_rule->type() != Rule::NameRule)
        return;
    writeInteger(TheInvertKey, on ? 1 : 0);
    edited();
}

void RuleSheet::nameEdited(const QString &text)
{
    if (m_filling || !m_rule || m_rule->type() != Rule::NameRule)
        return;
    writeString(TheNameKey, text);
    edited();
}

// The database is shared with the checking client, which reads the values by their stored
// type: an integer keeps the width and signedness it was read with, a real its precision, and a
// key that is missing (or holds another type) gets the type Rule::withType gives it.
void RuleSheet::writeInteger(const QString &key, qint64 value)
{
    PlistDictionary &data = m_rule->data();
    const PlistValue *old = data.find(key);
    if (old && old->isInteger()) {
        const PlistValue::Integer stored = old->integerValue();
        data.insert(key, stored.isUnsigned ? PlistValue::unsignedInteger(quint64(value), stored.width)
                                           : PlistValue::integer(value, stored.width));
    } else {
        data.insert(key, PlistValue::integer(value));
    }
}

void RuleSheet::writeReal(const QString &key, double value)
{
    PlistDictionary &data = m_rule->data();
    const PlistValue *old = data.find(key);
    data.insert(key, PlistValue::real(value, old && old->isReal() && old->isSinglePrecision()));
}

void RuleSheet::writeBoolean(const QString &key, bool value)
{
    PlistDictionary &data = m_rule->data();
    const PlistValue *old = data.find(key);
    if (old && old->isInteger())
        writeInteger(key, value ? 1 : 0);
    else
        data.insert(key, PlistValue::boolean(value));
}

void RuleSheet::writeString(const QString &key, const QString &value)
{
    m_rule->data().insert(key, PlistValue::string(value));
}

void RuleSheet::addMissingKeys(qint64 type)
{
    const auto defaults = Rule::withType(type);
    PlistDictionary &data = m_rule->data();
    for (const QString &key : keysOfType(type)) {
        if (!data.contains(key))
            data.insert(key, defaults->data().value(key));
    }
}
