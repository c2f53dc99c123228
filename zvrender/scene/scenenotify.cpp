/*
 * Forwards five kinds of scene news to the engine hooks, calling each hook directly, so it has run
 * by the time the function returns.
 */
#include "scene/scenenotify.h"

#include "foundation/enginehooks.h"

// The hook runs on the caller's thread, under any lock the caller still holds.
void notifyZoneChanged(int code)
{
    if (zoneSignalHook)
        zoneSignalHook(code);
}

void notifyScenceChanged(int code)
{
    if (scenceSignalHook)
        scenceSignalHook(code);
}

void notifyElementSignal(const std::shared_ptr<ZvElement> &element, EVENT_ACTION action, int canvasIndex)
{
    if (elementSignalHook)
        elementSignalHook(element, action, canvasIndex);
}

void notifyZoneEvent(const std::shared_ptr<ZvScence> &scene, const std::shared_ptr<ZvZone> &zone, EVENT_ACTION action)
{
    if (zoneEventHook)
        zoneEventHook(scene, zone, action);
}

void notifyScenceEvent(const std::shared_ptr<ZvScence> &program, EVENT_ACTION action, int canvasIndex)
{
    if (scenceEventHook)
        scenceEventHook(program, action, canvasIndex);
}
