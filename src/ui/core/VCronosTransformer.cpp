/*
 * Wraps VCronos as a transformer: its optional crontab text becomes a string QVariant, or an
 * invalid one when absent.
 */
#include "VCronosTransformer.h"

VCronosTransformer::VCronosTransformer(const Settings &settings)
    : m_cronos(settings)
{ }

QVariant VCronosTransformer::transformedValue(const QVariant &value) const
{
    const std::optional<QString> schedule = m_cronos.transformedValue(value);
    return schedule ? QVariant(*schedule) : QVariant();
}
