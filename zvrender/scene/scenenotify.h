#pragma once

// The scene model tells the user interface through the engine hooks, which start-up
// installs. A hook that is not installed (tests, tools without a user interface) is
// skipped instead of throwing out of an edit halfway through.

#include "foundation/eventaction.h"

#include <memory>

class ZvElement;
class ZvScence;
class ZvZone;

void notifyZoneChanged(int code);
void notifyScenceChanged(int code);
void notifyElementSignal(const std::shared_ptr<ZvElement> &element, EVENT_ACTION action, int canvasIndex);
void notifyZoneEvent(const std::shared_ptr<ZvScence> &scene, const std::shared_ptr<ZvZone> &zone, EVENT_ACTION action);
void notifyScenceEvent(const std::shared_ptr<ZvScence> &program, EVENT_ACTION action, int canvasIndex);
