// A keyed texture drawn in one context and written from another thread: draws of an
// unchanged picture take no fence, one fence per frame covers them, and an upload waits
// until the draws of the picture it replaces are covered by a fence.
#include "support/gpu/rendertestsupport.h"
#include "support/testenvironment.h"

#include "zvrender/gpu/zvcontextfence.h"
#include "zvrender/gpu/zvd3dresource.h"
#include "zvrender/gpu/zvkeyedmutex.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

constexpr int kSize = 16;

const Bgra kRed{0, 0, 255, 255};
const Bgra kBlue{255, 0, 0, 255};

class KeyedMutexTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // No wait here may end on its limit, however loaded the machine.
        ZvKeyedMutex::setReaderWaitLimit(std::chrono::minutes(5));
        abandonedBefore = ZvKeyedMutex::readerWaitsAbandoned();
        writer = std::make_shared<ZvD3DResource>();
        ASSERT_TRUE(writer->createDevice(nullptr, 0, 0, ZV_DEVICE_OFFSCREEN));
        texture = std::make_shared<ZvD3DTexture>(0);
        const auto red = solid(kSize, kSize, kRed);
        ASSERT_TRUE(texture->init(writer, red.data(), kSize, kSize, true, false, ZV_FORMAT_B8G8R8A8_UNORM));
        writer->doneCurrent();
        reader = makeTarget(kSize, kSize);
        const float neutral[4] = {1, 0, 1, 1};
        reader.data->m_PS_General->setConstants(0, neutral);
    }
    void TearDown() override
    {
        EXPECT_EQ(ZvKeyedMutex::readerWaitsAbandoned(), abandonedBefore);
        ZvKeyedMutex::setReaderWaitLimit(std::chrono::milliseconds(250));
    }

    // One draw of the texture as elements draw it, in the reader's context.
    void draw()
    {
        ASSERT_TRUE(reader.device()->makeCurrent());
        const auto lock = texture->bindLocked(reader.device()->device(), reader.device()->context(), 0);
        ASSERT_TRUE(lock);
        drawBoundTextures(reader, *reader.data->m_PS_General);
        lock->ReleaseSync(0);
    }

    uint64_t readerSerial() const
    {
        EXPECT_TRUE(reader.device()->makeCurrent());
        return ZvContextFence::current()->serial();
    }

    // Uploads the picture on a thread of its own, in the writer's context.
    std::thread upload(Bgra colour, std::atomic<bool> &done)
    {
        return std::thread([this, colour, &done] {
            const auto pixels = solid(kSize, kSize, colour);
            if (writer->makeCurrent()) texture->updatePixels(pixels.data());
            writer->doneCurrent();
            done = true;
        });
    }

    std::shared_ptr<ZvD3DResource> writer;
    std::shared_ptr<ZvD3DTexture> texture;
    OffscreenTarget reader;
    uint64_t abandonedBefore = 0;
};

} // namespace

TEST_F(KeyedMutexTest, DrawsOfAnUnchangedPictureShareOneFencePerFrame)
{
    for (int frame = 0; frame < 3; ++frame) {
        reader.begin();
        const uint64_t before = readerSerial();
        for (int i = 0; i < 20; ++i) draw();
        EXPECT_EQ(readerSerial(), before) << "frame " << frame << ": no fence per draw";
        reader.device()->endFrame(0);
        EXPECT_EQ(readerSerial(), before + 1) << "frame " << frame << ": one fence at its end";
        EXPECT_EQ(reader.at(reader.read(), kSize / 2, kSize / 2).r, 255);
    }
    // A frame that draws no keyed texture makes no fence for one.
    reader.begin();
    const uint64_t before = readerSerial();
    reader.device()->endFrame(0);
    EXPECT_EQ(readerSerial(), before);
}

// The draws are in the reader's context, not yet fenced (its frame is open): the upload
// asks for a fence and waits until the reader's next draw makes it.
TEST_F(KeyedMutexTest, UploadWaitsForTheDrawsOfAnOpenFrame)
{
    reader.begin();
    draw();
    draw();
    const auto fence = ZvContextFence::current();
    const uint64_t before = fence->serial();
    std::atomic<bool> uploaded{false};
    std::thread writing = upload(kBlue, uploaded);
    ASSERT_TRUE(testenv::waitUntil([&] { return fence->wanted(); }, 60000));
    EXPECT_FALSE(uploaded.load()) << "the upload overtook two unfenced draws";
    draw(); // the picture still being replaced; its release makes the fence asked for
    EXPECT_EQ(fence->serial(), before + 1);
    EXPECT_TRUE(testenv::waitUntil([&] { return uploaded.load(); }, 60000));
    writing.join();
    reader.device()->endFrame(0);

    reader.begin();
    draw();
    reader.device()->endFrame(0);
    EXPECT_EQ(reader.at(reader.read(), kSize / 2, kSize / 2).b, 255) << "the new picture after the upload";
}

// Draws covered by the fence at the end of the reader's frame hold no upload back.
TEST_F(KeyedMutexTest, UploadAfterAnEndedFrameGoesAhead)
{
    reader.begin();
    draw();
    reader.device()->endFrame(0);
    const auto fence = ZvContextFence::current();
    std::atomic<bool> uploaded{false};
    std::thread writing = upload(kBlue, uploaded);
    EXPECT_TRUE(testenv::waitUntil([&] { return uploaded.load(); }, 60000));
    writing.join();
    EXPECT_FALSE(fence->wanted());
}

// A writer and a drawing thread at full speed, many draws per frame: each frame shows one
// whole picture, never an older one than the frame before, and the last one at the end.
TEST_F(KeyedMutexTest, ManyDrawsPerFrameWhileUploadsGoOn)
{
    constexpr int kPictures = 60;
    const auto colour = [](int i) { return Bgra{uint8_t(i), uint8_t(i * 3), uint8_t(255 - i), 255}; };
    reader.device()->doneCurrent();
    std::atomic<bool> writerDone{false};
    std::thread writing([&] {
        ASSERT_TRUE(writer->makeCurrent());
        for (int i = 1; i < kPictures; ++i) {
            const auto pixels = solid(kSize, kSize, colour(i));
            texture->updatePixels(pixels.data());
        }
        writer->doneCurrent();
        writerDone = true;
    });
    int last = 0, mixed = 0, backwards = 0, frames = 0;
    std::thread drawing([&] {
        ASSERT_TRUE(reader.device()->makeCurrent());
        bool finalPass = false;
        while (!finalPass) {
            finalPass = writerDone.load();
            reader.begin();
            for (int i = 0; i < 8; ++i) draw();
            reader.device()->endFrame(0);
            const auto pixels = reader.read();
            const Bgra first = reader.at(pixels, 0, 0);
            bool whole = true;
            for (size_t p = 0; p < pixels.size(); p += 4)
                whole = whole && pixels[p] == first.b && pixels[p + 1] == first.g && pixels[p + 2] == first.r;
            const int shown = first.b;
            if (!whole || colour(shown).g != first.g) ++mixed;
            else if (shown < last) ++backwards;
            else last = shown;
            ++frames;
        }
        reader.device()->doneCurrent();
    });
    writing.join();
    drawing.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(last, kPictures - 1);
    EXPECT_GT(frames, 0);
}
