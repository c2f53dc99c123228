/*
 * Holds the single process-wide configuration; the adapter name is copied under the mutex on both
 * reading and writing.
 */
#include "engineconfig.h"

EngineConfig &EngineConfig::instance()
{
    static EngineConfig config;
    return config;
}

std::wstring EngineConfig::adapterName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_adapterName;
}

void EngineConfig::setAdapterName(const std::wstring &name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_adapterName = name;
}
