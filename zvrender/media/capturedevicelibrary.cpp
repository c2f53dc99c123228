/*
 * Loads libavdevice at run time and forwards calls to it through a table of function pointers. The
 * table is filled once, on the first call of any method, and each method tests its pointer first.
 * A missing library thus shows as false, an error code or no action.
 */
#include "media/capturedevicelibrary.h"

#include "foundation/log.h"

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavutil/error.h>
#include <libavutil/macros.h>
}

#include <dlfcn.h>

#include <mutex>

namespace {

// Either all the pointers are set or all are null. decltype takes their types from the FFmpeg
// header without creating a link-time reference to the functions.
struct Functions
{
    decltype(&avdevice_register_all) registerAll = nullptr;
    decltype(&avdevice_list_input_sources) listInputSources = nullptr;
    decltype(&avdevice_free_list_devices) freeList = nullptr;
};

// The soname of the major version we were built against, found where the dynamic
// linker finds every other library; the handle is kept for the life of the process.
const Functions &functions()
{
    static Functions loaded;
    static std::once_flag once;
    // Threads that arrive during the first load wait for it. A failed load also counts as done, so
    // it is logged once and not tried again.
    std::call_once(once, [] {
        // With a major version of 59 the name is "libavdevice.so.59".
        const char *name = "libavdevice.so." AV_STRINGIFY(LIBAVDEVICE_VERSION_MAJOR);
        void *handle = dlopen(name, RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            logStderr("Capture devices are unavailable: %s\n", dlerror());
            return;
        }
        Functions f;
        f.registerAll = reinterpret_cast<decltype(f.registerAll)>(dlsym(handle, "avdevice_register_all"));
        f.listInputSources = reinterpret_cast<decltype(f.listInputSources)>(dlsym(handle, "avdevice_list_input_sources"));
        f.freeList = reinterpret_cast<decltype(f.freeList)>(dlsym(handle, "avdevice_free_list_devices"));
        if (!f.registerAll || !f.listInputSources || !f.freeList) {
            logStderr("Capture devices are unavailable: %s lacks its functions\n", name);
            return;
        }
        f.registerAll();
        // Stored last, so a library that lacks a function leaves the table empty.
        loaded = f;
    });
    return loaded;
}

} // namespace

bool CaptureDeviceLibrary::registerDevices()
{
    return functions().registerAll != nullptr;
}

int CaptureDeviceLibrary::listInputSources(const AVInputFormat *format, AVDeviceInfoList **list)
{
    const Functions &f = functions();
    if (!f.listInputSources) return AVERROR(ENOSYS);
    return f.listInputSources(format, nullptr, nullptr, list);
}

void CaptureDeviceLibrary::freeList(AVDeviceInfoList **list)
{
    const Functions &f = functions();
    if (f.freeList) f.freeList(list);
}
