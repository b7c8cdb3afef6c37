// Rules: their texts, limits and the change test.

#include "Keys.h"
#include "Rule.h"

#include <QTest>

#include <cmath>
#include <limits>

// Tests how a rule derives its texts, maxAge and checkOnce from its data dictionary, and what diff
// and copy compare or carry over.
class TestRule : public QObject
{
    Q_OBJECT

private:
    // The tests call update() after every data edit before reading texts or maxAge, since those
    // are read from the rule rather than straight from data().
    static std::shared_ptr<Rule> ageRule(double value, qint64 unit)
    {
        auto rule = Rule::withType(Rule::AgeRule);
        rule->data().insert(TheTimeValueKey, PlistValue::real(value));
        rule->data().insert(TheTimeUnitKey, PlistValue::integer(unit));
        rule->update();
        return rule;
    }

private slots:
    // The default age rule is 13 weeks: 13 × 7 × 86400 = 7862400 seconds. Its data holds seven
    // entries, with enabled set to true and the name an empty string.
    void newAgeRuleHasTheDefaults()
    {
        const auto rule = Rule::withType(Rule::AgeRule);
        QCOMPARE(rule->info(), QStringLiteral("Not modified for 13 weeks"));
        QCOMPARE(rule->text(), QStringLiteral("they were not modified for 13 weeks"));
        QCOMPARE(rule->maxAge(), 7862400.0);
        QVERIFY(rule->checkOnce());
        QCOMPARE(rule->data().size(), 7);
        QCOMPARE(rule->data().value(TheEnabledKey), PlistValue::boolean(true));
        QCOMPARE(rule->data().value(TheNameKey), PlistValue::string(QString()));
    }

    // Unit codes as used by the rows: 0 minutes, 1 hours, 2 days, 3 weeks, 4 months, 5 years, 6 no
    // limit, 7 checks. maxAge is in seconds; a month is 2629742.4 s, which is one twelfth of 2.5
    // years' per-year figure 31556908.8 s, i.e. 365.242 days.
    void durations_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("unit");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<double>("maxAge");

