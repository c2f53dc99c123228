#include "gpu/zvswapcontrol.h"

#include <GL/glx.h>

#include <cstring>

namespace {

using SwapIntervalExt = void (*)(Display *, GLXDrawable, int);
using SwapIntervalMesa = int (*)(unsigned int);

bool hasExtension(const char *list, const char *name)
{
    if (!list) return false;
    const std::size_t length = std::strlen(name);
    for (const char *p = std::strstr(list, name); p; p = std::strstr(p + length, name)) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

struct Current
{
    Display *display = nullptr;
    GLXDrawable drawable = 0;
    const char *extensions = nullptr;
};

// Only a GLX context on the calling thread has a display; any other platform has none.
Current current()
{
    Current c;
    if (!glXGetCurrentContext()) return c;
    c.display = glXGetCurrentDisplay();
    c.drawable = glXGetCurrentDrawable();
    if (c.display && c.drawable) c.extensions = glXQueryExtensionsString(c.display, DefaultScreen(c.display));
    return c;
}

} // namespace

namespace zvswapcontrol {

bool available()
{
    const Current c = current();
    // Functions are called only when the extension is listed: an unlisted one may end
    // the process with an X error.
    return hasExtension(c.extensions, "GLX_EXT_swap_control") || hasExtension(c.extensions, "GLX_MESA_swap_control");
}

bool setInterval(int interval)
{
    const Current c = current();
    if (hasExtension(c.extensions, "GLX_EXT_swap_control")) {
        auto set = reinterpret_cast<SwapIntervalExt>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte *>("glXSwapIntervalEXT")));
        if (set) {
            set(c.display, c.drawable, interval);
            return true;
        }
    }
    if (hasExtension(c.extensions, "GLX_MESA_swap_control")) {
        auto set = reinterpret_cast<SwapIntervalMesa>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte *>("glXSwapIntervalMESA")));
        if (set) return set(unsigned(interval)) == 0;
    }
    return false;
}

} // namespace zvswapcontrol
