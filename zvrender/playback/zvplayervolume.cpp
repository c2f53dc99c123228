/*
 * Turns a requested volume into the percentage a player applies, scaling it in integer steps, and
 * keeps the process-wide callback that supplies the project's share.
 */
#include "playback/zvplayervolume.h"

#include "element/zvelement.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex &sourceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<int()> &source()
{
    static std::function<int()> function;
    return function;
}

} // namespace

void ZvPlayerVolume::setProjectVolumeSource(std::function<int()> function)
{
    std::lock_guard<std::mutex> lock(sourceMutex());
    source() = std::move(function);
}

int ZvPlayerVolume::projectVolume()
{
    // Copied under the lock but called after its release, so the callback may install another
    // source without deadlocking on the mutex.
    std::function<int()> function;
    {
        std::lock_guard<std::mutex> lock(sourceMutex());
        function = source();
    }
    return function ? function() : 100;
}

int ZvPlayerVolume::compute(const std::shared_ptr<ZvElement> &element, int canvasIndex, int volume,
                            bool hasAudioDevice)
{
    int v = volume;
    if (element) {
        const auto settings = element->playSettings(canvasIndex);
        if (v == -1) v = settings->volume.load();
        if (settings->soundOff.load() || canvasIndex != 0) v = 0;
        // For example, 80 in a list at 50 gives 40, and a project at 50 then gives 20.
        if (const std::shared_ptr<ZvElement> list = element->parent())
            v = v * list->playSettings(canvasIndex)->volume.load() / 100;
    }
    v = v * projectVolume() / 100;
    // A volume of -1 with no element to resolve it ends as 0 here.
    v = std::max(0, std::min(100, v));
    if (!hasAudioDevice) v = 0;
    return v;
}
