// The video element on our player: its XML, the play-mode arithmetic against a player
// whose counters the test sets, and real playback of generated media through a scene
// (frames read back from the zone at chosen times, loops, play end, hand-over).
#include "support/media/mediafixtures.h"
#include "support/elementevents.h"
#include "support/testenvironment.h"
#include "zonescene.h"

#include "zvrender/element/zvelementbase.h"
#include "zvrender/elements/zvvideoelement.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/playback/zvmdkplayer.h"
#include "zvrender/playback/zvvideoplayer.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace pt = boost::property_tree;
using namespace drawtest;

namespace {

// Builds the node an element is read from. The type, name and path go in first and the caller's
// pairs after them, so a pair with one of those names replaces the value set here.
pt::wptree elementNode(const std::vector<std::pair<std::wstring, std::wstring>> &attributes)
{
    pt::wptree node;
    node.put(L"<xmlattr>.type", 5);
    node.put(L"<xmlattr>.name", L"clip");
    node.put(L"<xmlattr>.path", L"/media/clip.mp4");
    for (const auto &a : attributes) node.put(L"<xmlattr>." + a.first, a.second);
    return node;
}

// An attribute that was not written comes back as "(none)", so a comparison fails with a readable
// text where a plain get would throw.
std::wstring attribute(const pt::wptree &node, const std::wstring &name)
{
    return node.get<std::wstring>(L"<xmlattr>." + name, L"(none)");
}

TEST(VideoElementXml, ReadsEachAttributeWithItsDefault)
{
    const ZvVideoElement bare(elementNode({}), 5);
    EXPECT_EQ(bare.getWidth(), 0);
    EXPECT_EQ(bare.getHeight(), 0);
    EXPECT_EQ(bare.totalTime(), 6000) << "a project without totalTime: 6000, not 60000";
    EXPECT_EQ(bare.frameRate(), 60.0);
    EXPECT_EQ(bare.getChannelCount(), 2);

    // Text that is no number falls back to the same default as an absent attribute, while a number
    // that is too large is cut to the limit: 99 channels become 8.
    const ZvVideoElement bad(elementNode({{L"width", L"x"}, {L"totalTime", L"long"}, {L"channelCount", L"99"}}), 5);
    EXPECT_EQ(bad.getWidth(), 0);
    EXPECT_EQ(bad.totalTime(), 6000);
    EXPECT_EQ(bad.getChannelCount(), 8) << "more channels than the matrix has are not played";

    ZvVideoElement made(L"/media/clip.mp4", 1920, 1080, 5);
    EXPECT_EQ(made.totalTime(), 60000) << "made from a path: 60000 until the probe says more";
    made.setTotalTime(83000);
    made.setFrameRate(29.97);
    made.setChannelCount(6);
    pt::wptree saved;
    made.save(saved);
    EXPECT_EQ(attribute(saved, L"width"), L"1920");
    EXPECT_EQ(attribute(saved, L"height"), L"1080");
    EXPECT_EQ(attribute(saved, L"totalTime"), L"83000");
    EXPECT_EQ(attribute(saved, L"frameRate"), L"29") << "the whole-number part";
    EXPECT_EQ(attribute(saved, L"channelCount"), L"6");
    // The round trip loses the fraction of the frame rate: 29.97 is saved as 29 and read back as
    // 29.0. The total time and the channel count survive unchanged.
    const ZvVideoElement read(saved, 5);
    EXPECT_EQ(read.frameRate(), 29.0);
    EXPECT_EQ(read.totalTime(), 83000);
    EXPECT_EQ(read.getChannelCount(), 6);

    // 83000 ms are 83 s, so 1 min 23 s; 3723000 ms are 3600 + 120 + 3 s. The hours are not wrapped
    // into days and may take three digits, as the 100 hours below show.
    EXPECT_EQ(made.getDurationText(), L"00:01:23");
    made.setTotalTime(3723000);
    EXPECT_EQ(made.getDurationText(), L"01:02:03");
    made.setTotalTime(360000000);
    EXPECT_EQ(made.getDurationText(), L"100:00:00");
}

// A player whose counters and calls the test sees.
class SpyPlayer : public ZvVideoPlayer
{
public:
    SpyPlayer() : ZvVideoPlayer(2, 0) {}
    // Only notes the request. The position stays what the test gave to setPosition, so the
    // element's arithmetic can be checked without a moving player.
    bool seek(int ms) override
    {
        seeks.push_back(ms);
        return true;
    }
    void setVolume(int percent) override { volume = percent; }
    bool setLoop(int count) override
    {
        loops = count;
        return true;
    }
    bool isPlaying() const override { return playing; }
    std::vector<int> seeks;
    // Starts at a value no test sends, so an untouched player can be told from one that was given
    // a volume. It is not -1 because setVolume of the element takes that as "keep the stored
    // volume".
    int volume = -2;
    int loops = 0;
    bool playing = false;
};

// Gives canvas 0 and canvas 1 a spy each and hands both back through the references. The caller
// shares ownership, so a spy can still be read after the element has let it go.
std::shared_ptr<ZvVideoElement> elementWithSpies(int totalMs, std::shared_ptr<SpyPlayer> &spy0,
                                                 std::shared_ptr<SpyPlayer> &spy1)
{
    auto element = std::make_shared<ZvVideoElement>(L"/media/clip.mp4", 64, 64, 5);
    element->setTotalTime(totalMs);
    spy0 = std::make_shared<SpyPlayer>();
    spy1 = std::make_shared<SpyPlayer>();
    element->setPlayer(0, spy0);
    element->setPlayer(1, spy1);
    return element;
}

TEST(VideoElementPlayMode, PositionDurationAndEndFollowThePlayersLoops)
{
    std::shared_ptr<SpyPlayer> spy, other;
    const auto element = elementWithSpies(10000, spy, other);
    const auto base = element->playSettings(0);
    // The first five fields are set before each check and the last three are expected. With a
    // length of 10000, mode 2 gives 3 x 10000 = 30000 in all, and two loops plus 9999 show 29999,
    // one short of the end. Mode 1 takes playDuration as the whole: 2 x 10000 + 4999 is still
    // under 25000, and one millisecond more finishes it. Mode 0 leaves the seven loops out and
    // shows 1200 only.
    struct Case
    {
        int mode, playTimes, playDuration, loops, position;
        int duration, shown;
        bool finished;
    } cases[] = {
        {0, 3, 5000, 7, 1200, 10000, 1200, false},  // without end: the position in the loop
        {2, 3, 5000, 2, 9999, 30000, 29999, false},
        {2, 3, 5000, 3, 400, 30000, 30400, true},   // the third loop done
        {1, 3, 25000, 2, 4999, 25000, 24999, false},
        {1, 3, 25000, 2, 5000, 25000, 25000, true}, // loops x length + position reaches it
    };
    for (const Case &c : cases) {
        base->playMode = c.mode;
        base->playTimes = c.playTimes;
        base->playDuration = c.playDuration;
        spy->setCompletedLoops(c.loops);
        spy->setPosition(c.position);
        EXPECT_EQ(element->getDuration(0), c.duration) << "mode " << c.mode;
        EXPECT_EQ(element->getPosition(0), c.shown) << "mode " << c.mode << " loops " << c.loops;
        EXPECT_EQ(element->isFinished(0), c.finished) << "mode " << c.mode << " loops " << c.loops;
        // beginPlay answers whether the element still has something to play, so it has to be the
        // opposite of isFinished in each row.
        EXPECT_EQ(element->beginPlay(0), !c.finished);
        EXPECT_TRUE(base->started.load());
    }

    // A thousand loops of an hour: more than an int holds, never negative.
    element->setTotalTime(3600000);
    base->playMode = 2;
    base->playTimes = 1000;
    // 1000 x 3600000 is 3600000000, above the 2147483647 an int can hold, so the result stops at
    // that limit. The position after 900 loops, 3240000000, is held there in the same way.
    EXPECT_EQ(element->getDuration(0), INT_MAX);
    spy->setCompletedLoops(900);
    EXPECT_EQ(element->getPosition(0), INT_MAX);

    // Without a player nothing is finished and nothing plays.
    element->setPlayer(0, nullptr);
    EXPECT_FALSE(element->isFinished(0));
    EXPECT_FALSE(element->isPlaying(0));
    EXPECT_EQ(element->getPosition(0), 0);
    // These two calls have no result to check; they only have to return without a player. The
    // render below gets null for its first two arguments and must give up before it needs them.
    element->seek(0, 100);
    element->stop(0, true, false);
    EXPECT_FALSE(element->render(nullptr, nullptr, 0, 100, 50, 50, 50));
}

TEST(VideoElementPlayMode, RulesVolumeAndLoopsReachThePlayer)
{
    std::shared_ptr<SpyPlayer> spy, other;
    const auto element = elementWithSpies(10000, spy, other);
    const auto base = element->playSettings(0);

    // Mode 0 and end rule 4 belong together, and setting either one brings the other along. The
    // steps here go through it both ways: end rule 4 turns mode 2 into 0, mode 0 turns end rule 2
    // into 4, and end rule 2 then leads back to mode 2.
    base->playMode = 2;
    base->modeEnd = 0;
    spy->setCompletedLoops(4);
    element->setModeEnd(4, 0);
    EXPECT_EQ(base->playMode.load(), 0) << "looping means without end";
    EXPECT_EQ(spy->completedLoops(), 0) << "a new rule counts afresh";
    base->playMode = 2;
    base->modeEnd = 2;
    element->setPlayMode(0, 0);
    EXPECT_EQ(base->modeEnd.load(), 4);
    element->setModeEnd(2, 0);
    EXPECT_EQ(base->playMode.load(), 2);

    element->setPlayTimes(0, 3);
    EXPECT_EQ(base->playTimes.load(), 3);
    EXPECT_EQ(spy->loops, 2147483646) << "the player loops; the element's rule ends it";
    // Cleared so that the next check proves setPlayDuration sets the loop count itself and does
    // not just find the one left by setPlayTimes.
    spy->loops = 0;
    element->setPlayDuration(0, 4500);
    EXPECT_EQ(base->playDuration.load(), 4500);
    EXPECT_EQ(spy->loops, 2147483646);

    base->volume = 80;
    // The last argument is a percentage applied to the volume: 80 x 50 / 100 gives the player 40.
    // The stored 80 must stay unscaled, or repeated calls would make the sound ever quieter.
    element->setVolume(0, -1, 50);
    EXPECT_EQ(spy->volume, 40);
    EXPECT_EQ(base->volume.load(), 80) << "-1 keeps the stored volume";
    element->setVolume(0, 60, 100);
    EXPECT_EQ(spy->volume, 60);
    EXPECT_EQ(base->volume.load(), 60);
    EXPECT_EQ(other->volume, -2) << "the other canvas is left alone";

    spy->playing = true;
    EXPECT_TRUE(element->isPlaying(0));
    EXPECT_FALSE(element->isPlaying(1));
    element->seek(0, 1234);
    EXPECT_EQ(spy->seeks, std::vector<int>{1234});
    // Having a player is not enough for hasFrame; it turns true once that player has counted a
    // decoded frame.
    EXPECT_FALSE(element->hasFrame(0));
    spy->addDecodedFrame();
    EXPECT_TRUE(element->hasFrame(0));

    // An entry effect running: nothing is drawn.
    base->playState = 12;
    base->entryDurtion = 500;
    EXPECT_FALSE(element->render(nullptr, nullptr, 0, 100, 50, 50, 50));
}

// ---- real playback through a scene ----

// The frame number of the counter clip (its luma is the frame number) from a pixel of
// the zone: the player converts limited-range luma to RGB.
int counterFrame(Bgra pixel)
{
    // Undoes the stretch of luma 16..235 to 0..255. Frame 50 is shown as (50 - 16) x 255 / 219,
    // about 40, and 40 x 219 / 255 + 16 rounds back to 50. Black reads as 16 and full white as
    // 235, so only frames between these two can be told apart.
    return int(std::lround(pixel.g * 219.0 / 255.0 + 16.0));
}

class VideoSceneTest : public testing::Test, protected ZoneScene
{
protected:
    void SetUp() override
    {
        // The player type and the folders are set before a test makes its element. The folders lie
        // in the test's own temporary directory, which is where the thumbnail test looks for its
        // pictures.
        setVideoPlayerType(2);
        InitWorkspaceFolders(dir.widePath("bin") + L"/", dir.widePath("data") + L"/");
    }
    void TearDown() override
    {
        // A test that never calls makeElement leaves this null. Otherwise both canvases are closed
        // while the scene and the element still exist, and the library is reset only after both
        // were let go.
        if (element) {
            element->close(0);
            element->close(1);
        }
        scene.reset();
        element.reset();
        resetLibrary();
    }

