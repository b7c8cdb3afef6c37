/*
 * Builds, describes and compares the removal conditions of a watched folder. The archived data
 * dictionary is the only state a rule keeps on disk; update() derives from it the limit in
 * seconds, the time value and the two display texts. Every factory except copy() calls update(),
 * and after any change to data() another update() is needed before maxAge(), info() or text()
 * follow it. limit() formats the duration through theFactors(), and diff() compares the raw data
 * for the test for unsaved changes.
 */
#include "Rule.h"

#include "KeyedArchiver.h"
#include "KeyedUnarchiver.h"
#include "Keys.h"
#include "Texts.h"
#include "Values.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace {

// Indexed by Unit. The month is a twelfth of the year (31556908.8 / 12 = 2629742.4); the last two
// are markers rather than durations: 0 for NoLimit and -1 for Checks, which update() passes on as
// maxAge.
constexpr double SecondsPerUnit[] = {60.0, 3600.0, 86400.0, 604800.0, 2629742.4, 31556908.8, 0.0, -1.0};

// Items younger than this are seen at more than one check a day, so a folder whose rules all wait
// longer can be checked once a day.
constexpr double CheckOnceLimit = 259200.0;

// Fills a "%.*f" format with a value printed with the given number of decimals.
QString fillDecimals(const QString &format, int decimals, double value)
{
    QString out = format;
    out.replace(QStringLiteral("%.*f"), QString::number(value, 'f', decimals));
    return out;
}

// The value truncated toward zero to a signed 32-bit integer. Values outside that range come out
// as the smallest integer, as the processor's conversion does, so they never count as whole.
double truncatedToInt32(double x)
{
    // Written as a negated range test so that NaN also falls out. Example: 2147483647.9 gives
    // 2147483647, while 2147483648.0 gives the minimum.
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return double(std::numeric_limits<qint32>::min());
    return double(qint32(x));
}

} // namespace

const QStringList &theFactors()
{
    // The order follows Unit: limit() takes position u for a format and u + 8 for the value 1, so
    // NoLimit with the value 1 lands on the empty text. Being function-static, the texts are
    // translated once, at the first call, and keep that language afterwards.
    static const QStringList factors = {
        QCoreApplication::translate("Rule", "%.*f minutes"),
        QCoreApplication::translate("Rule", "%.*f hours"),
        QCoreApplication::translate("Rule", "%.*f days"),
        QCoreApplication::translate("Rule", "%.*f weeks"),
        QCoreApplication::translate("Rule", "%.*f months"),
        QCoreApplication::translate("Rule", "%.*f years"),
        QCoreApplication::translate("Rule", "Always"),
        QCoreApplication::translate("Rule", "%.*f checks"),
        QCoreApplication::translate("Rule", "a minute"),
        QCoreApplication::translate("Rule", "an hour"),
        QCoreApplication::translate("Rule", "a day"),
        QCoreApplication::translate("Rule", "a week"),
        QCoreApplication::translate("Rule", "a month"),
        QCoreApplication::translate("Rule", "a year"),
        QString(),
        QCoreApplication::translate("Rule", "1 check"),
    };
    return factors;
}

std::shared_ptr<Rule> Rule::withType(qint64 type)
{
    auto rule = std::make_shared<Rule>();
    rule->m_data.append(TheTypeKey, PlistValue::integer(type));
    rule->m_data.append(TheEnabledKey, PlistValue::boolean(true));
    rule->m_data.append(TheTimeValueKey, PlistValue::real(13.0));
    rule->m_data.append(TheTimeUnitKey, PlistValue::integer(Weeks));
    rule->m_data.append(TheNameKey, PlistValue::string(QString()));
    rule->m_data.append(ThePartKey, PlistValue::integer(0));
    rule->m_data.append(TheInvertKey, PlistValue::integer(0));
    rule->update();
    return rule;
}

std::shared_ptr<Rule> Rule::withData(const PlistDictionary &data)
{
    auto rule = std::make_shared<Rule>();
    rule->m_data = data;
    rule->update();
    return rule;
}

qint64 Rule::type() const
{
    return Values::toInt(m_data.value(TheTypeKey));
}

bool Rule::isEnabled() const
{
    return Values::toBool(m_data.value(TheEnabledKey));
}

QString Rule::info() const
{
    return m_show.value(TheInfoKey).toString();
}

QString Rule::text() const
{
    return m_show.value(TheTextKey).toString();
}

int Rule::unit() const
{
    const qint64 u = Values::toInt(m_data.value(TheTimeUnitKey));
    return (u >= Minutes && u <= Checks) ? int(u) : Weeks;
}

double Rule::secondsPerUnit(int unit)
{
    return (unit >= Minutes && unit <= Checks) ? SecondsPerUnit[unit] : SecondsPerUnit[Weeks];
}

