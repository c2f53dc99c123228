/*
 * Steps a manually advanced clock in lockstep with a player that works on real threads, so a test
 * sees the same pictures and sound on a slow machine as on a fast one.
 */
#include "playerdrive.h"

#include "support/manualclock.h"

#include "zvrender/media/zvavplayer.h"

#include <cmath>
#include <thread>

namespace mediafix {

bool drivePlayer(ZvAVPlayer &player, ManualClock &clock, std::chrono::milliseconds span,
                 const std::function<bool()> &done)
{
    using Clock = std::chrono::steady_clock;
    const bool sound = player.mediaInfo().hasAudio;
    const bool pictures = player.mediaInfo().hasVideo;
    for (int64_t step = 0; step < span.count() / 10; ++step) {
        // The limit is real time and starts afresh for each step, because the manual clock stands
        // still while this loop waits.
        const auto limit = Clock::now() + std::chrono::seconds(30);
        for (;;) {
            // Within the loop, where position() is: the time line runs on over every loop.
            // The last picture of the loop before is not the one due.
            const ZvVideoFramePtr frame = player.currentFrame();
            const int64_t positionUs = player.position() * 1000;
            const int64_t frameUs = frame ? int64_t(std::llround(frame->timestamp() * 1e6)) : 0;
            // With 40 ms pictures and position 120 ms, the one at 80 ms ends at 120 and fails; the
            // one at 120 passes.
            const bool shown = !pictures || (frame && frameUs + frame->durationUs() > positionUs + 1000 &&
                                             frameUs <= positionUs + frame->durationUs());
            const bool running = player.state() != ZvAVPlayer::Playing || player.isClockRunning();
            if (running && shown && (!sound || player.queuedSoundUs() >= 50000)) break;
            if (Clock::now() > limit) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (done && done()) return true;
        clock.advance(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace mediafix
