// Text read as a number: the one set of rules, and its two readers (the settings store and the
// records' values) reading every text the same.

#include "NumberText.h"
#include "Settings.h"
#include "Values.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

// Data-driven test: the one table from rules_data is checked against NumberText itself and against
// both readers of stored values, under two default locales.
class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every row and resets the default locale to C, because rules() leaves the German
    // locale set after its last pass; without this, later tests would run under German number
    // formats.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void rules_data();
    void rules();
};

// Each row gives a text and the integer, double and bool that every reader must produce from it.
// The rows show that reading stops at the first character that cannot extend the number ("4 2"
// gives 4, "12abc" gives 12, "1,5" gives 1). They also show that the bool is not derived from the
// integer: ".5" gives false and "1e-999" gives true, though both read as integer 0.
void TestNumberText::rules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("asInteger");
    QTest::addColumn<double>("asDouble");
    QTest::addColumn<bool>("asBool");

    // Integer readings clamp to these bounds when the text's value lies outside qint64, as in "too
    // large", "1e30" and "1e999".
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    constexpr qint64 Min = std::numeric_limits<qint64>::min();
    constexpr double Inf = std::numeric_limits<double>::infinity();

    // Empty and all-blank texts read as zero and false, never as an error.
    QTest::newRow("empty") << QString() << qint64(0) << 0.0 << false;
    QTest::newRow("blanks only") << u" \t\n"_s << qint64(0) << 0.0 << false;
    QTest::newRow("plain") << u"23"_s << qint64(23) << 23.0 << true;
    QTest::newRow("leading blanks") << u" \t 42"_s << qint64(42) << 42.0 << true;
    QTest::newRow("trailing blanks") << u"42  \n"_s << qint64(42) << 42.0 << true;
    QTest::newRow("blank inside") << u"4 2"_s << qint64(4) << 4.0 << true;
    QTest::newRow("plus") << u"+7"_s << qint64(7) << 7.0 << true;
    QTest::newRow("minus") << u"-7"_s << qint64(-7) << -7.0 << true;
    // A sign must be followed at once by the number; "- 7" and "--7" both read as 0 and false.
    QTest::newRow("sign then blank") << u"- 7"_s << qint64(0) << 0.0 << false;
    QTest::newRow("two signs") << u"--7"_s << qint64(0) << 0.0 << false;
    QTest::newRow("exponent") << u"1e3"_s << qint64(1000) << 1000.0 << true;
    QTest::newRow("capital exponent") << u"2E2"_s << qint64(200) << 200.0 << true;
    QTest::newRow("negative exponent") << u"25e-1"_s << qint64(2) << 2.5 << true;
    QTest::newRow("signed exponent") << u"-1.5e+2"_s << qint64(-150) << -150.0 << true;
    // An exponent mark with no digits after it ends the number before the mark, so "4e" and "4e+"
    // both read as 4.
    QTest::newRow("exponent without digits") << u"4e"_s << qint64(4) << 4.0 << true;
    QTest::newRow("exponent sign without digits") << u"4e+"_s << qint64(4) << 4.0 << true;
    QTest::newRow("exponent of zero") << u"0e5"_s << qint64(0) << 0.0 << false;
    QTest::newRow("fraction truncates") << u"2.9"_s << qint64(2) << 2.9 << true;
    QTest::newRow("negative fraction truncates") << u"-2.9"_s << qint64(-2) << -2.9 << true;
    // A number may start at the point: 0.5 as a double, truncated toward zero to 0 as an integer,
    // and false as a bool.
    QTest::newRow("bare fraction") << u".5"_s << qint64(0) << 0.5 << false;
    QTest::newRow("point without digits") << u"5."_s << qint64(5) << 5.0 << true;
    QTest::newRow("lone point") << u"."_s << qint64(0) << 0.0 << false;
    QTest::newRow("garbage after") << u"12abc"_s << qint64(12) << 12.0 << true;
    QTest::newRow("garbage after exponent") << u"1e3x"_s << qint64(1000) << 1000.0 << true;
    QTest::newRow("garbage before") << u"abc12"_s << qint64(0) << 0.0 << false;
    QTest::newRow("hexadecimal") << u"0x1F"_s << qint64(0) << 0.0 << false;
    // Only '.' is a decimal point. rules() checks this row under the German locale as well, where
    // ',' would otherwise be the decimal separator.
    QTest::newRow("comma is no decimal point") << u"1,5"_s << qint64(1) << 1.0 << true;
    // Only ASCII digits count as digits; in the next row, digits from another script end the
    // number just as letters do.
    QTest::newRow("other digits") << u"\u0663\u0664"_s << qint64(0) << 0.0 << false;
    QTest::newRow("ASCII digits, then others") << u"12\u0663"_s << qint64(12) << 12.0 << true;
    // A word is never read as infinity, even though "1e999" overflows to infinity as a double.
    QTest::newRow("infinity is a word") << u"inf"_s << qint64(0) << 0.0 << false;
    QTest::newRow("YES") << u"YES"_s << qint64(0) << 0.0 << true;
    QTest::newRow("true") << u"true"_s << qint64(0) << 0.0 << true;
    QTest::newRow("NO") << u"NO"_s << qint64(0) << 0.0 << false;
    QTest::newRow("zeros") << u"-000"_s << qint64(0) << 0.0 << false;
    // 9007199254740993 is 2^53 + 1. It fits exactly in qint64, but the nearest double is 2^53, so
    // the integer reading must not pass through a double for plain digits.
    QTest::newRow("beyond doubles, exact")
        << u"9007199254740993"_s << qint64(9007199254740993) << 9007199254740992.0 << true;
    QTest::newRow("largest") << u"9223372036854775807"_s << Max << 9223372036854775807.0 << true;
    QTest::newRow("smallest") << u"-9223372036854775808"_s << Min << -9223372036854775808.0 << true;
    // Out of qint64 range, the integer clamps to Max while the double keeps the full value 1e20;
    // the bool is still true.
    QTest::newRow("too large") << u"99999999999999999999"_s << Max << 1e20 << true;
    QTest::newRow("too small") << u"-99999999999999999999"_s << Min << -1e20 << true;
    QTest::newRow("exponent too large") << u"1e30"_s << Max << 1e30 << true;
    QTest::newRow("out of every range") << u"1e999"_s << Max << Inf << true;
    QTest::newRow("out of every range, negative") << u"-1e999"_s << Min << -Inf << true;
    // The double underflows to 0.0 and the integer is 0, yet the bool is true.
    QTest::newRow("too small to tell from 0") << u"1e-999"_s << qint64(0) << 0.0 << true;
}

