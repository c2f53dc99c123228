#include "media/zvaudioloop.h"

#include "foundation/messagequeue.h"

#include "media/zvaudiooutput.h"
#include "media/zvplayerhost.h"
#include "media/zvplayersession.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <chrono>
#include <thread>

ZvAudioSink *ZvAudioLoop::sink() const
{
    return m_s.sink.get(); // replaced only on this thread
}

int64_t ZvAudioLoop::playedTime()
{
    ZvAudioSink *out = sink();
    if (!out || m_segments.empty()) return INT64_MIN;
    const int64_t played = out->playedFrames();
    size_t i = m_segments.size();
    while (i > 1 && m_segments[i - 1].firstFrame > played) --i;
    const Segment &seg = m_segments[i - 1];
    const int64_t timeUs = seg.timeUs + (played - seg.firstFrame) * 1000000 / std::max(1, out->sampleRate());
    if (i > 1) m_segments.erase(m_segments.begin(), m_segments.begin() + long(i - 1));
    return timeUs;
}

void ZvAudioLoop::followPlayedSound()
{
    if (!m_host.isPlaying()) return;
    const int64_t clock = playedTime();
    if (clock == INT64_MIN) return;
    m_s.clock.reset(clock);
    if (!m_s.hasVideo) m_host.passTime(clock);
}

int64_t ZvAudioLoop::resetSink(bool recreate)
{
    int64_t replacedPlayed = 0;
    const ZvPlayerHost::AudioRouting routing = m_host.audioRouting();
    m_mixer.setMatrix(routing.matrix, routing.rows, routing.columns);
    const bool haveMatrix = m_mixer.hasMatrix();
    const int sourceChannels = std::max(1, std::min(8, m_s.audio.sourceChannels()));
    const int wanted = haveMatrix ? std::max(1, std::min(8, routing.rows)) : sourceChannels;
    const int rate = m_s.audio.sourceRate() > 0 ? m_s.audio.sourceRate() : 48000;
    ZvAudioSink *current = sink();
    if (recreate || !current || current->channels() != wanted || m_routingVersion < 0) {
        std::unique_ptr<ZvAudioSink> fresh = ZvAudioOutput::open(routing.device, rate, wanted, m_s.time);
        // Read once the new card is open: the old one played on while it opened.
        if (current) replacedPlayed = current->playedFrames();
        // The old output is closed here, outside every lock.
        std::unique_ptr<ZvAudioSink> old = m_host.installSink(m_s, std::move(fresh));
        m_segments.clear();
    }
    m_s.audio.setOutput(sink()->sampleRate(), haveMatrix ? sourceChannels : sink()->channels());
    m_routingVersion = routing.version;
    return replacedPlayed;
}

void ZvAudioLoop::output(ZvAudioChunk &c)
{
    int64_t t = c.ptsUs != INT64_MIN ? c.ptsUs - m_s.source.startUs() : m_nextUs;
    if (t == INT64_MIN) t = 0;
    int offset = 0;
    if (t < m_discardBeforeUs) {
        const int64_t skip = (m_discardBeforeUs - t) * c.sampleRate / 1000000;
        if (skip >= c.frames) return;
        offset = int(skip);
        t = m_discardBeforeUs;
    }
    const int frames = c.frames - offset;
    m_nextUs = t + int64_t(frames) * 1000000 / std::max(1, c.sampleRate);
    m_lastRate = c.sampleRate;
    m_lastChannels = int(c.planes.size());
    ZvAudioFrame info;
    info.samplesPerChannel = frames;
    info.channels = int(c.planes.size());
    info.sampleRate = c.sampleRate;
    info.timestamp = double(t) / 1000000.0;
    m_host.audioDecoded(info);
    if (m_s.fast) return;
    std::vector<const float *> planes(c.planes.size());
    for (size_t i = 0; i < planes.size(); ++i) planes[i] = c.planes[i].data() + offset;
    play(planes, frames, t + m_loopOffsetUs);
}

bool ZvAudioLoop::moveToNewSink()
{
    std::vector<Segment> unplayed;
    unplayed.swap(m_segments);
    const int64_t played = resetSink(true);
    // Without this the clock would leap over the sound the old output held, and the
    // pictures of that span would be dropped as late (at a start: the first of them).
    const int rate = sink()->sampleRate();
    std::vector<const float *> planes;
    for (const Segment &seg : unplayed) {
        const int64_t skip = std::max<int64_t>(0, played - seg.firstFrame);
        if (seg.frames <= 0 || seg.rate != rate || skip >= seg.frames) continue; // sound at another rate would change pitch
        const size_t planeCount = seg.samples.size() / size_t(seg.frames);
        planes.resize(planeCount);
        for (size_t i = 0; i < planeCount; ++i) planes[i] = seg.samples.data() + i * size_t(seg.frames) + size_t(skip);
        if (!play(planes, int(seg.frames - skip), seg.timeUs + skip * 1000000 / rate)) return false;
    }
    return true;
}

