#pragma once

#include "media/zvaudioframe.h"
#include "media/zvaudiosink.h"
#include "media/zvvideoframe.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ZvPlayerSession;

// What the loops of a session ask of the player that runs them: the state requested by
// its user, the seek generation, the settings of the moment, and the steps that change
// the player's state or reach its user. Every call may take the player's state mutex, so
// a loop calls none of them while it holds a lock of the session.
class ZvPlayerHost
{
public:
    // Sound routing as the user set it last; version grows with every change.
    struct AudioRouting
    {
        std::string device;
        std::vector<float> matrix; // rows x columns gains, row by row; empty: none
        int rows = 0;
        int columns = 0;
        int version = 0;
    };

    virtual ~ZvPlayerHost() = default;

    // The current seek generation: entries of an older one are dropped.
    virtual int serial() const = 0;
    virtual bool isPlaying() const = 0;
    virtual int loopCount() const = 0;
    virtual float volume() const = 0;
    virtual int audioRoutingVersion() const = 0;
    virtual AudioRouting audioRouting() const = 0;

    // Demux loop: opening the medium starts.
    virtual void mediumLoading() = 0;
    // Demux loop: the medium opened (loaded is set under the state mutex), or did not.
    virtual void mediumLoaded(ZvPlayerSession &session) = 0;
    virtual void mediumFailed(ZvPlayerSession &session, const std::string &why) = 0;
    // Demux loop: a live medium that reconnects fell silent or broke off; the player opens
    // it afresh in a new session (the demux loop returns at once).
    virtual void mediumDropped(ZvPlayerSession &session, const std::string &why) = 0;
    // Demux loop of the session that replaced a dropped one: ends the retired sessions
    // (joins their threads), so that the source they held (a bound port, a device) is free.
    virtual void releaseRetired() = 0;
    // Demux loop: the first picture is on its way; reports it and applies the state asked for.
    virtual void mediumPrepared(ZvPlayerSession &session) = 0;
    // Demux loop: a loop of the medium starts at timeUs on the time line.
    virtual void loopStarts(int64_t timeUs) = 0;
    // Present loop: the pictures are decoded ahead; the clock may run.
    virtual void primed(ZvPlayerSession &session) = 0;
    // Present loop: the picture due now.
    virtual void present(const ZvVideoFramePtr &frame) = 0;
    virtual void frameDropped() = 0;
    virtual void presentOffset(int64_t us) = 0;
    // Audio loop: the sound output replaced; installed under the state mutex so that a
    // state change cannot slip in between. Returns the sink it replaced.
    virtual std::unique_ptr<ZvAudioSink> installSink(ZvPlayerSession &session, std::unique_ptr<ZvAudioSink> sink) = 0;
    // The presentation has reached timeUs on the time line: the picture presented, or
    // for a medium without pictures the sound played (loops passed are reported).
    virtual void passTime(int64_t timeUs) = 0;
    virtual void audioDecoded(const ZvAudioFrame &frame) = 0;
    // Audio loop: whether the sound written also goes to the level meter's queue (the
    // players of the real-time canvas, property "audio.levelmeter" "1").
    virtual bool feedsLevelMeter() const { return false; }
    // Present or audio loop: its stream is done; the medium ends once every stream is.
    virtual void streamDone(ZvPlayerSession &session) = 0;
};
