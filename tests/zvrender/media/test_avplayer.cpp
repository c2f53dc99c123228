// The FFmpeg player on generated media: states, the audio clock, loops, seeking, frame
// layouts, resolution changes and refused files. No sound card is needed: without one the
// null sink consumes the sound in real time.
#include "support/media/mediafixtures.h"
#include "support/media/playerdrive.h"
#include "support/manualclock.h"
#include "support/testenvironment.h"

#include "zvrender/foundation/threadhandle.h"
#include "zvrender/media/zvavplayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What a player reported, collected from its threads.
struct Recorder
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> states;
    std::vector<uint32_t> statuses;
    std::vector<int64_t> loops;
    std::vector<int> lumas;        // centre luma of each frame
    std::vector<int> widths;
    std::vector<int> planeCounts;
    std::vector<double> timestamps;
    std::vector<int> serials;
    int audioFrames = 0;
    int firstU = -1, firstV = -1;

    void attach(ZvAVPlayer &player)
    {
        player.onStateChanged([this](ZvAVPlayer::State s) { add([&] { states.push_back(int(s)); }); });
        player.onMediaStatus([this](uint32_t s) {
            add([&] { statuses.push_back(s); });
            return true;
        });
        player.onLoop([this](int64_t n) { add([&] { loops.push_back(n); }); });
        player.onAudioFrame([this](const ZvAudioFrame &) { add([&] { ++audioFrames; }); });
        player.onVideoFrame([this](const ZvVideoFrame &f) {
            const int cx = f.width() / 2, cy = f.height() / 2;
            const int luma = f.plane(0) ? f.plane(0)[cy * f.lineSize(0) + cx] : -1;
            add([&] {
                lumas.push_back(luma);
                widths.push_back(f.width());
                planeCounts.push_back(f.planeCount());
                timestamps.push_back(f.timestamp());
                serials.push_back(f.serial());
                if (firstU < 0 && f.planeCount() == 3) {
                    firstU = f.plane(1)[(cy / 2) * f.lineSize(1) + cx / 2];
                    firstV = f.plane(2)[(cy / 2) * f.lineSize(2) + cx / 2];
                } else if (firstU < 0 && f.planeCount() == 2) {
                    firstU = f.plane(1)[(cy / 2) * f.lineSize(1) + (cx / 2) * 2];
                    firstV = f.plane(1)[(cy / 2) * f.lineSize(1) + (cx / 2) * 2 + 1];
                }
            });
        });
    }
    template <typename F> void add(F f)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            f();
        }
        changed.notify_all();
    }
    // Waits until pred holds (under the lock), at most seconds.
    template <typename P> bool waitUntil(P pred, double seconds = 60)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(int(seconds * 1000)), pred);
    }
    bool hasStatus(uint32_t flags)
    {
        for (uint32_t s : statuses)
            if ((s & flags) == flags) return true;
        return false;
    }
};

std::string utf8(const QString &s)
{
    return s.toStdString();
}

// Loads clip into player (reporting to r), and starts it when play is set.
void load(ZvAVPlayer &player, Recorder &r, const QString &clip, bool play)
{
    r.attach(player);
    player.setMedia(utf8(clip).c_str());
    player.prepare(0);
    if (play) player.set(ZvAVPlayer::Playing);
}

// Plays clip on the test's clock until three pictures are shown: the clock runs then.
void playUntilTheClockRuns(ZvAVPlayer &player, Recorder &r, const std::shared_ptr<ManualClock> &clock,
                           const QString &clip)
{
    player.setClock(clock);
    load(player, r, clip, true);
    ASSERT_TRUE(player.waitFor(ZvAVPlayer::Playing, 30000));
    const auto threeShown = [&] {
        std::lock_guard<std::mutex> lock(r.mutex);
        return r.lumas.size() >= 3;
    };
    ASSERT_TRUE(mediafix::drivePlayer(player, *clock, std::chrono::milliseconds(1000), threeShown));
    ASSERT_TRUE(threeShown());
}

