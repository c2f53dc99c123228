#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ndi {

class Finder;

// The process-wide side of our NDI layer: whether it may run, where announcements go
// and the finder that receivers ask when a source has moved.
class Runtime
{
public:
    static constexpr uint16_t kDefaultDiscoveryPort = 5960;

    // Counts starts; false when the layer cannot run here (VELAMOR_NDI_UNAVAILABLE=1
    // stands for a machine without it).
    static bool initialize();
    // Ends one start.
    static void destroy();
    static bool isInitialized();

    // Announcements and pictures stay on this computer unless LAN discovery is on.
    static void setLanDiscovery(bool on);
    static bool lanDiscovery();
    // The UDP port of announcements (VELAMOR_NDI_DISCOVERY_PORT, else the default).
    static uint16_t discoveryPort();
    // The computer's name, which prefixes the names of its sources.
    static std::string hostName();
    // The finder that receivers use to find a source again under its name; made on
    // first use, null when it cannot listen.
    static std::shared_ptr<Finder> directory();
};

} // namespace ndi
