#include "VConnex.h"

#include "ValueTransformerRegistry.h"

using namespace Qt::StringLiterals;

VConnex::VConnex(const ValueTransformerRegistry &registry)
    : m_registry(registry)
{ }

QVariant VConnex::transformedValue(const QVariant &value) const
{
    const ValueTransformer *chess = m_registry.valueTransformerForName(VChessNibName);
    if (!chess)
        return {};
    const QVariant name = chess->transformedValue(value);
    if (!name.isValid())
        return {};
    const ValueTransformer *cronos = m_registry.valueTransformerForName(VCronosNibName);
    if (!cronos)
        return {};
    // A name without a schedule (a longer name list than there are standard schedules) shows
    // the usual text for a missing value in the schedule's place.
    const QVariant schedule = cronos->transformedValue(value);
    const QString fields = schedule.isValid() ? schedule.toString() : u"(null)"_s;
    return QVariant(u"\"%1\" (%2)."_s.arg(fields, name.toString().toLower()));
}
