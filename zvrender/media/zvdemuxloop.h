#pragma once

#include <cstdint>

class ZvPlayerHost;
struct AVPacket;
struct ZvPlayerSession;

// The demux phase of a session, on a thread of its own: opens the medium and its
// decoders, then reads packets into the video and sound queues, ahead of the decoders by
// a bounded amount. Seeks and loops reach the decoders as markers in those queues. A
// live medium that reconnects is opened again and again until it answers, and when it
// drops the player is told to start over.
//
// Lock order: takes only the session's wakeMutex (and the queues' own locks), and calls
// the host with neither held.
class ZvDemuxLoop
{
public:
    ZvDemuxLoop(ZvPlayerSession &session, ZvPlayerHost &host) : m_s(session), m_host(host) {}

    void run();

private:
    bool open();
    bool openSource();
    void pushFlush(int64_t targetUs);
    void pushMarker(int kind, int64_t timeUs);
    // The end of the medium: the next loop or the end marker.
    void endOfMedium();
    void queuePacket(AVPacket *packet);

    ZvPlayerSession &m_s;
    ZvPlayerHost &m_host;
    int m_serial = 0;
    bool m_live = false;
    int64_t m_frameUs = 0;
    int64_t m_loopOffsetUs = 0;
    int64_t m_loopEndUs = 0; // end of the latest packet of this loop
    int m_loopsDone = 0;
};
