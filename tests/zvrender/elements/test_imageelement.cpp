// The image element playing: worker threads, the frame clock through scene passes, the
// texture thread and drawing through the element's render into an off-screen target.
#include "support/gpu/rendertestsupport.h"
#include "support/imaging/imagetestsupport.h"
#include "support/manualclock.h"
#include "support/testenvironment.h"

#include "zvrender/element/elementfactory.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/elements/zvimageelement.h"
#include "zvrender/elements/zvimagethread.h"
#include "zvrender/elements/zvpreviewproducer.h"
#include "zvrender/foundation/debuglog.h"
#include "zvrender/foundation/enginehooks.h"
#include "zvrender/foundation/picturesizelimit.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/gpu/zvtexturemanager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <thread>

using namespace imagetest;
using namespace rendertest;

namespace {

using testenv::threadCpuMs;
using testenv::waitUntil;

std::shared_ptr<ZvImageElement> makeElement(const QString &path, int width, int height, int frames = 1)
{
    auto element = std::make_shared<ZvImageElement>(path.toStdWString(), width, height, frames);
    element->init();
    return element;
}

// One scene pass on one canvas: the flag cleared, then every zone's beginPlay.
void scenePass(ZvElement &element, int index, int zones = 1)
{
    element.setStarted(false, index);
    for (int i = 0; i < zones; ++i) element.beginPlay(index);
}

struct Drawn
{
    bool rendered = false;
    Bgra centre;
};

// Clears the target to background and draws the element into the whole of it (the
// zone's colour values neutral); what the element's render answers.
bool renderWhole(OffscreenTarget &target, ZvImageElement &element, int index, int transparency = 100,
                 uint32_t background = 0x000000)
{
    target.begin(background);
    auto quad = std::make_shared<ZvD3DBuffer>();
    std::vector<float> vertices = {-1, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, -1, -1, 0, 1, 0, 1, 1, -1, 0, 1, 1, 1};
    EXPECT_TRUE(quad->create(target.device(), vertices.data(), 24, 4));
    return element.render(quad, std::shared_ptr<ZvD3DData>(target.data.get(), [](ZvD3DData *) {}), index,
                          transparency, 50, 50, 50);
}

// Draws the element into the whole target and reads the centre pixel back.
Drawn drawElement(OffscreenTarget &target, ZvImageElement &element, int index, int transparency = 100)
{
    Drawn drawn;
    drawn.rendered = renderWhole(target, element, index, transparency);
    const auto pixels = target.read();
    drawn.centre = target.at(pixels, target.width / 2, target.height / 2);
    return drawn;
}

bool isColour(Bgra pixel, int r, int g, int b)
{
    const auto near = [](int a, int e) { return std::abs(a - e) < 60; };
    return near(pixel.r, r) && near(pixel.g, g) && near(pixel.b, b);
}

// Draws until the centre shows the colour (the texture thread publishes on its own time).
bool waitForColour(OffscreenTarget &target, ZvImageElement &element, int index, int r, int g, int b)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        const Drawn drawn = drawElement(target, element, index);
        if (drawn.rendered && isColour(drawn.centre, r, g, b)) return true;
        QThread::msleep(5);
    }
    return false;
}

class ImageElementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZvTextureManager::instance().start();
        ASSERT_TRUE(ZvTextureManager::instance().isRunning());
    }
    testenv::TempDir dir;
};

} // namespace

