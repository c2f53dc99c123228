#include "nettestsupport.h"
#include "playingproject.h"
#include "sidechanneltestsupport.h"

#include "net/boundedframequeue.h"
#include "net/feedbackbufferpool.h"
#include "net/feedbackencoder.h"
#include "net/feedbackstriprenderer.h"
#include "net/zvpicturefeedbackclient.h"
#include "net/zvpicturefeedbackserver.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpSocket>

#include <gtest/gtest.h>
#include <webp/decode.h>

#include <dlfcn.h>

#include <set>

namespace {

// Mesa's software driver is unloaded when the last display connection closes, before the
// leak check runs; kept loaded, what it still holds stays reachable.
const bool driverPinned = [] {
    for (const char *path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE)) return true;
    return false;
}();

TEST(PictureFeedback, StripHeightFollowsTheZoneCount)
{
    const QList<QPair<int, int>> cases = {{0, 0}, {1, 200}, {5, 200}, {6, 166}, {7, 142}, {1000, 1}, {1500, 1}};
    for (const auto &c : cases) EXPECT_EQ(FeedbackStripRenderer::stripHeight(c.first), c.second) << c.first;
}

TEST(PictureFeedback, AFullQueueDropsItsOldestFrames)
{
    BoundedFrameQueue<int> queue(5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(queue.push(i), 0u);
    EXPECT_EQ(queue.push(5), 1u);
    EXPECT_EQ(queue.push(6), 1u);
    int frame = -1;
    std::vector<int> popped;
    while (queue.pop(frame)) popped.push_back(frame);
    EXPECT_EQ(popped, (std::vector<int>{2, 3, 4, 5, 6}));
}

// A buffer that a queued or encoding frame holds is never handed out again.
TEST(PictureFeedback, TheBufferPoolNeverHandsOutAHeldBuffer)
{
    FeedbackBufferPool pool(7, 16);
    BoundedFrameQueue<RawFeedbackFrame> queue(5);
    std::shared_ptr<FeedbackPixels> encoding;
    std::set<FeedbackPixels *> seen;
    for (int cycle = 0; cycle < 50; ++cycle) {
        std::shared_ptr<FeedbackPixels> drawn = pool.acquire();
        ASSERT_TRUE(drawn) << "cycle " << cycle;
        EXPECT_NE(drawn, encoding);
        (*drawn)[0] = uint8_t(cycle);
        seen.insert(drawn.get());
        queue.push(RawFeedbackFrame{drawn, {}, {}, 1, 1});
        // A slow encoder: every third cycle it finishes its frame and takes the oldest.
        if (cycle % 3 == 0) {
            RawFeedbackFrame next;
            encoding = queue.pop(next) ? next.pixels : nullptr;
        }
    }
    EXPECT_EQ(seen.size(), 7u);
    // The buffers left to draw into are exactly those no frame holds.
    std::vector<std::shared_ptr<FeedbackPixels>> free;
    while (auto buffer = pool.acquire()) free.push_back(buffer);
    EXPECT_EQ(free.size(), 7u - queue.size() - (encoding ? 1 : 0));
    free.clear();

    // Every frame still queued holds the picture it was drawn with.
    RawFeedbackFrame frame;
    std::set<FeedbackPixels *> held;
    while (queue.pop(frame)) EXPECT_TRUE(held.insert(frame.pixels.get()).second) << "two frames share a buffer";
    EXPECT_EQ(held.count(encoding.get()), 0u);
}

// The program keeps its pool from start to end, and most runs never have a listener: a
// buffer is made when one is first drawn into, never more than the pool's count.
TEST(PictureFeedback, TheBufferPoolMakesItsBuffersOnlyWhenDrawingNeedsThem)
{
    FeedbackBufferPool pool(3, 640 * 1024);
    EXPECT_EQ(pool.size(), 0u);
    std::shared_ptr<FeedbackPixels> first = pool.acquire();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 640u * 1024);
    EXPECT_EQ(pool.size(), 1u);
    // Let go, the same buffer comes back rather than a new one.
    FeedbackPixels *const reused = first.get();
    first.reset();
    EXPECT_EQ(pool.acquire().get(), reused);
    EXPECT_EQ(pool.size(), 1u);
    std::vector<std::shared_ptr<FeedbackPixels>> held;
    while (auto buffer = pool.acquire()) held.push_back(buffer);
    EXPECT_EQ(held.size(), 3u);
    EXPECT_EQ(pool.size(), 3u);
}

