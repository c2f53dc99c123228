/*
 * Holds one global pointer, not owned here; a dying host clears it only while it is the installed
 * one.
 */
#include "app/canvas/elementeditorhost.h"

namespace {
ElementEditorHost *g_host = nullptr;
}

ElementEditorHost::~ElementEditorHost()
{
    if (g_host == this) g_host = nullptr;
}

void ElementEditorHost::install(ElementEditorHost *host)
{
    g_host = host;
}

ElementEditorHost *ElementEditorHost::installed()
{
    return g_host;
}
