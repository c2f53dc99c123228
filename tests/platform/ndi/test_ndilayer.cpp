// Our NDI layer on loopback: the checks of the wire format, a sender found by a finder
// and received, a sender that goes and comes back on another port, and a source that
// lies (a Python script) dropped while the receiver goes on.
#include "support/ndiloopback.h"
#include "support/testenvironment.h"

#include "platform/ndi/announcement.h"
#include "platform/ndi/bufferpool.h"
#include "platform/ndi/frameheader.h"
#include "platform/ndi/ndifinder.h"
#include "platform/ndi/ndiruntime.h"
#include "platform/ndi/ndireceiver.h"
#include "platform/ndi/ndisender.h"

#include <QProcess>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

using namespace ndi;

// Encodes a header with FrameHeader::encode and then overwrites single fields in the bytes, so
// that a case can carry numbers the struct's int members cannot. The length goes in as given, even
// where it disagrees with stride x height.
std::vector<uint8_t> headerBytes(uint32_t width, uint32_t height, uint32_t stride, const char *format,
                                 uint32_t length, uint16_t version = 1)
{
    FrameHeader h;
    h.width = int(width);
    h.height = int(height);
    h.stride = int(stride);
    // Exactly four characters are copied, without a terminator, so format must hold at least four.
    std::memcpy(&h.fourCC, format, 4);
    h.payloadLength = length;
    std::vector<uint8_t> out(FrameHeader::kSize);
    h.encode(out.data());
    // Values an int cannot hold, as a peer may send them.
    for (int i = 0; i < 4; ++i) {
        // High byte first: a width of 640 is 0x280 and becomes 0, 0, 2, 128 in bytes 8 to 11.
        out[8 + i] = uint8_t(width >> (24 - 8 * i));
        out[12 + i] = uint8_t(height >> (24 - 8 * i));
        out[16 + i] = uint8_t(stride >> (24 - 8 * i));
    }
    out[4] = uint8_t(version >> 8);
    out[5] = uint8_t(version);
    return out;
}

