// The standard schedules: the sixteen indexes with the default phases, phases read at every
// call, and that no setting ever yields a field cron would reject.

#include "ScheduleFixtures.h"
#include "VCronos.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Lists from, from+step, and so on up to to, joined with commas. For example, numbers(1, 2, 7)
// gives "1,3,5,7", and a from greater than to gives an empty string.
QString numbers(int from, int step, int to)
{
    QStringList list;
    for (int value = from; value <= to; value += step)
        list.append(QString::number(value));
    return list.join(u',');
}

// Every value of a field is a whole number in cron's range, or the field is "*".
bool fieldInRange(const QString &field, int min, int max)
{
    if (field == u"*"_s)
        return true;
    const QStringList values = field.split(u',');
    for (const QString &text : values) {
        // An empty field splits into one empty text, which fails toInt(), so it is refused.
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value < min || value > max)
            return false;
    }
    return !values.isEmpty();
}

} // namespace

class TestVCronos : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void standardSchedules_data();
    void standardSchedules();
    void indexValues_data();
    void indexValues();
    void phases_data();
    void phases();
    void phasesAreReadAtEveryCall();
    void everyScheduleIsValidForCron();

private:
    std::unique_ptr<ScheduleFixtures::TempHome> m_home;
};

void TestVCronos::init()
{
    m_home = std::make_unique<ScheduleFixtures::TempHome>();
    QVERIFY(m_home->isValid());
}

void TestVCronos::cleanup()
{
    m_home.reset();
}

// The expected lists follow from the default phases of minute 23 and hour 17. For example, every
// 15 minutes starts at 23 mod 15 = 8, giving 8,23,38,53, and every 6 hours starts at 17 mod 6 = 5,
// giving 5,11,17,23.
void TestVCronos::standardSchedules_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("day");

    const QString all = u"*"_s;
    QTest::newRow("0 every minute") << 0 << all << all << all;
    QTest::newRow("1 every 5 minutes") << 1 << u"3,8,13,18,23,28,33,38,43,48,53,58"_s << all << all;
    QTest::newRow("2 every 10 minutes") << 2 << u"3,13,23,33,43,53"_s << all << all;
    QTest::newRow("3 every 15 minutes") << 3 << u"8,23,38,53"_s << all << all;
    QTest::newRow("4 every 30 minutes") << 4 << u"23,53"_s << all << all;
    QTest::newRow("5 hourly") << 5 << u"23"_s << all << all;
    QTest::newRow("6 every 2 hours") << 6 << u"23"_s << u"1,3,5,7,9,11,13,15,17,19,21,23"_s << all;
    QTest::newRow("7 every 3 hours") << 7 << u"23"_s << u"2,5,8,11,14,17,20,23"_s << all;
    QTest::newRow("8 every 6 hours") << 8 << u"23"_s << u"5,11,17,23"_s << all;
    QTest::newRow("9 every 12 hours") << 9 << u"23"_s << u"5,17"_s << all;
    QTest::newRow("10 daily") << 10 << u"23"_s << u"17"_s << all;
    QTest::newRow("11 odd days") << 11 << u"23"_s << u"17"_s
                                 << u"1,3,5,7,9,11,13,15,17,19,21,23,25,27,29,31"_s;
    QTest::newRow("12 weekly days") << 12 << u"23"_s << u"17"_s << u"1,8,15,22,29"_s;
    QTest::newRow("13 fortnightly days") << 13 << u"23"_s << u"17"_s << u"1,15,29"_s;
    QTest::newRow("14 monthly") << 14 << u"23"_s << u"17"_s << u"15"_s;
    // Step 1 from a phase of 0 would start at day 0, which cron refuses: every day, 1 to 31.
    QTest::newRow("15 every day") << 15 << all << all << numbers(1, 1, 31);
}

// Month and weekday are always "*". scheduleForIndex() and transformedValue() given the same index
// must produce the same five fields.
void TestVCronos::standardSchedules()
{
    QFETCH(int, index);
    QFETCH(QString, minute);
    QFETCH(QString, hour);
    QFETCH(QString, day);

    const VCronos cronos(m_home->settings());
    QCOMPARE(cronos.launchMinute(index), minute);
    QCOMPARE(cronos.launchHour(index), hour);
    QCOMPARE(cronos.launchDay(index), day);
    const QString schedule = minute + u' ' + hour + u' ' + day + u" * *"_s;
    QCOMPARE(cronos.scheduleForIndex(index), std::optional<QString>(schedule));
    QCOMPARE(cronos.transformedValue(index), std::optional<QString>(schedule));
}

