/*
 * Wraps the POSIX socket and event calls behind the finder, receiver and sender. Descriptors
 * travel as FileHandle values, so an early return on failure closes whatever was opened, and
 * callers test valid() instead of error codes. The sockets and events made here are non-blocking,
 * which suits threads that wait in poll.
 */
#include "platform/ndi/ndisocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ndi {

// Closes the old descriptor before taking over the new one, so it must not be given the descriptor
// it already holds.
void FileHandle::reset(int fd)
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
}

namespace net {

bool parseUrl(const std::string &url, sockaddr_in &address)
{
    const size_t colon = url.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= url.size() || url.size() - colon > 6) return false;
    const std::string host = url.substr(0, colon);
    int port = 0;
    for (size_t i = colon + 1; i < url.size(); ++i) {
        if (url[i] < '0' || url[i] > '9') return false;
        port = port * 10 + (url[i] - '0');
    }
    if (port < 1 || port > 65535) return false;
    // Overwritten before the host is checked, so the address means nothing when the call returns
    // false.
    address = sockaddr_in();
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    return inet_pton(AF_INET, host.c_str(), &address.sin_addr) == 1;
}

std::string makeUrl(uint32_t hostOrderAddress, uint16_t port)
{
    in_addr a;
    a.s_addr = htonl(hostOrderAddress);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return std::string(text) + ":" + std::to_string(port);
}

FileHandle connectTcp(const sockaddr_in &address, int timeoutMs)
{
    FileHandle s(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s.valid()) return {};
    if (::connect(s.fd(), reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) return s;
    if (errno != EINPROGRESS) return {};
    pollfd p{s.fd(), POLLOUT, 0};
    // Anything but 1 is a timeout or an error. Writable only means that the attempt is over;
    // SO_ERROR below tells whether it succeeded.
    if (::poll(&p, 1, timeoutMs) != 1) return {};
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return {};
    return s;
}

FileHandle listenTcp(uint32_t hostOrderAddress, uint16_t &port)
{
    FileHandle s(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s.valid()) return {};
    const int on = 1;
    ::setsockopt(s.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(hostOrderAddress);
    address.sin_port = htons(port);
    if (::bind(s.fd(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) return {};
    if (::listen(s.fd(), 16) != 0) return {};
    socklen_t length = sizeof address;
    // Reads back the port the system chose when 0 was asked for; port is left as it was on any
    // failure.
    if (::getsockname(s.fd(), reinterpret_cast<sockaddr *>(&address), &length) != 0) return {};
    port = ntohs(address.sin_port);
    return s;
}

FileHandle udpSocket(uint16_t port)
{
    FileHandle s(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s.valid()) return {};
    const int on = 1;
    ::setsockopt(s.fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // Without a port the socket is for sending only, and the system picks its source port at the
    // first send.
    if (port != 0) {
        // Every finder on this computer hears the broadcasts.
        ::setsockopt(s.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        address.sin_port = htons(port);
        if (::bind(s.fd(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) return {};
    }
    return s;
}

FileHandle wakeEvent()
{
    return FileHandle(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
}

void signalWake(int fd)
{
    // An eventfd takes eight-byte values and adds them up, so three signals before a drain make
    // one wake-up, cleared by one read.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
}

void drainWake(int fd)
{
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(fd, &count, sizeof count);
}

int64_t wallClockUs()
{
    // This clock can be set back or forward, so it suits timestamps; the waits and intervals use
    // the steady clock.
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace net
} // namespace ndi
