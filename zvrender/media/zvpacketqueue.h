#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

struct AVPacket;

// One entry between the demuxer and a decoder: a packet, or a marker that tells the
// decoder where the time line changes.
struct ZvPacketItem
{
    enum Kind { Packet, Flush, Loop, End };
    Kind kind = Packet;
    AVPacket *packet = nullptr; // owned while queued (Packet only)
    int serial = 0;             // seek generation the entry belongs to
    int64_t timeUs = 0;         // Flush: the seek target; Loop: the new loop's offset
};

// The packets of one stream, bounded by the demuxer (it asks enough() before reading on).
class ZvPacketQueue
{
public:
    ZvPacketQueue() = default;
    ~ZvPacketQueue();
    ZvPacketQueue(const ZvPacketQueue &) = delete;
    ZvPacketQueue &operator=(const ZvPacketQueue &) = delete;

    // Takes ownership of the packet of a Packet entry.
    void push(ZvPacketItem item);
    // Drops every entry, then queues the marker (seeks).
    void clearAndPush(ZvPacketItem marker);
    // Blocks until an entry arrives or abort(); false when aborted.
    bool pop(ZvPacketItem &item);
    void abort();
    void restart();
    void clear();

    int count() const;
    int64_t bytes() const;
    // Enough read ahead: the demuxer rests while every active queue says so.
    bool enough() const;

private:
    static void release(ZvPacketItem &item);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<ZvPacketItem> m_items;
    int64_t m_bytes = 0;
    int64_t m_durationUs = 0;
    bool m_aborted = false;

public:
    // Set by the owner: how to turn a packet duration into microseconds.
    int timeBaseNum = 1;
    int timeBaseDen = 1000000;
};