TEST_F(ImageElementTest, AnimatedPictureShowsTheFrameOfTheChosenTime)
{
    const QString gif = dir.filePath("rgb.gif");
    ASSERT_TRUE(makeColourGif(gif, {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}}, 64, 48, 10));
    auto element = makeElement(gif, 64, 48, 3);
    OffscreenTarget target = makeTarget(64, 48);

    EXPECT_FALSE(drawElement(target, *element, 0).rendered); // stopped: nothing
    element->play(0);
    EXPECT_EQ(element->getPlayState(0), 12);
    EXPECT_TRUE(element->isPlaying(0));
    ASSERT_TRUE(waitForColour(target, *element, 0, 255, 0, 0));
    ASSERT_TRUE(waitUntil([&] { return element->thread(0)->cycleLength() == 300; }));
    EXPECT_EQ(element->getDuration(0), 300);
    // Frames that change get no smaller levels: building them per frame costs more than it saves.
    EXPECT_EQ(element->thread(0)->frontTexture()->levelCount(), 1);

    const struct
    {
        int ms, r, g, b;
    } times[] = {{150, 0, 255, 0}, {250, 0, 0, 255}, {50, 255, 0, 0}, {120, 0, 255, 0}};
    for (const auto &t : times) {
        element->seek(0, t.ms);
        EXPECT_EQ(element->getPosition(0), t.ms);
        EXPECT_TRUE(waitForColour(target, *element, 0, t.r, t.g, t.b)) << "at " << t.ms << " ms";
    }
    // Seeking within the frame shown requests nothing.
    const int requested = element->thread(0)->requestedCount();
    element->seek(0, 190);
    EXPECT_EQ(element->thread(0)->requestedCount(), requested);

    // Zone transparency 50 halves the alpha written into the target.
    target.begin(0);
    const Drawn half = drawElement(target, *element, 0, 50);
    EXPECT_TRUE(half.rendered);

    // Playing on, the frames follow one another through scene passes.
    std::set<int> seen;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000 && seen.size() < 3) {
        scenePass(*element, 0);
        const Drawn drawn = drawElement(target, *element, 0);
        seen.insert(drawn.centre.r > 128 ? 0 : drawn.centre.g > 128 ? 1 : 2);
        QThread::msleep(10);
    }
    EXPECT_EQ(seen.size(), 3u);

    element->pause(0);
    EXPECT_EQ(element->getPlayState(0), 13);
    EXPECT_FALSE(element->isPlaying(0));
    element->stop(0, true, false);
    EXPECT_EQ(element->getPlayState(0), 10);
    EXPECT_EQ(element->getPosition(0), 0);
    EXPECT_FALSE(drawElement(target, *element, 0).rendered);
}

TEST_F(ImageElementTest, OneAdvancePerScenePassWhateverTheZones)
{
    const QString gif = dir.filePath("rgb.gif");
    ASSERT_TRUE(makeColourGif(gif, {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}}, 32, 24, 10));
    auto element = makeElement(gif, 32, 24, 3);
    element->play(1);
    auto thread = element->thread(1);
    ASSERT_TRUE(waitUntil([&] { return thread->producedCount() >= 1 && thread->cycleLength() == 300; }));

    // The worker's clock moves only when the test says, so a loaded machine sees the same times.
    const auto clock = std::make_shared<ManualClock>();
    thread->setClock(clock);
    scenePass(*element, 1);
    const int after = element->getPosition(1);
    clock->advance(std::chrono::milliseconds(40));
    element->beginPlay(1); // a second zone in the same pass
    EXPECT_EQ(element->getPosition(1), after);
    EXPECT_TRUE(element->playSettings(1)->started.load());
    scenePass(*element, 1, 2);
    // The next pass advances by the time between the passes, within the 300 ms cycle.
    EXPECT_EQ((element->getPosition(1) - after + 300) % 300, 40);
    EXPECT_EQ(element->getPosition(0), 0);          // the other canvas is untouched
}

