#pragma once

#include <cstdint>
#include <string>

#include <netinet/in.h>

namespace ndi {

// One owned file descriptor (socket or event), closed with its owner.
class FileHandle
{
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle() { reset(); }
    FileHandle(FileHandle &&o) noexcept : m_fd(o.release()) {}
    FileHandle &operator=(FileHandle &&o) noexcept
    {
        if (this != &o) reset(o.release());
        return *this;
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    int fd() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

// Helpers over the POSIX socket calls that the finder, receiver and sender share.
namespace net {

// "a.b.c.d:port" into an address; false for anything else (no names are resolved).
bool parseUrl(const std::string &url, sockaddr_in &address);
std::string makeUrl(uint32_t hostOrderAddress, uint16_t port);
// A non-blocking TCP connection to the address, within timeoutMs; invalid on failure.
FileHandle connectTcp(const sockaddr_in &address, int timeoutMs);
// A non-blocking listening TCP socket on the address (port 0: any); its port in port.
FileHandle listenTcp(uint32_t hostOrderAddress, uint16_t &port);
// A non-blocking UDP socket; bound to the port on every address (shared with other
// listeners) when port is not 0, allowed to broadcast.
FileHandle udpSocket(uint16_t port);
// An event descriptor that wakes a poll.
FileHandle wakeEvent();
void signalWake(int fd);
void drainWake(int fd);
// Microseconds since the Unix epoch.
int64_t wallClockUs();

} // namespace net
} // namespace ndi
