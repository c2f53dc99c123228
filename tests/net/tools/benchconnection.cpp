/*
 * Takes one client from connect to login and beyond in steps that never block. An epoll event
 * leads through onEvents to pump, which finishes TLS, queues the upgrade request, then writes what
 * waits and reads what came. handleInput cuts the input into frames, and handleText moves the
 * state from handshake to login and hands over later messages. Output waits in m_out from m_outAt
 * on, input lies between m_inStart and m_inEnd. A failure closes the socket in the middle of a
 * call, so callers check m_fd or the returned bool before they go on.
 */
#include "benchconnection.h"

#include <openssl/err.h>
#include <openssl/x509_vfy.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr size_t kReadSlice = 256 * 1024;
constexpr size_t kWriteSlice = 256 * 1024;

// A plain search for bytes within the given size, as the text has no terminating zero. JSON is not
// parsed, so needles must match the server's spacing.
bool contains(const char *text, size_t size, const char *needle)
{
    return memmem(text, size, needle, strlen(needle)) != nullptr;
}

} // namespace

// Only a reference to the target is kept: it must outlive the connection.
BenchConnection::BenchConnection(const Target &target, std::string clientId) : m_target(target), m_id(std::move(clientId))
{
}

BenchConnection::~BenchConnection()
{
    close();
}

bool BenchConnection::open(int epollFd)
{
    // The object can be opened again: the old socket goes and the progress is reset, while the
    // input buffer keeps its capacity.
    close();
    m_epoll = epollFd;
    m_tlsDone = false;
    m_wantWrite = false;
    m_inStart = m_inEnd = 0;
    m_out.clear();
    m_outAt = 0;
    m_failure.clear();
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        fail(std::string("socket: ") + strerror(errno));
        return false;
    }
    // Commands are small and each one is timed: none may wait for Nagle's timer.
    const int one = 1;
    setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_target.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // EINPROGRESS is the normal result on a non-blocking socket. After any other error close()
    // finds m_ssl still null, which SSL_free accepts.
    if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        fail(std::string("connect: ") + strerror(errno));
        return false;
    }
    m_ssl = SSL_new(m_target.tls);
    SSL_set_fd(m_ssl, m_fd);
    SSL_set_connect_state(m_ssl);
    // The certificate names 127.0.0.1; it is checked as a browser would.
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl), "127.0.0.1");
    // A finished connect is reported as writable, so EPOLLOUT is needed to get the first call of
    // pump.
    m_interest = EPOLLIN | EPOLLOUT;
    epoll_event event{};
    event.events = m_interest;
    // epoll hands this pointer back, so the object must not move while its socket is registered.
    event.data.ptr = this;
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_fd, &event);
    setState(State::Connecting);
    return true;
}

void BenchConnection::close()
{
    if (m_fd < 0) return;
    // SSL_set_fd leaves the descriptor to the caller, so SSL_free does not close it and it is
    // closed separately. The state is not changed here; fail() does that.
    epoll_ctl(m_epoll, EPOLL_CTL_DEL, m_fd, nullptr);
    SSL_free(m_ssl);
    m_ssl = nullptr;
    ::close(m_fd);
    m_fd = -1;
}

void BenchConnection::setState(State state)
{
    if (m_state == state) return;
    m_state = state;
    if (onStateChange) onStateChange(*this);
}

void BenchConnection::fail(const std::string &why)
{
    // Called while logged in, this stores no reason. Otherwise the first reason stays, so a vaguer
    // one that follows does not replace it.
    if (m_state != State::LoggedIn && m_failure.empty()) m_failure = why;
    // The socket is gone before the callback hears of Closed.
    close();
    setState(State::Closed);
}

void BenchConnection::onEvents(uint32_t events)
{
    // A batch of events can still hold one for a connection closed earlier in the same batch.
    if (m_fd < 0) return;
    // With EPOLLIN set there may be data left from before the break, so pump reads it and finds
    // the end itself.
    if ((events & (EPOLLERR | EPOLLHUP)) && !(events & EPOLLIN)) {
        fail("the connection broke");
        return;
    }
    pump();
}

