/*
 * Builds the gain matrix for one element and canvas index from its play settings.
 */
#include "playback/zvsoundrouting.h"

#include "element/zvelement.h"

#include <algorithm>

bool ZvSoundRouting::gains(const std::shared_ptr<ZvElement> &element, int canvasIndex, std::vector<float> &matrix,
                           int &outputs, int &inputs)
{
    if (!element) return false;
    const auto settings = element->playSettings(canvasIndex);
    const SoundChannelMapPtr map = settings->soundMap();
    if (!map) return false;
    inputs = std::min(8, element->getChannelCount());
    outputs = std::min(8, map->channelCount());
    // On this return the counts are already overwritten, while the matrix is still the caller's.
    if (inputs <= 0 || outputs <= 0) return false;
    // Stored row by row: with 2 inputs, output 1 and input 0 land at index 1 * 2 + 0 = 2.
    matrix.assign(size_t(outputs) * size_t(inputs), 0.0f);
    for (int o = 0; o < outputs; ++o)
        for (int i = 0; i < inputs; ++i) matrix[size_t(o) * inputs + i] = float(settings->channel(i, o));
    return true;
}
