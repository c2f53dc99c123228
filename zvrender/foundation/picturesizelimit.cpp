#include "foundation/picturesizelimit.h"

#include "foundation/relaxedatomic.h"

namespace {
// What every OpenGL 3.3 device here takes; a device with less lowers it.
constexpr int kDefaultMaxSide = 16384;
RelaxedAtomic<int> maxSide{kDefaultMaxSide};
} // namespace

int maxPictureSide()
{
    return maxSide;
}

void limitPictureSide(int deviceMaxTextureSize)
{
    if (deviceMaxTextureSize <= 0) return;
    int current = maxSide;
    while (deviceMaxTextureSize < current && !maxSide.compare_exchange_strong(current, deviceMaxTextureSize)) {
    }
}

bool pictureSizeFits(long long width, long long height)
{
    const long long side = maxPictureSide();
    return width > 0 && height > 0 && width <= side && height <= side;
}
