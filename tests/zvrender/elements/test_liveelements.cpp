// The capture and stream elements: their XML and rules, the addresses they may open,
// a capture device played through a generated stand-in behind the same path, and network
// streams made by ffmpeg on loopback (UDP MPEG-TS, HTTP), which drop and come back.
#include "support/media/mediafixtures.h"
#include "support/testenvironment.h"
#include "zonescene.h"

#include "zvrender/element/zvelementbase.h"
#include "zvrender/elements/zvexternalaudioelement.h"
#include "zvrender/elements/zvexternvideoelement.h"
#include "zvrender/elements/zvstreamingmediaelement.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/media/capturedevices.h"
#include "zvrender/media/mediaaddress.h"
#include "zvrender/playback/mdkplayercontrol.h"
#include "zvrender/playback/zvaudioplayer.h"
#include "zvrender/playback/zvmdkplayer.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <mutex>

namespace pt = boost::property_tree;
using namespace drawtest;

namespace {

// Warnings written while it lives.
class WarningLog
{
public:
    WarningLog()
    {
        s_self = this;
        m_previous = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        s_self = nullptr;
    }
    QString text() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (!s_self) return;
        std::lock_guard<std::mutex> lock(s_self->m_mutex);
        s_self->m_text += message + '\n';
    }
    static WarningLog *s_self;
    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    QString m_text;
};
WarningLog *WarningLog::s_self = nullptr;

TEST(LiveAddresses, OnlyStreamSchemesAndSafeDeviceNames)
{
    struct Case
    {
        const char *url;
        bool allowed;
    } streams[] = {
        {"rtsp://cam.local:554/live", true},   {"RTSP://10.0.0.2/a", true},
        {"rtmp://127.0.0.1/live/s", true},     {"http://127.0.0.1:8080/s.ts", true},
        {"https://host/x.m3u8", true},         {"udp://127.0.0.1:5000", true},
        {"srt://127.0.0.1:9000", true},        {"rtsp://user:pw@10.0.0.2/x", true},
        {"file:///etc/passwd", false},         {"concat:/a|/b", false},
        {"/media/clip.mp4", false},            {"-i rtsp://x/y", false},
        {"rtsp://host/a\"b", false},           {"rtsp://host/a'b", false},
        {"rtsp://host/a b", false},            {"rtsp:///nohost", false},
        {"subfile:,start,0,end,9,:/etc/passwd", false}, {"", false},
    };
    for (const Case &c : streams) {
        std::string why;
        EXPECT_EQ(isAllowedStreamAddress(c.url, &why), c.allowed) << c.url;
        EXPECT_EQ(why.empty(), c.allowed) << c.url << ": " << why;
    }

    EXPECT_EQ(captureDeviceAddress("/dev/video0", true), "avdevice://v4l2:/dev/video0");
    EXPECT_EQ(captureDeviceAddress("alsa_input.usb-mic", false), "avdevice://pulse:alsa_input.usb-mic");
    EXPECT_EQ(captureDeviceAddress("avdevice://alsa:hw:1,0", false), "avdevice://alsa:hw:1,0");
    setCaptureStandInsAllowed(false);
    struct Device
    {
        const char *url;
        bool allowed;
    } devices[] = {
        {"avdevice://v4l2:/dev/video0", true},          {"avdevice://pulse:Built-in Audio Analog Stereo", true},
        {"avdevice://alsa:hw:1,0", true},               {"avdevice://v4l2:/dev/../etc/passwd", false},
        {"avdevice://v4l2:/etc/passwd", false},         {"avdevice://v4l2:-f", false},
        {"avdevice://x11grab::0", false},               {"avdevice://lavfi:testsrc", false},
        {"avdevice://pulse:", false},                   {"avdevice://pulse:a\"b", false},
        {"/dev/video0", false},
    };
    for (const Device &d : devices) EXPECT_EQ(isAllowedCaptureAddress(d.url), d.allowed) << d.url;
    setCaptureStandInsAllowed(true);
    EXPECT_TRUE(isAllowedCaptureAddress("avdevice://lavfi:testsrc=size=320x240"));
    setCaptureStandInsAllowed(false);
    EXPECT_EQ(std::string(streamProtocolWhitelist()).find("file"), std::string::npos);
}

