#include "playerdrive.h"

#include "support/manualclock.h"

#include "zvrender/media/zvavplayer.h"

#include <thread>

namespace mediafix {

bool drivePlayer(ZvAVPlayer &player, ManualClock &clock, std::chrono::milliseconds span,
                 const std::function<bool()> &done)
{
    using Clock = std::chrono::steady_clock;
    const bool sound = player.mediaInfo().hasAudio;
    const bool pictures = player.mediaInfo().hasVideo;
    for (int64_t step = 0; step < span.count() / 10; ++step) {
        const auto limit = Clock::now() + std::chrono::seconds(30);
        for (;;) {
            const ZvVideoFramePtr frame = player.currentFrame();
            const int64_t nextDueUs = player.position() * 1000 + 1000;
            const bool shown = !pictures || (frame && frame->timeUs() + frame->durationUs() > nextDueUs);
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
