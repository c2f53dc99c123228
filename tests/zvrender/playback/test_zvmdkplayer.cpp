// ZvMDKPlayer on generated media with a real video element: play states, stop states,
// loops counted, position in real time, seeks through the loop arithmetic, refused
// files, the decoder list and its fallback.
#include "support/media/mediafixtures.h"
#include "playertestsupport.h"
#include "support/manualclock.h"
#include "support/media/playerdrive.h"
#include "support/testenvironment.h"

#include "zvrender/elements/zvvideoelement.h"
#include "zvrender/foundation/engineconfig.h"
#include "zvrender/foundation/threadhandle.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/media/zvavplayer.h"
#include "zvrender/playback/mdkplayercontrol.h"
#include "zvrender/playback/zvmdkplayer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using playertest::waitFor;

namespace {

struct Rig
{
    std::shared_ptr<ZvVideoElement> element;
    std::shared_ptr<ZvMDKPlayer> player;
};

Rig makeRig(const QString &clip, int width, int height, int totalMs, int index = 0)
{
    Rig r;
    r.element = playertest::videoElement(clip.toStdWString(), width, height, totalMs);
    r.player = std::make_shared<ZvMDKPlayer>(L"", index);
    r.player->setElement(r.element);
    r.player->init(r.element, clip.toStdWString());
    return r;
}

TEST(MDKPlayerControl, DecoderListNamesTheSettingsDecoderOnTheAdapter)
{
    struct Case
    {
        int index;
        const char *first;
    } cases[] = {{3, "CUDA:hwdevice=2"}, {1, "D3D11:adapter=2"}, {0, "MFT:d3d = 11:adapter=2"}, {5, "FFmpeg:adapter=2"}};
    for (const Case &c : cases) {
        const std::vector<std::string> list = MDKPlayerControl::decoderList(c.index, 2);
        EXPECT_EQ(list, (std::vector<std::string>{c.first, "FFmpeg", "dav1d"}));
    }
}

// The last owner of a control may be its own state report, on one of the player's threads
// (an element that goes as its medium ends or fails): the control and its player end
// there without anything touching what went.
TEST(MDKPlayerControl, LetGoByItsOwnStateReportItEndsWithoutTouchingWhatWent)
{
    testenv::TempDir dir;
    struct Case
    {
        const char *name;
        QString file;
    } cases[] = {{"a medium that plays to its end", mediafix::toneFile(dir.path(), "m4a", 0.3)},
                 {"a medium that cannot be opened", dir.filePath("missing.m4a")}};
    // Shared with the callback, which may run once more after the test has moved on.
    struct Hold
    {
        std::mutex mutex;
        std::condition_variable done;
        std::shared_ptr<MDKPlayerControl> control;
        std::thread::id test = std::this_thread::get_id();
        bool testDone = false; // the test holds the control no more
        bool letGo = false;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto hold = std::make_shared<Hold>();
        hold->control = MDKPlayerControl::make(L"", 1, 1);
        std::shared_ptr<MDKPlayerControl> control = hold->control;
        control->setStateCallback([hold](int state) {
            if (state != ZvAVPlayer::Stopped || std::this_thread::get_id() == hold->test) return;
            std::shared_ptr<MDKPlayerControl> last;
            {
                std::unique_lock<std::mutex> lock(hold->mutex);
                hold->done.wait_for(lock, std::chrono::seconds(60), [&] { return hold->testDone; });
                last.swap(hold->control);
            }
            last.reset(); // the control and its player go here, on the player's thread
            std::lock_guard<std::mutex> lock(hold->mutex);
            hold->letGo = true;
            hold->done.notify_all();
        });
        ASSERT_TRUE(control->open(c.file.toStdString()));
        control->play();
        control.reset();
        std::unique_lock<std::mutex> lock(hold->mutex);
        hold->testDone = true;
        hold->done.notify_all();
        ASSERT_TRUE(hold->done.wait_for(lock, std::chrono::seconds(60), [&] { return hold->letGo; }));
    }
    // The player ends on a thread of its own: anything of it used after it went shows here.
    ThreadHandle::joinLetGoThreads();
}

TEST(ZvMDKPlayer, OpenResumePauseStopSetTheElementStates)
{
    testenv::TempDir dir;
    const QString clip = mediafix::redClip(dir.path(), 2.0);
    Rig r = makeRig(clip, 320, 240, 2000);
    ASSERT_TRUE(r.player->open(clip.toStdString()));
    EXPECT_EQ(r.element->getPlayState(0), 12);
    EXPECT_TRUE(r.player->Resume());
    // Resume answers for a medium still loading toward playing; playing follows.
    EXPECT_TRUE(waitFor([&] { return r.player->isPlaying(); }));
    ASSERT_TRUE(waitFor([&] { return r.player->decodedFrames() > 3; }));
    EXPECT_TRUE(r.player->pause());
    EXPECT_EQ(r.element->getPlayState(0), 13);
    EXPECT_FALSE(r.player->pause()) << "already paused";
    EXPECT_TRUE(r.player->Resume());
    EXPECT_EQ(r.element->getPlayState(0), 12);

    EXPECT_TRUE(r.player->stop(false, false));
    EXPECT_EQ(r.element->getPlayState(0), 10);
    EXPECT_EQ(r.element->getOpenState(0), 22);
    EXPECT_TRUE(r.player->control()) << "the decoder is kept";
    ASSERT_TRUE(r.player->open(clip.toStdString()));
    EXPECT_TRUE(r.player->Resume());
    EXPECT_TRUE(r.player->stop(true, true));
    EXPECT_EQ(r.element->getPlayState(0), 10);
    EXPECT_EQ(r.element->getOpenState(0), 20);
    EXPECT_FALSE(r.player->control()) << "released";
    // Without a control.
    EXPECT_FALSE(r.player->pause());
    EXPECT_FALSE(r.player->stop(true, false));
    EXPECT_FALSE(r.player->Resume());
    EXPECT_FALSE(r.player->setLoop(1));
    EXPECT_FALSE(r.player->setRotation(90));
    EXPECT_EQ(r.player->frameFormat(), 0);
}

TEST(ZvMDKPlayer, CountsLoopsAndFollowsRealTime)
{
    testenv::TempDir dir;
    // The second clip's sound ends halfway through its pictures: the loops once ran on
    // from its end to the next loop's sound and dropped the pictures between, three
    // loops in 0.7 s.
    const QString shortSound = dir.filePath(QStringLiteral("short-sound.mp4"));
    ASSERT_TRUE(mediafix::ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=320x240:r=25:d=0.4", "-f", "lavfi", "-i",
                                  "sine=frequency=440:sample_rate=48000:duration=0.2", "-c:v", "libx264", "-preset",
                                  "ultrafast", "-pix_fmt", "yuv420p", "-g", "25", "-c:a", "aac", "-ac", "2"},
                                 shortSound));
    for (const QString &clip : {mediafix::redClip(dir.path(), 0.4), shortSound}) {
        SCOPED_TRACE(clip.toStdString());
        Rig r = makeRig(clip, 320, 240, 400);
        // The test moves the player's time: the loops are counted in the time the player
        // plays by, however slowly the machine runs.
        const auto clock = std::make_shared<ManualClock>();
        r.player->control()->player()->setClock(clock);
        ASSERT_TRUE(r.player->open(clip.toStdString()));
        EXPECT_TRUE(r.player->loopForever());
        const int64_t startUs = clock->nowUs();
        ASSERT_TRUE(r.player->Resume());
        ASSERT_TRUE(mediafix::drivePlayer(*r.player->control()->player(), *clock, std::chrono::seconds(5),
                                          [&] { return r.player->completedLoops() >= 3; }));
        ASSERT_GE(r.player->completedLoops(), 3);
        const double seconds = double(clock->nowUs() - startUs) / 1e6;
        EXPECT_GT(seconds, 1.1) << "three loops of 0.4 s take 1.2 s";
        EXPECT_LT(seconds, 2.5);
        EXPECT_EQ(r.element->getPlayState(0), 12) << "looping never stops the player";
        EXPECT_GE(r.player->position(), 0);
        EXPECT_LE(r.player->position(), 440);
    }
}