TEST(LiveAddresses, NoDeviceGivesAnEmptyList)
{
    if (!QDir("/dev").entryList({"video*"}, QDir::System).isEmpty())
        GTEST_SKIP() << "this machine has a video device";
    EXPECT_TRUE(listVideoCaptureDevices().empty());
    EXPECT_TRUE(EnumCaptureDevices(VideoInputCategory, true).empty());
}

pt::wptree node(int type, const std::wstring &path)
{
    pt::wptree n;
    n.put(L"<xmlattr>.type", type);
    n.put(L"<xmlattr>.name", L"live");
    n.put(L"<xmlattr>.path", path);
    return n;
}

std::shared_ptr<MDKPlayerControl> controlOf(const std::shared_ptr<ZvVideoElement> &element)
{
    const auto player = std::dynamic_pointer_cast<ZvMDKPlayer>(element->player(0));
    return player ? player->control() : nullptr;
}

class LiveElementTest : public testing::Test, protected ZoneScene
{
protected:
    void SetUp() override
    {
        setVideoPlayerType(2);
        InitWorkspaceFolders(dir.widePath("bin") + L"/", dir.widePath("data") + L"/");
    }
    void TearDown() override
    {
        for (auto &e : elements) {
            e->close(0);
            e->close(1);
        }
        stopSource();
        scene.reset();
        elements.clear();
        setCaptureStandInsAllowed(false);
        resetLibrary();
    }

    template <typename T> std::shared_ptr<T> add(std::shared_ptr<T> element)
    {
        element->init();
        elements.push_back(element);
        return element;
    }

    // Devices and streams open slower than files.
    bool passUntil(const std::function<bool(const Picture &)> &done, int limitMs = 30000)
    {
        return ZoneScene::passUntil(done, limitMs, 10);
    }

    // testsrc shows colour bars: a zone showing it has saturated pixels.
    static bool colourful(const Picture &p)
    {
        int saturated = 0;
        for (int x = 25; x < 135; x += 5) {
            const Bgra c = p.at(x, 30);
            if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 100) ++saturated;
        }
        return saturated > 5;
    }

    QString debugLog() const
    {
        QString text;
        for (const QString &name : QDir(dir.filePath("data/log")).entryList(QDir::Files))
            text += QString::fromUtf8(testenv::readFile(dir.filePath("data/log/" + name)));
        return text;
    }

    static int freePort(bool udp)
    {
        if (udp) {
            QUdpSocket socket;
            socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
            return socket.localPort();
        }
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        return server.serverPort();
    }

    // ffmpeg sending testsrc at 640 x 360 to (or serving it at) the address, in real time.
    void startSource(const QString &address, const QStringList &format)
    {
        stopSource();
        source = std::make_unique<QProcess>();
        source->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{"-nostdin", "-v", "error", "-re", "-f", "lavfi", "-i",
                              "testsrc=size=640x360:rate=25", "-c:v", "libx264", "-preset", "ultrafast", "-tune",
                              "zerolatency", "-g", "25", "-pix_fmt", "yuv420p"};
        source->start("/usr/bin/ffmpeg", arguments + format + QStringList{address});
        ASSERT_TRUE(source->waitForStarted(10000));
    }
    void stopSource()
    {
        if (!source) return;
        source->kill();
        source->waitForFinished(10000);
        source.reset();
    }

    testenv::TempDir dir;
    std::vector<std::shared_ptr<ZvVideoElement>> elements;
    std::unique_ptr<QProcess> source;
};

