#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

// One block of audio samples for the level meter.
struct QueuedMessage
{
    int tag = 0;                  // free for the producer; the meter does not read it
    int channels = 0;             // 1 or 2
    int bitsPerSample = 0;        // 16, 24 or 32
    bool interleaved = true;      // samples of all channels interleaved
    std::vector<std::uint8_t> data;
};

// The process-wide first-in first-out queue of audio blocks.
class MessageQueue
{
public:
    static MessageQueue &instance();

    void push(QueuedMessage message);

    // Waits up to 16 ms for a record and returns the oldest; an empty record (numbers 0,
    // interleaved, no data) when none came in time.
    QueuedMessage pop();

private:
    MessageQueue() = default;

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<QueuedMessage> m_records;
};
