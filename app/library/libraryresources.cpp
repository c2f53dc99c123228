#include "app/library/libraryresources.h"

#include "app/common/shellresources.h"

#include <QtGlobal>

#include <mutex>

// Resources compiled into a static library register only when asked for by name.
static void registerLibraryResources() { Q_INIT_RESOURCE(library); }

void initLibraryResources()
{
    initShellResources();
    static std::once_flag once;
    std::call_once(once, registerLibraryResources);
}
