/*
 * Keeps a TCP connection to one source open on a background thread and hands its pictures to
 * callers of capture. loop finds the source and connects, serve cuts the byte stream into headers
 * and payloads, and deliver converts the pixels where needed and queues the result. The queue and
 * the stop flag are shared under m_mutex, and m_arrived wakes waiters when either changes; the
 * connection state and the counters are atomics. Destruction sets the stop flag, wakes the thread
 * and joins it.
 */
#include "platform/ndi/ndireceiver.h"

#include "platform/ndi/ndifinder.h"
#include "platform/ndi/ndiruntime.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <sys/socket.h>

namespace ndi {

namespace {

uint8_t clampByte(int v) { return uint8_t(std::min(255, std::max(0, v))); }

} // namespace

// Works in fixed point with coefficients scaled by 256; adding 128 before the shift rounds to the
// nearest value. Four input bytes give two pixels that share one U and one V, and the output rows
// are packed without padding. With U = V = 128, Y = 16 gives 128 >> 8 = 0 and Y = 235 gives (298 *
// 219 + 128) >> 8 = 255, so video range spreads to full range.
void convertUyvyToBgra(const uint8_t *source, int sourceStride, int width, int height, uint8_t *destination)
{
    for (int y = 0; y < height; ++y) {
        const uint8_t *in = source + size_t(y) * size_t(sourceStride);
        uint8_t *out = destination + size_t(y) * size_t(width) * 4;
        for (int x = 0; x + 1 < width; x += 2, in += 4) {
            const int u = in[0] - 128, v = in[2] - 128;
            for (int k = 0; k < 2; ++k) {
                const int c = 298 * (in[1 + 2 * k] - 16);
                *out++ = clampByte((c + 516 * u + 128) >> 8);
                *out++ = clampByte((c - 100 * u - 208 * v + 128) >> 8);
                *out++ = clampByte((c + 409 * v + 128) >> 8);
                *out++ = 255;
            }
        }
    }
}

std::unique_ptr<Receiver> Receiver::create(const ReceiverSettings &settings)
{
    sockaddr_in address{};
    // The parsed address serves only as a check here; resolve works it out again before each
    // connection attempt.
    if (settings.source.name.empty() && !net::parseUrl(settings.source.url, address)) return nullptr;
    FileHandle wake = net::wakeEvent();
    if (!wake.valid()) return nullptr;
    return std::unique_ptr<Receiver>(new Receiver(settings, std::move(wake)));
}

Receiver::Receiver(const ReceiverSettings &settings, FileHandle wake) : m_settings(settings), m_wake(std::move(wake))
{
    // Started in the body, once every member is initialised, because loop uses them at once.
    m_thread = std::thread([this] { loop(); });
}

Receiver::~Receiver()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex so that a waiter cannot test the flag, miss the notification and
        // then go to sleep.
        m_stopping = true;
    }
    // The event breaks serve out of its poll, while the condition variable ends pause and capture.
    // A connectTcp in progress sees neither, so the join may have to wait for its one-second
    // limit.
    net::signalWake(m_wake.fd());
    m_arrived.notify_all();
    m_thread.join();
}

bool Receiver::stopping() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopping;
}

void Receiver::pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_arrived.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

// The address announced under the source's name wins: a source that was restarted
// serves from a new port. Without an announcement the stored address is tried.
bool Receiver::resolve(sockaddr_in &address) const
{
    if (!m_settings.source.name.empty()) {
        if (const std::shared_ptr<Finder> directory = Runtime::directory()) {
            const std::string url = directory->urlOf(m_settings.source.name);
            if (!url.empty() && net::parseUrl(url, address)) return true;
        }
    }
    return net::parseUrl(m_settings.source.url, address);
}

void Receiver::loop()
{
    while (!stopping()) {
        sockaddr_in address{};
        FileHandle connection;
        if (resolve(address)) connection = net::connectTcp(address, 1000);
        if (!connection.valid()) {
            pause(250);
            continue;
        }
        m_connections.fetch_add(1);
        m_connected.store(true);
        serve(connection.fd());
        m_connected.store(false);
        // Pausing after a served connection too keeps a source that accepts and closes at once
        // from being redialled in a tight loop.
        pause(250);
    }
}

