/*
 * Peeks at the head of the picture queue, weighs it against seek generation, play state and clock,
 * and takes it out once its fate is decided. Waits are short, and after each the whole decision is
 * made anew.
 */
#include "media/zvpresentloop.h"

#include "media/zvplayerhost.h"
#include "media/zvplayersession.h"

#include <algorithm>
#include <chrono>

namespace {

// Longest wait for the picture queue to fill before the clock starts anyway (a slow live source).
constexpr int64_t kMaxPrimingWaitUs = 1000000;

} // namespace

void ZvPresentLoop::waitMs(int ms)
{
    std::unique_lock<std::mutex> lock(m_s.wakeMutex);
    m_s.wake.wait_for(lock, std::chrono::milliseconds(ms));
}

bool ZvPresentLoop::waitForPriming()
{
    const int64_t now = m_s.time->nowUs();
    // INT64_MIN means no wait is being timed; run() restores it once priming is over, so the next
    // priming gets the full limit.
    if (m_primingSinceUs == INT64_MIN) m_primingSinceUs = now;
    if (!m_s.frames.isPrimed() && now - m_primingSinceUs < kMaxPrimingWaitUs) {
        waitMs(5);
        return true;
    }
    m_host.primed(m_s);
    return false;
}

void ZvPresentLoop::run()
{
    while (!m_s.abort) {
        const bool waiting = m_s.frames.waitForItem(20);
        ZvFrameQueue::Item item;
        const bool have = waiting && m_s.frames.peek(item);
        if (have && item.serial != m_host.serial()) {
            m_s.frames.pop();
            continue;
        }
        // Comes before the check for a missing picture, so that the time limit also runs out while
        // the queue stays empty.
        if (m_s.priming && m_s.loaded && m_host.isPlaying() && waitForPriming()) continue;
        if (!m_s.priming) m_primingSinceUs = INT64_MIN;
        if (!have) continue;
        if (!item.frame) {
            m_s.frames.pop();
            m_s.videoDone = true;
            m_host.streamDone(m_s);
            continue;
        }
        if (!m_host.isPlaying() || !m_s.loaded) {
            int wanted = item.serial;
            if (m_s.previewSerial.load() == wanted && m_s.frames.popIf(item.frame)) {
                // A seek may have asked for a newer preview since the load above; the exchange
                // then fails and this picture is not shown.
                if (m_s.previewSerial.compare_exchange_strong(wanted, -1)) m_host.present(item.frame);
            } else {
                waitMs(20);
            }
            continue;
        }
        {
            // Played now; a newer generation's preview (a paused seek meanwhile) stays.
            int playing = item.serial;
            m_s.previewSerial.compare_exchange_strong(playing, -1);
        }
        if (m_s.fast) {
            m_s.frames.pop();
            m_host.present(item.frame);
            continue;
        }
        const int64_t now = m_s.clock.now();
        int64_t delay = item.frame->timeUs() - now;
        if (!m_s.hasAudio && (delay > 3000000 || delay < -3000000)) {
            // A jump in a live source's time stamps: follow the source.
            m_s.clock.reset(item.frame->timeUs());
            delay = 0;
        }
        if (delay > 1000) {
            std::unique_lock<std::mutex> lock(m_s.wakeMutex);
            // The cap bounds the delay when a state change is signalled just before this wait
            // begins.
            m_s.wake.wait_for(lock, std::chrono::microseconds(std::min<int64_t>(delay, 20000)));
            continue;
        }
        ZvFrameQueue::Item next;
        // A 40 ms picture due at 100 ms is dropped at 150 ms if the next, due at 140 ms, is
        // queued; at 130 ms it is still shown.
        if (delay < -item.frame->durationUs() && m_s.frames.peekNext(next) && next.frame &&
            next.serial == item.serial && next.frame->timeUs() <= now) {
            m_s.frames.pop(); // late, and the next one is due as well
            m_host.frameDropped();
            continue;
        }
        m_s.frames.pop();
        m_host.presentOffset(item.frame->timeUs() - now);
        m_host.present(item.frame);
    }
}
