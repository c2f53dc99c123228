// The texture thread: tasks become textures in the posting thread's ring, in order; tasks
// before start and after stop are dropped.
#include "rendertestsupport.h"

#include "zvrender/element/zvelement.h"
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
