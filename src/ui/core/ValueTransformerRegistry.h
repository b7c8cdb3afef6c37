#pragma once

#include "ValueTransformer.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class Settings;

// The names the views refer to transformers by.
inline const QString VChessNibName = QStringLiteral("Chess");
inline const QString VCronosNibName = QStringLiteral("Cronos");
inline const QString VConnexNibName = QStringLiteral("Connex");
inline const QString VDaterNibName = QStringLiteral("Dater");
inline const QString VPerfLimitNibName = QStringLiteral("PerfLimit");
inline const QString VOffLimitNibName = QStringLiteral("OffLimit");
inline const QString VMinLimitNibName = QStringLiteral("MinLimit");
inline const QString VHourLimitNibName = QStringLiteral("HourLimit");
inline const QString VDayLimitNibName = QStringLiteral("DayLimit");

// The value transformers by name. It owns them for the rest of its life.
class ValueTransformerRegistry
{
public:
    // Registers the transformer under the name; a transformer registered earlier under the same
    // name is replaced (and deleted) and the name keeps its place in names(). A null
    // transformer removes the name.
    void setValueTransformer(std::unique_ptr<ValueTransformer> transformer, const QString &name);
    // The transformer registered under the name, or null.
    const ValueTransformer *valueTransformerForName(const QString &name) const;
    // The registered names in the order they were first registered.
    QStringList names() const;

private:
    std::vector<std::pair<QString, std::unique_ptr<ValueTransformer>>> m_entries;
};

// Registers the nine transformers of the settings window and the folder views, in this order:
// "Chess" (schedule names from <resourcesDir>/check.plist), "Cronos", "Connex", "Dater", and the
// limits "PerfLimit" (false below 2), "OffLimit" (true below 7), "MinLimit" (false below 1),
// "HourLimit" (false below 6), "DayLimit" (false below 11). The settings and the registry must
// outlive the transformers.
void registerValueTransformers(ValueTransformerRegistry &registry, const Settings &settings,
                               const QString &resourcesDir);
