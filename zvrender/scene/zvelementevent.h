#pragma once

#include "element/zvevent.h"

#include <memory>

class ZvElement;
class ZvZone;

// Asks one element to do one thing for one canvas index. The posters fill the fields
// their kind uses before queueing it with ZvElement::postEvent; the queue's reference
// keeps the element (and the zone) alive until the event has been applied.
class ZvElementEvent : public ZvEvent
{
public:
    ZvElementEvent(int kind, std::shared_ptr<ZvElement> element, int canvasIndex);
    ~ZvElementEvent() override;

    // Calls the element operation of the kind on the element's own class.
    void apply() override;

    std::shared_ptr<ZvElement> element;
    std::shared_ptr<ZvZone> zone;
    int position = -1;     // ms; kind 4
    int canvasIndex;       // 0 real-time canvas, 1 pre-compilation canvas
    int childIndex = -1;   // kinds 1, 4, 8; -1 for none
    int volume = 50;       // kind 11
    int playDuration = 0;  // ms; kind 13
    int playTimes = 0;     // kind 14
    bool option = false;   // kind 12
    bool rewind = true;    // kind 3
    bool release = true;   // kind 3
};
