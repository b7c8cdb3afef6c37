/*
 * Builds the schedule tab and ties every control to a setting through the PageBinder; past the
 * constructor the page keeps no state of its own. A choice between two radio buttons in one group
 * picks between a standard schedule (a menu plus minute, hour and day fields) and the user's own
 * five cron fields. The binder keeps each control's enabled state and the preview text in step
 * with the settings its condition reads. The page decides nothing itself: ending the edit of the
 * own cron line and the copy button are only reported, through fieldEditingEnded and
 * buttonCommand, for the owner to act on.
 */
#include "SchedulePage.h"

#include "PageBinder.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "VCronos.h"
#include "ValueTransformerRegistry.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A wrapped note in the muted placeholder colour, used for the preview and for the explanation
// under the own cron line.
QLabel *noteLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// "every 15 minutes" as a menu item: "Every 15 minutes".
QString menuTitle(const QString &name)
{
    // Only the first character is raised, so "every 15 minutes" becomes "Every 15 minutes"; an
    // empty name is returned as it is, because at(0) needs at least one character.
    return name.isEmpty() ? name : name.at(0).toUpper() + name.mid(1);
}

} // namespace

SchedulePage::SchedulePage(PageBinder &binder, QWidget *parent)
    : QWidget(parent)
    , m_schedule(new QComboBox(this))
    , m_standard(new QRadioButton(tr("On a standard schedule:"), this))
    , m_own(new QRadioButton(tr("On my own cron schedule:"), this))
    , m_minute(new NumberField(MinuteTag, 0, 59, this))
    , m_hour(new NumberField(HourTag, 0, 23, this))
    , m_day(new NumberField(DayTag, 1, 31, this))
    , m_custom(new QLineEdit(this))
    , m_preview(noteLabel({}, this))
{
    using namespace SettingsKeys;
    const QString interval = ClientInterval;

    // One menu item per schedule index from 0 to VCronos::LastIndex inclusive, so a menu row's
    // position is the stored ClientInterval value; an index the transformer names nothing for
    // still gets a row ("Schedule 7"), so the positions never shift.
    for (int index = 0; index <= VCronos::LastIndex; ++index) {
        const QVariant name = binder.transformedValue(VChessNibName, index);
        m_schedule->addItem(name.isValid() ? menuTitle(name.toString()) : tr("Schedule %1").arg(index));
    }
    m_schedule->setObjectName(QStringLiteral("ClientInterval"));
    m_schedule->setMinimumContentsLength(18);
    m_custom->setObjectName(QStringLiteral("CustomCron"));
    m_custom->setProperty("tag", CustomCronTag);
    m_custom->setPlaceholderText(tr("minute hour day month weekday"));
    m_custom->setClearButtonEnabled(true);
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // In one group the two radio buttons exclude each other, so exactly one of them shows as
    // checked.
    auto *choice = new QButtonGroup(this);
    choice->addButton(m_standard);
    choice->addButton(m_own);

    auto *intro = new QLabel(tr("After you quit Tidewick, cron starts the checking client on this schedule "
                                "while \"Enable\" is on."),
                             this);
    intro->setWordWrap(true);

    // Each field is named by the label before it, for a screen reader.
    auto *phases = new QHBoxLayout;
    // Giving each number field its label as buddy makes the label name the field for accessibility
    // and lets the label's mnemonic move the focus to it.
    const auto phase = [this, phases](const QString &label, NumberField *field, const QString &description) {
        auto *text = new QLabel(label, this);
        text->setBuddy(field);
        field->setAccessibleDescription(description);
        phases->addWidget(text);
        phases->addWidget(field);
    };
    phase(tr("Start at minute"), m_minute,
          tr("The minute of the hour the standard schedule starts at, 0 to 59"));
    phases->addSpacing(12);
    phase(tr("hour"), m_hour, tr("The hour of the day a daily or longer schedule starts at, 0 to 23"));
    phases->addSpacing(12);
    phase(tr("day of the month"), m_day, tr("The day of the month a monthly schedule starts on, 1 to 31"));
    phases->addStretch(1);
    m_schedule->setAccessibleName(tr("Standard schedule"));
    m_schedule->setAccessibleDescription(tr("How often cron starts the checking client"));
    m_standard->setAccessibleDescription(tr("Check on one of the standard schedules"));
    m_own->setAccessibleDescription(tr("Check on a schedule written as a crontab line"));
    m_custom->setAccessibleName(tr("Own cron schedule"));
    m_custom->setAccessibleDescription(
        tr("Five fields separated by spaces: minute, hour, day of the month, month and day of the week"));

    // Column 0 keeps 20 pixels so the fields under each radio button line up indented past it,
    // column 2 takes any extra width, and row 3 is an empty gap of at least 16 pixels between the
    // standard and the own schedule.
    auto *grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 20);
    grid->setColumnStretch(2, 1);
    grid->setVerticalSpacing(8);
    grid->addWidget(m_standard, 0, 0, 1, 2);
    grid->addWidget(m_schedule, 0, 2, Qt::AlignLeft);
    grid->addLayout(phases, 1, 1, 1, 2);
    grid->addWidget(m_preview, 2, 1, 1, 2);
    grid->setRowMinimumHeight(3, 16);
    grid->addWidget(m_own, 4, 0, 1, 2);
    auto *customRow = new QHBoxLayout;
    customRow->setSpacing(6);
    customRow->addWidget(m_custom, 1);
    auto *copyStandard = new QPushButton(tr("Start from the Standard Schedule"), this);
    copyStandard->setObjectName(QStringLiteral("copyStandardSchedule"));
    copyStandard->setToolTip(
        tr("Put the five cron fields of the standard schedule chosen above into your own "
           "schedule, to change from there"));
    connect(copyStandard, &QPushButton::clicked, this,
            [this] { emit buttonCommand(CommandTag::CopyScheduleToCustomCron, false); });
    // The copy button is usable only while the own schedule is chosen, the same condition as the
    // own cron field below.
    binder.bindEnabled(copyStandard, {SettingsKeys::OwnCron},
                       [&binder] { return binder.settings().boolForKey(SettingsKeys::OwnCron); });
    customRow->addWidget(copyStandard);
    grid->addLayout(customRow, 4, 2);
    grid->addWidget(
        noteLabel(tr("Five fields separated by spaces: minute, hour, day of the month, month and "
                     "day of the week, as in a crontab line (\"30 8 * * 1-5\" is 8:30 on weekdays)."),
                  this),
        5, 1, 1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(14);
    layout->addWidget(intro);
    layout->addLayout(grid);
    layout->addStretch(1);

    // Both radio buttons follow the one OwnCron setting, so choosing either one writes that
    // setting.
    binder.bindChecked(m_own, OwnCron);
    binder.bindChecked(m_standard, OwnCron, true);
    binder.bindIndex(m_schedule, interval);
    binder.bindNumberText(m_minute, RunMinute);
    binder.bindNumberText(m_hour, RunHour);
    binder.bindNumberText(m_day, RunDay);
    binder.bindText(m_custom, CustomCron);
    // Connected after the binding, so the setting holds the text when the check reads it.
    connect(m_custom, &QLineEdit::editingFinished, this, [this] { emit fieldEditingEnded(CustomCronTag); });

    // The standard schedule's controls count while it is used; each start field only for the
    // schedules that use it (the limit transformers of the schedule index).
    const auto standard = [&binder] { return !binder.settings().boolForKey(SettingsKeys::OwnCron); };
    // Each condition lists the settings it reads; the lambdas capture the binder by reference, so
    // the binder must outlive the page. The hour field, for example, is on only while OwnCron is
    // off and the hour-limit transformer says yes for the current schedule index.
    binder.bindEnabled(m_schedule, {OwnCron}, standard);
    binder.bindEnabled(m_minute, {OwnCron, interval}, [&binder, standard, interval] {
        return standard() && binder.transformedBool(VMinLimitNibName, interval);
    });
    binder.bindEnabled(m_hour, {OwnCron, interval}, [&binder, standard, interval] {
        return standard() && binder.transformedBool(VHourLimitNibName, interval);
    });
    binder.bindEnabled(m_day, {OwnCron, interval}, [&binder, standard, interval] {
        return standard() && binder.transformedBool(VDayLimitNibName, interval);
    });
    binder.bindEnabled(m_preview, {OwnCron}, standard);
    binder.bindEnabled(m_custom, {OwnCron},
                       [&binder] { return binder.settings().boolForKey(SettingsKeys::OwnCron); });
    // The preview depends on the schedule index and on all three start fields, since the
    // transformer builds the crontab line from them; when the transformer gives no value the label
    // is left empty.
    binder.bindLabel(m_preview, {interval, RunMinute, RunHour, RunDay}, [&binder, interval] {
        const QVariant line = binder.transformed(VConnexNibName, interval);
        return line.isValid() ? tr("The crontab line starts with %1").arg(line.toString()) : QString();
    });
}

void SchedulePage::setNumberPanel(const NumberField::Panel &panel)
{
    // All three fields share the one panel, so a rejected minute, hour or day is explained in the
    // same place.
    for (NumberField *field : {m_minute, m_hour, m_day})
        field->setPanel(panel);
}