// Plays clip as fast as it decodes ("video.sync" "none"); true once it reached its end.
bool playUnsyncedToEnd(ZvAVPlayer &player, Recorder &r, const QString &clip)
{
    player.setProperty("video.sync", "none");
    r.attach(player);
    player.setMedia(utf8(clip).c_str());
    player.set(ZvAVPlayer::Playing);
    return r.waitUntil([&] { return r.hasStatus(ZvAVPlayer::End); }, 60);
}

TEST(AVPlayer, PlaysRedPicturesWithSoundAndPreparesWithoutPlaying)
{
    testenv::TempDir dir;
    const QString clip = mediafix::redClip(dir.path());
    Recorder r; // outlives the player, whose threads report to it
    ZvAVPlayer player;
    load(player, r, clip, false);
    ASSERT_TRUE(r.waitUntil([&] { return r.hasStatus(ZvAVPlayer::Loaded | ZvAVPlayer::Prepared); }));
    // Prepared: the first picture is shown, the state stays stopped.
    ASSERT_TRUE(r.waitUntil([&] { return !r.lumas.empty(); }));
    EXPECT_EQ(player.state(), ZvAVPlayer::Stopped);
    EXPECT_EQ(player.mediaInfo().videoWidth, 320);
    EXPECT_EQ(player.mediaInfo().videoHeight, 240);
    EXPECT_TRUE(player.mediaInfo().hasAudio);

    player.set(ZvAVPlayer::Playing);
    EXPECT_TRUE(player.waitFor(ZvAVPlayer::Playing, 30000));
    ASSERT_TRUE(r.waitUntil([&] { return r.lumas.size() >= 10 && r.audioFrames > 5; }));
    std::lock_guard<std::mutex> lock(r.mutex);
    // Red in limited-range BT.601: Y 81, U 90, V 240.
    EXPECT_NEAR(r.lumas.front(), 81, 4);
    EXPECT_NEAR(r.firstU, 90, 4);
    EXPECT_NEAR(r.firstV, 240, 4);
    EXPECT_EQ(r.planeCounts.front(), 3);
}

TEST(AVPlayer, CountsThreeLoopsThenEnds)
{
    testenv::TempDir dir;
    const QString clip = mediafix::redClip(dir.path(), 0.4);
    Recorder r;
    ZvAVPlayer player;
    r.attach(player);
    player.setLoop(3);
    player.setMedia(utf8(clip).c_str());
    player.prepare(0);
    player.set(ZvAVPlayer::Playing);
    ASSERT_TRUE(r.waitUntil([&] { return r.hasStatus(ZvAVPlayer::End); }, 60));
    std::lock_guard<std::mutex> lock(r.mutex);
    EXPECT_EQ(r.loops, (std::vector<int64_t>{1, 2, 3}));
    ASSERT_FALSE(r.states.empty());
    EXPECT_EQ(r.states.back(), int(ZvAVPlayer::Stopped));
    // Four passes of ten pictures each (a late one may be dropped on a busy machine).
    EXPECT_GE(r.lumas.size(), 30u);
}

TEST(AVPlayer, LoopsWithoutEndKeepThePositionWithinTheLoop)
{
    testenv::TempDir dir;
    const QString clip = mediafix::redClip(dir.path(), 0.4);
    Recorder r;
    ZvAVPlayer player;
    r.attach(player);
    player.setLoop(-1);
    player.setMedia(utf8(clip).c_str());
    player.prepare(0);
    player.set(ZvAVPlayer::Playing);
    ASSERT_TRUE(r.waitUntil([&] { return r.loops.size() >= 2; }, 60));
    for (int i = 0; i < 20; ++i) {
        const int64_t p = player.position();
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 450);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    EXPECT_EQ(player.state(), ZvAVPlayer::Playing);
}

// The null sink plays the sound by the clock, and the position follows the sound. The
// test drives the clock, so the machine's speed does not matter.
TEST(AVPlayer, PositionFollowsRealTimeOnTheNullSink)
{
    testenv::TempDir dir;
    const QString clip = mediafix::counterClip(dir.path(), 5);
    Recorder r;
    ZvAVPlayer player;
    const auto clock = std::make_shared<ManualClock>();
    ASSERT_NO_FATAL_FAILURE(playUntilTheClockRuns(player, r, clock, clip));
    EXPECT_TRUE(player.isAudioDeviceNull());
    const int64_t p0 = player.position();
    ASSERT_TRUE(mediafix::drivePlayer(player, *clock, std::chrono::milliseconds(2000)));
    const int64_t p1 = player.position();
    // Neither ahead of the clock nor behind it, within one frame.
    EXPECT_NEAR(double(p1 - p0), 2000, 40);
    // The pictures keep up with the clock: the one shown matches the position.
    std::lock_guard<std::mutex> lock(r.mutex);
    EXPECT_NEAR(r.lumas.back(), double(p1) * 25 / 1000, 4);
}

