/*
 * Keeps transformers as name and owner pairs in a vector searched linearly, so names keep their
 * registration order; registerValueTransformers fills it with the standard set.
 */
#include "ValueTransformerRegistry.h"

#include "VChess.h"
#include "VConnex.h"
#include "VCronosTransformer.h"
#include "VDater.h"
#include "VLimit.h"

void ValueTransformerRegistry::setValueTransformer(std::unique_ptr<ValueTransformer> transformer,
                                                   const QString &name)
{
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        if (entry->first != name)
            continue;
        // Overwriting the unique_ptr deletes the old transformer and keeps the name's place.
        if (transformer)
            entry->second = std::move(transformer);
        else
            m_entries.erase(entry);
        return;
    }
    // A null transformer for an unknown name changes nothing.
    if (transformer)
        m_entries.emplace_back(name, std::move(transformer));
}

const ValueTransformer *ValueTransformerRegistry::valueTransformerForName(const QString &name) const
{
    for (const auto &[entryName, transformer] : m_entries) {
        if (entryName == name)
            return transformer.get();
    }
    return nullptr;
}

QStringList ValueTransformerRegistry::names() const
{
    QStringList names;
    names.reserve(qsizetype(m_entries.size()));
    for (const auto &entry : m_entries)
        names.append(entry.first);
    return names;
}

void registerValueTransformers(ValueTransformerRegistry &registry, const Settings &settings,
                               const QString &resourcesDir)
{
    registry.setValueTransformer(std::make_unique<VChess>(resourcesDir), VChessNibName);
    registry.setValueTransformer(std::make_unique<VCronosTransformer>(settings), VCronosNibName);
    // VConnex looks up Chess and Cronos at every call, so the order of registration does not
    // matter and later replacements are followed.
    registry.setValueTransformer(std::make_unique<VConnex>(registry), VConnexNibName);
    registry.setValueTransformer(std::make_unique<VDater>(), VDaterNibName);
    // Each limit is (answer below, limit): PerfLimit answers false for 1 and true for 2 or more.
    registry.setValueTransformer(std::make_unique<VLimit>(false, 2.0), VPerfLimitNibName);
    registry.setValueTransformer(std::make_unique<VLimit>(true, 7.0), VOffLimitNibName);
    registry.setValueTransformer(std::make_unique<VLimit>(false, 1.0), VMinLimitNibName);
    registry.setValueTransformer(std::make_unique<VLimit>(false, 6.0), VHourLimitNibName);
    registry.setValueTransformer(std::make_unique<VLimit>(false, 11.0), VDayLimitNibName);
}
