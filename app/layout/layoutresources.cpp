#include "app/layout/layoutresources.h"

#include "app/common/shellresources.h"

#include <QtGlobal>

#include <mutex>

// Resources compiled into a static library register only when asked for by name.
static void registerLayoutResources() { Q_INIT_RESOURCE(layout); }

void initLayoutResources()
{
    initShellResources();
    static std::once_flag once;
    std::call_once(once, registerLayoutResources);
}