TEST_F(LiveElementTest, CaptureXmlRulesAndTheRealTimeCanvasOnly)
{
    auto read = add(std::make_shared<ZvExternVideoElement>(node(22, L"/dev/video0")));
    EXPECT_EQ(read->resolutionWidth(), 720);
    EXPECT_EQ(read->resolutionHeight(), 480);
    EXPECT_EQ(read->frameRateS(), 15);
    read->setCaptureFormat(1280, 720, 30);
    pt::wptree saved;
    read->save(saved);
    std::vector<std::string> order;
    for (const auto &attribute : saved.get_child(L"<xmlattr>")) order.push_back(std::string(attribute.first.begin(), attribute.first.end()));
    const auto at = [&](const char *name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(at("channelCount"), at("resolutionWidth")) << "after the video attributes";
    EXPECT_LT(at("resolutionWidth"), at("frameRateS"));
    EXPECT_LT(at("frameRateS"), at("resolutionHeight"));
    const auto again = add(std::make_shared<ZvExternVideoElement>(saved));
    EXPECT_EQ(again->resolutionWidth(), 1280);
    EXPECT_EQ(again->frameRateS(), 30);
    EXPECT_FALSE(again->hasTimeline());
    EXPECT_FALSE(again->isFileMedia());

    // The pre-compilation canvas never opens the device.
    again->prepare(1);
    again->play(1);
    EXPECT_TRUE(again->player(1)->url().empty());
    EXPECT_EQ(again->getPlayState(1), 10);
    again->makeThumbnail();
    EXPECT_EQ(again->thumb(), dir.widePath("bin") + L"/../resource/tool/video_capture_48.png");
}

TEST_F(LiveElementTest, StreamTransportCountAndPreview)
{
    const int before = liveStreamCount.load();
    auto stream = add(std::make_shared<ZvStreamingMediaElement>(L"rtsp://127.0.0.1:9/live", 640, 360));
    {
        auto other = std::make_shared<ZvStreamingMediaElement>(L"rtsp://127.0.0.1:9/other", 640, 360);
        EXPECT_EQ(liveStreamCount.load(), before + 2);
    }
    EXPECT_EQ(liveStreamCount.load(), before + 1);

    stream->setRtspTransport(1);
    stream->prepare(0);
    ASSERT_TRUE(controlOf(stream));
    EXPECT_EQ(controlOf(stream)->player()->property("avformat.rtsp_transport"), "tcp");
    EXPECT_EQ(controlOf(stream)->player()->property("avformat.protocol_whitelist"), streamProtocolWhitelist());
    pt::wptree saved;
    stream->save(saved);
    auto reread = add(std::make_shared<ZvStreamingMediaElement>(saved));
    EXPECT_EQ(reread->getPath(), L"rtsp://127.0.0.1:9/live");
    reread->prepare(0);
    EXPECT_EQ(controlOf(reread)->player()->property("avformat.rtsp_transport"), "udp") << "not stored: UDP again";

    reread->prepare(1);
    reread->play(1);
    EXPECT_TRUE(reread->player(1)->url().empty()) << "one player opens a source";
    reread->makeThumbnail();
    EXPECT_EQ(reread->thumb(), dir.widePath("bin") + L"/../source/mediastream.png");
    EXPECT_EQ(reread->previewThumb(), dir.widePath("bin") + L"/../source/loading.png");
}

TEST_F(LiveElementTest, RefusedAddressesAreNeverOpenedAndKeepTheirSecret)
{
    WarningLog log;
    const std::vector<std::wstring> refused = {L"file:///etc/passwd", L"-y", L"rtsp://cam/a\"b",
                                               L"http://admin:secret@-host/x y", L"concat:/a|/b"};
    for (const std::wstring &address : refused) {
        auto stream = add(std::make_shared<ZvStreamingMediaElement>(address, 640, 360));
        stream->prepare(0);
        stream->play(0);
        EXPECT_TRUE(stream->player(0)->url().empty()) << std::string(address.begin(), address.end());
        EXPECT_FALSE(controlOf(stream)) << "nothing was made to open it";
        EXPECT_FALSE(stream->render(nullptr, nullptr, 0, 100, 50, 50, 50));
    }
    EXPECT_TRUE(log.text().contains("Stream address refused")) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains("admin:***@")) << log.text().toStdString();
    EXPECT_FALSE(log.text().contains("secret"));

    auto device = add(std::make_shared<ZvExternVideoElement>(L"/dev/../etc/passwd", 640, 480));
    device->prepare(0);
    EXPECT_TRUE(device->player(0)->url().empty());
    auto standIn = add(std::make_shared<ZvExternVideoElement>(L"avdevice://lavfi:testsrc", 640, 480));
    standIn->prepare(0);
    EXPECT_TRUE(standIn->player(0)->url().empty()) << "a generated source only where allowed";
    auto sound = std::make_shared<ZvExternalAudioElement>(L"avdevice://lavfi:sine");
    sound->init();
    sound->prepare(0);
    EXPECT_FALSE(sound->player(0)->control());
    EXPECT_TRUE(log.text().contains("Capture device refused"));
    EXPECT_TRUE(log.text().contains("Sound input refused"));
}

