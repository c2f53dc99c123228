#include "foundation/graphicsdriverpin.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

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
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            // RTLD_NOLOAD takes only what is there already; RTLD_NODELETE keeps it.
            if (info->dlpi_name != nullptr && isMesaDriver(info->dlpi_name))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
