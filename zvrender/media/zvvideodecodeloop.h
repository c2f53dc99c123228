#pragma once

#include <cstdint>

class ZvPlayerHost;
struct AVFrame;
struct ZvPlayerSession;

// The video decode phase of a session, on a thread of its own: turns the video packets
// into pictures on the player's time line (a loop adds the length of the loops before it)
// and queues them for the present loop, dropping those before a seek's target.
//
// Lock order: takes only the queues' own locks; never calls the host under one.
class ZvVideoDecodeLoop
{
public:
    ZvVideoDecodeLoop(ZvPlayerSession &session, ZvPlayerHost &host) : m_s(session), m_host(host) {}

    void run();

private:
    // Queues every picture the decoder has ready; false when the session ends.
    bool receiveAll(AVFrame *frame);
    // Sends the end of the stream and queues what is left.
    void drain(AVFrame *frame);

    ZvPlayerSession &m_s;
    ZvPlayerHost &m_host;
    int64_t m_loopOffsetUs = 0;
    int64_t m_discardBeforeUs = INT64_MIN;
    int64_t m_lastUs = INT64_MIN;
    int m_serial = 0;
};
