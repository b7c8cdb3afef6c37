#pragma once

#include "Folder.h"
#include "RuleMatcher.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <vector>

// The preview's words for why an item is acted on and what happens to it.
//
// The reason names every enabled rule the item meets, in the folder's order, joined by ", " when
// all rules must be met and by " or " when one is enough (only the rules it met are named): an age
// rule by the item's own age in the rule's unit, rounded down ("not modified for 14 weeks", "not
// modified for a week", "unchanged at 3 checks", "any age"), a name rule by its condition ("name
// contains 'tmp'", "name does not start with 'x'"). Whether a rule is met is RuleMatcher's
// decision, asked rule by rule, so the words never disagree with what the check does.
class PreviewReason
{
    Q_DECLARE_TR_FUNCTIONS(PreviewReason)

public:
    // Reads the folder's enabled rules and "gran". RuleMatcher brings the age rules up to date,
    // so the rules must not be in use on another thread.
    explicit PreviewReason(const Folder &folder);
    PreviewReason(const Folder::Rules &rules, bool testAll);

    // Empty when the item meets none of the rules.
    QString reason(const RuleMatcher::Facts &facts) const;

    // The phrase of one age rule for an item of that age (seconds) and hits.
    static QString agePhrase(int unit, double timeValue, double ageSeconds, quint32 hits);
    // The phrase of one name rule ("part" 0 to 3, any other value reads as "is").
    static QString namePhrase(qint64 part, bool invert, const QString &text);

    // What the folder's action does to an item when the check runs at now: "Move to Trash",
    // "Delete", "Move to Archive" ("Move to Archive/2026-03-04" with a dated subfolder), or
    // nothing when the "Moved To" folder is missing or the action unknown.
    static QString actionText(const Folder &folder, const QDateTime &now);

private:
    struct Entry
    {
        RuleMatcher matcher; // this rule alone
        bool isAge = false;
        int unit = 0;
        double timeValue = 0;
        QString phrase; // name rules: fixed
    };

    std::vector<Entry> m_entries;
    bool m_testAll = true;
};
