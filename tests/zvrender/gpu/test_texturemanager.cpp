// The texture thread: tasks become textures in the posting thread's ring, in order; tasks
// before start and after stop are dropped.
#include "support/gpu/rendertestsupport.h"

#include "zvrender/element/zvelement.h"
#include "zvrender/gpu/zvkeyedmutex.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "zvrender/gpu/zvtexturering.h"
#include "zvrender/gpu/zvtextureringowner.h"
#include "zvrender/gpu/zvtexturetask.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

// A worker thread's ring of 2 (3 for Excel) slots.
class FakeRing : public ZvTextureRing
{
public:
    explicit FakeRing(int size, std::vector<std::string> *log, std::string name)
        : m_slots(size), m_log(log), m_name(std::move(name))
    {
    }

    std::shared_ptr<ZvD3DTexture> &backTexture() override { return m_slots[(m_front + 1) % m_slots.size()]; }
    void swapTextures() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_front = (m_front + 1) % m_slots.size();
        ++m_published;
        if (m_log) m_log->push_back(m_name);
        m_changed.notify_all();
    }
    void pushTexture(const std::shared_ptr<ZvD3DTexture> &texture) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pushed = texture;
        ++m_published;
        m_changed.notify_all();
    }

    // Waits (at most a generous while) until count pictures were published.
    bool waitFor(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_published >= count; });
    }
    int published()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_published;
    }
    std::shared_ptr<ZvD3DTexture> slot(size_t i) const { return m_slots[i]; }
    std::shared_ptr<ZvD3DTexture> front() const { return m_slots[m_front]; }
    std::shared_ptr<ZvD3DTexture> pushed() const { return m_pushed; }

private:
    std::vector<std::shared_ptr<ZvD3DTexture>> m_slots;
    size_t m_front = 0;
    int m_published = 0;
    std::shared_ptr<ZvD3DTexture> m_pushed;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> *m_log;
    std::string m_name;
};

class FakeElement : public ZvElement, public ZvTextureRingOwner
{
public:
    FakeElement(int type, int ringSize, std::vector<std::string> *log = nullptr, const std::string &name = {})
        : ZvElement(type), m_rings{FakeRing(ringSize, log, name + "0"), FakeRing(ringSize, log, name + "1")}
    {
    }
    ZvTextureRing *textureRing(int index) override { return index == 0 || index == 1 ? &m_rings[index] : nullptr; }
    FakeRing &ring(int index) { return m_rings[index]; }

private:
    FakeRing m_rings[2];
};

std::shared_ptr<ZvTextureTask> task(const std::shared_ptr<ZvElement> &element, int width, int height, Bgra colour,
                                    int index = 0, int kind = 1)
{
    auto pixels = std::make_shared<std::vector<uint8_t>>(solid(width, height, colour));
    auto t = std::make_shared<ZvTextureTask>(kind, element, pixels->data(), width, height);
    t->pixelHolder = pixels;
    t->index = index;
    return t;
}

Bgra centre(const std::shared_ptr<ZvD3DTexture> &texture)
{
    std::vector<uint8_t> pixels(size_t(texture->width()) * texture->height() * 4);
    EXPECT_TRUE(texture->readPixels(pixels.data()));
    const uint8_t *p = pixels.data() + (size_t(texture->height() / 2) * texture->width() + texture->width() / 2) * 4;
    return Bgra{p[0], p[1], p[2], p[3]};
}

const Bgra kRed{0, 0, 255, 255};
const Bgra kBlue{255, 0, 0, 255};

} // namespace

TEST(ZvTextureManager, UploadsIntoTheBackSlotAndPublishes)
{
    ZvTextureManager &manager = ZvTextureManager::instance();
    auto caption = std::make_shared<FakeElement>(ZV_ELEMENT_CAPTION, 2);
    manager.push(task(caption, 8, 8, kRed)); // before start: dropped
    manager.start();
    manager.start(); // a second start changes nothing
    ASSERT_TRUE(manager.isRunning());
    ASSERT_TRUE(manager.device());

    manager.push(task(caption, 640, 360, kRed, 1));
    ASSERT_TRUE(caption->ring(1).waitFor(1));
    EXPECT_EQ(caption->ring(1).published(), 1);
    EXPECT_EQ(caption->ring(0).published(), 0); // the task's index chose the ring
    const auto first = caption->ring(1).front();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 640);
    EXPECT_FALSE(first->sharedHandle()->keyedMutex()); // plain shared texture

    // Same size again: the slot's texture is reused (the ring comes round to it).
    manager.push(task(caption, 640, 360, kBlue, 1));
    manager.push(task(caption, 640, 360, kRed, 1));
    ASSERT_TRUE(caption->ring(1).waitFor(3));
    EXPECT_EQ(caption->ring(1).front(), first);
    // The same pixel count in another shape makes a new texture.
    manager.push(task(caption, 360, 640, kBlue, 1));
    ASSERT_TRUE(caption->ring(1).waitFor(4));
    const auto portrait = caption->ring(1).front();
    EXPECT_EQ(portrait->width(), 360);
    EXPECT_EQ(portrait->height(), 640);

    manager.stop();
    EXPECT_FALSE(manager.isRunning());
    const int before = caption->ring(1).published();
    manager.push(task(caption, 8, 8, kRed, 1)); // after stop: dropped
    manager.start();
    manager.push(task(caption, 8, 8, kBlue, 1));
    ASSERT_TRUE(caption->ring(1).waitFor(before + 1));
    manager.stop();
    EXPECT_EQ(caption->ring(1).published(), before + 1);
    ASSERT_TRUE(manager.device()->makeCurrent());
    EXPECT_EQ(centre(caption->ring(1).front()).b, 255); // the task after the restart, not the dropped one
}

