#pragma once

#include "app/library/ndifinder.h"

// The NDI search's finder over the NDI layer (NdiSourceFinder and its size probe).
class NdiLayerFinder : public NdiFinder
{
public:
    void setSourcesCallback(SourcesCallback callback) override;
    bool refreshSources() override;
    void probeSourceSize(const std::string &url, int timeoutMs, int &width, int &height) override;

    // The provider to install: the process's one finder; throws std::runtime_error when
    // the NDI layer cannot start.
    static NdiFinderProvider provider();
};
