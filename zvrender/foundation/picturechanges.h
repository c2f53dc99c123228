#pragma once

#include <cstdint>

// A count of the changes to what a canvas may show: a new picture from a worker or a
// player, a zone list edited, an input event on the user interface. A render loop that
// draws only when its picture changes compares the count with the one of its last frame;
// one count for every canvas costs a few spare frames and never misses one. Any thread.
class PictureChanges
{
public:
    static void note();
    static uint64_t count();
};