TEST(ZvTextureManager, HandlesTasksInPushOrderAndDropsUnknownTypes)
{
    std::vector<std::string> log;
    auto clock = std::make_shared<FakeElement>(ZV_ELEMENT_CLOCK, 2, &log, "clock");
    auto ndi = std::make_shared<FakeElement>(ZV_ELEMENT_NDI, 2, &log, "ndi");
    auto video = std::make_shared<FakeElement>(ZV_ELEMENT_VIDEO, 2, &log, "video");
    ZvTextureManager &manager = ZvTextureManager::instance();
    manager.start();
    manager.push(task(clock, 4, 4, kRed));
    manager.push(task(video, 4, 4, kRed)); // not a picture-taking type
    manager.push(task(ndi, 4, 4, kRed));
    manager.push(task(clock, 4, 4, kRed, 5)); // no worker thread at that index
    manager.push(task(clock, 4, 4, kRed, 0, 7)); // unknown kind
    manager.push(task(clock, 4, 4, kBlue));
    ASSERT_TRUE(clock->ring(0).waitFor(2));
    manager.stop();
    EXPECT_EQ(log, (std::vector<std::string>{"clock0", "ndi0", "clock0"}));
    EXPECT_EQ(video->ring(0).published(), 0);
}

TEST(ZvTextureManager, ATaskThatThrowsIsReportedAndTheThreadGoesOn)
{
    // An owner whose rings cannot be reached: its task fails on the texture thread.
    class BrokenElement : public ZvElement, public ZvTextureRingOwner
    {
    public:
        BrokenElement() : ZvElement(ZV_ELEMENT_CAPTION) {}
        ZvTextureRing *textureRing(int) override { throw std::runtime_error("ring gone"); }
    };
    auto broken = std::make_shared<BrokenElement>();
    auto clock = std::make_shared<FakeElement>(ZV_ELEMENT_CLOCK, 2);
    ZvTextureManager &manager = ZvTextureManager::instance();
    manager.start();
    manager.push(task(broken, 4, 4, kRed));
    manager.push(task(clock, 4, 4, kBlue));
    ASSERT_TRUE(clock->ring(0).waitFor(1));
    EXPECT_TRUE(manager.isRunning());
    manager.stop();
}

TEST(ZvTextureManager, ImageElementsGetKeyedTextures)
{
    auto image = std::make_shared<FakeElement>(ZV_ELEMENT_IMAGE, 2);
    auto excel = std::make_shared<FakeElement>(ZV_ELEMENT_EXCEL, 3);
    ZvTextureManager &manager = ZvTextureManager::instance();
    manager.start();
    manager.push(task(image, 16, 8, kRed));
    manager.push(task(image, 16, 8, kBlue, 0, 0)); // a fresh texture for the image thread
    manager.push(task(excel, 4, 4, kRed));
    manager.push(task(excel, 4, 4, kRed));
    manager.push(task(excel, 4, 4, kRed));
    manager.push(task(excel, 4, 4, kBlue, 0, 0)); // kind 0 is for images only
    ASSERT_TRUE(image->ring(0).waitFor(2));
    ASSERT_TRUE(excel->ring(0).waitFor(3));
    manager.stop();

    EXPECT_TRUE(image->ring(0).front()->sharedHandle()->keyedMutex());
    ASSERT_TRUE(image->ring(0).pushed());
    EXPECT_TRUE(image->ring(0).pushed()->sharedHandle()->keyedMutex());
    EXPECT_NE(image->ring(0).pushed(), image->ring(0).front());
    // Three tasks filled the three slots in turn.
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(excel->ring(0).slot(i));
        EXPECT_FALSE(excel->ring(0).slot(i)->sharedHandle()->keyedMutex());
    }
    EXPECT_FALSE(excel->ring(0).pushed());

    ASSERT_TRUE(manager.device()->makeCurrent());
    EXPECT_EQ(centre(image->ring(0).front()).r, 255);
    EXPECT_EQ(centre(image->ring(0).pushed()).b, 255);
}

