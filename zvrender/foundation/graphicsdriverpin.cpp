#include "foundation/graphicsdriverpin.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// libGLX_mesa is the vendor library that libglvnd loads for a display and unloads when
// the display closes.
bool isMesaDriver(const char *path)
{
    return std::strstr(path, "/dri/") != nullptr || std::strstr(path, "_dri.so") != nullptr
        || std::strstr(path, "libgallium") != nullptr || std::strstr(path, "libGLX_mesa") != nullptr;
}

} // namespace

void keepGraphicsDriversLoaded()
{
    // Names first, loads after the walk: a dlopen inside the walk takes the loader's lock
    // under the walk's own, the reverse of the order a thread that unloads a library (a
    // player's sound plug-in) takes them, and the two threads then wait for each other.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *found) {
            if (info->dlpi_name != nullptr && isMesaDriver(info->dlpi_name))
                static_cast<std::vector<std::string> *>(found)->emplace_back(info->dlpi_name);
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD takes only what is there still; RTLD_NODELETE keeps it.
    for (const std::string &path : drivers) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
