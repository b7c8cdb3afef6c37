/*
 * Keeps one factory per class name in a hash; lookup answers a pointer into it, or null.
 */
#include "ArchiveClassRegistry.h"

void ArchiveClassRegistry::registerClass(const QString &className, Factory factory)
{
    m_factories.insert(className, std::move(factory));
}

const ArchiveClassRegistry::Factory *ArchiveClassRegistry::factory(const QString &className) const
{
    const auto it = m_factories.constFind(className);
    return it == m_factories.cend() ? nullptr : &it.value();
}
