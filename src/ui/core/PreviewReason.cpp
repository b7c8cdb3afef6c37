#include "PreviewReason.h"

#include "FolderCheck.h"
#include "Keys.h"
#include "Paths.h"
#include "Rule.h"
#include "Values.h"

#include <cmath>

namespace {

// "a week", "14 weeks", "1 check", "3 checks": the duration texts the rules use for their own
// limits, so the reason reads like the rule it comes from.
QString duration(int unit, qint64 count)
{
    const QStringList &factors = theFactors();
    if (count == 1)
        return factors.at(unit + 8);
    QString text = factors.at(unit);
    text.replace(QStringLiteral("%.*f"), QString::number(count));
    return text;
}

} // namespace

PreviewReason::PreviewReason(const Folder &folder)
    : PreviewReason(folder.rules(), Values::toInt(folder.data().value(TheTestAllKey)) != 0)
{ }

PreviewReason::PreviewReason(const Folder::Rules &rules, bool testAll)
    : m_testAll(testAll)
{
    for (const std::shared_ptr<Rule> &rule : rules) {
        if (!rule || !rule->isEnabled())
            continue;
        // Built first: it brings the rule's limit up to date.
        Entry entry{RuleMatcher({rule}, true), false, 0, 0, {}};
        if (rule->type() == Rule::AgeRule) {
            entry.isAge = true;
            entry.unit = rule->unit();
            entry.timeValue = rule->timeValue();
        } else if (rule->type() == Rule::NameRule) {
            const PlistDictionary &data = rule->data();
            entry.phrase = namePhrase(Values::toInt(data.value(ThePartKey)),
                                      Values::toInt(data.value(TheInvertKey)) != 0,
                                      Values::toString(data.value(TheNameKey)));
        }
        m_entries.push_back(std::move(entry));
    }
}

QString PreviewReason::reason(const RuleMatcher::Facts &facts) const
{
    QStringList met;
    for (const Entry &entry : m_entries) {
        if (!entry.matcher.matches(facts)) {
            if (m_testAll)
                return {};
            continue;
        }
        met.append(entry.isAge ? agePhrase(entry.unit, entry.timeValue, facts.ageSeconds, facts.hits)
                               : entry.phrase);
    }
    return met.join(m_testAll ? tr(", ") : tr(" or "));
}

QString PreviewReason::agePhrase(int unit, double timeValue, double ageSeconds, quint32 hits)
{
    // A limit of 0 is "Always" in any unit: the rule takes every item, whatever its age.
    if (unit == Rule::NoLimit || timeValue == 0)
        return tr("any age");
    if (unit == Rule::Checks)
        return tr("unchanged at %1").arg(duration(unit, hits));
    const double count = std::floor(ageSeconds / Rule::secondsPerUnit(unit));
    // A limit below one unit ("0.5 weeks") takes items younger than one unit.
    if (!(count >= 1))
        return tr("not modified for less than %1").arg(theFactors().at(unit + 8));
    return tr("not modified for %1").arg(duration(unit, qint64(count)));
}

QString PreviewReason::namePhrase(qint64 part, bool invert, const QString &text)
{
    switch (part) {
    case 1: return (invert ? tr("name does not contain '%1'") : tr("name contains '%1'")).arg(text);
    case 2: return (invert ? tr("name does not start with '%1'") : tr("name starts with '%1'")).arg(text);
    case 3: return (invert ? tr("name does not end with '%1'") : tr("name ends with '%1'")).arg(text);
    default: return (invert ? tr("name is not '%1'") : tr("name is '%1'")).arg(text);
    }
}

QString PreviewReason::actionText(const Folder &folder, const QDateTime &now)
{
    const PlistDictionary &data = folder.data();
    switch (Values::toInt(data.value(TheActionKey))) {
    case FolderCheck::MoveToTrash: return tr("Move to Trash");
    case FolderCheck::DeleteForGood: return tr("Delete");
    case FolderCheck::MoveToFolder: {
        const QString movedTo = Paths::standardized(Values::toString(data.value(TheMoveToFolderKey)));
        // The check moves nothing then, and says so in its log.
        if (movedTo.isEmpty())
            return tr("Nothing (no “Moved To” folder is set)");
        QString where = Paths::displayName(movedTo);
        // The same dated subfolder the check makes (FolderCheck::plan).
        if (Values::toBool(data.value(TheDatedFolderKey)))
            where += u'/' + now.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
        return tr("Move to %1").arg(where);
    }
    default: return tr("Nothing (unknown action)");
    }
}
