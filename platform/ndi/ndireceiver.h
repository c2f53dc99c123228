#pragma once

#include "platform/ndi/bufferpool.h"
#include "platform/ndi/frameheader.h"
#include "platform/ndi/ndisocket.h"
#include "platform/ndi/videoframe.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ndi {

struct ReceiverSettings
{
    Source source;
    int colorFormat = ColorBgrxBgra;
    int bandwidth = kBandwidthHighest;
    bool allowVideoFields = true;
    std::string name; // the receiver's own name; may be empty
};

// Connects to one source and keeps its newest pictures for capture. Its thread owns the
// connection: it reconnects on its own when the source goes (finding it again under its
// name when it has moved), and drops a source that sends anything our wire format does
// not allow. Lock order: only the frame mutex, never held over socket calls.
class Receiver
{
public:
    // Pictures kept for capture at most; older ones are dropped.
    static constexpr size_t kQueued = 2;
    // A picture that stops arriving half-way for this long ends the connection.
    static constexpr int kStallMs = 5000;

    // Null when the source has neither an address we can reach nor a name.
    static std::unique_ptr<Receiver> create(const ReceiverSettings &settings);
    ~Receiver();
    Receiver(const Receiver &) = delete;
    Receiver &operator=(const Receiver &) = delete;

    // Waits up to timeoutMs for a picture; FrameVideo with the newest in video (older ones
    // are dropped), else FrameNone. A null video takes nothing (a look at the connection
    // only).
    FrameType capture(VideoFrame *video, int timeoutMs);
    void freeVideo(VideoFrame &video);

    bool isConnected() const { return m_connected.load(); }
    // Connections made, and connections ended because the source broke the format.
    int connectionCount() const { return m_connections.load(); }
    int droppedCount() const { return m_dropped.load(); }
    const ReceiverSettings &settings() const { return m_settings; }

private:
    struct Picture
    {
        FrameHeader header;
        std::shared_ptr<const std::vector<uint8_t>> bytes;
    };

    Receiver(const ReceiverSettings &settings, FileHandle wake);
    void loop();
    bool resolve(sockaddr_in &address) const;
    // Reads pictures until the connection ends or the receiver stops.
    void serve(int fd);
    bool stopping() const;
    void pause(int ms);
    void deliver(const FrameHeader &header, BufferPool::Buffer bytes);

    const ReceiverSettings m_settings;
    FileHandle m_wake;
    // Pictures being read, queued and held by the one who captured them.
    const std::shared_ptr<BufferPool> m_buffers = BufferPool::create(kQueued + 2);
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<Picture> m_pictures;
    bool m_stopping = false;
    std::atomic<bool> m_connected{false};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_dropped{0};
    std::thread m_thread;
};

// 4:2:2 U, Y, V, Y rows into B, G, R, A rows (BT.601, video range).
void convertUyvyToBgra(const uint8_t *source, int sourceStride, int width, int height, uint8_t *destination);

} // namespace ndi
