#pragma once

#include <cstdint>
#include <vector>

// One frame of a picture file: 32-bit pixels in blue, green, red, alpha order, rows
// top-down with a stride of width x 4; empty while the frame is not decoded.
struct ImageFrame
{
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t delay = 0;    // display time in ms
    uint8_t disposal = 0; // from the frame's metadata, 0 when absent
};
