/*
 * Keeps one process-wide provider behind a mutex and asks it for the finder at each lookup, so a
 * newly installed provider counts from the next call.
 */
#include "app/library/ndifinder.h"

#include <mutex>
#include <stdexcept>

namespace {
std::mutex providerMutex;
NdiFinderProvider installedProvider;
} // namespace

void setNdiFinderProvider(NdiFinderProvider provider)
{
    std::lock_guard<std::mutex> lock(providerMutex);
    installedProvider = std::move(provider);
}

NdiFinder *ndiFinderInstance()
{
    NdiFinderProvider provider;
    {
        // Copied so that the provider runs outside the lock.
        std::lock_guard<std::mutex> lock(providerMutex);
        provider = installedProvider;
    }
    if (!provider) throw std::runtime_error("Failed to initialize NDI library");
    NdiFinder *finder = provider();
    if (!finder) throw std::runtime_error("Failed to initialize NDI library");
    return finder;
}
