/*
 * Publishes pictures to receivers over TCP and makes the source known by UDP broadcast. sendVideo
 * checks a picture, packs it with its header into one buffer and stores that as the latest under
 * m_mutex with a new generation number. The thread in loop takes a snapshot of both, writes to
 * each peer as far as its socket allows, and sleeps in poll until a socket, the wake event or the
 * next announcement needs it. Peers belong to that thread alone and share the picture buffers by
 * reference.
 */
#include "platform/ndi/ndisender.h"

#include "platform/ndi/announcement.h"
#include "platform/ndi/frameheader.h"
#include "platform/ndi/ndiruntime.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>

namespace ndi {

namespace {

// The loopback broadcast address, or with LAN discovery every IPv4 broadcast address of
// the interfaces that are up.
std::vector<uint32_t> announcementDestinations()
{
    // Addresses are kept in host byte order; this one is 127.255.255.255. It stays in the list
    // with LAN discovery on, and is all that remains if the interfaces cannot be listed.
    std::vector<uint32_t> to{0x7fffffffu};
    if (!Runtime::lanDiscovery()) return to;
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0) return to;
    for (ifaddrs *i = list; i; i = i->ifa_next) {
        if (!i->ifa_broadaddr || !i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_BROADCAST)) continue;
        to.push_back(ntohl(reinterpret_cast<const sockaddr_in *>(i->ifa_broadaddr)->sin_addr.s_addr));
    }
    ::freeifaddrs(list);
    return to;
}

} // namespace

std::unique_ptr<Sender> Sender::create(const SenderSettings &settings)
{
    if (settings.name.empty()) return nullptr;
    uint16_t port = 0;
    // Port 0 lets the system choose, and the chosen port comes back in port for the announcements.
    // The listener's reach is fixed here, so LAN discovery must be on before a sender is created
    // if other computers are to connect.
    FileHandle listener = net::listenTcp(Runtime::lanDiscovery() ? INADDR_ANY : INADDR_LOOPBACK, port);
    FileHandle udp = net::udpSocket(0);
    FileHandle wake = net::wakeEvent();
    if (!listener.valid() || !udp.valid() || !wake.valid()) return nullptr;
    return std::unique_ptr<Sender>(new Sender(settings, std::move(listener), port, std::move(udp), std::move(wake)));
}

Sender::Sender(const SenderSettings &settings, FileHandle listener, uint16_t port, FileHandle udp, FileHandle wake)
    : m_settings(settings), m_sourceName(Runtime::hostName() + " (" + settings.name + ")"),
      m_listener(std::move(listener)), m_port(port), m_udp(std::move(udp)), m_wake(std::move(wake))
{
    m_thread = std::thread([this] { loop(); });
}

Sender::~Sender()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    net::signalWake(m_wake.fd());
    m_thread.join();
    // Only after the join, so that the thread cannot announce the source again behind the goodbye.
    announce(false);
}

std::string Sender::url() const
{
    return net::makeUrl(INADDR_LOOPBACK, m_port);
}

void Sender::announce(bool here)
{
    Announcement a;
    a.kind = here ? Announcement::Here : Announcement::Gone;
    a.port = m_port;
    a.name = m_sourceName;
    const std::vector<uint8_t> datagram = a.encode();
    // The destinations are worked out anew for each announcement, so a change of interfaces or of
    // the LAN switch takes effect at the next one.
    for (const uint32_t to : announcementDestinations()) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(to);
        address.sin_port = htons(Runtime::discoveryPort());
        ::sendto(m_udp.fd(), datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr *>(&address),
                 sizeof address);
    }
}

bool Sender::sendVideo(const VideoFrame &frame)
{
    uint32_t bytes = 0;
    std::string error;
    if (!frame.data || !FrameHeader::checkPicture(frame.xres, frame.yres, frame.lineStride, frame.fourCC, bytes, error))
        return false;
    if (m_settings.clockVideo && frame.frameRateN > 0 && frame.frameRateD > 0) {
        // The default rate of 60000 / 1000 gives 1000 * 1000000 / 60000 = 16666 microseconds. The
        // 64-bit cast comes first so that the product cannot overflow an int.
        const auto interval = std::chrono::microseconds(int64_t(frame.frameRateD) * 1000000 / frame.frameRateN);
        const auto due = m_lastSend + interval;
        if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
    }
    // Taken after the wait, so a late picture moves the schedule on instead of causing a burst to
    // catch up.
    m_lastSend = std::chrono::steady_clock::now();

    FrameHeader header;
    header.width = frame.xres;
    header.height = frame.yres;
    header.stride = frame.lineStride;
    header.fourCC = frame.fourCC;
    header.timestamp = frame.timestamp != 0 ? frame.timestamp : net::wallClockUs();
    header.payloadLength = bytes;
    // Header and pixels share one buffer, so a peer can send the picture as a single run of bytes
    // with a single offset.
    const BufferPool::Buffer buffer = m_buffers->take(FrameHeader::kSize + bytes);
    header.encode(buffer->data());
    std::memcpy(buffer->data() + FrameHeader::kSize, frame.data, bytes);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Peers still sending the previous picture hold their own reference to it, so replacing it
        // here does not disturb them.
        m_latest = buffer;
        ++m_generation;
    }
    net::signalWake(m_wake.fd());
    return true;
}

