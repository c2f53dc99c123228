/*
 * Adapts the NDI layer's shared finder to the NdiFinder interface, translating its source type
 * into NdiSource. It holds no state of its own, so one static object serves every caller.
 */
#include "app/library/ndilayerfinder.h"

#include "zvrender/media/ndisourcefinder.h"

void NdiLayerFinder::setSourcesCallback(SourcesCallback callback)
{
    // The wrapper is installed even for an empty callback, which it checks on each call.
    NdiSourceFinder::instance().setSourcesCallback([callback](const std::vector<ndi::SourceInfo> &found) {
        if (!callback) return;
        std::vector<NdiSource> sources;
        sources.reserve(found.size());
        for (const ndi::SourceInfo &source : found) sources.push_back(NdiSource{source.name, source.url});
        callback(std::move(sources));
    });
}

bool NdiLayerFinder::refreshSources()
{
    return NdiSourceFinder::instance().refreshSources();
}

void NdiLayerFinder::probeSourceSize(const std::string &url, int timeoutMs, int &width, int &height)
{
    probeNdiSourceSize(url, timeoutMs, width, height);
}

NdiFinderProvider NdiLayerFinder::provider()
{
    return []() -> NdiFinder * {
        // Called on every lookup, before the adapter is handed out.
        NdiSourceFinder::instance(); // throws when the layer cannot start
        static NdiLayerFinder finder;
        return &finder;
    };
}
