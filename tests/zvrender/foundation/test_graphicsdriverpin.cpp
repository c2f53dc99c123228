#include "zvrender/foundation/graphicsdriverpin.h"

#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// A library the process has not loaded, so that closing it really unloads it.
const char *unloadableLibrary()
{
    for (const char *name : {"libasound.so.2", "libXss.so.1", "libogg.so.0", "libFLAC.so.12"}) {
        if (void *loaded = dlopen(name, RTLD_NOW | RTLD_NOLOAD)) {
            dlclose(loaded);
            continue;
        }
        if (void *handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
            dlclose(handle);
            return name;
        }
    }
    return nullptr;
}

} // namespace

// The pin runs at start and at the end of the program, while a player's sound thread
// may load and unload its plug-ins: the two must never wait for each other.
TEST(GraphicsDriverPin, KeepsTheDriverWhileAnotherThreadUnloadsALibrary)
{
    void *driver = dlopen("libGLX_mesa.so.0", RTLD_NOW);
    if (driver == nullptr) GTEST_SKIP() << "no Mesa driver on this machine";
    const char *library = unloadableLibrary();
    if (library == nullptr) GTEST_SKIP() << "no library to unload";

    std::atomic<bool> stop{false};
    std::thread unloader([&] {
        while (!stop.load()) {
            if (void *handle = dlopen(library, RTLD_NOW | RTLD_LOCAL)) dlclose(handle);
        }
    });
    constexpr int kPins = 50;
    std::atomic<int> pins{0};
    std::thread pinner([&] {
        for (int i = 0; i < kPins; ++i) {
            keepGraphicsDriversLoaded();
            pins.fetch_add(1);
        }
    });
    const bool finished = testenv::waitUntil([&] { return pins.load() == kPins; }, 240000);
    stop = true;
    if (!finished) {
        // The two threads wait for each other for good: neither can be joined.
        std::fprintf(stderr, "the pin and the unloading thread wait for each other after %d pins\n", pins.load());
        std::fflush(stderr);
        std::_Exit(1);
    }
    pinner.join();
    unloader.join();
    EXPECT_NE(dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr);
}