TEST(PictureFeedback, TheEncoderMakesWebpPicturesOfTheStripsInUse)
{
    FeedbackEncoder encoder;
    ASSERT_TRUE(encoder.isReady());
    // Top 300 rows red, then 300 rows blue; rows below the picture height are ignored.
    FeedbackPixels pixels(160 * 1000 * 4, 0);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 160; ++x) {
            uint8_t *p = &pixels[(size_t(y) * 160 + x) * 4];
            p[0] = y < 300 ? 0 : 255;
            p[2] = y < 300 ? 255 : 0;
            p[3] = 255;
        }
    for (int height : {600, 200, 600}) {
        const QByteArray webp = encoder.encode(pixels, height);
        ASSERT_FALSE(webp.isEmpty());
        EXPECT_EQ(webp.left(4), "RIFF");
        EXPECT_EQ(webp.mid(8, 4), "WEBP");
        int width = 0, decodedHeight = 0;
        uint8_t *decoded = WebPDecodeBGRA(reinterpret_cast<const uint8_t *>(webp.constData()), size_t(webp.size()),
                                          &width, &decodedHeight);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(width, 160);
        EXPECT_EQ(decodedHeight, height);
        const uint8_t *top = decoded + (10 * 160 + 80) * 4;
        EXPECT_GT(top[2], 200);
        EXPECT_LT(top[0], 60);
        if (height > 300) {
            const uint8_t *bottom = decoded + (size_t(height - 10) * 160 + 80) * 4;
            EXPECT_GT(bottom[0], 200);
            EXPECT_LT(bottom[2], 60);
        }
        WebPFree(decoded);
    }
    EXPECT_TRUE(encoder.encode(pixels, 0).isEmpty());
    EXPECT_TRUE(encoder.encode(pixels, 1001).isEmpty());
}

struct FeedbackChannelTest : ::testing::Test
{
    testenv::TempDir dir;
    ZvPictureFeedbackServer *relay = ZvPictureFeedbackServer::getInstance();
    ZvPictureFeedbackClient *client = ZvPictureFeedbackClient::getInstance();

    void TearDown() override
    {
        client->disconnectFromServer();
        relay->stop();
    }
};

TEST_F(FeedbackChannelTest, ARemoteReaderReceivesDecodableThumbnailsOfThePlayingProgram)
{
    nettest::PlayingProject project(dir.path() + "/media");
    ASSERT_TRUE(project.play());
    relay->start(0);
    ASSERT_TRUE(relay->isListening());
    client->connectToServer("127.0.0.1", relay->port());
    client->connectToServer("127.0.0.1", relay->port()); // running already: nothing
    ASSERT_TRUE(nettest::waitUntil([&] { return relay->clientCount() == 1; }, 30000));

    // Nobody else listens: nothing is drawn.
    nettest::waitUntil([] { return false; }, 300);
    EXPECT_EQ(client->renderedCount(), 0u);

    QElapsedTimer clock;
    clock.start();
    const quint64 renderedBefore = client->renderedCount();
    const nettest::ToolRun run =
        nettest::runSideChannelClient({"feedback", "--port", QString::number(relay->port()), "--frames", "20"}, 240000);
    const quint64 rendered = client->renderedCount() - renderedBefore;
    const qint64 elapsedMs = clock.elapsed();
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(run.result["frames"].toInt(), 20);
    // Three zones: strips of 200 rows, one picture of 160 x 600.
    EXPECT_EQ(run.result["sizes"].toArray(), QJsonArray({QJsonArray{160, 600}}));
    EXPECT_EQ(run.result["strips"].toArray(), QJsonArray({200}));
    const QJsonObject ids = run.result["ids"].toObject();
    EXPECT_EQ(ids["realTime"].toArray(), QJsonArray({QString::fromWCharArray(nettest::PlayingProject::kVideoZoneId),
                                                     QString::fromWCharArray(nettest::PlayingProject::kImageZoneId)}));
    EXPECT_EQ(ids["preCompilation"].toArray(), QJsonArray({QString::fromWCharArray(nettest::PlayingProject::kPreZoneId)}));
    EXPECT_EQ(run.result["decoder"].toString(), "pil");
    // Each zone in its own strip, top down: the clip (colourful), then the picture
    // (0x3366cc) on both canvases.
    const QJsonArray centres = run.result["centres"].toArray();
    ASSERT_EQ(centres.size(), 3) << run.output.toStdString();
    const auto near = [](const QJsonArray &rgb, int r, int g, int b) {
        return std::abs(rgb[0].toInt() - r) < 24 && std::abs(rgb[1].toInt() - g) < 24 && std::abs(rgb[2].toInt() - b) < 24;
    };
    const QJsonArray clip = centres[0].toArray();
    EXPECT_GT(clip[0].toInt() + clip[1].toInt() + clip[2].toInt(), 60) << "the clip's strip is not black";
    EXPECT_TRUE(near(centres[1].toArray(), 0x33, 0x66, 0xcc)) << run.output.toStdString();
    EXPECT_TRUE(near(centres[2].toArray(), 0x33, 0x66, 0xcc)) << run.output.toStdString();
    // At most one picture per cycle of at least 33 ms.
    EXPECT_LE(rendered, quint64(elapsedMs / 33 + 1));
    EXPECT_GT(client->sentCount(), 0u);

    client->disconnectFromServer();
    client->disconnectFromServer();
    EXPECT_FALSE(client->isRunning());
}

} // namespace