TEST(ZvMDKPlayer, SeekCountsWholeLoopsAndSeeksWithinOne)
{
    testenv::TempDir dir;
    const QString clip = mediafix::counterClip(dir.path());
    Rig r = makeRig(clip, 64, 64, 10000);
    // The test moves the player's time: where the seek lands is read before much of it has
    // played, however slowly the machine runs.
    const auto clock = std::make_shared<ManualClock>();
    r.player->control()->player()->setClock(clock);
    ASSERT_TRUE(r.player->open(clip.toStdString()));
    ASSERT_TRUE(r.player->Resume());
    ASSERT_TRUE(mediafix::drivePlayer(*r.player->control()->player(), *clock, std::chrono::seconds(2),
                                      [&] { return r.player->decodedFrames() > 2; }));
    ASSERT_GT(r.player->decodedFrames(), 2);
    ASSERT_TRUE(r.player->seek(25000));
    EXPECT_EQ(r.player->completedLoops(), 2);
    ASSERT_TRUE(mediafix::drivePlayer(*r.player->control()->player(), *clock, std::chrono::seconds(2),
                                      [&] { return r.player->position() >= 5000; }));
    ASSERT_GE(r.player->position(), 5000);
    EXPECT_LT(r.player->position(), 5600);
    // A medium without a length seeks without counting loops.
    r.element->setTotalTime(0);
    r.player->setCompletedLoops(7);
    EXPECT_TRUE(r.player->seek(3000));
    EXPECT_EQ(r.player->completedLoops(), 7);
    r.player->stop(true, true);
}

