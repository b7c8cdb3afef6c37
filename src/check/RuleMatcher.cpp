/*
 * Compiles a folder's enabled rules once into a flat list of age, check-count and name tests, then
 * answers for each item whether it meets them. The constructor turns a bad limit or an empty name
 * text into a test that never matches, and notes whether any test reads the name. matches() walks
 * that list, stopping at the first miss when every test must hold or at the first hit when one is
 * enough. ageSeconds() gives the age that callers put into Facts.
 */
#include "RuleMatcher.h"

#include "Keys.h"
#include "Values.h"

#include <cmath>

namespace {

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

RuleMatcher::RuleMatcher(const Folder::Rules &rules, bool testAll)
    : m_testAll(testAll)
{
    for (const std::shared_ptr<Rule> &rule : rules) {
        if (!rule || !rule->isEnabled())
            continue;
        Compiled compiled;
        if (rule->type() == Rule::AgeRule) {
            // maxAge() and timeValue() are those of the rule's last update(), which every decoded
            // rule has had; update() again so a rule edited in memory (the preview) is current.
            rule->update();
            if (rule->unit() == Rule::Checks) {
                compiled.kind = Kind::Checks;
                compiled.limit = rule->timeValue();
                if (!(compiled.limit >= 0)) // negative or not a number
                    compiled.kind = Kind::Never;
            } else {
                compiled.kind = Kind::Age;
                compiled.limit = rule->maxAge();
                if (!(compiled.limit >= 0))
                    compiled.kind = Kind::Never;
            }
        } else if (rule->type() == Rule::NameRule) {
            compiled.kind = Kind::Name;
            compiled.text =
                Values::toString(rule->data().value(TheNameKey)).normalized(QString::NormalizationForm_C);
            const qint64 part = Values::toInt(rule->data().value(ThePartKey));
            // A part outside 1 to 3 (7, say) becomes 0 and falls to the whole-name comparison in
            // matchesOne.
            compiled.part = (part >= 1 && part <= 3) ? int(part) : 0;
            compiled.invert = Values::toInt(rule->data().value(TheInvertKey)) != 0;
            if (compiled.text.isEmpty())
                compiled.kind = Kind::Never;
            // Set for every name rule, including one turned into Never by an empty text.
            m_needsName = true;
        }
        m_rules.push_back(std::move(compiled));
    }
}

double RuleMatcher::ageSeconds(qint64 nowMs, qint64 modifiedNs)
{
    // Whole milliseconds and nanoseconds are subtracted as integers, so that an item modified
    // exactly the limit before now has exactly the limit as its age.
    const qint64 nowNs = nowMs * 1000000;
    if (modifiedNs >= nowNs)
        return 0;
    const qint64 age = nowNs - modifiedNs;
    // Whole seconds and the remainder are converted apart: an age of 1500000000 ns gives 1 + 0.5 =
    // 1.5 seconds.
    return double(age / 1000000000) + double(age % 1000000000) / 1e9;
}

bool RuleMatcher::matchesOne(const Compiled &rule, const Facts &facts) const
{
    switch (rule.kind) {
    case Kind::Age: return facts.ageSeconds >= rule.limit;
    case Kind::Checks: return double(facts.hits) >= rule.limit;
    case Kind::Never: return false;
    case Kind::Name: break;
    }
    QString composed;
    QStringView name = facts.name;
    // ASCII text is unchanged by composition, so only other names pay for a normalized copy.
    if (!isAscii(name)) {
        composed = name.toString().normalized(QString::NormalizationForm_C);
        name = composed;
    }
    bool found = false;
    switch (rule.part) {
    case 1: found = name.contains(rule.text, Qt::CaseInsensitive); break;
    case 2: found = name.startsWith(rule.text, Qt::CaseInsensitive); break;
    case 3: found = name.endsWith(rule.text, Qt::CaseInsensitive); break;
    default: found = name.compare(rule.text, Qt::CaseInsensitive) == 0; break;
    }
    // Inverting flips the answer: found true with invert set gives false.
    return found != rule.invert;
}

bool RuleMatcher::matches(const Facts &facts) const
{
    // Without this, an empty list would match every item when all tests must hold, since the
    // loop's end answers m_testAll.
    if (m_rules.empty())
        return false;
    for (const Compiled &rule : m_rules) {
        const bool hit = matchesOne(rule, facts);
        if (m_testAll && !hit)
            return false;
        if (!m_testAll && hit)
            return true;
    }
    // Only reached without an early return: every test hit when all must hold, and none hit
    // otherwise.
    return m_testAll;
}
