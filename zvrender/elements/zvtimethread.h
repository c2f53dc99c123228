#pragma once

#include "elements/clocktext.h"
#include "elements/elementthread.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class TimeElementAttri;
class ZvTimeElement;

// The worker of a clock on one canvas: at every change of the local second it builds the
// clock text, sizes the clock to it, draws it and hands the picture to the texture
// thread, whether the clock plays, pauses or is stopped. It also keeps the clock's play
// clock, which the scene's passes advance.
//
// Lock order: the worker state's mutex before the time-source mutex (the loop asks the
// time while it waits); the work mutex (the CPU buffers, the last text) before the clock's
// attribute mutex; neither is held while the worker state's mutex is taken.
class ZvTimeThread : public ElementThread
{
public:
    // The local time; the loop asks it before every wait and after every wake-up.
    using TimeSource = std::function<ClockTime()>;

    ZvTimeThread();
    ~ZvTimeThread() override;

    void bindElement(const std::shared_ptr<ZvElement> &element);
    // Replaces the local time (tests drive a clock with it; wake() makes the loop look).
    void setTimeSource(TimeSource source);
    bool tick() override;

    // Pictures made since the thread was made, and the text of the last one.
    int renderedCount() const { return m_rendered.load(); }
    std::wstring lastText() const;

    static constexpr int kDefaultDurationMs = 60000;
    // The size of a clock whose text measures empty.
    static constexpr int kEmptyWidth = 256;
    static constexpr int kEmptyHeight = 128;

    // Draws the text centred into a picture of width x height (B, G, R, A, straight alpha).
    static void drawPicture(const TimeElementAttri &record, const std::wstring &text, int width, int height,
                            uint8_t *destination);

protected:
    std::shared_ptr<ZvElement> element() const override;
    void LoadData() override;
    bool hasPicture() const override { return frontTexture() != nullptr; }

private:
    ClockTime localNow() const;
    void renderSecond(const ClockTime &local);

    std::weak_ptr<ZvTimeElement> m_element;
    mutable std::mutex m_sourceMutex;
    TimeSource m_source;
    std::atomic<int> m_rendered{0};
    std::wstring m_lastText; // under the work mutex
};
