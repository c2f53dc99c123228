// A texture written on one thread in one context and drawn on another thread in a second
// context: the reader sees whole frames, in order, and the last one once the writer is done.
#include "support/gpu/rendertestsupport.h"

#include "zvrender/gpu/zvkeyedmutex.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

constexpr int kSize = 64;
// Must not exceed 256: the frame index travels in one byte of the colour, and a higher index would
// look like an early frame.
constexpr int kFrames = 120;

// Blue carries the index itself, green and red are derived from it as a check. Frame 40 gives blue
// 40, green 280 - 256 = 24 and red 215.
Bgra frameColour(int i)
{
    return Bgra{uint8_t(i), uint8_t(i * 7), uint8_t(255 - i), 255};
}

// The frame index a uniform read-back shows; -1 for a mixed or unknown picture.
int frameShown(const OffscreenTarget &t, const std::vector<uint8_t> &pixels)
{
    const Bgra first = t.at(pixels, 0, 0);
    for (size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] != first.b || pixels[i + 1] != first.g || pixels[i + 2] != first.r) return -1;
    // Rebuilding the colour from the blue byte exposes a picture whose channels come from
    // different frames.
    const int index = first.b;
    const Bgra want = frameColour(index);
    return (want.g == first.g && want.r == first.r) ? index : -1;
}

void runWriterAndReader(bool keyed)
{
    auto writerDevice = std::make_shared<ZvD3DResource>();
    ASSERT_TRUE(writerDevice->createDevice(nullptr, 0, 0, ZV_DEVICE_OFFSCREEN));
    auto shared = std::make_shared<ZvD3DTexture>(0);
    const auto first = solid(kSize, kSize, frameColour(0));
    ASSERT_TRUE(shared->init(writerDevice, first.data(), kSize, kSize, keyed, false, ZV_FORMAT_B8G8R8A8_UNORM));
    // A context can be current on one thread only, so both are released here before the writer and
    // drawer threads take them.
    writerDevice->doneCurrent();

    OffscreenTarget reader = makeTarget(kSize, kSize);
    reader.device()->doneCurrent();

    std::atomic<bool> writerDone{false};
    std::atomic<int> badFrames{0}, backwards{0}, seen{0};
    std::thread writer([&] {
        ASSERT_TRUE(writerDevice->makeCurrent());
        for (int i = 1; i < kFrames; ++i) {
            const auto pixels = solid(kSize, kSize, frameColour(i));
            shared->updatePixels(pixels.data());
        }
        writerDevice->doneCurrent();
        writerDone = true;
    });
    std::thread drawer([&] {
        ASSERT_TRUE(reader.device()->makeCurrent());
        ZvD3DData &d = *reader.data;
        const float neutral[4] = {1, 0, 1, 1};
        d.m_PS_General->setConstants(0, neutral);
        int last = 0;
        bool finalPass = false;
        while (!finalPass) {
            // Read before drawing, not after: once the flag is seen set, one more full pass runs,
            // and that pass must show the last upload. Testing it after the draw could end the
            // loop on an older frame.
            finalPass = writerDone.load();
            reader.begin();
            std::shared_ptr<ZvKeyedMutex> lock;
            // The keyed path hands back a lock that is held across the draw and released after it;
            // the other path has no lock for the caller to keep.
            if (keyed) lock = shared->bindLocked(reader.device()->device(), reader.device()->context(), 0);
            else shared->bind(reader.device()->device(), reader.device()->context(), 0);
            drawBoundTextures(reader, *d.m_PS_General);
            if (lock) lock->ReleaseSync(0);
            reader.device()->endFrame(0);
            const int shown = frameShown(reader, reader.read());
            // Showing the same frame twice is fine, as the drawer may outrun the writer; only a
            // lower index than before counts as backwards.
            if (shown < 0) ++badFrames;
            else if (shown < last) ++backwards;
            else last = shown;
            ++seen;
        }
        EXPECT_EQ(last, kFrames - 1); // the finished last frame
        reader.device()->doneCurrent();
    });
    writer.join();
    drawer.join();
    EXPECT_EQ(badFrames.load(), 0);
    EXPECT_EQ(backwards.load(), 0);
    EXPECT_GT(seen.load(), 0);
}

} // namespace

TEST(CrossContext, KeyedTextureShowsTheFinishedFrame)
{
    runWriterAndReader(true);
}

TEST(CrossContext, FencedTextureShowsTheFinishedFrame)
{
    runWriterAndReader(false);
}
