#pragma once

#include <QSize>

#include <chrono>
#include <cstdint>

// Whether a render loop's frame must be drawn. A software renderer spends a fifth of a
// core or more per canvas drawing the same picture at the full rate, so a frame is drawn
// while something on it moves, once more when it stops, when what it shows may have
// changed (the size, the rate digits, the count of picture changes, the loop's own view
// state), and at a low keep-alive rate in case the window system lost the window's
// contents or a change went uncounted. Render thread only.
class IdleFrameGate
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kRefresh{250};

    // What a still frame shows.
    struct Look
    {
        QSize size;
        int digits = -1;      // the rate digits shown, -1 without
        uint64_t changes = 0; // PictureChanges::count() when the frame was looked at
        uint64_t view = 0;    // the loop's own view state (zoom, scroll, selection), hashed
        bool operator==(const Look &other) const
        {
            return size == other.size && digits == other.digits && changes == other.changes && view == other.view;
        }
    };

    explicit IdleFrameGate(std::chrono::milliseconds refresh = kRefresh) : m_refresh(refresh) {}

    // moving: something on the frame plays.
    bool mustDraw(bool moving, const Look &look, Clock::time_point now);

private:
    std::chrono::milliseconds m_refresh;
    bool m_still = false; // the last frame drawn had nothing moving
    Look m_last;
    Clock::time_point m_lastDrawn;
};
