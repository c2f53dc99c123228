/*
 * Queues packets and markers without ever blocking the pusher; the bound comes from enough, which
 * the reader is expected to ask. Bytes and duration are kept as running totals, raised in push and
 * lowered in pop. A packet belongs to the queue until pop hands it to the caller, and entries
 * dropped before that are freed here.
 */
#include "media/zvpacketqueue.h"

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/mathematics.h>
}

namespace {
constexpr int kEnoughPackets = 60;
constexpr int64_t kEnoughDurationUs = 1000000;
} // namespace

ZvPacketQueue::~ZvPacketQueue()
{
    clear();
}

void ZvPacketQueue::release(ZvPacketItem &item)
{
    if (item.packet) av_packet_free(&item.packet);
}

void ZvPacketQueue::push(ZvPacketItem item)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (item.packet) {
            m_bytes += item.packet->size;
            // With a time base of 1/90000, a duration of 3000 adds 33333 us. pop subtracts by the
            // same formula, so the time base must not change while packets are queued.
            m_durationUs += av_rescale(item.packet->duration, int64_t(timeBaseNum) * 1000000, timeBaseDen);
        }
        m_items.push_back(item);
    }
    m_changed.notify_all();
}

void ZvPacketQueue::clearAndPush(ZvPacketItem marker)
{
    std::deque<ZvPacketItem> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Dropping and queuing under one lock means no reader sees the queue empty in between or
        // takes an old entry after the marker.
        dropped.swap(m_items);
        m_bytes = 0;
        m_durationUs = 0;
        m_items.push_back(marker);
    }
    for (ZvPacketItem &item : dropped) release(item);
    m_changed.notify_all();
}

bool ZvPacketQueue::pop(ZvPacketItem &item)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_aborted || !m_items.empty(); });
    // An abort wins over entries still queued; they stay until restart, clear or the destructor
    // frees them.
    if (m_aborted) return false;
    item = m_items.front();
    m_items.pop_front();
    if (item.packet) {
        m_bytes -= item.packet->size;
        m_durationUs -= av_rescale(item.packet->duration, int64_t(timeBaseNum) * 1000000, timeBaseDen);
    }
    return true;
}

void ZvPacketQueue::abort()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_aborted = true;
    }
    m_changed.notify_all();
}

void ZvPacketQueue::restart()
{
    clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aborted = false;
}

void ZvPacketQueue::clear()
{
    std::deque<ZvPacketItem> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_items);
        m_bytes = 0;
        m_durationUs = 0;
    }
    for (ZvPacketItem &item : dropped) release(item);
}

int ZvPacketQueue::count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_items.size());
}

int64_t ZvPacketQueue::bytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytes;
}

bool ZvPacketQueue::enough() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The count, which includes markers, also bounds streams whose packets carry no duration.
    return int(m_items.size()) >= kEnoughPackets || m_durationUs >= kEnoughDurationUs;
}