// A new sound output (another card, another routing of the channels) starts with what
// the old one still held: the sound goes on where it was, and the clock that follows it
// does not leap, which would drop the pictures of the leap as late. The sound map of a
// zone is applied as its player starts, so this happens at nearly every start.
TEST(AVPlayer, ANewSoundOutputGoesOnWhereTheOldOneWas)
{
    testenv::TempDir dir;
    const QString clip = mediafix::counterClip(dir.path(), 5);
    Recorder r;
    ZvAVPlayer player;
    const auto clock = std::make_shared<ManualClock>();
    ASSERT_NO_FATAL_FAILURE(playUntilTheClockRuns(player, r, clock, clip));
    const float swapped[] = {0, 1, 1, 0};
    const struct Change
    {
        const char *name;
        std::function<void()> apply;
    } changes[] = {
        {"a card that is not there", [&] { player.setProperty("audio.device", "No such card"); }},
        {"the two channels swapped", [&] { player.setChannelMatrix(swapped, 2, 2); }},
        {"no card named again", [&] { player.setProperty("audio.device", ""); }},
        {"the channels as they come", [&] { player.setChannelMatrix(nullptr, 0, 0); }},
    };
    const int64_t p0 = player.position();
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        ASSERT_TRUE(mediafix::drivePlayer(player, *clock, std::chrono::milliseconds(200)));
    }
    const int64_t p1 = player.position();
    // The output held 40 ms or more at each change: a leap would show as 160 ms or more.
    EXPECT_NEAR(double(p1 - p0), 800, 25);
    EXPECT_EQ(player.droppedFrames(), 0);
    std::lock_guard<std::mutex> lock(r.mutex);
    EXPECT_NEAR(r.lumas.back(), double(p1) * 25 / 1000, 4);
}

// The clock and the sound wait until the pictures are ready: a start whose first picture
// takes long (a slow first texture upload, a decoder warming up) must not leave the
// pictures behind the sound, nor make the player drop them to catch up. The first
// picture's hand-over takes 400 ms of the player's clock, after play was asked for.
TEST(AVPlayer, PicturesKeepUpWithTheSoundAfterASlowStart)
{
    testenv::TempDir dir;
    const QString clip = mediafix::counterClip(dir.path(), 4);
    std::mutex mutex;
    std::condition_variable changed;
    bool firstStarted = false;
    bool playAsked = false;
    std::vector<int64_t> offsetsUs; // of the pictures presented while playing
    const auto clock = std::make_shared<ManualClock>();
    ZvAVPlayer player;
    player.setClock(clock);
    player.onVideoFrame([&](const ZvVideoFrame &) {
        std::unique_lock<std::mutex> lock(mutex);
        const bool first = !firstStarted;
        firstStarted = true;
        if (!first) offsetsUs.push_back(player.lastPresentOffsetUs());
        changed.notify_all();
        if (!first) return;
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return playAsked; });
        clock->advance(std::chrono::milliseconds(400));
    });
    player.setMedia(utf8(clip).c_str());
    player.prepare(0);
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return firstStarted; }));
    }
    player.set(ZvAVPlayer::Playing); // while the first picture is still being taken
    {
        std::lock_guard<std::mutex> lock(mutex);
        playAsked = true;
    }
    changed.notify_all();
    const auto enough = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return offsetsUs.size() >= 25;
    };
    ASSERT_TRUE(mediafix::drivePlayer(player, *clock, std::chrono::milliseconds(3000), enough));
    ASSERT_TRUE(enough());
    player.set(ZvAVPlayer::Stopped);
    EXPECT_EQ(player.droppedFrames(), 0);
    std::lock_guard<std::mutex> lock(mutex);
    // Generous: two and a half frames of 40 ms.
    for (size_t i = 0; i < offsetsUs.size(); ++i)
        EXPECT_LT(std::abs(offsetsUs[i]), 100000) << "picture " << i + 1;
}

