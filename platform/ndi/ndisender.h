#pragma once

#include "platform/ndi/bufferpool.h"
#include "platform/ndi/ndisocket.h"
#include "platform/ndi/videoframe.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ndi {

struct SenderSettings
{
    std::string name;   // shown on the network as "HOST (name)"
    std::string groups; // kept; our layer has no groups
    bool clockVideo = true;
    bool clockAudio = false;
};

// Publishes pictures as one source: announces it every second and serves each picture to
// every connected receiver. Its thread owns the sockets; a receiver that cannot keep up
// skips pictures instead of queueing them. Lock order: only the frame mutex, never held
// over socket calls.
class Sender
{
public:
    static constexpr int kAnnounceMs = 1000;
    // Receivers served at once at most.
    static constexpr size_t kMaxReceivers = 32;

    // Null when the name is empty or the sockets cannot be opened.
    static std::unique_ptr<Sender> create(const SenderSettings &settings);
    // Says goodbye on the network.
    ~Sender();
    Sender(const Sender &) = delete;
    Sender &operator=(const Sender &) = delete;

    // Sends one picture; its bytes are read during the call only. With video clocking the
    // call waits until the frame's rate allows the next one. False for a picture our wire
    // format does not allow.
    bool sendVideo(const VideoFrame &frame);

    // "HOST (name)" and "address:port", as receivers know the source.
    const std::string &sourceName() const { return m_sourceName; }
    std::string url() const;
    int receiverCount() const { return m_receivers.load(); }
    // Pictures that went out whole, to any receiver.
    int deliveredCount() const { return m_delivered.load(); }

private:
    using Buffer = std::shared_ptr<const std::vector<uint8_t>>;
    struct Peer
    {
        FileHandle socket;
        Buffer sending;
        size_t offset = 0;
        uint64_t sentGeneration = 0;
    };

    Sender(const SenderSettings &settings, FileHandle listener, uint16_t port, FileHandle udp, FileHandle wake);
    void loop();
    void announce(bool here);
    void accept(std::vector<Peer> &peers);
    // False when the peer has gone.
    bool write(Peer &peer, const Buffer &latest, uint64_t generation);

    const SenderSettings m_settings;
    const std::string m_sourceName;
    FileHandle m_listener;
    const uint16_t m_port;
    FileHandle m_udp;
    FileHandle m_wake;
    // The newest picture, the one a peer is still sending and the one being filled.
    const std::shared_ptr<BufferPool> m_buffers = BufferPool::create(3);

    std::mutex m_mutex;
    Buffer m_latest;
    uint64_t m_generation = 0;
    bool m_stopping = false;

    std::chrono::steady_clock::time_point m_lastSend; // sending thread only
    std::atomic<int> m_receivers{0};
    std::atomic<int> m_delivered{0};
    std::thread m_thread;
};

} // namespace ndi