    void makeElement(const QString &clip, int width, int height, int totalMs)
    {
        element = std::make_shared<ZvVideoElement>(clip.toStdWString(), width, height, 5);
        // The length is given by the test and not taken from the clip; loops and positions are
        // worked out from it, so it has to match the clip's real length.
        element->setTotalTime(totalMs);
        element->init();
        ASSERT_TRUE(element->player(0));
        ASSERT_TRUE(element->player(1));
        // The zone prepares its element on the element's dispatcher, as the program does.
        zone = show(element);
    }

    // Waits while the GUI thread serves the players' devices.
    static bool waitUntil(const std::function<bool()> &done, int limitMs = 20000)
    {
        return QTest::qWaitFor(done, limitMs);
    }

    // The pixel at 80, 50 lies inside the zone. One frame of difference is allowed, for rounding
    // in the colour conversion and for a seek that lands on a neighbouring frame.
    bool showsFrame(int frame)
    {
        return passUntil([&](const Picture &p) { return std::abs(counterFrame(p.at(80, 50)) - frame) <= 1; });
    }

    // Declared before the element and the zone: members are destroyed in reverse order, so the
    // folder with the clip outlives both.
    testenv::TempDir dir;
    std::shared_ptr<ZvVideoElement> element;
    ZvZonePtr zone;
};

TEST_F(VideoSceneTest, ZoneShowsTheFrameOfTheChosenTimes)
{
    const QString clip = mediafix::counterClip(dir.path(), 10.0);
    makeElement(clip, 64, 64, 10000);
    const Bgra black = pass().at(80, 50);
    EXPECT_EQ(black.g, 0) << "not playing: the zone stays empty";

    zone->postPlayEvent();
    // A green above 20 reads as frame 34 or later, so the clip has run for more than a second and
    // is not just showing its first picture.
    ASSERT_TRUE(passUntil([](const Picture &p) { return p.at(80, 50).g > 20; })) << "the picture moves on";
    EXPECT_TRUE(element->isPlaying(0));
    zone->postPauseEvent();
    // Events are only posted, so the test waits for state 13, paused, before it seeks. A clip
    // still running would leave the chosen frame before it could be read.
    ASSERT_TRUE(waitUntil([&] { return element->getPlayState(0) == 13; }));

    // Held still, each chosen time shows its frame at 25 per second, inside the zone only;
    // a time past the length counts a loop and shows the frame within it.
    element->playSettings(0)->playMode = 2;
    element->playSettings(0)->playTimes = 5;
    // At 25 frames per second 6480 ms is frame 162, and the step back to 1000 covers seeking
    // backwards. 34200 ms is three loops of 10000 and 4200 ms into the fourth, which is frame 105.
    // Five play times make 50000 ms, so each of these times lies before the end.
    struct Case
    {
        int ms, frame, loops;
    } cases[] = {{2000, 50, 0}, {6480, 162, 0}, {1000, 25, 0}, {12000, 50, 1}, {34200, 105, 3}};
    for (const Case &c : cases) {
        zone->postSeekEvent(c.ms);
        EXPECT_TRUE(showsFrame(c.frame)) << "at " << c.ms << " ms: frame " << counterFrame(pass().at(80, 50));
        const Picture picture = pass();
        EXPECT_EQ(picture.countOther(black, 150, 20, 200, 80), 0) << "outside the zone";
        EXPECT_EQ(element->player(0)->completedLoops(), c.loops) << c.ms;
        EXPECT_NEAR(element->getPosition(0), c.ms, 80) << "paused at the seek";
    }

    // Playing again moves on from there.
    zone->postPlayEvent();
    // The last seek left the picture at frame 105, give or take one. Anything above 108 can
    // therefore only come from playback that moved on.
    EXPECT_TRUE(passUntil([](const Picture &p) { return counterFrame(p.at(80, 50)) > 108; }));
    zone->postStopEvent(true, false);
    ASSERT_TRUE(waitUntil([&] { return element->getPlayState(0) == 10; }));
    EXPECT_EQ(pass().countOther(black, 22, 12, 138, 88), 0) << "stopped: the zone is empty again";
}

TEST_F(VideoSceneTest, PlayCountEndsPlaybackAndStopLastFrameKeepsDrawing)
{
    const QString clip = mediafix::redClip(dir.path(), 0.4);
    makeElement(clip, 320, 240, 400);
    const auto base = element->playSettings(0);
    element->setModeEnd(1, 0); // stop at the last frame
    element->setPlayMode(2, 0);
    element->setPlayTimes(0, 2);
    // Unlike mode 0, the play count mode must leave the end rule as it was set, or the element
    // would not keep its last frame.
    ASSERT_EQ(base->modeEnd.load(), 1);
    zone->postPlayEvent();
    // Finishing is awaited first because state 10 is also the state before the posted play is
    // applied; a wait for 10 alone could succeed at once.
    ASSERT_TRUE(passUntil([&](const Picture &) { return element->isFinished(0); }));
    ASSERT_TRUE(passUntil([&](const Picture &) { return element->getPlayState(0) == 10; }))
        << "the scene's end rule stops the element after two loops";
    EXPECT_GE(element->player(0)->completedLoops(), 2) << "the loops stay";
    EXPECT_TRUE(element->isFinished(0));
    // Stopping at the last frame leaves open state 22, while the full close at the end of this
    // test leaves 20. The picture and the loop counters last only in the first case.
    EXPECT_EQ(element->getOpenState(0), 22);
    const Picture last = pass();
    EXPECT_GT(last.at(80, 50).r, 200) << "the last frame stays in the zone";
    EXPECT_FALSE(element->beginPlay(0));

    // Played again, it counts afresh and then stops playing: the zone empties. The close
    // that the end rule posts resets the counters, often before a pass returns, so the
    // loops are watched while it plays rather than once it has finished.
    element->setModeEnd(0, 0);
    ASSERT_EQ(base->playMode.load(), 2);
    zone->postPlayEvent();
    ASSERT_TRUE(waitUntil([&] { return !element->isFinished(0); })) << "reopened: counters start again";
    // State 10 may still be the one left by the first run, so an end counts only after state 12,
    // playing, has been seen.
    bool played = false;
    int mostLoops = 0;
    ASSERT_TRUE(passUntil([&](const Picture &p) {
        played = played || element->getPlayState(0) == 12;
        mostLoops = std::max(mostLoops, element->player(0)->completedLoops());
        return played && element->getPlayState(0) == 10 && p.at(80, 50).r < 10;
    })) << "it plays, then ends with an empty zone";
    EXPECT_GE(mostLoops, 1) << "it played through before it ended";
    EXPECT_FALSE(element->isFinished(0)) << "the close reset the counters";
    EXPECT_EQ(element->getOpenState(0), 20);
}

TEST_F(VideoSceneTest, RealTimeCanvasTakesOverLoopsAndPosition)
{
    const QString clip = mediafix::counterClip(dir.path(), 10.0);
    makeElement(clip, 64, 64, 10000);
    const auto preCompilation = element->playSettings(1);
    preCompilation->playMode = 2;
    // Five times 10000 ms make room for the seek to 34200 below.
    preCompilation->playTimes = 5;
    // The zone's canvas (0) stays as the zone left it; canvas 1 is driven here.
    ASSERT_TRUE(waitUntil([&] { return element->player(0)->url() == clip.toStdString(); }));
    element->prepare(1);
    element->play(1);
    ASSERT_TRUE(waitUntil([&] { return element->hasFrame(1); }));
    // Paused before the seek so that the position rests at exactly 34200 - 3 x 10000 = 4200 and
    // can be compared for equality.
    element->pause(1);
    element->seek(1, 34200);
    ASSERT_TRUE(waitUntil([&] { return element->player(1)->position() == 4200; }));
    EXPECT_EQ(element->getPosition(1), 34200);

    element->syncPlaySettings();
    EXPECT_EQ(element->playSettings(0)->playMode.load(), 2) << "the settings come along";
    EXPECT_EQ(element->playSettings(0)->playTimes.load(), 5);
    EXPECT_EQ(element->player(0)->completedLoops(), 3) << "the seek keeps the loops taken over";
    const int position = element->getPosition(0);
    // Canvas 0 may run on between the hand-over and this reading, so the position has a lower
    // bound and 3 s of room above it.
    EXPECT_GE(position, 34200);
    EXPECT_LT(position, 34200 + 3000);
    EXPECT_TRUE(passUntil([](const Picture &p) { return counterFrame(p.at(80, 50)) >= 105; }))
        << "the zone shows the taken-over place";
}

TEST_F(VideoSceneTest, ThumbnailForEveryVideoAndPreviewForLargeOnes)
{
    const QString clip = mediafix::redClip(dir.path(), 2.0);
    // The sizes are only what the element is told; both rounds use the same clip. 1920 x 1080 is
    // 2073600 pixels and stays below the limit for a preview, 3840 x 2160 is 8294400 and passes
    // it.
    for (const auto &size : std::vector<std::pair<int, int>>{{1920, 1080}, {3840, 2160}}) {
        auto video = std::make_shared<ZvVideoElement>(clip.toStdWString(), size.first, size.second, 5);
        video->makeThumbnail();
        const QString thumb = QString::fromStdWString(video->thumb());
        EXPECT_TRUE(thumb.startsWith(dir.filePath("data/thumbnail/"))) << thumb.toStdString();
        EXPECT_TRUE(thumb.endsWith(".jpg"));
        const QImage picture(thumb);
        EXPECT_EQ(picture.size(), QSize(65, 55));
        if (size.first == 1920) {
            EXPECT_TRUE(video->previewThumb().empty()) << "below 6000000 pixels: no preview";
            continue;
        }
        const QString preview = QString::fromStdWString(video->previewThumb());
        EXPECT_TRUE(preview.startsWith(dir.filePath("data/preview/"))) << preview.toStdString();
        // The preview's path is known before its file is written, so the file has to be awaited.
        // The small thumbnail above is read at once and must be complete when makeThumbnail
        // returns.
        EXPECT_TRUE(waitUntil([&] { return QFile::exists(preview); }, 30000));
        EXPECT_EQ(QImage(preview).size(), QSize(1920, 1080));
    }
    // A missing file gets neither, and nothing waits.
    auto missing = std::make_shared<ZvVideoElement>(dir.widePath("gone.mp4"), 3840, 2160, 5);
    missing->makeThumbnail();
    EXPECT_FALSE(QFile::exists(QString::fromStdWString(missing->thumb())));
}

} // namespace

