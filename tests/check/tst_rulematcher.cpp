// Deciding whether an item meets a folder's rules: ages at and around the limit, dates in the
// future, the unit of checks, the name operators, and how "gran" combines them.

#include "CheckFixtures.h"
#include "RuleMatcher.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Fixtures::ageRule;
using Fixtures::nameRule;

// Lets a std::shared_ptr<Rule> be held in a QVariant, the form in which QTest keeps the values of
// its data columns.
Q_DECLARE_METATYPE(std::shared_ptr<Rule>)

class TestRuleMatcher : public QObject
{
    Q_OBJECT

private slots:
    void ages_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("unit");
        QTest::addColumn<qint64>("modifiedMsAgo"); // negative: in the future
        QTest::addColumn<bool>("expected");
        // Milliseconds in a day, so 2 * day is two days in milliseconds.
        const qint64 day = 86400000;
        // The limit counts as reached when the age equals it: two days is 172800000 ms, which
        // gives exactly 172800 s.
        QTest::newRow("exactly at the limit") << 2.0 << int(Rule::Days) << 2 * day << true;
        QTest::newRow("a millisecond short") << 2.0 << int(Rule::Days) << 2 * day - 1 << false;
        QTest::newRow("a millisecond over") << 2.0 << int(Rule::Days) << 2 * day + 1 << true;
        // 1.5 hours is 5400 s, which is 5400000 ms, so the fractional value is not rounded to
        // whole hours.
        QTest::newRow("fractional limit at it") << 1.5 << int(Rule::Hours) << qint64(5400000) << true;
        QTest::newRow("fractional limit short") << 1.5 << int(Rule::Hours) << qint64(5399999) << false;
        // 13 weeks is 91 days, and an item 84 days old is below that.
        QTest::newRow("13 weeks, 12 weeks old") << 13.0 << int(Rule::Weeks) << 84 * day << false;
        // The date lies ten days ahead, its age becomes 0, and a one-minute limit is not reached.
        QTest::newRow("future date counts as now") << 1.0 << int(Rule::Minutes) << -10 * day << false;
        // A value of 0 matches even an item whose age is 0 because its date lies in the future.
        QTest::newRow("future date with Always") << 0.0 << int(Rule::Weeks) << -10 * day << true;
        QTest::newRow("value 0 is Always") << 0.0 << int(Rule::Days) << qint64(0) << true;
        // With the NoLimit unit the item matches whatever the value.
        QTest::newRow("unit without limit") << 5.0 << int(Rule::NoLimit) << qint64(0) << true;
        // A negative limit is never reached, not even after 1000 days.
        QTest::newRow("negative limit never") << -3.0 << int(Rule::Days) << 1000 * day << false;
    }

    void ages()
    {
        QFETCH(double, value);
        QFETCH(int, unit);
        QFETCH(qint64, modifiedMsAgo);
        QFETCH(bool, expected);
        // The second argument chooses "all" (true) or "any" (false), as the combinations test
        // shows; with one rule the two are the same.
        const RuleMatcher matcher({ageRule(value, unit)}, true);
        // A fixed "now" keeps every row independent of the clock.
        const qint64 nowMs = 1'700'000'000'000;
        RuleMatcher::Facts facts;
        facts.name = u"a.txt";
        // ageSeconds takes "now" in milliseconds and the modification time in nanoseconds, so the
        // date is scaled by 1000000. For "a millisecond short", the date is 172799999 ms before
        // now, which gives an age of 172799.999 s.
        facts.ageSeconds = RuleMatcher::ageSeconds(nowMs, (nowMs - modifiedMsAgo) * 1000000);
        QCOMPARE(matcher.matches(facts), expected);
    }

    void ageIsExactInNanoseconds()
    {
        const qint64 nowMs = 1'700'000'000'123;
        // An item modified 7862400 s ago (13 weeks) before a "now" with a 123 ms part still comes
        // out exactly 7862400.0, so no rounding to seconds happens.
        QCOMPARE(RuleMatcher::ageSeconds(nowMs, nowMs * 1000000 - 7862400LL * 1000000000), 7862400.0);
        // One nanosecond in the future gives 0, not a negative age.
        QCOMPARE(RuleMatcher::ageSeconds(nowMs, nowMs * 1000000 + 1), 0.0);
        // One nanosecond in the past shows that the age is measured to the nanosecond.
        QCOMPARE(RuleMatcher::ageSeconds(nowMs, nowMs * 1000000 - 1), 1e-9);
    }

    void checks_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<quint32>("hits");
        QTest::addColumn<bool>("expected");
        // hits counts the sightings after the first one. With one check the item needs at least
        // one more sighting.
        QTest::newRow("first sight, 1 check") << 1.0 << 0u << false;
        QTest::newRow("seen again, 1 check") << 1.0 << 1u << true;
        QTest::newRow("3 checks, seen twice more") << 3.0 << 2u << false;
        QTest::newRow("3 checks, seen three times more") << 3.0 << 3u << true;
        // 1.5 checks is taken as 2, so one more sighting is not enough.
        QTest::newRow("1.5 checks rounds up") << 1.5 << 1u << false;
        // With 0 checks the item matches the first time it is seen.
        QTest::newRow("0 checks is Always") << 0.0 << 0u << true;
    }

    void checks()
    {
        QFETCH(double, value);
        QFETCH(quint32, hits);
        QFETCH(bool, expected);
        const RuleMatcher matcher({ageRule(value, Rule::Checks)}, true);
        RuleMatcher::Facts facts;
        facts.name = u"a.txt";
        facts.ageSeconds = 1e9; // old: only the hits may decide
        facts.hits = hits;
        QCOMPARE(matcher.matches(facts), expected);
    }

    void names_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("part");
        QTest::addColumn<bool>("invert");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("is, other case") << u"Report.PDF"_s << 0 << false << u"report.pdf"_s << true;
        QTest::newRow("is, extension counts") << u"report"_s << 0 << false << u"report.pdf"_s << false;
        QTest::newRow("is not") << u"report.pdf"_s << 0 << true << u"REPORT.pdf"_s << false;
        QTest::newRow("contains") << u"PORT"_s << 1 << false << u"report.pdf"_s << true;
        QTest::newRow("does not contain") << u"port"_s << 1 << true << u"notes.txt"_s << true;
        QTest::newRow("starts with") << u"tmp"_s << 2 << false << u"TMP-1.log"_s << true;
        QTest::newRow("starts with, elsewhere") << u"tmp"_s << 2 << false << u"a-tmp.log"_s << false;
        QTest::newRow("does not start with") << u"tmp"_s << 2 << true << u"a-tmp.log"_s << true;
        QTest::newRow("ends with") << u".DMG"_s << 3 << false << u"setup.dmg"_s << true;
        QTest::newRow("does not end with") << u".dmg"_s << 3 << true << u"setup.dmg"_s << false;
        // A part outside 0 to 3 is read as "is": the whole name is compared without regard to
        // case.
        QTest::newRow("part 7 reads as is") << u"a.txt"_s << 7 << false << u"A.TXT"_s << true;
        QTest::newRow("part -1 reads as is") << u"a"_s << -1 << false << u"abc"_s << false;
        // Case folding also covers letters outside ASCII.
        QTest::newRow("non-ASCII case") << u"ÄRGER"_s << 1 << false << u"großer ärger.txt"_s << true;
        // "é" typed composed, stored decomposed (as some file systems keep names).
        QTest::newRow("composition") << u"caf\u00e9"_s << 2 << false << u"cafe\u0301 menu.pdf"_s << true;
        // An empty text matches no name, and inverting it does not change that.
        QTest::newRow("empty text never") << QString() << 1 << false << u"a.txt"_s << false;
        QTest::newRow("empty text negated never") << QString() << 1 << true << u"a.txt"_s << false;
    }

    void names()
    {
        QFETCH(QString, text);
        QFETCH(int, part);
        QFETCH(bool, invert);
        QFETCH(QString, name);
        QFETCH(bool, expected);
        const RuleMatcher matcher({nameRule(text, part, invert)}, true);
        RuleMatcher::Facts facts;
        facts.name = name;
        QCOMPARE(matcher.matches(facts), expected);
        // Any matcher that holds a name rule reports that it needs the item's name.
        QVERIFY(matcher.needsName());
    }

    void combinations_data()
    {
        QTest::addColumn<bool>("testAll");
        QTest::addColumn<bool>("old");
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("expected");
        QTest::newRow("all: both") << true << true << true << true;
        QTest::newRow("all: only age") << true << true << false << false;
        QTest::newRow("all: only name") << true << false << true << false;
        QTest::newRow("any: only age") << false << true << false << true;
        QTest::newRow("any: only name") << false << false << true << true;
        QTest::newRow("any: neither") << false << false << false << false;
    }

    void combinations()
    {
        QFETCH(bool, testAll);
        QFETCH(bool, old);
        QFETCH(bool, named);
        QFETCH(bool, expected);
        // A switched-off rule that could never match either name. Because "all: both" still
        // matches, this rule is left out of the combination rather than counted as a failure.
        auto disabled = nameRule(u"never"_s, 0);
        disabled->data().insert(TheEnabledKey, PlistValue::boolean(false));
        const RuleMatcher matcher({ageRule(1, Rule::Days), disabled, nameRule(u".log"_s, 3)}, testAll);
        RuleMatcher::Facts facts;
        facts.name = named ? u"x.log" : u"x.txt";
        // Two days is past the one-day limit, while 3600 s (one hour) is not.
        facts.ageSeconds = old ? 2 * 86400 : 3600;
        QCOMPARE(matcher.matches(facts), expected);
    }

    void noEnabledRuleMatchesNothing_data()
    {
        QTest::addColumn<bool>("testAll");
        QTest::newRow("all") << true;
        QTest::newRow("any") << false;
    }

    void noEnabledRuleMatchesNothing()
    {
        QFETCH(bool, testAll);
        // This rule would match any item if it were on, so a failure here can only come from its
        // being switched off.
        auto off = ageRule(0, Rule::Days); // "Always", but switched off
        off->data().insert(TheEnabledKey, PlistValue::boolean(false));
        RuleMatcher::Facts facts;
        facts.name = u"a";
        facts.ageSeconds = 1e9;
        QVERIFY(!RuleMatcher({off}, testAll).matches(facts));
        // An empty list of rules matches nothing, even under "all".
        QVERIFY(!RuleMatcher({}, testAll).matches(facts));
    }

    void unknownRuleTypesNeverMatch()
    {
        RuleMatcher::Facts facts;
        facts.name = u"a";
        facts.ageSeconds = 1e9;
        // A rule of type 2 matches nothing under either mode.
        QVERIFY(!RuleMatcher({Rule::withType(2)}, true).matches(facts));
        QVERIFY(!RuleMatcher({Rule::withType(2)}, false).matches(facts));
        // With "any", an unknown rule does not stand in the way of one that matches.
        QVERIFY(RuleMatcher({Rule::withType(2), ageRule(0, Rule::Days)}, false).matches(facts));
    }
};

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestRuleMatcher)
#include "tst_rulematcher.moc"
