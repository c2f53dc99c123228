#pragma once

#include "zvrender/gpu/zvd3dbuffer.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ZvVideoElement;

namespace playertest {

// A render loop's side in a test: an off-screen render data drawing into a texture, and
// the zone's quad over the whole target.
struct Canvas
{
    std::unique_ptr<ZvD3DData> data;
    std::shared_ptr<ZvD3DTexture> target;
    std::shared_ptr<ZvD3DBuffer> quad;
    int width = 0;
    int height = 0;

    // Clears to black, runs draw, ends the frame and reads the centre pixel (B, G, R, A).
    uint32_t drawAndReadCentre(const std::function<bool()> &draw, bool *drawn = nullptr);
};

Canvas makeCanvas(int width, int height);

// A video element of type 5 on path with the probed size and length, owned by a shared pointer.
std::shared_ptr<ZvVideoElement> videoElement(const std::wstring &path, int width, int height, int totalMs);

// Polls pred every 10 ms for at most seconds.
bool waitFor(const std::function<bool()> &pred, double seconds = 20);

inline int red(uint32_t bgra) { return int((bgra >> 16) & 0xFF); }
inline int green(uint32_t bgra) { return int((bgra >> 8) & 0xFF); }
inline int blue(uint32_t bgra) { return int(bgra & 0xFF); }

} // namespace playertest
