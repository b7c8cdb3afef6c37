#pragma once

#include "ValueTransformer.h"

class ValueTransformerRegistry;

// Schedule index to the schedule in both forms, for the settings window: the crontab fields in
// double quotes and the lower-cased name in parentheses, ending in a full stop:
// "23 * * * *" (once an hour).
// It asks the transformers registered as "Chess" and "Cronos", so it follows whatever is
// registered under those names.
class VConnex : public ValueTransformer
{
public:
    // The registry must outlive the transformer (it owns it, as a rule).
    explicit VConnex(const ValueTransformerRegistry &registry);

    QVariant transformedValue(const QVariant &value) const override;

private:
    const ValueTransformerRegistry &m_registry;
};
