#include "foundation/picturesizelimit.h"

#include <atomic>

namespace {
// What every OpenGL 3.3 device here takes; a device with less lowers it.
constexpr int kDefaultMaxSide = 16384;
std::atomic<int> maxSide{kDefaultMaxSide};
} // namespace

int maxPictureSide()
{
    return maxSide.load(std::memory_order_relaxed);
}

void limitPictureSide(int deviceMaxTextureSize)
{
    if (deviceMaxTextureSize <= 0) return;
    int current = maxSide.load(std::memory_order_relaxed);
    while (deviceMaxTextureSize < current &&
           !maxSide.compare_exchange_weak(current, deviceMaxTextureSize, std::memory_order_relaxed)) {
    }
}

bool pictureSizeFits(long long width, long long height)
{
    const long long side = maxPictureSide();
    return width > 0 && height > 0 && width <= side && height <= side;
}
