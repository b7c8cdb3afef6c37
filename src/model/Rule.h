#pragma once

#include "Archivable.h"
#include "PlistValue.h"

#include <QString>
#include <QStringList>

#include <memory>

class KeyedUnarchiver;

// One condition an item inside a watched folder must meet to be removed: an age rule (type 0:
// not modified for a time, or seen unmodified at a number of checks) or a name rule (type 1: the
// name is, contains, starts with or ends with a text, or the negation).
//
// `data` holds the archived values under the short keys of Keys.h; `show` holds the label and
// the phrase used in the folder's description, rebuilt by update() and never archived.
class Rule : public Archivable
{
public:
    enum Type { AgeRule = 0, NameRule = 1 };
    enum Unit { Minutes = 0, Hours, Days, Weeks, Months, Years, NoLimit, Checks };

    // A rule with empty dictionaries and nothing computed (what a copy starts from).
    Rule() = default;
    // A rule of the given type with the defaults: on, 13 weeks, an empty name, "is".
    static std::shared_ptr<Rule> withType(qint64 type);
    // A rule with the given archived data; its texts and limit are computed at once.
    static std::shared_ptr<Rule> withData(const PlistDictionary &data);

    PlistDictionary &data() { return m_data; }
    const PlistDictionary &data() const { return m_data; }
    const PlistDictionary &show() const { return m_show; }

    qint64 type() const;
    bool isEnabled() const;
    // The label for lists ("Not modified for 13 weeks") and the phrase inside the folder's
    // description ("they were not modified for 13 weeks").
    QString info() const;
    QString text() const;

    // Recomputes maxAge(), timeValue() and the two texts from the data.
    void update();
    // The duration text of an age rule: "13 weeks", "1.5 weeks", "a month", "Always".
    QString limit() const;
    // True for an age rule whose limit is longer than three days.
    bool checkOnce() const;

    // The limit of an age rule in seconds as of the last update(): 0 for "no limit", -1 when the
    // rule counts checks instead of time.
    double maxAge() const { return m_maxAge; }
    double timeValue() const { return m_timeValue; }

    // A copy of the data only, for the test for unsaved changes.
    std::shared_ptr<Rule> copy() const;
    // True when the two rules differ in what matters for their type.
    bool diff(const Rule &other) const;

    // Archived under "rdat": the data dictionary only.
    QString className() const override { return QStringLiteral("Rule"); }
    void encodeWithCoder(KeyedArchiver &coder) const override;
    // Reads a rule from an archive and computes its texts (initWithCoder:).
    static std::shared_ptr<Rule> decode(KeyedUnarchiver &coder);

    // The unit of "tune" as this rule reads it. Values outside 0 to 7 (a damaged or foreign
    // database) read as weeks, the unit a new rule starts with, so the rule still describes
    // itself and never turns into "Always" (which would match every item).
    int unit() const;

    // Seconds per unit, indexed by Unit.
    static double secondsPerUnit(int unit);

private:
    PlistDictionary m_data;
    PlistDictionary m_show;
    double m_maxAge = 0;
    double m_timeValue = 0;
};

// The duration texts, built once: positions 0 to 5 the formats from minutes to years, 6 "Always",
// 7 the format for checks, 8 to 13 the texts for the value 1 from "a minute" to "a year", 14 the
// empty text, 15 "1 check".
const QStringList &theFactors();
