#pragma once

#include "CommandTag.h"
#include "FieldChecks.h"
#include "NumberField.h"

#include <QWidget>

class PageBinder;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The second tab of the main window: when cron starts the checking client after Tidewick quits.
// Either one of the standard schedules ("ClientInterval", named by the "Chess" transformer) with
// the minute, hour and day it starts from, or the user's own five cron fields ("CustomCron",
// used while "OwnCron" is on).
class SchedulePage : public QWidget
{
    Q_OBJECT

public:
    // Tags of the fields whose input the settings checks explain.
    static constexpr int CustomCronTag = FieldChecks::CustomCronTag;
    static constexpr int MinuteTag = FieldChecks::MinuteTag;
    static constexpr int HourTag = FieldChecks::HourTag;
    static constexpr int DayTag = FieldChecks::DayTag;

    SchedulePage(PageBinder &binder, QWidget *parent = nullptr);

    QComboBox *scheduleMenu() const { return m_schedule; }
    QRadioButton *standardButton() const { return m_standard; }
    QRadioButton *ownButton() const { return m_own; }
    NumberField *minuteField() const { return m_minute; }
    NumberField *hourField() const { return m_hour; }
    NumberField *dayField() const { return m_day; }
    QLineEdit *customField() const { return m_custom; }
    QLabel *preview() const { return m_preview; }

    // Where the number fields explain a rejected number (their own message box by default).
    void setNumberPanel(const NumberField::Panel &panel);

signals:
    // The user finished typing into the field with the tag (after the setting took the text).
    void fieldEditingEnded(int tag);
    // A button with a command tag was clicked (the standard schedule into the own one).
    void buttonCommand(CommandTag tag, bool checked);

private:
    QComboBox *m_schedule;
    QRadioButton *m_standard;
    QRadioButton *m_own;
    NumberField *m_minute;
    NumberField *m_hour;
    NumberField *m_day;
    QLineEdit *m_custom;
    QLabel *m_preview;
};