TEST(AVPlayer, SeekLandsWithinOneFrameWhilePlayingAndPaused)
{
    testenv::TempDir dir;
    const QString clip = mediafix::counterClip(dir.path());
    Recorder r;
    ZvAVPlayer player;
    load(player, r, clip, true);
    ASSERT_TRUE(r.waitUntil([&] { return r.lumas.size() >= 3; }));

    struct Case
    {
        int ms;
        bool paused;
    };
    for (const Case c : {Case{7000, false}, Case{2480, false}, Case{5040, true}, Case{0, true}}) {
        if (c.paused) {
            player.set(ZvAVPlayer::Paused);
            ASSERT_TRUE(player.waitFor(ZvAVPlayer::Paused, 30000));
        }
        int serial;
        {
            std::lock_guard<std::mutex> lock(r.mutex);
            serial = r.serials.back();
        }
        ASSERT_TRUE(player.seek(c.ms));
        // The first picture of the seek (pictures already on their way may still come).
        size_t first = 0;
        ASSERT_TRUE(r.waitUntil([&] {
            for (first = 0; first < r.serials.size(); ++first)
                if (r.serials[first] > serial) return true;
            return false;
        }, 30)) << c.ms;
        {
            std::lock_guard<std::mutex> lock(r.mutex);
            const int expected = c.ms * 25 / 1000;
            EXPECT_NEAR(r.lumas[first], expected, 1) << "seek to " << c.ms;
        }
        if (c.paused) {
            EXPECT_NEAR(double(player.position()), c.ms, 40);
            player.set(ZvAVPlayer::Playing);
            ASSERT_TRUE(player.waitFor(ZvAVPlayer::Playing, 30000));
        }
    }
}