TEST_F(LiveElementTest, CaptureDevicePlaysThroughAStandIn)
{
    setCaptureStandInsAllowed(true);
    auto capture = add(std::make_shared<ZvExternVideoElement>(L"avdevice://lavfi:testsrc=size=320x240:rate=25", 320, 240));
    capture->setCaptureFormat(320, 240, 25);
    auto zone = show(capture);
    zone->postPlayEvent();
    ASSERT_TRUE(passUntil(colourful)) << "the device's picture in the zone";
    EXPECT_TRUE(capture->hasFrame(0));
    const auto control = controlOf(capture);
    ASSERT_TRUE(control);
    EXPECT_TRUE(control->drawsItself()) << "capture is drawn by the player";
    EXPECT_EQ(control->renderTexture()->width(), 320);
    EXPECT_EQ(control->renderTexture()->height(), 240);
    const int frames = capture->player(0)->decodedFrames();
    capture->seek(0, 5000); // nothing to seek in a live picture
    EXPECT_EQ(capture->player(0)->completedLoops(), 0);
    ASSERT_TRUE(passUntil([&](const Picture &) { return capture->player(0)->decodedFrames() > frames + 10; }));
    EXPECT_TRUE(capture->player(1)->url().empty()) << "never opened on the pre-compilation canvas";

    // A sound input through the same path.
    auto sound = std::make_shared<ZvExternalAudioElement>(L"avdevice://lavfi:sine=frequency=440:sample_rate=48000");
    sound->init();
    sound->setTotalTime(60000);
    sound->prepare(0);
    sound->play(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sound->player(0)->position() > 200; }, 20000));
    sound->close(0);
}