void BenchConnection::pump()
{
    if (!m_tlsDone) {
        const int result = SSL_do_handshake(m_ssl);
        if (result != 1) {
            const int error = SSL_get_error(m_ssl, result);
            if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
                m_wantWrite = error == SSL_ERROR_WANT_WRITE;
                updateInterest();
                return;
            }
            char text[256];
            ERR_error_string_n(ERR_get_error(), text, sizeof text);
            fail(std::string("TLS: ") + text);
            return;
        }
        m_tlsDone = true;
        m_out += "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_target.port) +
                 "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                 "Sec-WebSocket-Version: 13\r\n\r\n";
        setState(State::Upgrading);
    }
    // Either call returns false once the connection is closed, and then there is no interest left
    // to update.
    if (!writePending() || !readAvailable()) return;
    updateInterest();
}

// Returns true also when output is left over; false means that the connection was closed. 600 KiB
// go out as slices of 256, 256 and 88 KiB if each is taken whole.
bool BenchConnection::writePending()
{
    m_wantWrite = false;
    while (m_outAt < m_out.size()) {
        const size_t slice = std::min(m_out.size() - m_outAt, kWriteSlice);
        const int written = SSL_write(m_ssl, m_out.data() + m_outAt, int(slice));
        if (written > 0) {
            m_outAt += size_t(written);
            continue;
        }
        const int error = SSL_get_error(m_ssl, written);
        if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) {
            // If TLS has to read first, EPOLLIN is enough: the next input calls pump, which tries
            // the write again.
            m_wantWrite = error == SSL_ERROR_WANT_WRITE;
            return true;
        }
        fail("the server closed the connection while it was written to");
        return false;
    }
    m_out.clear();
    m_outAt = 0;
    return true;
}

bool BenchConnection::readAvailable()
{
    for (;;) {
        // Less than 64 KiB free. On the first call the capacity is 0, so this also allocates the
        // first 256 KiB.
        if (m_inCapacity - m_inEnd < kReadSlice / 4) {
            // Whole frames go first; what moves to the front is at most one frame's part,
            // and the buffer grows only for a frame larger than it.
            handleInput();
            // A frame just handled may have closed the connection.
            if (m_fd < 0) return false;
            if (m_inStart > 0) {
                memmove(m_in.get(), m_in.get() + m_inStart, m_inEnd - m_inStart);
                m_inEnd -= m_inStart;
                m_inStart = 0;
            }
            if (m_inCapacity - m_inEnd < kReadSlice / 4) {
                const size_t capacity = std::max(kReadSlice, m_inCapacity * 2);
                std::unique_ptr<char[]> larger(new char[capacity]);
                if (m_inEnd > 0) memcpy(larger.get(), m_in.get(), m_inEnd);
                m_in = std::move(larger);
                m_inCapacity = capacity;
            }
        }
        const int got = SSL_read(m_ssl, m_in.get() + m_inEnd, int(m_inCapacity - m_inEnd));
        if (got > 0) {
            m_inEnd += size_t(got);
            // Nothing read ahead is left: the socket is drained as far as is known, and
            // epoll says when more comes; a read that would only fail is saved.
            if (!SSL_has_pending(m_ssl)) break;
            continue;
        }
        const int error = SSL_get_error(m_ssl, got);
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) break;
        // Frames that came before the end are still delivered, and a reason found in them is
        // stored before the general one.
        handleInput();
        fail(error == SSL_ERROR_ZERO_RETURN ? "the server closed the connection" : "the connection broke");
        return false;
    }
    handleInput();
    return m_fd >= 0;
}