TEST(AVPlayer, PauseStopsTheClockAndResumeGoesOn)
{
    testenv::TempDir dir;
    const QString clip = mediafix::counterClip(dir.path(), 5);
    Recorder r;
    ZvAVPlayer player;
    r.attach(player);
    player.setMedia(utf8(clip).c_str());
    player.set(ZvAVPlayer::Playing); // without prepare: loads on its own
    ASSERT_TRUE(player.waitFor(ZvAVPlayer::Playing, 30000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    player.set(ZvAVPlayer::Paused);
    ASSERT_TRUE(player.waitFor(ZvAVPlayer::Paused, 30000));
    const int64_t paused = player.position();
    size_t frames;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        frames = r.lumas.size();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_NEAR(double(player.position()), double(paused), 5);
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        EXPECT_LE(r.lumas.size(), frames + 1);
    }
    player.set(ZvAVPlayer::Playing);
    ASSERT_TRUE(player.waitFor(ZvAVPlayer::Playing, 30000));
    const auto limit = Clock::now() + std::chrono::seconds(30);
    while (player.position() <= paused + 150 && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(player.position(), paused + 150);

    player.set(ZvAVPlayer::Stopped);
    EXPECT_EQ(player.state(), ZvAVPlayer::Stopped);
    EXPECT_EQ(player.position(), 0);
    std::lock_guard<std::mutex> lock(r.mutex);
    EXPECT_EQ(r.states, (std::vector<int>{1, 2, 1, 0}));
}

TEST(AVPlayer, RefusesMissingTruncatedAndGarbageFilesCleanly)
{
    testenv::TempDir dir;
    const QString good = mediafix::redClip(dir.path());
    const QString files[] = {dir.filePath("missing.mp4"), mediafix::truncatedCopy(good, dir.path(), 2000),
                             mediafix::garbageFile(dir.path())};
    for (const QString &file : files) {
        Recorder r;
        ZvAVPlayer player;
        load(player, r, file, true);
        EXPECT_FALSE(player.waitFor(ZvAVPlayer::Playing, 3000)) << utf8(file);
        ASSERT_TRUE(r.waitUntil([&] { return r.hasStatus(ZvAVPlayer::Invalid); })) << utf8(file);
        EXPECT_EQ(player.state(), ZvAVPlayer::Stopped);
        EXPECT_FALSE(player.seek(1000));
        std::lock_guard<std::mutex> lock(r.mutex);
        EXPECT_EQ(r.states, std::vector<int>{0}) << "the request to play is given up";
        EXPECT_TRUE(r.lumas.empty());
    }
}

TEST(AVPlayer, StreamThatChangesResolutionDeliversBothSizes)
{
    testenv::TempDir dir;
    const QString clip = mediafix::resolutionChangeClip(dir.path());
    Recorder r;
    ZvAVPlayer player;
    ASSERT_TRUE(playUnsyncedToEnd(player, r, clip));
    std::lock_guard<std::mutex> lock(r.mutex);
    ASSERT_FALSE(r.widths.empty());
    EXPECT_EQ(r.widths.front(), 320);
    EXPECT_EQ(r.widths.back(), 640);
}

TEST(AVPlayer, MeasuringWithoutSyncDecodesNoSoundAndStillEnds)
{
    testenv::TempDir dir;
    const QString clip = mediafix::redClip(dir.path(), 2.0);
    Recorder r;
    ZvAVPlayer player;
    ASSERT_TRUE(playUnsyncedToEnd(player, r, clip));
    std::lock_guard<std::mutex> lock(r.mutex);
    EXPECT_TRUE(player.mediaInfo().hasAudio);
    EXPECT_GE(r.lumas.size(), 45u) << "every picture of the clip";
    EXPECT_EQ(r.audioFrames, 0) << "the sound nobody plays is not decoded";
}

TEST(AVPlayer, SemiPlanarPicturesArriveInTwoPlanes)
{
    testenv::TempDir dir;
    const QString clip = mediafix::nv12Clip(dir.path());
    Recorder r;
    ZvAVPlayer player;
    load(player, r, clip, false);
    ASSERT_TRUE(r.waitUntil([&] { return !r.lumas.empty(); }));
    std::lock_guard<std::mutex> lock(r.mutex);
    EXPECT_EQ(r.planeCounts.front(), 2);
    EXPECT_NEAR(r.lumas.front(), 81, 3);
    EXPECT_NEAR(r.firstU, 90, 3);
    EXPECT_NEAR(r.firstV, 240, 3);
}

TEST(AVPlayer, SoundOnlyFilesPlayAndLoopOnTheSoundClock)
{
    testenv::TempDir dir;
    for (const QString &ext : {QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("m4a")}) {
        const QString file = mediafix::toneFile(dir.path(), ext, 0.5);
        Recorder r;
        ZvAVPlayer player;
        player.setMediaType(ZvAVPlayer::AudioMedia);
        r.attach(player);
        player.setLoop(1);
        player.setMedia(utf8(file).c_str());
        player.prepare(0);
        player.set(ZvAVPlayer::Playing);
        const auto t0 = Clock::now();
        ASSERT_TRUE(r.waitUntil([&] { return r.hasStatus(ZvAVPlayer::End); }, 60)) << utf8(ext);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        EXPECT_GT(seconds, 0.85) << "two passes of half a second are played in real time";
        std::lock_guard<std::mutex> lock(r.mutex);
        EXPECT_EQ(r.loops, std::vector<int64_t>{1}) << utf8(ext);
        EXPECT_GT(r.audioFrames, 0);
        EXPECT_TRUE(r.lumas.empty());
    }
}

TEST(AVPlayer, DestroyingWhilePlayingAndStoppingFromACallbackAreSafe)
{
    testenv::TempDir dir;
    const QString clip = mediafix::redClip(dir.path());
    {
        ZvAVPlayer player;
        player.setMedia(utf8(clip).c_str());
        player.set(ZvAVPlayer::Playing);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::atomic<int> frames{0};
    ZvAVPlayer player;
    player.onVideoFrame([&](const ZvVideoFrame &) {
        if (++frames == 3) player.set(ZvAVPlayer::Stopped);
    });
    player.setMedia(utf8(clip).c_str());
    player.set(ZvAVPlayer::Playing);
    for (int i = 0; i < 6000 && frames < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(player.waitFor(ZvAVPlayer::Stopped, 30000));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(player.state(), ZvAVPlayer::Stopped);
    EXPECT_GE(frames.load(), 3);
}

// The last owner may let the player go inside one of its callbacks, on one of the player's
// own threads: the player ends elsewhere once that thread has left it, and nothing of the
// player or its session is used after it went.
TEST(AVPlayer, TheLastOwnerLettingGoInsideACallbackLeavesNoLoopOnAFreedPlayer)
{
    testenv::TempDir dir;
    const QString clip = mediafix::redClip(dir.path());
    // Shared with the callbacks, which may run once more after the test has moved on.
    struct Release
    {
        std::mutex mutex;
        std::condition_variable done;
        std::shared_ptr<ZvAVPlayer> owner;
        bool letGo = false;
        void now()
        {
            std::shared_ptr<ZvAVPlayer> last;
            {
                std::lock_guard<std::mutex> lock(mutex);
                last.swap(owner);
            }
            last.reset(); // on the player's own thread
            std::lock_guard<std::mutex> lock(mutex);
            letGo = true;
            done.notify_all();
        }
    };
    for (const bool onPicture : {true, false}) {
        SCOPED_TRACE(onPicture ? "in the picture callback" : "in the status callback");
        for (int round = 0; round < 5; ++round) {
            auto release = std::make_shared<Release>();
            release->owner = ZvAVPlayer::create();
            const std::weak_ptr<ZvAVPlayer> watch = release->owner;
            ZvAVPlayer &player = *release->owner;
            if (onPicture)
                player.onVideoFrame([release](const ZvVideoFrame &) { release->now(); });
            else
                player.onMediaStatus([release](uint32_t) {
                    release->now();
                    return true;
                });
            player.setMedia(utf8(clip).c_str());
            player.set(ZvAVPlayer::Playing);
            std::unique_lock<std::mutex> lock(release->mutex);
            ASSERT_TRUE(release->done.wait_for(lock, std::chrono::seconds(60), [&] { return release->letGo; }));
            EXPECT_TRUE(watch.expired());
        }
    }
    // The players end on threads of their own; a player or a loop that touched what went
    // would show here.
    ThreadHandle::joinLetGoThreads();
}

// A stop asked from one of the player's own threads (a callback) ends its session and
// returns: it does not wait there for an earlier session's threads to leave, which may
// take long (one opening its sound device) or wait for this very callback.
TEST(AVPlayer, AStopFromACallbackDoesNotWaitForAnEarlierSessionToLeave)
{
    testenv::TempDir dir;
    const QString clip = mediafix::redClip(dir.path());
    // Shared with the callbacks, which may run once more after the test has moved on.
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable changed;
        int pictures = 0;
        bool earlierHeld = false;
        bool earlierMayLeave = false;
        bool laterStopReturned = false;
    };
    auto shared = std::make_shared<Shared>();
    auto player = ZvAVPlayer::create();
    ZvAVPlayer *p = player.get();
    player->onVideoFrame([shared, p](const ZvVideoFrame &) {
        std::unique_lock<std::mutex> lock(shared->mutex);
        const int picture = ++shared->pictures;
        if (picture == 1) {
            // The first session starts a second one and stays in this callback.
            lock.unlock();
            p->prepare(0, nullptr);
            lock.lock();
            shared->earlierHeld = true;
            shared->changed.notify_all();
            shared->changed.wait_for(lock, std::chrono::seconds(120), [&] { return shared->earlierMayLeave; });
        } else if (picture == 2) {
            // The second session's picture: stopped from its own thread.
            lock.unlock();
            p->set(ZvAVPlayer::Stopped);
            lock.lock();
            shared->laterStopReturned = true;
            shared->changed.notify_all();
        }
    });
    player->setMedia(utf8(clip).c_str());
    player->set(ZvAVPlayer::Playing);
    {
        std::unique_lock<std::mutex> lock(shared->mutex);
        ASSERT_TRUE(shared->changed.wait_for(lock, std::chrono::seconds(60), [&] { return shared->earlierHeld; }));
        EXPECT_TRUE(
            shared->changed.wait_for(lock, std::chrono::seconds(30), [&] { return shared->laterStopReturned; }))
            << "the stop in the second session's callback waited for the first session";
        shared->earlierMayLeave = true;
        shared->changed.notify_all();
    }
    player.reset(); // from here: joins both sessions
}

} // namespace