void Receiver::serve(int fd)
{
    using Clock = std::chrono::steady_clock;
    uint8_t headerBytes[FrameHeader::kSize];
    size_t headerFill = 0;
    FrameHeader header;
    BufferPool::Buffer payload;
    size_t payloadFill = 0;
    bool inPayload = false;
    Clock::time_point lastByte = Clock::now();
    const auto drop = [&](const std::string &why) {
        m_dropped.fetch_add(1);
        std::fprintf(stderr, "NDI: dropped the source %s (%s): %s\n", m_settings.source.name.c_str(),
                     m_settings.source.url.c_str(), why.c_str());
    };

    while (!stopping()) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake.fd(), POLLIN, 0}};
        // The 200 ms limit lets the stall check below run even when nothing arrives.
        const int ready = ::poll(fds, 2, 200);
        if (ready < 0 && errno != EINTR) return;
        if (fds[1].revents) net::drainWake(m_wake.fd());
        // A connection that ends between pictures is an ordinary end; only one that ends or stalls
        // inside a picture counts as a drop.
        const bool midFrame = headerFill > 0 || inPayload;
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            if (midFrame && Clock::now() - lastByte > std::chrono::milliseconds(kStallMs)) {
                drop("the picture stopped half-way");
                return;
            }
            continue;
        }
        ssize_t got = 0;
        if (!inPayload) {
            // Asks for no more than the header still lacks, so the payload bytes behind it stay in
            // the socket for the next stage.
            got = ::recv(fd, headerBytes + headerFill, FrameHeader::kSize - headerFill, 0);
        } else {
            got = ::recv(fd, payload->data() + payloadFill, payload->size() - payloadFill, 0);
        }
        if (got == 0) {
            if (midFrame) drop("the connection ended inside a picture");
            return;
        }
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return;
        }
        lastByte = Clock::now();
        if (!inPayload) {
            headerFill += size_t(got);
            if (headerFill < FrameHeader::kSize) continue;
            headerFill = 0;
            std::string error;
            if (!FrameHeader::decode(headerBytes, header, error)) {
                drop(error);
                return;
            }
            // Checked against the limit above; the bytes are then read into it.
            payload = m_buffers->take(header.payloadLength);
            payloadFill = 0;
            inPayload = true;
            continue;
        }
        payloadFill += size_t(got);
        // TCP may split a picture anywhere: a payload of 1000 bytes read as 600 and then 400 is
        // delivered once, after the second read.
        if (payloadFill < payload->size()) continue;
        inPayload = false;
        deliver(header, std::move(payload));
        payload.reset();
    }
}

void Receiver::deliver(const FrameHeader &header, BufferPool::Buffer bytes)
{
    Picture picture;
    picture.header = header;
    if (header.fourCC == kFourCCUYVY && m_settings.colorFormat == ColorBgrxBgra) {
        BufferPool::Buffer converted = m_buffers->take(size_t(header.width) * size_t(header.height) * 4);
        convertUyvyToBgra(bytes->data(), header.stride, header.width, header.height, converted->data());
        picture.header.fourCC = kFourCCBGRA;
        // Converted rows are packed, so the sender's stride no longer applies: a width of 1920
        // gives 7680 bytes.
        picture.header.stride = header.width * 4;
        picture.bytes = std::move(converted);
    } else {
        picture.bytes = std::move(bytes);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pictures.push_back(std::move(picture));
        while (m_pictures.size() > kQueued) m_pictures.pop_front();
    }
    m_arrived.notify_all();
}

FrameType Receiver::capture(VideoFrame *video, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!video) return m_stopping ? FrameError : FrameNone;
    // A negative timeout counts as zero. A stop ends the wait as well, but a picture that is
    // already queued is still returned; FrameError comes back here only when the queue is empty.
    if (!m_arrived.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                            [this] { return m_stopping || !m_pictures.empty(); }) ||
        m_pictures.empty())
        return m_stopping ? FrameError : FrameNone;
    // The newest picture: older ones waiting behind it would only add delay to a live
    // source.
    Picture picture = std::move(m_pictures.back());
    m_pictures.clear();
    // The picture now belongs to this call alone, so filling the frame need not hold up deliver.
    lock.unlock();
    VideoFrame frame;
    frame.xres = picture.header.width;
    frame.yres = picture.header.height;
    frame.fourCC = picture.header.fourCC;
    frame.lineStride = picture.header.stride;
    frame.timestamp = picture.header.timestamp;
    frame.pictureAspectRatio = float(frame.xres) / float(frame.yres);
    // Moving the shared pointer leaves the bytes where they are, so data stays valid for as long
    // as holder keeps the buffer.
    frame.data = picture.bytes->data();
    frame.holder = std::move(picture.bytes);
    *video = std::move(frame);
    return FrameVideo;
}

void Receiver::freeVideo(VideoFrame &video)
{
    video = VideoFrame();
}

} // namespace ndi