void BenchConnection::handleInput()
{
    if (m_inEnd == m_inStart) return;
    if (m_state == State::Upgrading) {
        const char *begin = m_in.get() + m_inStart;
        const size_t size = m_inEnd - m_inStart;
        const void *end = memmem(begin, size, "\r\n\r\n", 4);
        if (!end) return;
        if (strncmp(begin, "HTTP/1.1 101", 12) != 0) {
            fail("the server refused the WebSocket upgrade");
            return;
        }
        // Bytes behind the blank line already belong to frames, so they stay in the buffer for the
        // loop below.
        m_inStart += size_t(static_cast<const char *>(end) - begin) + 4;
        setState(State::Handshaking);
        queueFrame("{\"clientId\":\"" + m_id + "\",\"method\":\"handshake\"}");
    }
    // Server frames are never masked.
    while (m_fd >= 0 && m_inEnd - m_inStart >= 2) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(m_in.get() + m_inStart);
        const size_t available = m_inEnd - m_inStart;
        // 126 and 127 announce a longer length in network byte order. The bytes 81 7E 01 2C give 1
        // * 256 + 44 = 300 with a header of 4, so the frame takes 304 bytes.
        uint64_t length = bytes[1] & 0x7f;
        size_t header = 2;
        if (length == 126) {
            if (available < 4) break;
            length = (uint64_t(bytes[2]) << 8) | bytes[3];
            header = 4;
        } else if (length == 127) {
            if (available < 10) break;
            length = 0;
            for (int i = 2; i < 10; ++i) length = (length << 8) | bytes[i];
            header = 10;
        }
        if ((bytes[1] & 0x80) || length > (1ull << 31)) {
            fail("the server sent a masked or oversized frame");
            return;
        }
        // The header is known to be there, so the subtraction cannot wrap. An incomplete frame
        // stays until more is read.
        if (available - header < length) break;
        const int opcode = bytes[0] & 0x0f;
        const bool whole = bytes[0] & 0x80;
        // Consumed before it is handed on; the bytes stay where they are, as only readAvailable
        // moves them.
        m_inStart += header + size_t(length);
        if (opcode == 0x8) {
            fail("the server closed the WebSocket");
            return;
        }
        // Pings and pongs are passed over without an answer; binary frames and parts of split
        // messages are counted.
        if (opcode == 0x1 && whole) handleText(reinterpret_cast<const char *>(bytes) + header, size_t(length));
        else if (opcode != 0x9 && opcode != 0xA) ++malformedFrames;
    }
    if (m_inStart == m_inEnd) m_inStart = m_inEnd = 0;
}

void BenchConnection::handleText(const char *text, size_t size)
{
    switch (m_state) {
    case State::LoggedIn:
        if (onMessage) onMessage(*this, text, size);
        return;
    case State::Handshaking:
        if (!contains(text, size, "handshake_response")) return;
        if (!contains(text, size, "\"success\"")) {
            fail("the handshake was refused");
            return;
        }
        setState(State::LoggingIn);
        queueFrame("{\"clientId\":\"" + m_id + "\",\"method\":\"Login\",\"params\":{\"user\":\"" + m_target.userDigest +
                   "\",\"password\":\"" + m_target.passwordDigest + "\"}}");
        return;
    case State::LoggingIn:
        if (!contains(text, size, "LoginResult")) return;
        if (contains(text, size, "\"result\":\"0\"")) {
            setState(State::LoggedIn);
        } else if (contains(text, size, "\"result\":\"-1\"")) {
            // Set before fail(), whose callback may ask refused().
            m_refused = true;
            fail("the login was refused");
        }
        return;
    default: return;
    }
}

void BenchConnection::sendCommand(const char *method, const std::string &params)
{
    // A command before the login is dropped, not kept for later.
    if (m_state != State::LoggedIn) return;
    queueFrame("{\"clientId\":\"" + m_id + "\",\"method\":\"" + method + "\",\"params\":" + params + "}");
}

void BenchConnection::queueFrame(const std::string &payload)
{
    // A client frame is masked; the zero mask leaves the payload as it is.
    char header[14];
    size_t size = 0;
    header[size++] = char(0x81);
    // A payload of 300 bytes gets 81 FE 01 2C and four zero bytes of mask. The longest header is 2
    // + 8 + 4 = 14 bytes.
    if (payload.size() < 126) {
        header[size++] = char(0x80 | payload.size());
    } else if (payload.size() < 65536) {
        header[size++] = char(0x80 | 126);
        header[size++] = char(payload.size() >> 8);
        header[size++] = char(payload.size() & 0xff);
    } else {
        header[size++] = char(0x80 | 127);
        for (int i = 7; i >= 0; --i) header[size++] = char((uint64_t(payload.size()) >> (8 * i)) & 0xff);
    }
    for (int i = 0; i < 4; ++i) header[size++] = 0;
    m_out.append(header, size);
    m_out += payload;
    // Written at once where possible, without waiting for an epoll event.
    if (m_tlsDone && writePending()) updateInterest();
}

void BenchConnection::updateInterest()
{
    if (m_fd < 0) return;
    // EPOLLOUT only while a write waits for it: a socket with room is always writable and would
    // wake the loop every turn.
    const uint32_t wanted = EPOLLIN | (m_wantWrite ? EPOLLOUT : 0u);
    if (wanted == m_interest) return;
    m_interest = wanted;
    epoll_event event{};
    event.events = wanted;
    event.data.ptr = this;
    epoll_ctl(m_epoll, EPOLL_CTL_MOD, m_fd, &event);
}