        // 13 × 604800 s per week = 7862400.
        QTest::newRow("13 weeks") << 13.0 << qint64(3) << QStringLiteral("13 weeks") << 7862400.0;
        QTest::newRow("1.5 weeks") << 1.5 << qint64(3) << QStringLiteral("1.5 weeks") << 907200.0;
        QTest::newRow("0.25 days") << 0.25 << qint64(2) << QStringLiteral("0.25 days") << 21600.0;
        // A value of exactly 1 takes a singular text ("a month", "a minute", "an hour"), but
        // counted checks read "1 check".
        QTest::newRow("a month") << 1.0 << qint64(4) << QStringLiteral("a month") << 2629742.4;
        // Unit 7 counts checks rather than time, so maxAge is -1.
        QTest::newRow("2 checks") << 2.0 << qint64(7) << QStringLiteral("2 checks") << -1.0;
        QTest::newRow("1 check") << 1.0 << qint64(7) << QStringLiteral("1 check") << -1.0;
        // A value of 0 in any time unit reads "Always" with maxAge 0. Unit 6 gives "Always" for 3
        // but an empty limit for 1.
        QTest::newRow("zero is always") << 0.0 << qint64(2) << QStringLiteral("Always") << 0.0;
        QTest::newRow("no limit unit") << 3.0 << qint64(6) << QStringLiteral("Always") << 0.0;
        QTest::newRow("one of no limit is empty") << 1.0 << qint64(6) << QString() << 0.0;
        QTest::newRow("0.1 hours") << 0.1 << qint64(1) << QStringLiteral("0.1 hours") << 360.0;
        QTest::newRow("a minute") << 1.0 << qint64(0) << QStringLiteral("a minute") << 60.0;
        QTest::newRow("2.5 years") << 2.5 << qint64(5) << QStringLiteral("2.5 years") << 78892272.0;
        // Fractions print with at most six decimals: 1/3 day shows as "0.333333 days", while
        // maxAge keeps full precision, 28800 s.
        QTest::newRow("six decimals at most")
            << 1.0 / 3.0 << qint64(2) << QStringLiteral("0.333333 days") << 86400.0 / 3.0;
        // A value too large for 32 bits prints in fixed form with six decimals,
        // "3000000000.000000"; maxAge is 3e9 × 60 = 1.8e11.
        QTest::newRow("beyond 32 bits")
            << 3.0e9 << qint64(0) << QStringLiteral("3000000000.000000 minutes") << 1.8e11;
        QTest::newRow("an hour") << 1.0 << qint64(1) << QStringLiteral("an hour") << 3600.0;
    }

    // info and text are fixed phrases followed by limit(), and timeValue() returns the stored
    // value unchanged.
    void durations()
    {
        QFETCH(double, value);
        QFETCH(qint64, unit);
        QFETCH(QString, limit);
        QFETCH(double, maxAge);
        const auto rule = ageRule(value, unit);
        QCOMPARE(rule->limit(), limit);
        QCOMPARE(rule->info(), QStringLiteral("Not modified for ") + limit);
        QCOMPARE(rule->text(), QStringLiteral("they were not modified for ") + limit);
        // A tolerance is needed because products such as 0.1 × 3600 and the month and year factors
        // are not exact in binary.
        QVERIFY2(std::fabs(rule->maxAge() - maxAge) < 1e-6,
                 qPrintable(QString::number(rule->maxAge(), 'f', 6)));
        QCOMPARE(rule->timeValue(), value);
    }

    // checkOnce holds only for a time limit strictly above three days: 3 days is exactly 259200 s
    // and gives false, while 3.5 days (302400 s) gives true. Checks, no limit and name rules all
    // give false.
    void checkOnceNeedsMoreThanThreeDays()
    {
        QCOMPARE(ageRule(3, 2)->maxAge(), 259200.0);
        QVERIFY(!ageRule(3, 2)->checkOnce());
        QCOMPARE(ageRule(3.5, 2)->maxAge(), 302400.0);
        QVERIFY(ageRule(3.5, 2)->checkOnce());
        QVERIFY(!ageRule(5, 7)->checkOnce()); // checks, not time
        QVERIFY(!ageRule(5, 6)->checkOnce()); // no limit
        auto name = Rule::withType(Rule::NameRule);
        QVERIFY(!name->checkOnce());
    }

    // part chooses the operator: 0 is, 1 contains, 2 starts with, 3 ends with; part 7 and part -2
    // both fall back to "is". Any nonzero invert value, including 5 and -1, negates the operator.
    void nameRules_data()
    {
        QTest::addColumn<qint64>("part");
        QTest::addColumn<qint64>("oppo");
        QTest::addColumn<QString>("op");
        QTest::newRow("is") << qint64(0) << qint64(0) << QStringLiteral("is");
        QTest::newRow("is not") << qint64(0) << qint64(1) << QStringLiteral("is not");
        QTest::newRow("contains") << qint64(1) << qint64(0) << QStringLiteral("contains");
        QTest::newRow("does not contain") << qint64(1) << qint64(5) << QStringLiteral("does not contain");
        QTest::newRow("starts with") << qint64(2) << qint64(0) << QStringLiteral("starts with");
        QTest::newRow("does not start with")
            << qint64(2) << qint64(1) << QStringLiteral("does not start with");
        QTest::newRow("ends with") << qint64(3) << qint64(0) << QStringLiteral("ends with");
        QTest::newRow("does not end with") << qint64(3) << qint64(-1) << QStringLiteral("does not end with");
        QTest::newRow("part 7 reads as is") << qint64(7) << qint64(0) << QStringLiteral("is");
        QTest::newRow("negative part reads as is not") << qint64(-2) << qint64(1) << QStringLiteral("is not");
    }

    // Both texts put the name in single quotes after the operator.
    void nameRules()
    {
        QFETCH(qint64, part);
        QFETCH(qint64, oppo);
        QFETCH(QString, op);
        auto rule = Rule::withType(Rule::NameRule);
        rule->data().insert(ThePartKey, PlistValue::integer(part));
        rule->data().insert(TheInvertKey, PlistValue::integer(oppo));
        rule->data().insert(TheNameKey, PlistValue::string(QStringLiteral("tmp")));
        rule->update();
        QCOMPARE(rule->info(), QStringLiteral("Name %1 'tmp'").arg(op));
        QCOMPARE(rule->text(), QStringLiteral("their name %1 'tmp'").arg(op));
    }

    // Turning an age rule of 2 days into a name rule and updating keeps its maxAge of 172800 s,
    // while info is rebuilt from the absent name as ''.
    void nameRuleLeavesTheLimitAlone()
    {
        auto rule = ageRule(2, 2);
        rule->data().insert(TheTypeKey, PlistValue::integer(Rule::NameRule));
        rule->update();
        QCOMPARE(rule->maxAge(), 172800.0);
        QCOMPARE(rule->info(), QStringLiteral("Name is ''"));
    }

    // Type 2 is neither the age nor the name rule: both texts stay empty, and diff ignores the
    // time value but still sees enabled.
    void otherTypesKeepEmptyTexts()
    {
        auto rule = Rule::withType(2);
        QVERIFY(rule->info().isEmpty());
        QVERIFY(rule->text().isEmpty());
        auto other = Rule::withType(2);
        other->data().insert(TheTimeValueKey, PlistValue::real(99));
        QVERIFY(!rule->diff(*other));
        other->data().insert(TheEnabledKey, PlistValue::boolean(false));
        QVERIFY(rule->diff(*other));
    }

    // Units outside 0–7 read as weeks: 2 × 604800 = 1209600 s, and value 1 in unit -3 reads "a
    // week".
    void unitsOutsideTheTableReadAsWeeks()
    {
        auto rule = ageRule(2, 42);
        QCOMPARE(rule->limit(), QStringLiteral("2 weeks"));
        QCOMPARE(rule->maxAge(), 1209600.0);
        rule = ageRule(1, -3);
        QCOMPARE(rule->limit(), QStringLiteral("a week"));
    }

    // diff always compares enabled and type, and otherwise only the fields of the rule's own type:
    // time value and unit for an age rule, and part, name and invert for a name rule. Numbers are
    // compared by value, so integer 13 equals real 13.0.
    void diffLooksAtWhatMattersForTheType()
    {
        auto age = Rule::withType(Rule::AgeRule);
        QVERIFY(!age->diff(*age->copy()));

        auto copy = age->copy();
        copy->data().insert(TheTimeValueKey, PlistValue::integer(13)); // 13 and 13.0 are the same
        QVERIFY(!age->diff(*copy));
        copy->data().insert(TheNameKey, PlistValue::string(QStringLiteral("x"))); // not part of an age rule
        QVERIFY(!age->diff(*copy));
        copy->data().insert(TheTimeUnitKey, PlistValue::integer(2));
        QVERIFY(age->diff(*copy));

        copy = age->copy();
        copy->data().insert(TheEnabledKey, PlistValue::boolean(false));
        QVERIFY(age->diff(*copy));

        copy = age->copy();
        copy->data().insert(TheTimeValueKey, PlistValue::real(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY(age->diff(*copy));
        // NaN compares unequal to itself, so a rule holding it differs even from its own copy.
        QVERIFY(copy->diff(*copy->copy())); // not a number differs even from itself

        auto name = Rule::withType(Rule::NameRule);
        copy = name->copy();
        copy->data().insert(TheTimeValueKey, PlistValue::real(1)); // not part of a name rule
        QVERIFY(!name->diff(*copy));
        copy->data().insert(ThePartKey, PlistValue::integer(3));
        QVERIFY(name->diff(*copy));
        copy = name->copy();
        copy->data().insert(TheNameKey, PlistValue::string(QStringLiteral("keep")));
        QVERIFY(name->diff(*copy));
        copy = name->copy();
        copy->data().insert(TheInvertKey, PlistValue::integer(1));
        QVERIFY(name->diff(*copy));
        copy = name->copy();
        copy->data().insert(TheTypeKey, PlistValue::integer(Rule::AgeRule));
        QVERIFY(name->diff(*copy));
    }

    // copy() carries over only the data: the copy's info is empty and its maxAge is 0 until
    // update(). Its data is separate too, so editing the copy leaves the original's 13 in place.
    void copyHoldsDataOnly()
    {
        const auto rule = Rule::withType(Rule::AgeRule);
        const auto copy = rule->copy();
        QVERIFY(copy->data() == rule->data());
        QVERIFY(copy->info().isEmpty());
        QCOMPARE(copy->maxAge(), 0.0);
        copy->data().insert(TheTimeValueKey, PlistValue::real(2));
        QCOMPARE(rule->data().value(TheTimeValueKey).toDouble(), 13.0);
    }

    // Entries 6, 14 and 15 are the limits durations_data expects for unit 6 with a value other
    // than 1, unit 6 with value 1, and unit 7 with value 1.
    void factorsHaveSixteenEntries()
    {
        QCOMPARE(theFactors().size(), 16);
        QCOMPARE(theFactors().at(6), QStringLiteral("Always"));
        QVERIFY(theFactors().at(14).isEmpty());
        QCOMPARE(theFactors().at(15), QStringLiteral("1 check"));
    }

    // Values stored as strings are read by the number-text rules: "0" as the age type, "YES" as
    // enabled, "2.5" and "2" as 2.5 days. With empty data the type and value both read as 0,
    // giving an age rule that reads "Always".
    void valuesOfOddTypesReadSensibly()
    {
        auto rule = Rule::withData({{TheTypeKey, PlistValue::string(QStringLiteral("0"))},
                                    {TheEnabledKey, PlistValue::string(QStringLiteral("YES"))},
                                    {TheTimeValueKey, PlistValue::string(QStringLiteral("2.5"))},
                                    {TheTimeUnitKey, PlistValue::string(QStringLiteral("2"))}});
        QCOMPARE(rule->info(), QStringLiteral("Not modified for 2.5 days"));
        QVERIFY(rule->isEnabled());
        auto empty = Rule::withData({});
        QCOMPARE(empty->info(), QStringLiteral("Not modified for Always"));
    }
};

QTEST_GUILESS_MAIN(TestRule)
#include "tst_rule.moc"
