#pragma once

#include <openssl/ssl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One client of the command server on a non-blocking TCP socket with OpenSSL directly:
// connects, does TLS, the WebSocket upgrade, the handshake and the login, then hands
// every text frame that follows to onMessage without a copy. It reads and writes in
// large slices, so that a client that receives millions of small notices costs little
// more than their decryption. Driven by one ClientLoop thread only.
class BenchConnection
{
public:
    enum class State { Idle, Connecting, Upgrading, Handshaking, LoggingIn, LoggedIn, Closed };

    struct Target
    {
        uint16_t port = 0;
        SSL_CTX *tls = nullptr;
        std::string userDigest;     // SHA-1 hex of the user name
        std::string passwordDigest; // SHA-1 hex of the password
    };

    BenchConnection(const Target &target, std::string clientId);
    ~BenchConnection();
    BenchConnection(const BenchConnection &) = delete;
    BenchConnection &operator=(const BenchConnection &) = delete;

    // Starts the connection and registers it with the loop's epoll set.
    bool open(int epollFd);
    // Handles what epoll reported for this connection's socket.
    void onEvents(uint32_t events);
    // Sends one command {"clientId":...,"method":...,"params":...} with params as given.
    void sendCommand(const char *method, const std::string &params);
    // Closes the socket; from here on nothing is read or written.
    void close();

    State state() const { return m_state; }
    const std::string &clientId() const { return m_id; }
    // Why the connection closed before its login, when it did; empty otherwise.
    const std::string &failure() const { return m_failure; }
    // Whether the server refused the credentials: another attempt is of no use.
    bool refused() const { return m_refused; }

    std::function<void(BenchConnection &)> onStateChange;
    std::function<void(BenchConnection &, const char *text, size_t size)> onMessage;
    // Frames that were not whole text frames: counted, never passed on.
    long malformedFrames = 0;

private:
    void setState(State state);
    void fail(const std::string &why);
    void queueFrame(const std::string &payload);
    void pump();
    bool readAvailable();
    bool writePending();
    void handleInput();
    void handleText(const char *text, size_t size);
    void updateInterest();

    const Target &m_target;
    std::string m_id;
    State m_state = State::Idle;
    int m_fd = -1;
    int m_epoll = -1;
    SSL *m_ssl = nullptr;
    bool m_tlsDone = false;
    bool m_wantWrite = false;
    uint32_t m_interest = 0;
    std::unique_ptr<char[]> m_in;
    size_t m_inCapacity = 0;
    size_t m_inStart = 0;
    size_t m_inEnd = 0;
    std::string m_out;
    size_t m_outAt = 0;
    std::string m_failure;
    bool m_refused = false;
};