TEST_F(LiveElementTest, UdpStreamPlaysDropsAndComesBack)
{
#if defined(__SANITIZE_THREAD__)
    // FFmpeg receives UDP on a thread of its own, started inside libavformat, which the
    // ThreadSanitizer runtime (told to ignore what is not instrumented) takes as ending
    // with its ignores still on, and stops the program. Our side of the stream runs
    // checked in the TCP and HTTP cases; this one runs in the AddressSanitizer build.
    GTEST_SKIP() << "libavformat's own UDP thread cannot end cleanly under ThreadSanitizer";
#endif
    const int port = freePort(true);
    const QString address = QString("udp://127.0.0.1:%1").arg(port);
    auto stream = add(std::make_shared<ZvStreamingMediaElement>(address.toStdWString(), 0, 0));
    auto zone = show(stream);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlOf(stream) != nullptr; }, 20000));
    // Quicker than the program's limits, so that the test sees several rounds.
    controlOf(stream)->setProperty("live.timeout_ms", "1500");
    controlOf(stream)->setProperty("live.reconnect_ms", "300");
    zone->postPlayEvent();
    EXPECT_FALSE(colourful(pass())) << "no source yet: nothing of it in the zone";

    startSource(address + "?pkt_size=1316", {"-f", "mpegts"});
    ASSERT_TRUE(passUntil(colourful)) << debugLog().toStdString();
    EXPECT_EQ(stream->getWidth(), 640) << "the element takes the stream's size";
    EXPECT_EQ(stream->getHeight(), 360);
    EXPECT_EQ(controlOf(stream)->renderTexture()->width(), 640);

    // The source stops: the player notices within its time limit and keeps trying.
    stopSource();
    ASSERT_TRUE(QTest::qWaitFor([&] { return debugLog().contains("Lost udp://127.0.0.1"); }, 30000))
        << debugLog().toStdString();
    const int framesBefore = stream->player(0)->decodedFrames();
    startSource(address + "?pkt_size=1316", {"-f", "mpegts"});
    ASSERT_TRUE(passUntil([&](const Picture &p) {
        return colourful(p) && stream->player(0)->decodedFrames() > framesBefore + 10;
    })) << debugLog().toStdString();
    EXPECT_TRUE(debugLog().contains("again"));
    EXPECT_EQ(stream->getPlayState(0), 12);

    // Stopping while the source is gone ends at once.
    stopSource();
    zone->postStopEvent(true, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stream->getPlayState(0) == 10; }, 20000));
}

// A program put on the real-time canvas: its zones are prepared and played, and the
// canvas, starting to draw again, prepares them once more while the streams are still
// opening. Each stream plays on, whatever the order.
TEST_F(LiveElementTest, AStreamPlaysWhicheverOrderPrepareAndPlayComeIn)
{
    struct Case
    {
        const char *what;
        bool udp;
    };
    for (const Case &c : {Case{"udp", true}, Case{"http", false}}) {
        SCOPED_TRACE(c.what);
#if defined(__SANITIZE_THREAD__)
        if (c.udp) continue; // as in UdpStreamPlaysDropsAndComesBack
#endif
        const int port = freePort(c.udp);
        const QString address = c.udp ? QString("udp://127.0.0.1:%1").arg(port)
                                      : QString("http://127.0.0.1:%1/live.ts").arg(port);
        if (c.udp)
            startSource(address + "?pkt_size=1316", {"-f", "mpegts"});
        else
            startSource(address, {"-f", "mpegts", "-listen", "1"});
        scene = std::make_shared<ZvScence>();
        scene->setCanvasType(0);
        auto stream = add(std::make_shared<ZvStreamingMediaElement>(address.toStdWString(), 0, 0));
        auto zone = show(stream); // prepared
        zone->postPlayEvent();
        zone->postPrepareEvent();
        ASSERT_TRUE(passUntil(colourful)) << debugLog().toStdString();
        EXPECT_EQ(stream->getPlayState(0), 12);
        zone->postPrepareEvent();
        zone->postPlayEvent();
        const int frames = stream->player(0)->decodedFrames();
        EXPECT_TRUE(passUntil([&](const Picture &p) {
            return colourful(p) && stream->player(0)->decodedFrames() > frames + 10;
        })) << "prepared again while it shows pictures, it plays on";
        zone->postStopEvent(true, true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return stream->getPlayState(0) == 10; }, 20000));
        stopSource();
    }
}

TEST_F(LiveElementTest, HttpStreamOverTcp)
{
    const int port = freePort(false);
    const QString address = QString("http://127.0.0.1:%1/live.ts").arg(port);
    startSource(address, {"-f", "mpegts", "-listen", "1"});
    auto stream = add(std::make_shared<ZvStreamingMediaElement>(address.toStdWString(), 0, 0));
    auto zone = show(stream);
    zone->postPlayEvent();
    ASSERT_TRUE(passUntil(colourful)) << debugLog().toStdString();
    EXPECT_EQ(stream->getWidth(), 640);
    EXPECT_EQ(stream->getHeight(), 360);
}

