/*
 * Holds the process-wide NDI state: an atomic count of starts, the LAN switch, settings read from
 * the environment, and one shared finder created under a mutex on first use.
 */
#include "platform/ndi/ndiruntime.h"

#include "platform/ndi/ndifinder.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace ndi {

namespace {
std::atomic<int> starts{0};
std::atomic<bool> lan{false};
std::mutex directoryMutex;
std::shared_ptr<Finder> sharedDirectory;
} // namespace

bool Runtime::initialize()
{
    const char *unavailable = std::getenv("VELAMOR_NDI_UNAVAILABLE");
    if (unavailable && std::strcmp(unavailable, "1") == 0) return false;
    starts.fetch_add(1);
    return true;
}

void Runtime::destroy()
{
    int now = starts.load();
    // A failed exchange reloads now, so the zero test is repeated and a surplus destroy cannot
    // push the count below zero.
    while (now > 0 && !starts.compare_exchange_weak(now, now - 1)) {
    }
}

bool Runtime::isInitialized() { return starts.load() > 0; }

void Runtime::setLanDiscovery(bool on) { lan.store(on); }
bool Runtime::lanDiscovery() { return lan.load(); }

uint16_t Runtime::discoveryPort()
{
    if (const char *text = std::getenv("VELAMOR_NDI_DISCOVERY_PORT")) {
        char *end = nullptr;
        const long port = std::strtol(text, &end, 10);
        // The whole text must be a number in range: "70000" and "5960x" both fall back to the
        // default.
        if (end && *end == '\0' && port > 0 && port <= 65535) return uint16_t(port);
    }
    return kDefaultDiscoveryPort;
}

std::string Runtime::hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
    return name;
}

std::shared_ptr<Finder> Runtime::directory()
{
    std::lock_guard<std::mutex> lock(directoryMutex);
    // A failed creation leaves the pointer null, so the next call tries again.
    if (!sharedDirectory) sharedDirectory = Finder::create();
    return sharedDirectory;
}

} // namespace ndi
