#include "stencilpalette.h"

#include <atomic>

namespace {

constexpr int paletteSize = 11;
constexpr int palette[paletteSize] = {
    0xCC0066, 0xFF0000, 0xCC6600, 0x669900, 0x33CC00, 0xFF3300,
    0x66FF00, 0x990033, 0xFF0099, 0x9900CC, 0x6600FF,
};

std::atomic<int> paletteIndex{-1};

} // namespace

int nextStencilColor()
{
    // Compare-and-swap, so that two screens drawn at once never get the same turn.
    int index = paletteIndex.load();
    int next = 0;
    do {
        next = (index + 1) % paletteSize;
    } while (!paletteIndex.compare_exchange_weak(index, next));
    return palette[next];
}
