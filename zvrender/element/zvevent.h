#pragma once

#include "foundation/eventaction.h"

// A change event: a request that makes elements act. Element events are queued on their
// element and applied by its dispatcher; scene events are applied at once by
// their maker. Always held by std::shared_ptr.
class ZvEvent
{
public:
    static constexpr int kSceneCategory = 0;
    static constexpr int kElementCategory = 2;

    ZvEvent(int category, int kind) : category(category), kind(kind) {}
    ZvEvent(const ZvEvent &) = delete;
    ZvEvent &operator=(const ZvEvent &) = delete;
    virtual ~ZvEvent();

    // Performs the event; the base does nothing.
    virtual void apply();

    int category;
    int kind; // an EVENT_ACTION code
};