TEST_F(LiveElementTest, AddressThatNeverAnswersFailsWithinTheLimitAndRetries)
{
    // Accepts connections and says nothing.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    std::vector<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { held.push_back(silent.nextPendingConnection()); });
    const QString address = QString("http://viewer:secret@127.0.0.1:%1/live.ts").arg(silent.serverPort());
    auto stream = add(std::make_shared<ZvStreamingMediaElement>(address.toStdWString(), 0, 0));
    auto zone = show(stream);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controlOf(stream) != nullptr; }, 20000));
    controlOf(stream)->setProperty("live.timeout_ms", "1000");
    controlOf(stream)->setProperty("live.reconnect_ms", "200");
    zone->postPlayEvent();
    // The render loop goes on drawing (an empty zone) while the player waits.
    ASSERT_TRUE(passUntil([&](const Picture &) { return debugLog().contains("no answer within the time limit"); }))
        << debugLog().toStdString();
    EXPECT_TRUE(passUntil([&](const Picture &) { return held.size() >= 2; })) << "and tries again";
    const QString log = debugLog();
    EXPECT_TRUE(log.contains("viewer:***@")) << log.toStdString();
    EXPECT_FALSE(log.contains("secret"));
    EXPECT_FALSE(colourful(pass()));
    zone->postStopEvent(true, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stream->getPlayState(0) == 10 && !controlOf(stream); }, 20000))
        << "a stop ends the wait";
}

// The program's own limits: a server that takes the connection and says nothing is given
// up on within the time limit, said in the log (its password masked) and tried again;
// once the address serves a stream, the zone shows it.
TEST_F(LiveElementTest, AStreamThatNeverAnsweredIsShownOnceItServes)
{
    auto silent = std::make_unique<QTcpServer>();
    ASSERT_TRUE(silent->listen(QHostAddress::LocalHost, 0));
    const quint16 port = silent->serverPort();
    int connections = 0;
    QObject::connect(silent.get(), &QTcpServer::newConnection, [&] {
        ++connections;
        silent->nextPendingConnection()->setParent(silent.get()); // held open, unanswered
    });
    auto stream =
        add(std::make_shared<ZvStreamingMediaElement>(QString("http://viewer:secret@127.0.0.1:%1/live.ts").arg(port).toStdWString(), 0, 0));
    auto zone = show(stream);
    zone->postPlayEvent();
    const int limitMs = MDKPlayerControl::kLiveTimeLimitMs + MDKPlayerControl::kLiveReconnectMs + 30000;
    ASSERT_TRUE(passUntil([&](const Picture &) { return connections >= 2; }, limitMs))
        << "given up on and tried again: " << debugLog().toStdString();
    const QString log = debugLog();
    EXPECT_TRUE(log.contains("no answer within the time limit")) << log.toStdString();
    EXPECT_TRUE(log.contains("viewer:***@127.0.0.1")) << log.toStdString();
    EXPECT_FALSE(log.contains("secret"));
    EXPECT_FALSE(colourful(pass()));
    EXPECT_NE(stream->getPlayState(0), 10) << "still wanted";

    silent.reset(); // its connections go with it
    startSource(QString("http://127.0.0.1:%1/live.ts").arg(port), {"-f", "mpegts", "-listen", "1"});
    ASSERT_TRUE(passUntil(colourful, limitMs)) << debugLog().toStdString();
    EXPECT_TRUE(debugLog().contains("again")) << debugLog().toStdString();
    EXPECT_EQ(stream->getPlayState(0), 12);
    EXPECT_EQ(stream->getWidth(), 640);
}

} // namespace