void Rule::update()
{
    switch (type()) {
    case AgeRule: {
        // The per-unit value is the starting maxAge and only a positive one is scaled, so NoLimit
        // stays 0 and Checks stays -1 whatever the value. Example: 13 weeks gives 604800 × 13 =
        // 7862400 seconds.
        const double perUnit = secondsPerUnit(unit());
        m_maxAge = perUnit;
        // Kept whatever the unit, including Checks, where maxAge carries no amount.
        m_timeValue = Values::toDouble(m_data.value(TheTimeValueKey));
        if (m_maxAge > 0)
            m_maxAge = perUnit * m_timeValue;
        const QString duration = limit();
        m_show.insert(TheInfoKey, PlistValue::string(
                                      QCoreApplication::translate("Rule", "Not modified for ") + duration));
        m_show.insert(TheTextKey,
                      PlistValue::string(QCoreApplication::translate("Rule", "they were not modified for ") +
                                         duration));
        break;
    }
    case NameRule: {
        const bool negated = Values::toInt(m_data.value(TheInvertKey)) != 0;
        // The comparison as a statement ("Name does not contain") and inside the folder's sentence
        // ("… if their name does not contain"), where some languages place a negation differently.
        QString op;
        QString inClause;
        // Part 1 means contains, 2 starts with, 3 ends with; 0 and any other value read as an
        // exact match.
        switch (Values::toInt(m_data.value(ThePartKey))) {
        case 1:
            op = negated ? QCoreApplication::translate("Rule", "does not contain")
                         : QCoreApplication::translate("Rule", "contains");
            inClause = negated ? QCoreApplication::translate("Rule", "does not contain", "after if") : op;
            break;
        case 2:
            op = negated ? QCoreApplication::translate("Rule", "does not start with")
                         : QCoreApplication::translate("Rule", "starts with");
            inClause = negated ? QCoreApplication::translate("Rule", "does not start with", "after if") : op;
            break;
        case 3:
            op = negated ? QCoreApplication::translate("Rule", "does not end with")
                         : QCoreApplication::translate("Rule", "ends with");
            inClause = negated ? QCoreApplication::translate("Rule", "does not end with", "after if") : op;
            break;
        default:
            op = negated ? QCoreApplication::translate("Rule", "is not")
                         : QCoreApplication::translate("Rule", "is");
            inClause = negated ? QCoreApplication::translate("Rule", "is not", "after if") : op;
            break;
        }
        const QString name = Values::toString(m_data.value(TheNameKey));
        m_show.insert(TheInfoKey, PlistValue::string(Texts::fill(
                                      QCoreApplication::translate("Rule", "Name %@ '%@'"), {op, name})));
        m_show.insert(TheTextKey,
                      PlistValue::string(Texts::fill(
                          QCoreApplication::translate("Rule", "their name %@ '%@'"), {inClause, name})));
        break;
    }
    // Any other type leaves the texts and limit as they were: empty and 0 for a rule that never
    // had them.
    default: break;
    }
}

QString Rule::limit() const
{
    const double value = Values::toDouble(m_data.value(TheTimeValueKey));
    // 0 means Always whatever the unit; 1 takes the singular text.
    if (value == 0)
        return theFactors().at(6);
    const int u = unit();
    if (value == 1)
        return theFactors().at(u + 8);
    // The fewest decimals (at most six) that show the value exactly.
    int decimals = 0;
    double x = value;
    // Example: 1.5 becomes 15 after one step, giving "1.5 weeks". A value outside the 32-bit range
    // never equals its truncation, so it prints with six decimals, as 3000000000 does.
    while (x != truncatedToInt32(x) && decimals < 6) {
        x *= 10;
        ++decimals;
    }
    return fillDecimals(theFactors().at(u), decimals, value);
}

bool Rule::checkOnce() const
{
    // Checks (-1) and no limit (0) never qualify; 4 days (345600 seconds) does, and exactly 3 days
    // does not.
    return type() == AgeRule && m_maxAge > CheckOnceLimit;
}

std::shared_ptr<Rule> Rule::copy() const
{
    auto rule = std::make_shared<Rule>();
    // Only the data is copied: show stays empty and maxAge 0, which is enough for diff().
    rule->m_data = m_data;
    return rule;
}

bool Rule::diff(const Rule &other) const
{
    const PlistDictionary &theirs = other.m_data;
    // This rule's switch, as 0 or 1, is compared against the other's stored value read as an
    // integer.
    if (qint64(isEnabled()) != Values::toInt(theirs.value(TheEnabledKey)))
        return true;
    const qint64 kind = type();
    if (kind != Values::toInt(theirs.value(TheTypeKey)))
        return true;
    if (kind == AgeRule) {
        // A value that is not a number differs from everything, itself included.
        if (!(Values::toDouble(m_data.value(TheTimeValueKey)) ==
              Values::toDouble(theirs.value(TheTimeValueKey))))
            return true;
        // Raw units are compared, not unit(): two different out-of-range units count as a change
        // although both read as weeks.
        return Values::toInt(m_data.value(TheTimeUnitKey)) != Values::toInt(theirs.value(TheTimeUnitKey));
    }
    if (kind == NameRule) {
        if (Values::toString(m_data.value(TheNameKey)) != Values::toString(theirs.value(TheNameKey)))
            return true;
        if (Values::toInt(m_data.value(ThePartKey)) != Values::toInt(theirs.value(ThePartKey)))
            return true;
        return Values::toInt(m_data.value(TheInvertKey)) != Values::toInt(theirs.value(TheInvertKey));
    }
    // Rules of any other type differ only in the switch and type tested above.
    return false;
}

void Rule::encodeWithCoder(KeyedArchiver &coder) const
{
    // The show dictionary is never archived; decode() rebuilds it through withData().
    coder.encodeObject(m_data, RuleDataCoderKey);
}

std::shared_ptr<Rule> Rule::decode(KeyedUnarchiver &coder)
{
    return withData(coder.decodeDictionary(RuleDataCoderKey));
}
