#pragma once

#include <functional>
#include <memory>

class ZvElement;

// The volume rule shared by the video and audio players, in percent 0..100:
// -1 means the element's volume on the canvas index; 0 when the element is muted there or
// the index is not the real-time canvas (only it sounds); times the volume of a live
// play list that plays the element / 100; times the project volume / 100; clamped; 0 when
// no sound card is chosen. With the element gone only the project volume applies.
class ZvPlayerVolume
{
public:
    static int compute(const std::shared_ptr<ZvElement> &element, int canvasIndex, int volume, bool hasAudioDevice);

    // The project's effective volume (0 while the project is muted or there is none); the
    // project installs it. Until then 100.
    static void setProjectVolumeSource(std::function<int()> source);
    static int projectVolume();
};