// A picture uploaded by the texture thread is drawn by a render loop on its own device.
TEST(ZvTextureManager, PublishedTexturesAreDrawnElsewhere)
{
    auto audio = std::make_shared<FakeElement>(ZV_ELEMENT_AUDIO, 2);
    ZvTextureManager &manager = ZvTextureManager::instance();
    manager.start();
    manager.push(task(audio, 32, 32, kBlue));
    ASSERT_TRUE(audio->ring(0).waitFor(1));
    OffscreenTarget t = makeTarget(8, 8);
    t.begin();
    drawTexture(t, *audio->ring(0).front(), ndcRect(-1, 1, 1, -1));
    EXPECT_EQ(t.at(t.read(), 4, 4).b, 255);
    manager.stop();
}

// Still pictures the texture thread uploads get their smaller levels there; a frame on
// another device that shows many of them shrunk shows each one's own picture. Each is of
// odd size, coloured in two opposite quarters, with a fine checkerboard in them: shown at a
// sixth of its size a level built from the wrong rows or columns moves or shears the
// quarters, and level 0 sampled alone shows the checkerboard's colour or black, not its
// mean.
TEST(ZvTextureManager, StillPicturesShrunkInOneFrameShowTheirOwnMean)
{
    const Bgra colours[] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                            {255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}};
    constexpr int kZones = 6, kColumns = 3, kRows = 2, kWidth = 63, kHeight = 45, kZoneSide = 10;
    const auto coloured = [](int x, int y, int w, int h) { return (x < w / 2) == (y < h / 2); };
    ZvTextureManager &manager = ZvTextureManager::instance();
    manager.start();
    std::vector<std::shared_ptr<FakeElement>> images;
    for (int i = 0; i < kZones; ++i) {
        auto image = std::make_shared<FakeElement>(ZV_ELEMENT_IMAGE, 2);
        auto pixels = std::make_shared<std::vector<uint8_t>>(solid(kWidth, kHeight, colours[i]));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!coloured(x, y, kWidth, kHeight) || (x + y) % 2)
                    std::fill_n(pixels->data() + (size_t(y) * kWidth + x) * 4, 3, uint8_t(0));
        auto t = std::make_shared<ZvTextureTask>(1, image, pixels->data(), kWidth, kHeight);
        t->pixelHolder = pixels;
        t->mipmapped = true;
        manager.push(t);
        images.push_back(image);
    }
    for (const auto &image : images) ASSERT_TRUE(image->ring(0).waitFor(1));

    OffscreenTarget t = makeTarget(kColumns * kZoneSide, kRows * kZoneSide);
    t.begin();
    for (int i = 0; i < kZones; ++i) {
        ZvD3DTexture &texture = *images[size_t(i)]->ring(0).front();
        EXPECT_GT(texture.levelCount(), 1);
        const double left = -1 + 2.0 * (i % kColumns) / kColumns, top = 1 - 2.0 * (i / kColumns) / kRows;
        const auto lock = texture.bindLocked(t.device()->device(), t.device()->context(), 0);
        t.device()->setMipFiltering(0, true);
        const float neutral[4] = {1, 0, 1, 1};
        t.data->m_PS_General->setConstants(0, neutral);
        drawBoundTextures(t, *t.data->m_PS_General,
                          ndcRect(left, top, left + 2.0 / kColumns, top - 2.0 / kRows));
        t.device()->setMipFiltering(0, false);
        if (lock) lock->ReleaseSync(0);
    }
    const auto pixels = t.read();
    // Pixels at least a pixel and a half from the zone's edges and the quarters' borders.
    const int inner[] = {1, 2, 3, 7, 8};
    for (int i = 0; i < kZones; ++i) {
        const int x0 = (i % kColumns) * kZoneSide, y0 = (i / kColumns) * kZoneSide;
        for (int dy : inner) {
            for (int dx : inner) {
                const bool lit = coloured(dx, dy, kZoneSide, kZoneSide);
                const uint8_t want[3] = {uint8_t(lit ? colours[i].b / 2 : 0), uint8_t(lit ? colours[i].g / 2 : 0),
                                         uint8_t(lit ? colours[i].r / 2 : 0)};
                const Bgra got = t.at(pixels, x0 + dx, y0 + dy);
                const uint8_t channels[3] = {got.b, got.g, got.r};
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(channels[c], want[c], 4) << "zone " << i << " at " << dx << ", " << dy << " channel " << c;
            }
        }
    }
    manager.stop();
}
