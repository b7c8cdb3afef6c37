#pragma once

#include "Folder.h"

#include <QString>
#include <QStringView>

#include <vector>

// Decides whether an item meets a folder's rules ("gran": all enabled rules, or any one of them).
// A folder without an enabled rule matches nothing.
//
// - Age rule (type 0) with a time unit: the item was not modified for at least the rule's limit
//   (maxAge seconds): an item exactly at the limit matches. A modification date in the future
//   counts as now. The limit 0 ("Always") matches every item; a negative limit (a damaged
//   database) matches none.
// - Age rule in the unit of checks: the item was found unmodified at least "teve" times since the
//   check that first saw it (its "hits"). With "teve" 0 ("Always") every item matches.
// - Name rule (type 1): the item's name, extension included, compared without regard to case
//   (and to Unicode composition) with the rule's text as "is", "contains", "starts with" or "ends
//   with" ("part" 0 to 3; any other value reads as "is"), negated when "oppo" is non-zero. A rule
//   with an empty text matches nothing, negated or not: "does not contain ''" would otherwise
//   take every item of the folder.
// - Rules of any other type match nothing.
class RuleMatcher
{
public:
    RuleMatcher(const Folder::Rules &rules, bool testAll);

    struct Facts
    {
        QStringView name;
        double ageSeconds = 0; // now minus the modification date, never negative
        // The item's "hits" as this check counts them: 0 when first seen (or modified since the
        // last check), one more at each check that finds it again unmodified.
        quint32 hits = 0;
    };

    bool matches(const Facts &facts) const;
    bool hasRules() const { return !m_rules.empty(); }
    // Whether any rule reads the name (so callers can skip decoding names otherwise).
    bool needsName() const { return m_needsName; }

    // The age of an item modified at modifiedNs (nanoseconds since 1970) when it is nowMs
    // (milliseconds since 1970); 0 for a modification date in the future.
    static double ageSeconds(qint64 nowMs, qint64 modifiedNs);

private:
    enum class Kind { Age, Checks, Name, Never };
    struct Compiled
    {
        Kind kind = Kind::Never;
        double limit = 0;
        QString text; // name rules: the text, composed (NFC)
        int part = 0;
        bool invert = false;
    };

    bool matchesOne(const Compiled &rule, const Facts &facts) const;

    std::vector<Compiled> m_rules;
    bool m_testAll = true;
    bool m_needsName = false;
};
