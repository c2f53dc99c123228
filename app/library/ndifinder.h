#pragma once

#include <functional>
#include <string>
#include <vector>

// One NDI source as the network names it (UTF-8, as the NDI runtime gives it).
struct NdiSource
{
    std::string name;
    std::string url;
};

// What the NDI source search needs of the NDI layer: the list of sources on the network
// and the picture size of one of them. The layer installs its finder with
// setNdiFinderProvider; tests install their own.
class NdiFinder
{
public:
    using SourcesCallback = std::function<void(std::vector<NdiSource>)>;

    virtual ~NdiFinder() = default;
    // Replaces the callback that receives the source list.
    virtual void setSourcesCallback(SourcesCallback callback) = 0;
    // Waits (up to 2000 ms) for a change of the sources, then calls the callback with the
    // current list; false, without a call, when the sources cannot be read.
    virtual bool refreshSources() = 0;
    // The size of the source's pictures, or 0 x 0 when none arrived within timeoutMs.
    virtual void probeSourceSize(const std::string &url, int timeoutMs, int &width, int &height) = 0;
};

// Gives the process-wide finder; throws std::runtime_error when the NDI layer cannot start.
using NdiFinderProvider = std::function<NdiFinder *()>;
void setNdiFinderProvider(NdiFinderProvider provider);
// The finder of the installed provider; throws std::runtime_error when there is none or
// the NDI layer cannot start.
NdiFinder *ndiFinderInstance();