namespace {

// A zone's state starts at "closed", so each case first lets the zone's prepare and play be
// applied and only then judges what the file did.
TEST_F(VideoSceneTest, BrokenFilesLeaveTheZoneEmptyWithoutCrashing)
{
    const QString good = mediafix::redClip(dir.path(), 1.0);
    // Sound data under a video's name: it opens and plays but never yields a picture, which sets
    // it apart from the two files that cannot be played.
    const QString renamed = dir.filePath("sound.mp4");
    ASSERT_TRUE(QFile::copy(mediafix::toneFile(dir.path(), "wav", 1.0), renamed));
    struct Case
    {
        QString file;
        bool plays; // its sound plays on; the broken ones close themselves
    };
    for (const Case &c : {Case{mediafix::truncatedCopy(good, dir.path(), 3000), false},
                          Case{mediafix::garbageFile(dir.path()), false}, Case{renamed, true}}) {
        SCOPED_TRACE(c.file.toStdString());
        makeElement(c.file, 320, 240, 1000);
        zone->postPlayEvent();
        ASSERT_TRUE(testenv::flushElementEvents(*element));
        if (c.plays) {
            EXPECT_TRUE(waitUntil([&] { return element->player(0)->completedLoops() >= 1; }))
                << "the sound plays through and loops";
            EXPECT_EQ(element->getPlayState(0), 12);
        } else {
            EXPECT_TRUE(waitUntil([&] { return element->getPlayState(0) == 10; })) << "it closes itself";
        }
        EXPECT_FALSE(element->hasFrame(0));
        // Several passes are drawn because a picture might turn up late; the red of the good clip
        // must not appear in any of them.
        for (int i = 0; i < 10; ++i) EXPECT_LT(pass().at(80, 50).r, 10);
        EXPECT_FALSE(element->isFinished(0));
        zone->postCloseEvent();
        EXPECT_TRUE(waitUntil([&] { return element->getPlayState(0) == 10; }));
        // The next file starts in a new scene, so no zone of the previous round is drawn along
        // with it.
        scene = std::make_shared<ZvScence>();
        scene->setCanvasType(0);
    }
}

} // namespace
