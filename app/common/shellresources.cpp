#include "app/common/shellresources.h"

#include "zvrender/element/installenginehooks.h"

#include <QtGlobal>

#include <mutex>

// Resources compiled into a static library register only when asked for by name.
static void registerShellResources()
{
    Q_INIT_RESOURCE(shell);
    Q_INIT_RESOURCE(translations);
    Q_INIT_RESOURCE(librarytools);
    Q_INIT_RESOURCE(attributes);
}

void initShellResources()
{
    initEngineResources();
    static std::once_flag once;
    std::call_once(once, registerShellResources);
}
