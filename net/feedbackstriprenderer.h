#pragma once

#include "feedbackframes.h"

#include <memory>

class ZvCanvas;
class ZvD3DData;
class ZvD3DTexture;
class ZvScheme;

// Draws every zone of a project's real-time scene, then of its pre-compilation scene,
// each into its own horizontal strip of one 160 x 1000 off-screen picture (strip height
// 1000 / zones, at most 200), and reads the picture back. Zones past the thousandth are
// left out (a strip is at least one row).
//
// Threads: made, used and destroyed on one thread (the feedback render loop); the device
// it makes is current there.
class FeedbackStripRenderer
{
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 1000;
    static constexpr int kMaxStripHeight = 200;

    FeedbackStripRenderer();
    ~FeedbackStripRenderer();

    // Makes the off-screen device and its target once; false while it cannot.
    bool ensureDevice();
    // Strip height for a zone count (0 for none).
    static int stripHeight(int zoneCount);

    // Draws the project's zones and reads the picture into pixels (kWidth x kHeight x 4
    // bytes); fills the frame's ids, strip height and zone count. False when nothing was
    // drawn (no zones, no device).
    bool render(const std::shared_ptr<ZvScheme> &project, FeedbackPixels &pixels, RawFeedbackFrame &frame);

private:
    std::shared_ptr<ZvD3DData> m_data;
    std::shared_ptr<ZvD3DTexture> m_target;
    std::shared_ptr<ZvCanvas> m_canvas;
};
