#pragma once

#include "elements/clocktext.h"
#include "elements/elementthread.h"
#include "foundation/wallclock.h"

#include <atomic>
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
// The second shown and the moment of waking come from one wall clock: the loop sleeps
// until that clock reaches the next whole second and shows the second it then reads.
//
// Lock order: the worker state's mutex before the wall-clock mutex (the loop asks the
// time while it waits); the work mutex (the CPU buffers, the last text) before the clock's
// attribute mutex; neither is held while the worker state's mutex is taken.
class ZvTimeThread : public ElementThread
{
public:
    ZvTimeThread();
    ~ZvTimeThread() override;

    void bindElement(const std::shared_ptr<ZvElement> &element);
    // The time the clock shows and wakes by (the system's unless a test sets one); null
    // restores the system's. Taken up at the loop's next look (wake() makes it look).
    void setWallClock(std::shared_ptr<const WallClock> clock);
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
    std::shared_ptr<const WallClock> wallClock() const;
    void renderSecond(const ClockTime &local);

    std::weak_ptr<ZvTimeElement> m_element;
    mutable std::mutex m_wallClockMutex;
    std::shared_ptr<const WallClock> m_wallClock;
    std::atomic<int> m_rendered{0};
    std::wstring m_lastText; // under the work mutex
};
