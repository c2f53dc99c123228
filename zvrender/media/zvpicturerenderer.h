#pragma once

#include "media/zvrenderapi.h"
#include "media/zvvideoframe.h"

#include <cstdint>
#include <mutex>
#include <vector>

// Draws a picture for a player that draws itself: scales it to the surface (turned
// sideways for a quarter turn), turns it, and hands the B8G8R8A8 result to the render
// API's target. One renderer at a time; any thread.
//
// Lock order: its mutex is a leaf (the target is called under it, and must not call the
// player back).
class ZvPictureRenderer
{
public:
    // width or height 0: the picture's own size. quarter: clockwise quarter turns, 0..3.
    // Returns the picture's timestamp in seconds, -1 when nothing was drawn.
    double render(const ZvVideoFramePtr &frame, int width, int height, int quarter, const ZvRenderApi &api);

private:
    std::mutex m_mutex;
    std::vector<uint8_t> m_buffer;
};