// The value as the settings might store it. A missing value means index 0, an integer of any width
// or a decimal string is read as an index, and anything outside 0 to 15 gives no schedule.
void TestVCronos::indexValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected"); // null: no schedule

    QTest::newRow("missing value") << QVariant() << u"* * * * *"_s;
    QTest::newRow("0") << QVariant(0) << u"* * * * *"_s;
    QTest::newRow("unsigned 5") << QVariant(5u) << u"23 * * * *"_s;
    QTest::newRow("64-bit 10") << QVariant(qint64(10)) << u"23 17 * * *"_s;
    QTest::newRow("decimal string") << QVariant(u"9"_s) << u"23 5,17 * * *"_s;
    QTest::newRow("16") << QVariant(16) << QString();
    // 2^40 cut to 32 bits would be 0 and yield "* * * * *", so this row shows the full value is
    // range-checked.
    QTest::newRow("huge") << QVariant(qint64(1) << 40) << QString();
    QTest::newRow("negative") << QVariant(-1) << QString();
    QTest::newRow("not a number") << QVariant(u"often"_s) << QString();
}

void TestVCronos::indexValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);

    const std::optional<QString> schedule = VCronos(m_home->settings()).transformedValue(value);
    // expected is a null QString only in the rows that want no schedule.
    if (expected.isNull())
        QVERIFY2(!schedule, qPrintable(schedule.value_or(QString())));
    else
        QCOMPARE(schedule, std::optional<QString>(expected));
}

void TestVCronos::phases_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("field");

    const QString m = u"RunMinute"_s;
    const QString h = u"RunHour"_s;
    const QString d = u"RunDay"_s;
    // The expected lists come from the phase and the step, for example 7 every 15 gives
    // 7,22,37,52.
    QTest::newRow("minute 7, every 15") << m << u"7"_s << 3 << u"7,22,37,52"_s;
    QTest::newRow("minute 45, every 30") << m << u"45"_s << 4 << u"15,45"_s;
    // Minutes wrap modulo 60: 75 becomes 15, and for every 5 minutes 75 mod 5 = 0 gives 0 to 55.
    QTest::newRow("minute 75 wraps, hourly") << m << u"75"_s << 5 << u"15"_s;
    QTest::newRow("minute 75, every 5") << m << u"75"_s << 1 << numbers(0, 5, 55);
    // A phase that is not a number acts as 0, giving 0,30, not the default's 23,53.
    QTest::newRow("minute not a number") << m << u"soon"_s << 4 << u"0,30"_s;
    // -7 is taken as 53. Every 15 minutes then starts at 53 mod 15 = 8.
    QTest::newRow("minute -7, every 15") << m << u"-7"_s << 3 << u"8,23,38,53"_s;
    QTest::newRow("minute -7, hourly") << m << u"-7"_s << 5 << u"53"_s;
    QTest::newRow("minute -60, hourly") << m << u"-60"_s << 5 << u"0"_s;
    QTest::newRow("hour 8, every 12") << h << u"8"_s << 9 << u"8,20"_s;
    // Hours wrap modulo 24: -1 becomes 23, and -5 becomes 19, whose odd start gives the odd hours.
    QTest::newRow("hour -1, daily") << h << u"-1"_s << 10 << u"23"_s;
    QTest::newRow("hour -5, every 2") << h << u"-5"_s << 6 << numbers(1, 2, 23);
    QTest::newRow("hour 0, every 6") << h << u"0"_s << 8 << u"0,6,12,18"_s;
    QTest::newRow("day 30, monthly") << d << u"30"_s << 14 << u"30"_s;
    QTest::newRow("day 30, every 7") << d << u"30"_s << 12 << u"2,9,16,23,30"_s;
    QTest::newRow("day 31, monthly") << d << u"31"_s << 14 << u"31"_s;
    // Days run from 1 to 31, so 0 and 62 both become 31, never the day 0 that cron refuses.
    QTest::newRow("day 0, monthly") << d << u"0"_s << 14 << u"31"_s;
    QTest::newRow("day 62, monthly") << d << u"62"_s << 14 << u"31"_s;
    QTest::newRow("day 2, every 2") << d << u"2"_s << 11 << numbers(2, 2, 30);
    // 7 mod 7 = 0 is no valid day, so the list starts at 7 instead.
    QTest::newRow("day 7, every 7") << d << u"7"_s << 12 << u"7,14,21,28"_s;
    QTest::newRow("day 14, every 14") << d << u"14"_s << 13 << u"14,28"_s;
    QTest::newRow("day -3, monthly") << d << u"-3"_s << 14 << u"28"_s;
    QTest::newRow("day -1, every 2") << d << u"-1"_s << 11 << numbers(1, 2, 31);
    // Every day ignores the phase: it is always days 1 to 31.
    QTest::newRow("day 20, every day") << d << u"20"_s << 15 << numbers(1, 1, 31);
    QTest::newRow("day -9, every day") << d << u"-9"_s << 15 << numbers(1, 1, 31);
}