void Sender::accept(std::vector<Peer> &peers)
{
    for (;;) {
        FileHandle socket(::accept4(m_listener.fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!socket.valid()) return;
        // Past the limit the new socket is closed as it goes out of scope, and the loop goes on
        // emptying the backlog.
        if (peers.size() >= kMaxReceivers) continue;
        Peer peer;
        peer.socket = std::move(socket);
        // A receiver joins at the next picture, not half-way through the current one.
        std::lock_guard<std::mutex> lock(m_mutex);
        peer.sentGeneration = m_generation;
        peers.push_back(std::move(peer));
    }
}

// Sends until the socket is full or the peer is up to date. A picture once begun is finished,
// since the receiver could not find the next header otherwise; then the peer jumps to the newest.
// If 6, 7 and 8 are published while 5 is going out, 8 follows 5.
bool Sender::write(Peer &peer, const Buffer &latest, uint64_t generation)
{
    for (;;) {
        if (!peer.sending) {
            if (!latest || peer.sentGeneration >= generation) return true;
            peer.sending = latest;
            peer.offset = 0;
            peer.sentGeneration = generation;
        }
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the process.
        const ssize_t sent = ::send(peer.socket.fd(), peer.sending->data() + peer.offset,
                                    peer.sending->size() - peer.offset, MSG_NOSIGNAL | MSG_DONTWAIT);
        // A full socket or an interrupted call keeps the peer, and the rest goes out on a later
        // pass.
        if (sent < 0) return errno == EAGAIN || errno == EINTR;
        peer.offset += size_t(sent);
        if (peer.offset < peer.sending->size()) return true;
        peer.sending.reset();
        m_delivered.fetch_add(1);
    }
}

void Sender::loop()
{
    std::vector<Peer> peers;
    // Due at once, so the first pass announces the source without waiting a full interval.
    auto nextAnnouncement = std::chrono::steady_clock::now();
    for (;;) {
        Buffer latest;
        uint64_t generation = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping) return;
            latest = m_latest;
            generation = m_generation;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextAnnouncement) {
            announce(true);
            nextAnnouncement = now + std::chrono::milliseconds(kAnnounceMs);
        }
        for (auto it = peers.begin(); it != peers.end();) {
            if (write(*it, latest, generation)) {
                ++it;
            } else {
                it = peers.erase(it);
            }
        }
        m_receivers.store(int(peers.size()));

        std::vector<pollfd> fds{{m_listener.fd(), POLLIN, 0}, {m_wake.fd(), POLLIN, 0}};
        for (const Peer &peer : peers) {
            // Asks for POLLOUT only when there is something to send; an idle socket is nearly
            // always writable and would make poll return at once, over and over.
            const bool pending = peer.sending || (latest && peer.sentGeneration < generation);
            fds.push_back({peer.socket.fd(), short(POLLIN | (pending ? POLLOUT : 0)), 0});
        }
        // The cast cuts off fractions of a millisecond, so one is added below: with 0.4 ms left,
        // poll waits 1 ms instead of spinning at 0.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextAnnouncement -
                                                                                 std::chrono::steady_clock::now());
        ::poll(fds.data(), fds.size(), int(std::max<int64_t>(0, wait.count())) + 1);
        // Drained before the next snapshot is taken: a picture published after the drain signals
        // again, so none is slept through.
        if (fds[1].revents) net::drainWake(m_wake.fd());
        if (fds[0].revents & POLLIN) accept(peers);
        // Receivers send nothing; whatever comes is read and thrown away, and a closed
        // connection ends the peer.
        for (size_t i = 0; i < peers.size() && i + 2 < fds.size(); ++i) {
            if (!(fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            uint8_t discard[4096];
            const ssize_t got = ::recv(peers[i].socket.fd(), discard, sizeof discard, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) peers[i].socket.reset();
        }
        peers.erase(std::remove_if(peers.begin(), peers.end(), [](const Peer &p) { return !p.socket.valid(); }),
                    peers.end());
    }
}

} // namespace ndi