TEST_F(ImageElementTest, StillPictureIsHandedOverOnceAndTheWorkerSleeps)
{
    const QString png = dir.filePath("still.png");
    ASSERT_TRUE(makeSolidPng(png, 40, 30, 0xFF00FF00));
    auto element = makeElement(png, 40, 30);
    OffscreenTarget target = makeTarget(40, 30);
    element->play(0);
    ASSERT_TRUE(waitForColour(target, *element, 0, 0, 255, 0));
    auto thread = element->thread(0);
    EXPECT_EQ(thread->cycleLength(), 60000);
    EXPECT_EQ(element->getDuration(0), 60000);
    for (int i = 0; i < 20; ++i) scenePass(*element, 0);
    EXPECT_EQ(thread->postedCount(), 1);

    // While nothing is due the worker blocks: its processor time stays near zero.
    const pthread_t handle = thread->nativeHandle();
    const double before = threadCpuMs(handle);
    ASSERT_GE(before, 0);
    for (int i = 0; i < 50; ++i) {
        scenePass(*element, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    element->pause(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    element->stop(0, false, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(threadCpuMs(handle) - before, 150.0); // a spinning worker would use ~800 ms

    // Stopped with the counters kept, started again: reloaded, handed over again.
    element->play(0);
    EXPECT_TRUE(waitUntil([&] { return thread->postedCount() == 2; }));
    EXPECT_TRUE(waitForColour(target, *element, 0, 0, 255, 0));
}

// A picture whose pixels are all opaque is marked so once, on its worker, and drawn at
// full alpha without blending: it covers what lies under it as a blended draw would. A
// translucent picture, or an opaque one in a translucent element, still lets it show.
TEST_F(ImageElementTest, OpaquePictureCoversAndTranslucentPictureBlends)
{
    struct Case
    {
        const char *name;
        unsigned argb;
        int elementTransparency;
        bool opaque;
        bool greenShows;
    };
    const Case cases[] = {
        {"opaque picture", 0xFF0000FF, 100, true, false},
        {"opaque picture, element 50 % transparent", 0xFF0000FF, 50, true, true},
        {"translucent picture", 0x800000FF, 100, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString png = dir.filePath(QString("cover%1.png").arg(c.argb, 0, 16));
        ASSERT_TRUE(makeSolidPng(png, 40, 30, c.argb));
        auto element = makeElement(png, 40, 30);
        element->playSettings(0)->transparency.store(c.elementTransparency);
        OffscreenTarget target = makeTarget(40, 30);
        element->play(0);
        const auto thread = element->thread(0);
        ASSERT_TRUE(waitUntil([&] { return thread->frontTexture() != nullptr; }));
        EXPECT_EQ(thread->frontTexture()->isOpaque(), c.opaque);
        ASSERT_TRUE(renderWhole(target, *element, 0, 100, 0x00FF00));
        // Blending is back on for the draws that follow: a red square of alpha 0 changes nothing.
        drawColour(target, ndcRect(-1, 1, 1, -1), 1, 0, 0, 0);
        const Bgra centre = target.at(target.read(), 20, 15);
        if (c.greenShows) {
            EXPECT_GT(centre.g, 60) << "the green under the picture";
            EXPECT_GT(centre.b, 60) << "the blue picture";
        } else {
            EXPECT_EQ(centre.b, 255);
            EXPECT_EQ(centre.g, 0);
        }
        EXPECT_EQ(centre.r, 0);
    }
}

// A still picture shown at a third of its size is sampled from its smaller levels: a
// checkerboard of single black and white pixels reads mid-grey, where sampling the full
// picture alone would pick every third pixel and show a coarse checkerboard instead.
TEST_F(ImageElementTest, StillPictureShownSmallerIsSampledFromItsSmallerLevels)
{
    constexpr int kWidth = 192, kHeight = 108;
    QImage board(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) board.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
    const QString png = dir.filePath("board.png");
    ASSERT_TRUE(board.save(png, "PNG"));
    auto element = makeElement(png, kWidth, kHeight);
    OffscreenTarget target = makeTarget(kWidth / 3, kHeight / 3);
    element->play(0);
    const auto thread = element->thread(0);
    ASSERT_TRUE(waitUntil([&] { return thread->frontTexture() != nullptr; }));
    EXPECT_GT(thread->frontTexture()->levelCount(), 1);
    ASSERT_TRUE(renderWhole(target, *element, 0));
    const auto pixels = target.read();
    int darkest = 255, lightest = 0;
    for (int y = 1; y < target.height - 1; ++y) {
        for (int x = 1; x < target.width - 1; ++x) {
            const Bgra p = target.at(pixels, x, y);
            darkest = std::min<int>(darkest, p.g);
            lightest = std::max<int>(lightest, p.g);
        }
    }
    EXPECT_GT(darkest, 96);
    EXPECT_LT(lightest, 160);
}

TEST_F(ImageElementTest, BrokenFilesAndSizeChangesNeverEndTheProcess)
{
    OffscreenTarget target = makeTarget(32, 24);
    const QString whole = dir.filePath("whole.gif");
    ASSERT_TRUE(makeTestGif(whole, 12, 64, 48, 25));
    const QByteArray bytes = testenv::readFile(whole);
    ASSERT_TRUE(testenv::writeFile(dir.filePath("cut.gif"), bytes.left(bytes.size() / 2)));
    ASSERT_TRUE(testenv::writeFile(dir.filePath("garbage.gif"), QByteArray("GIF89a") + QByteArray(500, '\x7f')));
    ASSERT_TRUE(makeFramelessGif(dir.filePath("empty.gif")));

    for (const QString name : {"cut.gif", "garbage.gif", "empty.gif", "missing.gif"}) {
        auto element = makeElement(dir.filePath(name), 64, 48, 12);
        element->play(0);
        for (int i = 0; i < 30; ++i) {
            scenePass(*element, 0);
            drawElement(target, *element, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        element->seek(0, 200);
        element->stop(0, true, false);
        element->play(0);
    }

    // Sizes beyond the largest texture, as a project file may claim, are unreadable: no
    // buffer is sized from them and no picture is handed over.
    const QString small = dir.filePath("small.png");
    ASSERT_TRUE(makeSolidPng(small, 8, 8, 0xFF00FF00));
    for (const auto &[w, h] : {std::pair{2147483647, 2147483647}, std::pair{maxPictureSide() + 1, 8}}) {
        auto huge = makeElement(small, w, h);
        auto control = makeElement(small, 8, 8);
        huge->play(0);
        control->play(0);
        ASSERT_TRUE(waitUntil([&] {
            scenePass(*huge, 0);
            scenePass(*control, 0);
            return control->thread(0)->postedCount() >= 1 && huge->hasFrame(0); // both workers went through
        }));
        EXPECT_EQ(huge->thread(0)->postedCount(), 0) << w << " x " << h;
    }

    // The element says 32 x 24, the file holds 64 x 48: the frames are scaled to the
    // element's size. Then the file is replaced by one of another size.
    const QString png = dir.filePath("changing.png");
    ASSERT_TRUE(makeSolidPng(png, 64, 48, 0xFFFF0000));
    auto element = makeElement(png, 32, 24);
    element->play(0);
    ASSERT_TRUE(waitForColour(target, *element, 0, 255, 0, 0));
    EXPECT_EQ(element->thread(0)->frontTexture()->width(), 32);
    element->stop(0, true, false);
    ASSERT_TRUE(QFile::remove(png));
    // The worker wakes to the stop while the file is missing; it waits for the next start.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(makeSolidPng(png, 7, 300, 0xFF0000FF));
    element->play(0);
    EXPECT_TRUE(waitForColour(target, *element, 0, 0, 0, 255));
    EXPECT_EQ(element->thread(0)->frontTexture()->height(), 24);

    // An element without a size shows the frames at their own size.
    auto unsized = makeElement(png, 0, 0);
    unsized->play(1);
    ASSERT_TRUE(waitUntil([&] {
        const auto front = unsized->thread(1)->frontTexture();
        return front && front->width() == 7 && front->height() == 300;
    }));
}

TEST_F(ImageElementTest, DurationModeAndTheLastFrame)
{
    const QString gif = dir.filePath("rgb.gif");
    ASSERT_TRUE(makeColourGif(gif, {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}}, 32, 24, 10));
    auto element = makeElement(gif, 32, 24, 3);
    OffscreenTarget target = makeTarget(32, 24);
    auto base = element->playSettings(0);
    base->playMode.store(1);
    base->playDuration.store(5000);
    base->modeEnd.store(1);
    EXPECT_EQ(element->getDuration(0), 5000);
    element->play(0);
    ASSERT_TRUE(waitForColour(target, *element, 0, 255, 0, 0));
    element->seek(0, 4990);
    EXPECT_FALSE(element->isFinished(0));
    element->seek(0, 5000);
    EXPECT_TRUE(element->isFinished(0));
    scenePass(*element, 0);
    EXPECT_FALSE(element->beginPlay(0));
    // Stopped by the end rule with "last frame": the picture stays drawn.
    element->setPlayState(10, 0);
    EXPECT_TRUE(drawElement(target, *element, 0).rendered);
    base->modeEnd.store(0);
    EXPECT_FALSE(drawElement(target, *element, 0).rendered);

    // An entry transition still running: nothing drawn, but reported as drawn.
    base->modeEnd.store(1);
    base->entryDurtion.store(500);
    target.begin(0x000000);
    const Drawn hidden = drawElement(target, *element, 0);
    EXPECT_TRUE(hidden.rendered);
    EXPECT_EQ(hidden.centre.r, 0);
}

TEST_F(ImageElementTest, HandOverFromThePreCompilationCanvas)
{
    const QString gif = dir.filePath("rgb.gif");
    ASSERT_TRUE(makeColourGif(gif, {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}}, 32, 24, 10));
    auto element = makeElement(gif, 32, 24, 3);
    element->play(1);
    ASSERT_TRUE(waitUntil([&] { return element->thread(1)->cycleLength() == 300; }));
    element->seek(1, 250);
    element->playSettings(1)->playMode.store(2);
    element->syncPlaySettings();
    EXPECT_EQ(element->playSettings(0)->playMode.load(), 2);
    EXPECT_EQ(element->getPosition(0), 250);
    EXPECT_EQ(element->thread(0)->frameIndex(), 2);
}

TEST_F(ImageElementTest, ThumbnailAndPreviewOfLargePictures)
{
    InitWorkspaceFolders(dir.widePath("program") + L"/", dir.widePath("data") + L"/");
    installEngineHooks();
    const QString png = dir.filePath("large.png");
    ASSERT_TRUE(makeSolidPng(png, 64, 36, 0xFF336699));

    auto small = makeElement(png, 3840, 2159);
    small->makePreview();
    EXPECT_TRUE(small->previewThumb().empty());

    auto large = makeElement(png, 3840, 2160);
    large->makeThumbnail();
    EXPECT_EQ(large->thumb(), dataRoot() + L"thumbnail/" + large->guid() + L".jpg");
    EXPECT_TRUE(QFile::exists(QString::fromStdWString(large->thumb())));
    large->makePreview();
    EXPECT_EQ(large->previewThumb(), dataRoot() + L"preview/" + large->guid() + L".png");
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(QString::fromStdWString(large->previewThumb())); }));

    // Paths read from a project file are shown when they exist, never written to: the
    // element makes its own pictures instead.
    const QString outside = dir.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    auto named = makeElement(png, 3840, 2160);
    named->setThumb((outside + "/t.jpg").toStdWString());
    named->setPreviewThumb((outside + "/p.png").toStdWString());
    named->makeThumbnail();
    named->makePreview();
    EXPECT_EQ(named->thumb(), dataRoot() + L"thumbnail/" + named->guid() + L".jpg");
    EXPECT_EQ(named->previewThumb(), dataRoot() + L"preview/" + named->guid() + L".png");
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(QString::fromStdWString(named->previewThumb())); }));
    EXPECT_TRUE(QDir(outside).isEmpty()) << "nothing written where the file pointed";

    auto shown = makeElement(png, 3840, 2160);
    shown->setThumb(png.toStdWString());
    shown->makeThumbnail();
    EXPECT_EQ(shown->thumb(), png.toStdWString()) << "an existing picture is kept";
    EXPECT_FALSE(QFile::exists(QString::fromStdWString(dataRoot() + L"thumbnail/" + shown->guid() + L".jpg")));
}