// A BGRA or BGRX row needs 4 bytes a pixel and a UYVY row 2. A longer stride is padding: 10 BGRX
// pixels take 40 bytes, and 64 is accepted with a length of 64 * 2 = 128. The case of width 100000
// has a stride and length that agree with it, so only a size limit can refuse it. The length
// 0xFFFFFFF0 would be -16 if it were read as a signed number.
TEST(NdiWire, FrameHeadersAreCheckedBeforeAnythingIsSized)
{
    struct Case
    {
        const char *what;
        std::vector<uint8_t> bytes;
        bool accepted;
    } cases[] = {
        {"BGRA tight", headerBytes(640, 360, 2560, "BGRA", 2560 * 360), true},
        {"BGRX padded rows", headerBytes(10, 2, 64, "BGRX", 128), true},
        {"UYVY", headerBytes(4, 2, 8, "UYVY", 16), true},
        {"UYVY of odd width", headerBytes(3, 2, 8, "UYVY", 16), false},
        {"stride below the row", headerBytes(640, 360, 1280, "BGRA", 1280 * 360), false},
        {"stride past the limit", headerBytes(16, 16, 0x80000000u, "BGRA", 0), false},
        {"width past the limit", headerBytes(100000, 10, 400000, "BGRA", 4000000), false},
        {"no height", headerBytes(16, 0, 64, "BGRA", 0), false},
        {"payload past the limit", headerBytes(16384, 16384, 65536, "BGRA", 0), false},
        {"length that is not stride x height", headerBytes(16, 16, 64, "BGRA", 0xFFFFFFF0u), false},
        {"short length", headerBytes(16, 16, 64, "BGRA", 64 * 15), false},
        {"unknown format", headerBytes(16, 16, 64, "RGBZ", 64 * 16), false},
        {"another version", headerBytes(16, 16, 64, "BGRA", 64 * 16, 2), false},
    };
    for (const Case &c : cases) {
        // Both are new for each case, so a message left by an earlier refusal cannot satisfy the
        // check below.
        FrameHeader decoded;
        std::string error;
        EXPECT_EQ(FrameHeader::decode(c.bytes.data(), decoded, error), c.accepted) << c.what << ": " << error;
        if (!c.accepted) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
    std::vector<uint8_t> wrongMagic = headerBytes(16, 16, 64, "BGRA", 64 * 16);
    // The rest of the header is valid, so the refusal comes from the first byte alone.
    wrongMagic[0] = 'X';
    FrameHeader decoded;
    std::string error;
    EXPECT_FALSE(FrameHeader::decode(wrongMagic.data(), decoded, error));
}

TEST(NdiWire, AnnouncementsRoundTripAndMalformedOnesAreIgnored)
{
    Announcement a;
    a.port = 40123;
    a.name = "host (Screen1)";
    std::vector<uint8_t> bytes = a.encode();
    Announcement back;
    ASSERT_TRUE(Announcement::decode(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.name, a.name);
    EXPECT_EQ(back.port, 40123);
    EXPECT_EQ(back.kind, Announcement::Here);

    // The name's length has to match the datagram exactly: one byte too few and one too many are
    // both refused.
    EXPECT_FALSE(Announcement::decode(bytes.data(), bytes.size() - 1, back)) << "cut short";
    std::vector<uint8_t> longer = bytes;
    longer.push_back('x');
    EXPECT_FALSE(Announcement::decode(longer.data(), longer.size(), back)) << "name length that lies";
    std::vector<uint8_t> noPort = bytes;
    // Bytes 6 and 7 hold the port. Zero is refused, as nobody could connect to it.
    noPort[6] = noPort[7] = 0;
    EXPECT_FALSE(Announcement::decode(noPort.data(), noPort.size(), back));
    std::vector<uint8_t> nul = bytes;
    // The size is unchanged here, so the zero byte itself must be what is refused.
    nul[12] = 0;
    EXPECT_FALSE(Announcement::decode(nul.data(), nul.size(), back));
}

TEST(NdiWire, UyvyBecomesBgra)
{
    // Black, white, and a saturated red pair.
    const uint8_t uyvy[] = {128, 16, 128, 235, 90, 81, 240, 81};
    uint8_t bgra[16] = {};
    // Each four bytes are U, Y, V, Y: two pixels with a brightness each and one shared colour.
    // With U and V at 128 there is no colour, and brightness 16 becomes 0 while 235 becomes 255.
    convertUyvyToBgra(uyvy, 8, 4, 1, bgra);
    EXPECT_EQ(bgra[2], 0);
    EXPECT_EQ(bgra[4 + 2], 255);
    // Pixel 2 starts at byte 8, and its red is byte 10. The red pair is checked with a margin, so
    // rounding in the conversion does not matter.
    EXPECT_GT(bgra[8 + 2], 240);
    EXPECT_LT(bgra[8 + 1], 20);
}

using testenv::uniqueName;

// Looks for a source by its full name until waitUntil gives up. found must come in with an empty
// name, because a filled one ends the search at once; it stays untouched when nothing matches.
bool findSource(Finder &finder, const std::string &name, Source &found)
{
    return testenv::waitUntil([&] {
        // The result is ignored: a source listed before this call brings no change, yet it still
        // has to be looked for in the list.
        finder.waitForSources(200);
        for (const Source &s : finder.currentSources())
            if (s.name == name) found = s;
        return !found.name.empty();
    });
}

// Starts the runtime for each test and ends it afterwards. The finders, senders and receivers are
// locals of the test body, so they are gone before TearDown destroys the runtime.
struct NdiLayer : testing::Test
{
    void SetUp() override
    {
        // The port is chosen before the runtime starts, so that everything the test creates meets
        // on it.
        testenv::useOwnNdiDiscoveryPort();
        ASSERT_TRUE(Runtime::initialize());
    }
    void TearDown() override { Runtime::destroy(); }
};

TEST_F(NdiLayer, WithoutSourcesTheWaitEndsWithAnEmptyList)
{
    const std::shared_ptr<Finder> finder = Finder::create();
    ASSERT_TRUE(finder);
    EXPECT_FALSE(finder->waitForSources(300));
    EXPECT_TRUE(finder->currentSources().empty());
}

TEST_F(NdiLayer, ASenderIsFoundUnderTheHostsNameAndItsPicturesReceived)
{
    const std::shared_ptr<Finder> finder = Finder::create();
    ASSERT_TRUE(finder);
    testenv::NdiTestSender test(uniqueName("pattern"));
    ASSERT_TRUE(test.sender());
    // This relies on uniqueName giving the same text again for the same argument.
    EXPECT_EQ(test.sender()->sourceName(), Runtime::hostName() + " (" + uniqueName("pattern") + ")");

    Source found;
    ASSERT_TRUE(findSource(*finder, test.sender()->sourceName(), found));
    EXPECT_EQ(found.url, test.sender()->url());
    // Nothing changed since: the next wait reports no change, the list stays.
    EXPECT_FALSE(finder->waitForSources(100));
    EXPECT_EQ(finder->currentSources().size(), 1u);

    ReceiverSettings settings;
    settings.source = found;
    const std::unique_ptr<Receiver> receiver = Receiver::create(settings);
    ASSERT_TRUE(receiver);
    VideoFrame frame;
    // The first calls may end without a picture while the connection is still being made, hence
    // the loop.
    ASSERT_TRUE(testenv::waitUntil([&] { return receiver->capture(&frame, 100) == FrameVideo; }));
    EXPECT_EQ(frame.xres, 640);
    EXPECT_EQ(frame.yres, 360);
    // 640 * 4 = 2560, so the rows have no padding and the whole picture can be compared in one
    // piece below.
    EXPECT_EQ(frame.lineStride, 2560);
    EXPECT_EQ(frame.fourCC, kFourCCBGRA);
    EXPECT_GT(frame.timestamp, 0);
    std::vector<uint8_t> expected(640 * 360 * 4);
    testenv::fillQuadrants(expected.data(), 640, 360);
    EXPECT_EQ(std::memcmp(frame.data, expected.data(), expected.size()), 0);
    receiver->freeVideo(frame);
    EXPECT_EQ(frame.data, nullptr);

    // A look without a frame record takes no picture.
    EXPECT_EQ(receiver->capture(nullptr, 0), FrameNone);
    // The count lives outside the lambda because waitUntil calls it repeatedly. Ten more pictures
    // show that the stream goes on after the first one was given back.
    int received = 0;
    EXPECT_TRUE(testenv::waitUntil([&] {
        if (receiver->capture(&frame, 100) == FrameVideo) ++received;
        return received >= 10;
    }));
}

TEST_F(NdiLayer, ASourceThatGoesIsForgottenAndFoundAgainWhenItComesBack)
{
    const std::shared_ptr<Finder> finder = Finder::create();
    const std::string name = uniqueName("returning");
    // Held by pointer so that the test can end this sender while the finder and the receiver live
    // on.
    auto first = std::make_unique<testenv::NdiTestSender>(name, 64, 36);
    Source found;
    ASSERT_TRUE(findSource(*finder, first->sender()->sourceName(), found));
    ReceiverSettings settings;
    settings.source = found;
    const std::unique_ptr<Receiver> receiver = Receiver::create(settings);
    VideoFrame frame;
    ASSERT_TRUE(testenv::waitUntil([&] { return receiver->capture(&frame, 100) == FrameVideo; }));

    first.reset(); // says goodbye
    EXPECT_TRUE(testenv::waitUntil([&] {
        finder->waitForSources(100);
        return finder->currentSources().empty();
    }));
    EXPECT_TRUE(testenv::waitUntil([&] { return !receiver->isConnected(); }));
    // Drain what was queued before it went.
    while (receiver->capture(&frame, 0) == FrameVideo) {
    }
    // The queue is empty and the sender is gone, so the whole wait has to pass without a picture.
    EXPECT_EQ(receiver->capture(&frame, 300), FrameNone);

    // Back on another port: the receiver finds it under its name.
    testenv::NdiTestSender second(name, 64, 36);
    EXPECT_TRUE(testenv::waitUntil([&] { return receiver->capture(&frame, 100) == FrameVideo; }));
    EXPECT_EQ(frame.xres, 64);
}

TEST_F(NdiLayer, ASourceThatLiesIsDroppedAndTheReceiverGoesOn)
{
    QProcess hostile;
    ReceiverSettings settings;
    // Only the address is set, so the receiver connects without a name to look up.
    settings.source.url = testenv::startHostileSource(hostile, VELAMOR_NDI_TEST_DIR);
    ASSERT_FALSE(settings.source.url.empty());
    const std::unique_ptr<Receiver> receiver = Receiver::create(settings);
    ASSERT_TRUE(receiver);

    VideoFrame frame;
    // The limit is generous because the Python process has to start and be dropped several times
    // before its first good picture arrives.
    ASSERT_TRUE(testenv::waitUntil([&] { return receiver->capture(&frame, 100) == FrameVideo; }, 60000));
    EXPECT_EQ(receiver->droppedCount(), 5);
    EXPECT_EQ(frame.xres, 64);
    EXPECT_EQ(frame.yres, 36);
    std::vector<uint8_t> expected(64 * 36 * 4);
    testenv::fillQuadrants(expected.data(), 64, 36);
    EXPECT_EQ(std::memcmp(frame.data, expected.data(), expected.size()), 0);
    // kill() does not wait for the process to end. Waiting here keeps the QProcess from being
    // destroyed while it still runs.
    hostile.kill();
    hostile.waitForFinished();
}

TEST_F(NdiLayer, PicturesTheWireFormatRefusesAreNotSent)
{
    SenderSettings settings;
    settings.name = uniqueName("refusing");
    const std::unique_ptr<Sender> sender = Sender::create(settings);
    ASSERT_TRUE(sender);
    // One row of 64 BGRA pixels, 256 bytes, which is the shortest stride that can be accepted
    // below.
    std::vector<uint8_t> pixels(64 * 4);
    VideoFrame frame;
    frame.xres = 64;
    frame.yres = 1;
    frame.lineStride = 64; // shorter than a row
    frame.data = pixels.data();
    EXPECT_FALSE(sender->sendVideo(frame));
    frame.lineStride = 256;
    frame.data = nullptr;
    EXPECT_FALSE(sender->sendVideo(frame));
    frame.data = pixels.data();
    // No receiver is connected: sending to nobody still counts as success.
    EXPECT_TRUE(sender->sendVideo(frame));
    // Settings without a name give no sender.
    SenderSettings unnamed;
    EXPECT_FALSE(Sender::create(unnamed));
}

TEST_F(NdiLayer, UyvyPicturesComeAsSentOrConvertedAsTheReceiverAsks)
{
    SenderSettings settings;
    settings.name = uniqueName("uyvy");
    const std::unique_ptr<Sender> sender = Sender::create(settings);
    ASSERT_TRUE(sender);
    // Two white pixels a row, rows padded to 8 bytes.
    const uint8_t rows[] = {128, 235, 128, 235, 128, 235, 128, 235, 128, 235, 128, 235, 0, 0, 0, 0};
    VideoFrame out;
    out.xres = 2;
    out.yres = 2;
    out.fourCC = kFourCCUYVY;
    out.lineStride = 8;
    out.data = rows;
    out.frameRateN = 1000000; // no pacing to speak of

    ReceiverSettings asBgra, asSent;
    asBgra.source.url = asSent.source.url = sender->url();
    // The other receiver keeps the default format, which delivers BGRA.
    asSent.colorFormat = ColorFastest;
    const std::unique_ptr<Receiver> bgra = Receiver::create(asBgra), uyvy = Receiver::create(asSent);
    // Both receivers must be connected before the first picture goes out, as the loop below serves
    // them from the same sends.
    ASSERT_TRUE(testenv::waitUntil([&] { return sender->receiverCount() == 2; }));
    VideoFrame a, b;
    ASSERT_TRUE(testenv::waitUntil([&] {
        sender->sendVideo(out);
        // A receiver that has its picture is not asked again, so a and b keep the first one each.
        // The second receiver is asked only once the first has its picture, which is why every
        // round sends again.
        return (a.data || bgra->capture(&a, 20) == FrameVideo) && (b.data || uyvy->capture(&b, 20) == FrameVideo);
    }));
    EXPECT_EQ(a.fourCC, kFourCCBGRA);
    // Two BGRA pixels take 8 bytes. That equals the stride sent only by coincidence, as there 4 of
    // the 8 bytes were padding.
    EXPECT_EQ(a.lineStride, 8);
    EXPECT_EQ(a.data[0], 255);
    // Byte 14 is the red of pixel 3, the last one of the second row.
    EXPECT_EQ(a.data[4 * 3 + 2], 255);
    EXPECT_EQ(b.fourCC, kFourCCUYVY);
    EXPECT_EQ(b.lineStride, 8);
    // All 16 bytes are compared, so the padding has to arrive unchanged too.
    EXPECT_EQ(std::memcmp(b.data, rows, sizeof rows), 0);
}

TEST_F(NdiLayer, AnAnnouncementGivesTheSendersAddressAndPort)
{
    // The datagram below is sent only once, so the finder has to exist before it.
    const std::shared_ptr<Finder> finder = Finder::create();
    Announcement a;
    a.port = 1234;
    a.name = uniqueName("from-here");
    const std::vector<uint8_t> bytes = a.encode();
    QUdpSocket socket;
    socket.writeDatagram(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()),
                         QHostAddress("127.255.255.255"), testenv::useOwnNdiDiscoveryPort());
    Source found;
    EXPECT_TRUE(findSource(*finder, a.name, found));
    // The announcement carries a port and a name but no address, so the address comes from where
    // the datagram was sent. The port is the announced 1234, not the one the socket sent from.
    EXPECT_EQ(found.url, "127.0.0.1:1234");
    EXPECT_FALSE(Runtime::lanDiscovery());
}

TEST(NdiBuffers, ABufferComesBackWhenItsLastOwnerLetsGoAndIsTakenAgainAtItsSize)
{
    // Two is the number of free buffers the pool keeps, not a limit on how many can be taken.
    std::shared_ptr<BufferPool> pool = BufferPool::create(2);
    BufferPool::Buffer first = pool->take(100);
    ASSERT_EQ(first->size(), 100u);
    const uint8_t *bytes = first->data();
    BufferPool::Buffer sharer = first;
    first.reset();
    EXPECT_EQ(pool->freeCount(), 0u) << "still owned";
    sharer.reset();
    EXPECT_EQ(pool->freeCount(), 1u);
    // The buffer taken here is a temporary, so it is back in the pool when the statement ends.
    EXPECT_EQ(pool->take(100)->data(), bytes) << "the same buffer again";

    // No more are kept than asked, and a new size lets the old ones go.
    std::vector<BufferPool::Buffer> many;
    // Four are out at once, one of them reused. When all are let go, two are kept and two are
    // freed.
    for (int i = 0; i < 4; ++i) many.push_back(pool->take(100));
    many.clear();
    EXPECT_EQ(pool->freeCount(), 2u);
    // The two free buffers of 100 bytes cannot serve this size and are dropped, which leaves none
    // free.
    BufferPool::Buffer larger = pool->take(200);
    EXPECT_EQ(larger->size(), 200u);
    EXPECT_EQ(pool->freeCount(), 0u);
    // A buffer that outlives its pool is freed by its last owner (the leak check sees it).
    pool.reset();
    larger.reset();
}

// Does not use the fixture, which would have started the runtime already. The refused start must
// not keep the later one from succeeding.
TEST(NdiRuntime, AMachineWithoutTheLayerRefusesToStart)
{
    qputenv("VELAMOR_NDI_UNAVAILABLE", "1");
    EXPECT_FALSE(Runtime::initialize());
    qunsetenv("VELAMOR_NDI_UNAVAILABLE");
    EXPECT_TRUE(Runtime::initialize());
    EXPECT_TRUE(Runtime::isInitialized());
    Runtime::destroy();
}

} // namespace
