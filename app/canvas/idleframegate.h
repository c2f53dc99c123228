#pragma once

#include <QSize>

#include <chrono>

// Whether an output window's frame must be drawn. Presenting the same black frame at the
// full rate costs a software renderer about a fifth of a core per window, so a frame with
// nothing on it is drawn again only when what it shows changes (the size, the rate
// digits), and a few times a second in case the window system lost the window's contents.
// A frame with something on it is always drawn.
class IdleFrameGate
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kRefresh{250};

    // What an empty frame shows: the window's size and the rate digits (-1 when hidden).
    struct Look
    {
        QSize size;
        int digits = -1;
        bool operator==(const Look &other) const { return size == other.size && digits == other.digits; }
    };

    bool mustDraw(bool empty, const Look &look, Clock::time_point now);

private:
    bool m_idle = false; // the last frame drawn was empty
    Look m_last;
    Clock::time_point m_lastDrawn;
};
