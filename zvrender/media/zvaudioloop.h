#pragma once

#include "media/zvaudiodecoder.h"
#include "media/zvaudiomixer.h"

#include <cstdint>
#include <string>
#include <vector>

class ZvAudioSink;
class ZvPlayerHost;
struct ZvPlayerSession;

// The audio phase of a session, on a thread of its own: decodes the sound packets, mixes
// them to the output's channels at the volume of the moment and writes them to the
// sound output, whose played samples then set the session's clock. It opens the output
// and opens it again when the routing changes. A measuring session ("video.sync" "none")
// neither decodes nor plays its sound, and only reports the sound's end.
//
// Lock order: takes the session's sinkMutex alone (and the queues' and the clock's own
// locks); installing a new output goes through the host, which takes the player's
// state mutex before sinkMutex.
class ZvAudioLoop
{
public:
    ZvAudioLoop(ZvPlayerSession &session, ZvPlayerHost &host) : m_s(session), m_host(host) {}

    void run();

private:
    // A run of samples written to the output: where it starts on the time line, and the
    // sound itself (planar, before mixing) until the output has played it, so that a
    // new output can be given what the old one still held.
    struct Segment
    {
        int64_t firstFrame; // output frame count where it starts
        int64_t timeUs;     // time line at that frame
        int frames;
        int rate;
        std::vector<float> samples; // frames x planes, plane after plane
    };

    ZvAudioSink *sink() const;
    // The time line at the sample being played now; INT64_MIN when unknown.
    int64_t playedTime();
    // While playing: the clock follows the sound played.
    void followPlayedSound();
    // Reads the routing; opens a new output when asked to, or when the one open no
    // longer fits. The frames the output it replaced had played by then (0 when none).
    int64_t resetSink(bool recreate);
    // The routing changed: a new output, which first plays what the old one had not yet
    // played; false when the session ends or seeks meanwhile.
    bool moveToNewSink();
    void output(ZvAudioChunk &chunk);
    // Mixes the frames and writes them to the output, noting the time they start at for
    // the clock; false when the session ends or seeks meanwhile.
    bool play(const std::vector<const float *> &planes, int frames, int64_t timeUs);
    // A loop whose sound ends before its pictures: silence up to the next loop's start.
    void fillSoundGap(int64_t nextLoopUs);
    // The mixed sound just written, for the level meter.
    void feedLevelMeter(int frames, int channels);
    void receiveAll();
    void drain();
    // The end of the stream: waits until the output has played what it was given.
    void finish();

    ZvPlayerSession &m_s;
    ZvPlayerHost &m_host;
    std::vector<Segment> m_segments;
    ZvAudioMixer m_mixer;
    std::vector<int16_t> m_mixed;
    ZvAudioChunk m_chunk; // kept, so that its buffers are reused
    int64_t m_loopOffsetUs = 0;
    int64_t m_discardBeforeUs = INT64_MIN;
    int64_t m_nextUs = INT64_MIN;
    // The decoded sound's layout, for the silence that fills a loop's gap.
    int m_lastRate = 0;
    int m_lastChannels = 0;
    std::vector<float> m_silence;
    int m_serial = 0;
    int m_routingVersion = -1;
};
