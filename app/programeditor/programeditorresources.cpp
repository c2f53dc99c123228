#include "app/programeditor/programeditorresources.h"

#include "app/common/shellresources.h"

#include <QtGlobal>

#include <mutex>

// Resources compiled into a static library register only when asked for by name.
static void registerProgramEditorResources() { Q_INIT_RESOURCE(programeditor); }

void initProgramEditorResources()
{
    initShellResources();
    static std::once_flag once;
    std::call_once(once, registerProgramEditorResources);
}
