#pragma once

#include "support/testenvironment.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvevent.h"

#include <chrono>
#include <future>
#include <memory>

namespace testenv {

// Waits until every event posted to the element before this call has been applied: its
// dispatcher applies them in order. A test that then calls the element directly is not
// overtaken by an event posted earlier (adding a zone posts a prepare, which restarts a
// paused worker). The calling thread's events are served meanwhile: an event may need the
// GUI thread (a player's device asks it for a surface). False when the element takes no
// events, or they were dropped or not applied within the limit.
inline bool flushElementEvents(ZvElement &element, int limitMs = 60000)
{
    class FlushEvent : public ZvEvent
    {
    public:
        FlushEvent() : ZvEvent(kElementCategory, -1) {}
        void apply() override { done.set_value(); }
        std::promise<void> done;
    };
    if (!element.isDispatcherRunning()) return false;
    auto event = std::make_shared<FlushEvent>();
    std::future<void> done = event->done.get_future();
    element.postEvent(std::move(event));
    const auto applied = [&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    if (!testenv::waitServing(applied, limitMs)) return false;
    try {
        done.get();
        return true;
    } catch (const std::future_error &) {
        return false; // dropped unapplied
    }
}

} // namespace testenv
