#pragma once

#include <cstdint>

class ZvPlayerHost;
struct ZvPlayerSession;

// The present phase of a session, on a thread of its own: hands each decoded picture out
// when the clock reaches its time, drops late ones, shows the first picture of a load or
// a paused seek, and holds the clock back until the pictures are decoded ahead.
//
// Lock order: takes only the session's wakeMutex (and the frame queue's own lock), and
// calls the host with neither held.
class ZvPresentLoop
{
public:
    ZvPresentLoop(ZvPlayerSession &session, ZvPlayerHost &host) : m_s(session), m_host(host) {}

    void run();

private:
    // While priming: true when the loop should wait on for the queue to fill.
    bool waitForPriming();
    void waitMs(int ms);

    ZvPlayerSession &m_s;
    ZvPlayerHost &m_host;
    int64_t m_primingSinceUs = INT64_MIN;
};
