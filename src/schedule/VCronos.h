#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class Settings;

// Turns the index of a standard schedule (0 to 15) into the five fields of a crontab line.
//
// Each field of a standard schedule has a step (every 5 minutes, every 2 hours, every 7th day,
// or "*"); the settings "RunMinute", "RunHour" and "RunDay" set where each field's list starts.
// They are read at every call, so a result always follows their current values.
//
// A schedule never holds a value that cron rejects: one bad field makes the crontab command
// refuse the user's whole table. So a negative setting wraps into the field's range, and the
// day of the month is never 0 (a day list that would start at 0 starts at the step instead).
class VCronos
{
public:
    // The highest index with a standard schedule.
    static constexpr int LastIndex = 15;

    // The settings must outlive the transformer.
    explicit VCronos(const Settings &settings);

    // The schedule text ("minute hour day * *") for a schedule index; a missing value counts as
    // 0. Nothing for an index above 15 or one that is not a whole number from 0.
    std::optional<QString> transformedValue(const QVariant &value) const;
    std::optional<QString> scheduleForIndex(qint64 index) const;
    static constexpr bool allowsReverseTransformation() { return false; }

    // The three fields of the schedule at an index (0 to 15).
    QString launchMinute(int index) const;
    QString launchHour(int index) const;
    QString launchDay(int index) const;

    // One field: "*" for step 0, else the values phase, phase + step, ... up to the maximum,
    // where the phase is the setting under the key modulo the step, wrapped to be non-negative
    // and raised by the step when it lies below the field's minimum.
    QString launchKey(const QString &key, int step, int max) const;
    QString launchKey(const QString &key, int step, int max, int min) const;

private:
    const Settings &m_settings;
};
