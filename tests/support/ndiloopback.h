#pragma once

// The NDI tests announce on a UDP port of their own (one per test program), so that test
// programs running at once do not hear each other's sources, and nothing leaves loopback.

#include "platform/ndi/ndisender.h"
#include "support/testenvironment.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QUdpSocket>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testenv {

inline uint16_t useOwnNdiDiscoveryPort()
{
    static const uint16_t port = [] {
        QUdpSocket probe;
        probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
        const uint16_t found = probe.localPort();
        qputenv("VELAMOR_NDI_DISCOVERY_PORT", QByteArray::number(found));
        return found;
    }();
    return port;
}

// A test sender's pattern: a picture of four coloured quadrants (top left red, top right
// green, bottom left blue, bottom right white), B, G, R, A bytes, tight rows.
inline void fillQuadrants(uint8_t *pixels, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t *p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const uint8_t r = !right && !bottom ? 255 : (right && bottom ? 255 : 0);
            const uint8_t g = right ? 255 : 0;
            const uint8_t b = bottom ? 255 : 0;
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = 255;
        }
    }
}

// Starts the source that lies (hostile_ndi_source.py in scriptDir) and gives its URL;
// empty when it did not start.
inline std::string startHostileSource(QProcess &process, const QString &scriptDir)
{
    process.start("/usr/bin/python3", {scriptDir + "/hostile_ndi_source.py"});
    if (!process.waitForStarted() || !waitServing([&] { return process.canReadLine(); })) return {};
    const QByteArray line = process.readLine().trimmed();
    if (!line.startsWith("port ")) return {};
    return "127.0.0.1:" + line.mid(5).toStdString();
}

// A name no other test program uses.
inline std::string uniqueName(const char *what)
{
    return std::string(what) + "-" + std::to_string(QCoreApplication::applicationPid());
}

// The quadrant pattern sent about 30 times a second from a thread of its own.
class NdiTestSender
{
public:
    explicit NdiTestSender(const std::string &name, int width = 640, int height = 360)
        : m_pixels(size_t(width) * size_t(height) * 4)
    {
        fillQuadrants(m_pixels.data(), width, height);
        ndi::SenderSettings settings;
        settings.name = name;
        m_sender = ndi::Sender::create(settings);
        m_frame.xres = width;
        m_frame.yres = height;
        m_frame.lineStride = width * 4;
        m_frame.frameRateN = 30000;
        m_frame.frameRateD = 1000;
        m_frame.data = m_pixels.data();
        if (m_sender) m_thread = std::thread([this] {
            while (!m_stop.load()) m_sender->sendVideo(m_frame);
        });
    }
    ~NdiTestSender()
    {
        m_stop.store(true);
        if (m_thread.joinable()) m_thread.join();
    }
    NdiTestSender(const NdiTestSender &) = delete;
    NdiTestSender &operator=(const NdiTestSender &) = delete;
    ndi::Sender *sender() const { return m_sender.get(); }

private:
    std::vector<uint8_t> m_pixels;
    ndi::VideoFrame m_frame;
    std::unique_ptr<ndi::Sender> m_sender;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace testenv