bool ZvAudioLoop::play(const std::vector<const float *> &planes, int frames, int64_t timeUs)
{
    for (;;) {
        if (m_s.abort || m_serial != m_host.serial()) return false;
        if (m_routingVersion != m_host.audioRoutingVersion() && !moveToNewSink()) return false;
        ZvAudioSink *out = sink();
        m_mixer.setVolume(m_host.volume());
        m_mixer.mix(planes.data(), int(planes.size()), frames, out->channels(), m_mixed);
        const int64_t first = out->writtenFrames();
        if (out->write(m_mixed.data(), frames)) {
            feedLevelMeter(frames, out->channels());
            Segment seg{first, timeUs, frames, out->sampleRate(), {}};
            seg.samples.resize(planes.size() * size_t(frames));
            for (size_t i = 0; i < planes.size(); ++i)
                std::copy(planes[i], planes[i] + frames, seg.samples.begin() + long(i * size_t(frames)));
            m_segments.push_back(std::move(seg));
            followPlayedSound();
            return true;
        }
        out->resume(); // interrupted: a seek, a new card, or the end of the session
    }
}

void ZvAudioLoop::fillSoundGap(int64_t nextLoopUs)
{
    // The clock follows the sound played: without the silence it would leap from the end
    // of this loop's sound to the next loop's first, and the pictures in between would
    // be dropped as late, every loop.
    if (m_s.fast || m_nextUs == INT64_MIN || m_lastRate <= 0 || m_lastChannels <= 0) return;
    constexpr int kChunkFrames = 1024;
    if (m_silence.size() < size_t(kChunkFrames)) m_silence.assign(kChunkFrames, 0.0f);
    const std::vector<const float *> planes(size_t(m_lastChannels), m_silence.data());
    // From where the card stands: a card that ran dry meanwhile starts again from the
    // clock, which went on without it.
    for (int64_t from = std::max(m_loopOffsetUs + m_nextUs, m_s.clock.now()); from < nextLoopUs;) {
        const int frames = int(std::min<int64_t>(kChunkFrames, (nextLoopUs - from) * m_lastRate / 1000000));
        if (frames <= 0 || !play(planes, frames, from)) return;
        from += int64_t(frames) * 1000000 / m_lastRate;
    }
}

void ZvAudioLoop::feedLevelMeter(int frames, int channels)
{
    // Only while a meter listens: the queue is bounded, but copying costs all the same.
    MessageQueue &queue = MessageQueue::instance();
    if (!m_host.feedsLevelMeter() || !queue.isListening() || frames <= 0 || channels <= 0) return;
    const size_t samples = std::min(m_mixed.size(), size_t(frames) * size_t(channels));
    QueuedMessage block;
    block.channels = channels;
    block.bitsPerSample = 16;
    block.interleaved = true;
    const auto *bytes = reinterpret_cast<const uint8_t *>(m_mixed.data());
    block.data.assign(bytes, bytes + samples * sizeof(int16_t));
    queue.push(std::move(block));
}

void ZvAudioLoop::receiveAll()
{
    while (m_s.audio.receive(m_chunk) == 0) {
        if (m_s.abort) return;
        output(m_chunk);
    }
}

void ZvAudioLoop::drain()
{
    m_s.audio.send(nullptr);
    receiveAll();
    m_s.audio.flush();
}

void ZvAudioLoop::finish()
{
    // The end is reached when the card has played what it was given.
    while (!m_s.abort && m_serial == m_host.serial() && sink() && !m_s.fast &&
           sink()->playedFrames() < sink()->writtenFrames()) {
        followPlayedSound();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!m_s.abort && m_serial == m_host.serial()) {
        m_s.audioDone = true;
        m_host.streamDone(m_s);
    }
}

void ZvAudioLoop::run()
{
    ZvPacketItem item;
    while (m_s.audioPackets.pop(item)) {
        if (item.kind != ZvPacketItem::Flush && item.serial != m_host.serial()) {
            if (item.packet) av_packet_free(&item.packet);
            continue;
        }
        if (m_routingVersion < 0 && !m_s.fast) resetSink(true);
        switch (item.kind) {
        case ZvPacketItem::Flush:
            m_s.audio.flush();
            m_serial = item.serial;
            if (ZvAudioSink *out = sink()) {
                out->flush();
                out->resume();
            }
            m_segments.clear();
            m_loopOffsetUs = 0;
            m_nextUs = INT64_MIN;
            m_discardBeforeUs = item.timeUs;
            break;
        case ZvPacketItem::Loop:
            drain();
            fillSoundGap(item.timeUs);
            m_loopOffsetUs = item.timeUs;
            m_nextUs = INT64_MIN;
            m_discardBeforeUs = 0; // encoder priming before the start would shift the clock back
            break;
        case ZvPacketItem::End:
            drain();
            finish();
            break;
        case ZvPacketItem::Packet: {
            if (m_s.fast) {
                // Measuring plays no sound, so none is decoded.
                av_packet_free(&item.packet);
                break;
            }
            int result = m_s.audio.send(item.packet);
            while (result == AVERROR(EAGAIN)) {
                receiveAll();
                result = m_s.audio.send(item.packet);
            }
            av_packet_free(&item.packet);
            receiveAll();
            break;
        }
        }
    }
    std::unique_ptr<ZvAudioSink> old;
    {
        std::lock_guard<std::mutex> lock(m_s.sinkMutex);
        old = std::move(m_s.sink);
    }
}