namespace {

// Standard output and standard error go to a file while this lives; text() restores
// them and answers what was written.
class TerminalCapture
{
public:
    explicit TerminalCapture(const QString &path) : m_path(path)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        m_savedOut = ::dup(1);
        m_savedErr = ::dup(2);
        const int file = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 1);
        ::dup2(file, 2);
        ::close(file);
    }
    ~TerminalCapture() { restore(); }
    QByteArray text()
    {
        restore();
        return testenv::readFile(m_path);
    }

private:
    void restore()
    {
        if (m_savedOut < 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_savedOut, 1);
        ::dup2(m_savedErr, 2);
        ::close(m_savedOut);
        ::close(m_savedErr);
        m_savedOut = m_savedErr = -1;
    }

    QString m_path;
    int m_savedOut = -1;
    int m_savedErr = -1;
};

// Every line of the day's debug log files below root.
QByteArray debugLogText(const QString &root)
{
    QByteArray text;
    for (const QFileInfo &file : QDir(root + "/log").entryInfoList(QDir::Files)) text += testenv::readFile(file.filePath());
    return text;
}

} // namespace

// A show of thousands of pictures keeps its terminal readable: what the picture workers
// report about each picture (a worker starting, a picture handed over, a file measured)
// goes to the day's debug log, once a picture, never once a frame of an animated one.
TEST_F(ImageElementTest, PictureWorkersReportToTheDebugLogNotToTheTerminal)
{
    const QString png = dir.filePath("still.png");
    const QString gif = dir.filePath("moving.gif");
    ASSERT_TRUE(makeSolidPng(png, 40, 30, 0xFF00FF00));
    ASSERT_TRUE(makeColourGif(gif, {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}}, 40, 30, 20));
    installEngineHooks(); // the library's way from a file measures the picture through them
    QDir().mkpath(dir.filePath("root/log"));
    setDebugLogRoot(dir.widePath("root") + L"/");

    int gifFrames = 0;
    TerminalCapture terminal(dir.filePath("terminal.txt"));
    {
        std::vector<std::shared_ptr<ZvImageElement>> elements;
        for (const QString &path : {png, gif}) {
            elements.push_back(std::dynamic_pointer_cast<ZvImageElement>(GetImageInfomation(path.toStdWString())));
            if (!elements.back()) break;
            elements.back()->init();
            elements.back()->play(0);
        }
        if (elements.size() == 2 && elements[1]) {
            waitUntil([&] { return elements[0]->thread(0)->postedCount() >= 1; });
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 20000 && elements[1]->thread(0)->postedCount() < 4) {
                scenePass(*elements[1], 0);
                QThread::msleep(10);
            }
            gifFrames = elements[1]->thread(0)->postedCount();
        }
    }
    const QByteArray shown = terminal.text();
    setDebugLogRoot(L"");

    ASSERT_GE(gifFrames, 4) << "the animated picture played on";
    for (const char *line : {"LoadData() completed", "ElementThread", "GetImageInfomation"})
        EXPECT_FALSE(shown.contains(line)) << line << " reached the terminal:\n" << shown.toStdString();
    const QByteArray log = debugLogText(dir.filePath("root"));
    EXPECT_EQ(log.count("ZvImageThread::LoadData() completed!"), 2) << log.toStdString();
    EXPECT_EQ(log.count("GetImageInfomation time"), 2);
    EXPECT_EQ(log.count(" start..."), 2);
}
