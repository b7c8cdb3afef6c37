#pragma once

#include "ValueTransformer.h"

#include <VCronos.h>

class Settings;

// The schedule transformer under its registered name: schedule index to the five fields of a
// crontab line, following the current "RunMinute", "RunHour" and "RunDay".
class VCronosTransformer : public ValueTransformer
{
public:
    // The settings must outlive the transformer.
    explicit VCronosTransformer(const Settings &settings);

    QVariant transformedValue(const QVariant &value) const override;
    const VCronos &cronos() const { return m_cronos; }

private:
    VCronos m_cronos;
};
