#pragma once

#include <chrono>
#include <cstdint>

class WorkerState;

// A count of the changes to what a canvas may show: a new picture from a worker or a
// player, a zone list edited, an input event on the user interface. A render loop that
// draws only when its picture changes compares the count with the one of its last frame;
// one count for every canvas costs a few spare frames and never misses one. Any thread.
//
// Lock order: the list of waiting loops before a loop's state mutex (note() wakes them
// under it); a loop waits under its own state mutex alone.
class PictureChanges
{
public:
    static void note();
    static uint64_t count();
    // A still render loop's sleep: until the count differs from seen, the loop is told
    // to stop (its state's wake), or then. False when stopping. A change wakes it at
    // once, so the loop need not look again every frame to see one.
    static bool waitForChange(uint64_t seen, WorkerState &state, std::chrono::steady_clock::time_point then);
};