void TestVCronos::phases()
{
    QFETCH(QString, key);
    QFETCH(QString, setting);
    QFETCH(int, index);
    QFETCH(QString, field);

    m_home->settings().setString(key, setting);
    const VCronos cronos(m_home->settings());
    const QString actual = key == u"RunMinute"_s ? cronos.launchMinute(index)
                           : key == u"RunHour"_s ? cronos.launchHour(index)
                                                 : cronos.launchDay(index);
    QCOMPARE(actual, field);
}

// One VCronos, made before the settings change, must follow each change, so it cannot keep the
// phases it saw first.
void TestVCronos::phasesAreReadAtEveryCall()
{
    Settings &settings = m_home->settings();
    const VCronos cronos(settings);
    QCOMPARE(cronos.scheduleForIndex(12), std::optional<QString>(u"23 17 1,8,15,22,29 * *"_s));

    settings.setString(u"RunMinute"_s, u"7"_s);
    settings.setString(u"RunHour"_s, u"8"_s);
    settings.setString(u"RunDay"_s, u"3"_s);
    // Day 3, weekly: 3,10,17,24,31.
    QCOMPARE(cronos.scheduleForIndex(12), std::optional<QString>(u"7 8 3,10,17,24,31 * *"_s));

    // Stored as numbers rather than the registered strings.
    settings.setInteger(u"RunMinute"_s, 50);
    // 50 mod 30 = 20, so every 30 minutes gives 20,50.
    QCOMPARE(cronos.launchMinute(4), u"20,50"_s);

    settings.removeValue(u"RunMinute"_s);
    settings.removeValue(u"RunHour"_s);
    settings.removeValue(u"RunDay"_s);
    // With the keys removed, the defaults come back.
    QCOMPARE(cronos.scheduleForIndex(12), std::optional<QString>(u"23 17 1,8,15,22,29 * *"_s));
}

void TestVCronos::everyScheduleIsValidForCron()
{
    // Whatever the settings hold, the crontab command must accept the schedule: one line it
    // refuses makes it refuse the user's whole table.
    Settings &settings = m_home->settings();
    const VCronos cronos(settings);
    // Five fields separated by single spaces, the last two "*".
    const QRegularExpression shape(u"^\\S+ \\S+ \\S+ \\* \\*$"_s);
    // -70 to 70 covers negatives, zero and values past 59, 23 and 31 for all three phases
    // together, checking each index at each value.
    for (int phase = -70; phase <= 70; ++phase) {
        const QString value = QString::number(phase);
        settings.setString(u"RunMinute"_s, value);
        settings.setString(u"RunHour"_s, value);
        settings.setString(u"RunDay"_s, value);
        for (int index = 0; index <= VCronos::LastIndex; ++index) {
            // A missing schedule becomes an empty string, which fails the shape check.
            const QString schedule = cronos.scheduleForIndex(index).value_or(QString());
            const QString context = u"setting %1, index %2: %3"_s.arg(phase).arg(index).arg(schedule);
            QVERIFY2(shape.match(schedule).hasMatch(), qPrintable(context));
            const QStringList fields = schedule.split(u' ');
            QVERIFY2(fieldInRange(fields[0], 0, 59), qPrintable(context));
            QVERIFY2(fieldInRange(fields[1], 0, 23), qPrintable(context));
            // The day field must stay within 1 to 31, so a 0 anywhere in it fails.
            QVERIFY2(fieldInRange(fields[2], 1, 31), qPrintable(context));
        }
    }
}

// A QCoreApplication-based main, since these tests need no GUI.
QTEST_GUILESS_MAIN(TestVCronos)
#include "tst_vcronos.moc"
