#pragma once

#include "foundation/monotonicclock.h"
#include "media/zvaudiosink.h"

#include <memory>
#include <string>

// Opens the sink for a sound card chosen by name (the card names of the sound maps, as
// Qt Multimedia names the output devices). An empty name, a name that no card has, or a
// card that cannot play the format gives the null sink, which keeps the clock running;
// the last two are written to the debug log. The null sink consumes by the given clock.
class ZvAudioOutput
{
public:
    static std::unique_ptr<ZvAudioSink> open(const std::string &deviceName, int sampleRate, int channels,
                                             std::shared_ptr<const MonotonicClock> clock = nullptr);
};
