#include "app/programs/programsresources.h"

#include "app/common/shellresources.h"

#include <QtGlobal>

#include <mutex>

// Resources compiled into a static library register only when asked for by name.
static void registerProgramsResources() { Q_INIT_RESOURCE(programs); }

void initProgramsResources()
{
    initShellResources();
    static std::once_flag once;
    std::call_once(once, registerProgramsResources);
}