// Every row is checked under both the C and the German default locale, first on NumberText
// directly and then on both readers of a string PlistValue, so the three must agree on every text.
void TestNumberText::rules()
{
    QFETCH(QString, text);
    QFETCH(qint64, asInteger);
    QFETCH(double, asDouble);
    QFETCH(bool, asBool);

    // The user's locale changes nothing: a German one would read "1,5" as one and a half.
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        QCOMPARE(NumberText::toInteger(text), asInteger);
        QCOMPARE(NumberText::toDouble(text), asDouble);
        QCOMPARE(NumberText::toBool(text), asBool);

        // The settings store and the records read a stored text by the same rules.
        const PlistValue stored = PlistValue::string(text);
        QCOMPARE(Settings::integerFromValue(stored), asInteger);
        QCOMPARE(Values::toInt(stored), asInteger);
        QCOMPARE(Settings::doubleFromValue(stored), asDouble);
        QCOMPARE(Values::toDouble(stored), asDouble);
        QCOMPARE(Settings::boolFromValue(stored), asBool);
        QCOMPARE(Values::toBool(stored), asBool);
        // The unsigned reading clamps negative values to 0: "-7" gives 0, while "too large" gives
        // Max.
        QCOMPARE(Values::toUnsigned(stored), quint64(std::max<qint64>(0, asInteger)));
    }
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
