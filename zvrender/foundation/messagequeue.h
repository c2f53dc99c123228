#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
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

// The process-wide first-in first-out queue of audio blocks. Bounded: when the reader
// falls behind, the oldest blocks give way, so a stalled meter never grows memory.
class MessageQueue
{
public:
    static constexpr std::size_t kMaxRecords = 32;

    static MessageQueue &instance();

    void push(QueuedMessage message);
    // Producers hand over blocks only while a reader listens; a reader that stops
    // listening empties the queue.
    void setListening(bool on);
    bool isListening() const { return m_listening.load(std::memory_order_relaxed); }
    std::size_t size() const;

    // Waits up to 16 ms for a record and returns the oldest; an empty record (numbers 0,
    // interleaved, no data) when none came in time.
    QueuedMessage pop();
    // Waits up to limit for a record, or until nobody listens: a reader whose display
    // already shows silence need not come back every 16 ms to learn that it goes on.
    void waitWhileEmpty(std::chrono::milliseconds limit);

private:
    MessageQueue() = default;

    mutable std::mutex m_mutex;
    std::atomic<bool> m_listening{false};
    std::condition_variable m_ready;
    std::deque<QueuedMessage> m_records;
};