TEST(ZvMDKPlayer, InitKeepsTheDecoderOfPlaybackInProgress)
{
    testenv::TempDir dir;
    const QString clip = mediafix::redClip(dir.path());
    Rig r = makeRig(clip, 320, 240, 1000);
    const auto control = r.player->control();
    r.player->setPosition(1500);
    EXPECT_FALSE(r.player->init(r.element, clip.toStdWString()));
    EXPECT_EQ(r.player->control(), control);
    r.player->setPosition(0);
    EXPECT_TRUE(r.player->init(r.element, clip.toStdWString()));
    EXPECT_NE(r.player->control(), control);
}

TEST(ZvMDKPlayer, RefusedFilesEndStoppedWithoutCrashing)
{
    testenv::TempDir dir;
    const QString good = mediafix::redClip(dir.path());
    for (const QString &file : {dir.filePath("missing.mp4"), mediafix::truncatedCopy(good, dir.path(), 3000),
                                mediafix::garbageFile(dir.path())}) {
        Rig r = makeRig(file, 320, 240, 1000);
        EXPECT_TRUE(r.player->open(file.toStdString())) << "the medium loads in the background";
        EXPECT_FALSE(r.player->Resume()) << file.toStdString();
        EXPECT_TRUE(waitFor([&] { return r.element->getPlayState(0) == 10; })) << file.toStdString();
        EXPECT_EQ(r.player->decodedFrames(), 0);
        EXPECT_FALSE(r.player->isPlaying());
        r.player->stop(true, true);
    }
    // Element gone: open, stop, seek and draw refuse.
    Rig r = makeRig(good, 320, 240, 1000);
    r.element.reset();
    EXPECT_FALSE(r.player->open(good.toStdString()));
    EXPECT_FALSE(r.player->stop(true, true));
    EXPECT_FALSE(r.player->seek(100));
}

TEST(ZvMDKPlayer, HardwareDecoderThatCannotOpenFallsBackWithALogLine)
{
    testenv::TempDir dir;
    InitWorkspaceFolders(dir.widePath("bin") + L"/", dir.widePath("data") + L"/");
    const QString clip = mediafix::redClip(dir.path());
    EngineConfig::instance().decoderListIndex = 1; // "D3D11": VAAPI here
    Rig r = makeRig(clip, 320, 240, 1000);
    ASSERT_TRUE(r.player->open(clip.toStdString()));
    ASSERT_TRUE(r.player->Resume());
    ASSERT_TRUE(waitFor([&] { return r.player->decodedFrames() > 2; })) << "software decoding plays the file";
    QByteArray log;
    for (const QString &name : QDir(dir.filePath("data/log")).entryList(QDir::Files))
        log += testenv::readFile(dir.filePath("data/log/" + name));
    if (QFile::exists("/dev/dri/renderD128")) GTEST_SKIP() << "this machine has a VAAPI device";
    EXPECT_TRUE(log.contains("D3D11")) << log.toStdString();
    EXPECT_TRUE(log.contains("cannot be opened")) << log.toStdString();
    r.player->stop(true, true);
}

} // namespace
