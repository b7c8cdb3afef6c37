/*
 * Builds the five crontab fields for a standard schedule index from three step tables and the
 * phase settings. scheduleForIndex checks the index, then asks launchMinute, launchHour and
 * launchDay for their fields. Each looks up its step with stepAt and lets launchKey expand it into
 * a comma list that starts at the setting's phase; month and weekday are always "*".
 */
#include "VCronos.h"

#include <Settings.h>

#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The step of each field per schedule index; 0 stands for "*".
constexpr std::array<int, VCronos::LastIndex + 1> Mins = {0,  5,  10, 15, 30, 60, 60, 60,
                                                          60, 60, 60, 60, 60, 60, 60, 0};
constexpr std::array<int, VCronos::LastIndex + 1> Hours = {0, 0,  0,  0,  0,  0,  2,  3,
                                                           6, 12, 24, 24, 24, 24, 24, 0};
// Index 0 has step 0 in all three tables, so it reads as "* * * * *".
constexpr std::array<int, VCronos::LastIndex + 1> Days = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 7, 14, 31, 1};

constexpr int MinuteMax = 59;
constexpr int HourMax = 23;
constexpr int DayMin = 1;
constexpr int DayMax = 31;

const QString MinuteKey = u"RunMinute"_s;
const QString HourKey = u"RunHour"_s;
const QString DayKey = u"RunDay"_s;

int stepAt(const std::array<int, VCronos::LastIndex + 1> &table, int index)
{
    // An index outside the tables gives step 0, which launchKey turns into "*".
    if (index < 0 || index > VCronos::LastIndex)
        return 0;
    return table[static_cast<std::size_t>(index)];
}

} // namespace

VCronos::VCronos(const Settings &settings)
    : m_settings(settings)
{ }

std::optional<QString> VCronos::transformedValue(const QVariant &value) const
{
    // A missing or null value is treated as index 0, while text that is not a whole number gives
    // nothing.
    if (!value.isValid() || value.isNull())
        return scheduleForIndex(0);
    bool ok = false;
    const qint64 index = value.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return scheduleForIndex(index);
}

std::optional<QString> VCronos::scheduleForIndex(qint64 index) const
{
    if (index < 0 || index > LastIndex)
        return std::nullopt;
    const int i = static_cast<int>(index);
    const QString day = launchDay(i);
    const QString hour = launchHour(i);
    const QString minute = launchMinute(i);
    // Example: index 6 with RunMinute 7 and RunHour 1 has minute step 60, hour step 2 and day step
    // 0, giving "7 1,3,5,7,9,11,13,15,17,19,21,23 * * *".
    return minute + u' ' + hour + u' ' + day + u" * *"_s;
}

QString VCronos::launchMinute(int index) const
{
    return launchKey(MinuteKey, stepAt(Mins, index), MinuteMax);
}

QString VCronos::launchHour(int index) const
{
    return launchKey(HourKey, stepAt(Hours, index), HourMax);
}

QString VCronos::launchDay(int index) const
{
    return launchKey(DayKey, stepAt(Days, index), DayMax, DayMin);
}

QString VCronos::launchKey(const QString &key, int step, int max) const
{
    return launchKey(key, step, max, 0);
}

QString VCronos::launchKey(const QString &key, int step, int max, int min) const
{
    if (step <= 0)
        return u"*"_s;
    // A truncating remainder keeps the sign of the setting; cron takes no negative values, so
    // wrap it into 0 ... step - 1, and lift a start below the field's lowest value by one step.
    qint64 phase = m_settings.integerForKey(key) % step;
    // Example: RunMinute -7 with step 15 leaves remainder -7, which wraps to 8, so the field is
    // "8,23,38,53".
    if (phase < 0)
        phase += step;
    // Only the day passes a minimum of 1: with step 31 a phase of 0 becomes 31, and with step 1 it
    // becomes 1, which expands to "1,2,...,31".
    if (phase < min)
        phase += step;
    // A step equal to the maximum can fit only one value, so the phase alone is the field.
    if (step == max)
        return QString::number(phase);
    QStringList values{QString::number(phase)};
    for (qint64 value = phase + step; value <= max; value += step)
        values.append(QString::number(value));
    return values.join(u',');
}
