/*
 * Holds the state shared by players and gives every decoder operation a default that does no work.
 * The decoding side counts frames and then asks for a rate sample, which compares the counter with
 * the one kept at the previous sample. Play time is worked out on request from the element's
 * current settings, and the element is held weakly, so a player does not keep it alive.
 */
#include "playback/zvvideoplayer.h"

#include "element/zvelement.h"
#include "gpu/zvd3dtypes.h"
#include "playback/zvplayerowner.h"

#include <algorithm>
#include <chrono>
#include <climits>

ZvVideoPlayer::ZvVideoPlayer(int playerKind, int canvasIndex) : m_playerKind(playerKind), m_canvasIndex(canvasIndex)
{
}

ZvVideoPlayer::~ZvVideoPlayer() = default;

void ZvVideoPlayer::setElement(const std::shared_ptr<ZvElement> &element)
{
    m_element = element;
    // The size is read once here; later changes to the element reach the player only through
    // another call, and a null element gives 0 x 0.
    m_mediaWidth = element ? element->getWidth() : 0;
    m_mediaHeight = element ? element->getHeight() : 0;
}

int ZvVideoPlayer::resetCounters()
{
    m_completedLoops = 0;
    m_position = 0;
    // Reading and zeroing are one step, so a frame added by another thread meanwhile lands in the
    // returned count or in the new one and is not lost.
    return m_decodedFrames.exchange(0);
}

// In these defaults true means there was nothing to do, while false from init, seek, setRotation
// and setLoop means the request was not carried out.
bool ZvVideoPlayer::init(const std::shared_ptr<ZvElement> &, const std::wstring &) { return false; }
bool ZvVideoPlayer::open(const std::string &) { return true; }
bool ZvVideoPlayer::Resume() { return true; }
bool ZvVideoPlayer::stop(bool, bool) { return true; }
bool ZvVideoPlayer::pause() { return true; }
bool ZvVideoPlayer::seek(int) { return false; }
void ZvVideoPlayer::setVolume(int) {}
bool ZvVideoPlayer::setRotation(int) { return false; }
bool ZvVideoPlayer::setLoop(int) { return false; }
int ZvVideoPlayer::frameFormat() const { return ZV_FORMAT_B8G8R8A8_UNORM; }
void ZvVideoPlayer::setProperty(const std::string &, const std::string &) {}
void ZvVideoPlayer::currentFrameTexture(std::shared_ptr<ZvD3DTexture> &) {}
void ZvVideoPlayer::setAudioDevice(const std::wstring &) {}
void ZvVideoPlayer::setChannelMatrix() {}
void ZvVideoPlayer::setCaptureFormat(int, int, int) {}
bool ZvVideoPlayer::isPlaying() const { return false; }

bool ZvVideoPlayer::draw(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &, int,
                         int, int, int)
{
    std::shared_ptr<ZvD3DBuffer> released = vertexBuffer;
    released.reset();
    return true;
}

bool ZvVideoPlayer::loopForever()
{
    if (m_element.expired()) return false;
    // The result of setLoop is not passed on: true says only that the element was alive.
    setLoop(2147483646);
    return true;
}

void ZvVideoPlayer::copyCountersFrom(const std::shared_ptr<ZvVideoPlayer> &other)
{
    if (!other) return;
    // Decoded frames and the measured rate stay this player's own.
    m_completedLoops = other->completedLoops();
    m_position = other->position();
}

int64_t ZvVideoPlayer::totalPlayTime() const
{
    const std::shared_ptr<ZvElement> element = m_element.lock();
    if (!element) return 0;
    // Elements that implement ZvPlayerOwner give their medium's length; others give their duration
    // on this canvas index.
    const auto *owner = dynamic_cast<const ZvPlayerOwner *>(element.get());
    const int64_t duration = owner ? owner->mediaLength() : element->getDuration(m_canvasIndex);
    const auto settings = element->playSettings(m_canvasIndex);
    switch (settings->playMode.load()) {
    case 0: return duration;
    case 1: return settings->playDuration.load();
    // The product is formed in 64 bits: 30000 passes of 100000 ms are 3000000000, more than an int
    // holds.
    default: return int64_t(settings->playTimes.load()) * duration;
    }
}

void ZvVideoPlayer::sampleFrameRate()
{
    const int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    sampleFrameRateAt(now);
}

void ZvVideoPlayer::sampleFrameRateAt(int64_t nowNs)
{
    // Called by one decoding thread at a time.
    const int64_t elapsedNs = nowNs - m_lastSampleNs;
    // Waiting for 2 s also keeps the divisor below at 2000 or more. For example, 75 new frames in
    // 2500 ms give a rate of 30.
    if (elapsedNs < 2000000000LL) return;
    const int64_t elapsedMs = elapsedNs / 1000000;
    const int frames = m_decodedFrames.load();
    const int rate = int(double(frames - m_lastSampleFrames) * 1000.0 / double(elapsedMs));
    // After the counter was reset, frames can be below the last sample and the rate negative; it
    // is then stored as 0.
    m_measuredRate = std::max(0, std::min(99, rate));
    m_lastSampleFrames = frames;
    m_lastSampleNs = nowNs;
}

std::string ZvVideoPlayer::url() const
{
    std::lock_guard<std::mutex> lock(m_urlMutex);
    return m_url;
}

void ZvVideoPlayer::setUrl(const std::string &url)
{
    std::lock_guard<std::mutex> lock(m_urlMutex);
    m_url = url;
}
