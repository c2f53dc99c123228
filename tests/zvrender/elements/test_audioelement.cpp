// The audio element on our player: its XML, the play-mode arithmetic on its players'
// counters, and real playback of a generated tone through a scene, with the background
// picture its worker hands to the texture thread read back from the zone.
#include "support/media/mediafixtures.h"
#include "support/testenvironment.h"
#include "zonescene.h"

#include "zvrender/element/zvelementbase.h"
#include "zvrender/elements/zvaudioelement.h"
#include "zvrender/elements/zvaudiothread.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "zvrender/playback/zvaudioplayer.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace pt = boost::property_tree;
using namespace drawtest;

namespace {

// Checks the audio element at three depths: its length read from and written to XML, the position
// and end arithmetic on a player whose counters are set by hand, and playback of a generated tone
// in a scene. With a play count or a duration, the position is completed loops times length plus
// the place in the current loop; without an end it is the place in the loop alone. The scene tests
// prepare a workspace first, then make the element, send events to its zone and poll for states
// and pixels, as the events take effect later.
pt::wptree audioNode(int type, const std::wstring &totalTime)
{
    pt::wptree node;
    node.put(L"<xmlattr>.type", type);
    node.put(L"<xmlattr>.name", L"tone");
    node.put(L"<xmlattr>.path", L"/media/tone.wav");
    if (!totalTime.empty()) node.put(L"<xmlattr>.totalTime", totalTime);
    return node;
}

TEST(AudioElementXml, TotalTimeAndItsDefault)
{
    const ZvAudioElement bare(audioNode(4, L""), 4);
    // One minute is the length when the attribute is missing; text that is no number, such as
    // "soon" below, gives the same.
    EXPECT_EQ(bare.totalTime(), 60000);
    EXPECT_EQ(bare.getChannelCount(), 2);
    EXPECT_EQ(bare.getWidth(), 3840);
    EXPECT_EQ(bare.getHeight(), 2160);
    EXPECT_EQ(ZvAudioElement(audioNode(4, L"soon"), 4).totalTime(), 60000);

    const ZvAudioElement read(audioNode(4, L"3723000"), 4);
    // 3723000 ms is 3600000 + 120000 + 3000, one hour, two minutes and three seconds.
    EXPECT_EQ(read.getDurationText(), L"01:02:03");
    pt::wptree saved;
    read.save(saved);
    EXPECT_EQ(saved.get<std::wstring>(L"<xmlattr>.totalTime"), L"3723000");
    EXPECT_EQ(ZvAudioElement(saved, 4).totalTime(), 3723000);

    // Play count and the stop-at-last-frame end are not offered for sound.
    for (const auto &option : read.getModeOptions())
        EXPECT_EQ(option.second, option.first != 2 && option.first != 3) << option.first;
    EXPECT_FALSE(read.supportsStopLastFrame());
}

TEST(AudioElementPlayMode, PositionDurationAndEndFollowThePlayersLoops)
{
    auto element = std::make_shared<ZvAudioElement>(L"/media/tone.wav", 4);
    element->setTotalTime(10000);
    element->init();
    const auto player = element->player(0);
    ASSERT_TRUE(player);
    const auto base = element->playSettings(0);

    base->playMode = 2;
    base->playTimes = 3;
    EXPECT_EQ(element->getDuration(0), 30000);
    // Nothing here calls play; loops and position are put straight into the player, so the results
    // depend on the arithmetic alone.
    for (int i = 0; i < 3; ++i) player->addCompletedLoop();
    player->setPosition(700);
    EXPECT_TRUE(element->isFinished(0));
    // 3 x 10000 + 700: the position is not cut off at the duration of 30000.
    EXPECT_EQ(element->getPosition(0), 30700);
    // A finished element refuses the pass, yet the started flag is set, so the pass counts as
    // handled for this canvas.
    EXPECT_FALSE(element->beginPlay(0));
    EXPECT_TRUE(base->started.load());

    element->setTotalTime(2000);
    element->setModeEnd(0, 0);
    element->setPlayMode(1, 0);
    EXPECT_EQ(player->completedLoops(), 0) << "a new mode counts afresh";
    base->playDuration = 5000;
    player->addCompletedLoop();
    player->addCompletedLoop();
    // 2 x 2000 + 999 = 4999, one millisecond short of the play duration.
    player->setPosition(999);
    EXPECT_FALSE(element->isFinished(0));
    player->setPosition(1000);
    EXPECT_TRUE(element->isFinished(0)) << "2 x 2000 + 1000 reaches 5000";

    // End mode 4 also puts the play mode back to 0, so the same counters that had just ended the
    // play no longer do.
    element->setModeEnd(4, 0);
    EXPECT_EQ(base->playMode.load(), 0);
    EXPECT_FALSE(element->isFinished(0)) << "without end";
    EXPECT_EQ(element->getPosition(0), 1000) << "the position in the loop";

    base->volume = 80;
    // The -1 leaves the stored volume of 80 alone.
    element->setVolume(0, -1, 50);
    EXPECT_EQ(base->volume.load(), 80);

    EXPECT_FALSE(element->isFinished(1)) << "the other canvas has its own counters";
}

TEST(AudioElement, ThumbnailsAndTheShippedBackground)
{
    testenv::TempDir dir;
    // The folders must be set before makeThumbnail, which builds its paths from the program
    // folder. The pictures themselves are not created in the temporary folder; the paths alone are
    // compared.
    InitWorkspaceFolders(dir.widePath("bin") + L"/", dir.widePath("data") + L"/");
    auto audio = std::make_shared<ZvAudioElement>(L"/media/tone.wav", 4);
    audio->makeThumbnail();
    EXPECT_EQ(audio->thumb(), dir.widePath("bin") + L"/../source/audio.png");
    auto capture = std::make_shared<ZvAudioElement>(L"pulse-source", 23);
    capture->makeThumbnail();
    EXPECT_EQ(capture->thumb(), dir.widePath("bin") + L"/../resource/tool/audio_capture.png");
    EXPECT_FALSE(capture->hasTimeline());
    EXPECT_TRUE(audio->hasTimeline());

    // The picture beside the program has the picture size of the element.
    const QString build = qEnvironmentVariable("VELAMOR_BUILD_DIR");
    // The build folder comes from the environment. A picture that cannot be loaded has size 0 x 0,
    // so a wrong folder shows up here as a failed size check.
    const QImage shipped(build + "/source/audiobg.png");
    EXPECT_EQ(shipped.size(), QSize(3840, 2160)) << build.toStdString();
    for (const char *name : {"audio.png", "mediastream.png", "loading.png"})
        EXPECT_FALSE(QImage(build + "/source/" + name).isNull()) << name;
    for (const char *name : {"audio_capture.png", "video_capture_48.png"})
        EXPECT_FALSE(QImage(build + "/resource/tool/" + name).isNull()) << name;
}

// Gives each scene test a temporary workspace with its own background picture, and an element
// shown in one zone. A test calls makeElement itself, so it can change the workspace first.
class AudioSceneTest : public testing::Test, protected ZoneScene
{
protected:
    void SetUp() override
    {
        // The texture thread has to run before a worker hands over a picture, or the zone would
        // stay empty.
        ZvTextureManager::instance().start();
        InitWorkspaceFolders(dir.widePath("bin") + L"/", dir.widePath("data") + L"/");
        QDir().mkpath(dir.filePath("source"));
        // A small green background: the worker scales it to the element's picture size.
        QImage background(64, 36, QImage::Format_ARGB32);
        background.fill(QColor(0, 200, 0));
        ASSERT_TRUE(background.save(dir.filePath("source/audiobg.png")));
    }
    void TearDown() override
    {
        // The element is closed first, then the scene lets go of it, and the library is reset
        // last. The check is needed because a failed SetUp leaves no element.
        if (element) element->close(0);
        scene.reset();
        element.reset();
        resetLibrary();
    }

    // totalMs must match the length of the tone in the file, because the loop arithmetic in the
    // tests multiplies this value.
    void makeElement(const QString &file, int totalMs)
    {
        element = std::make_shared<ZvAudioElement>(file.toStdWString(), 4);
        element->setTotalTime(totalMs);
        element->init();
        zone = show(element);
    }

    // The background is (0, 200, 0); the wide limits allow for rounding in scaling and drawing,
    // while black or an empty zone does not pass.
    static bool green(Bgra p) { return p.g > 150 && p.r < 50 && p.b < 50; }

    testenv::TempDir dir;
    std::shared_ptr<ZvAudioElement> element;
    ZvZonePtr zone;
};

TEST_F(AudioSceneTest, PlaysLoopsShowsItsPictureAndEnds)
{
    const QString tone = mediafix::toneFile(dir.path(), "wav", 0.5);
    makeElement(tone, 500);
    const auto base = element->playSettings(0);
    EXPECT_FALSE(green(pass().at(80, 50)));

    zone->postPlayEvent();
    ASSERT_TRUE(passUntil([&](const Picture &p) { return green(p.at(80, 50)); })) << "the background in the zone";
    const Picture shown = pass();
    EXPECT_FALSE(green(shown.at(10, 50))) << "only inside the zone";
    // From now on, three plays (the loops count afresh with the new mode).
    element->setPlayTimes(0, 3);
    element->setPlayMode(2, 0);
    ASSERT_EQ(base->playMode.load(), 2);
    ASSERT_EQ(base->modeEnd.load(), 0);
    EXPECT_EQ(element->getDuration(0), 1500);
    EXPECT_EQ(element->thread(0)->postedCount(), 1) << "a still picture is handed over once";

    // Three plays of half a second; then the scene's end rule stops it (counters reset).
    ASSERT_TRUE(passUntil([&](const Picture &p) { return element->getPlayState(0) == 10 && !green(p.at(80, 50)); }))
        << "played three times: the scene stops it and the zone empties";
    EXPECT_TRUE(base->endHandled.load()) << "stopped by the end rule";
    EXPECT_EQ(element->getOpenState(0), 20);
    EXPECT_FALSE(element->isPlaying(0));
    // Three loops were played, so a count of 0 shows that the stop cleared them; otherwise the
    // next play would be finished at once.
    EXPECT_EQ(element->player(0)->completedLoops(), 0);

    // Played again: it starts over.
    zone->postPlayEvent();
    ASSERT_TRUE(passUntil([&](const Picture &p) { return green(p.at(80, 50)) && !element->isFinished(0); }));
    zone->postPauseEvent();
    ASSERT_TRUE(QTest::qWaitFor([&] { return element->getPlayState(0) == 13; }, 20000));
    // The target counts over all loops: 1200 is two loops of 500 plus 200 into the third. Pausing
    // first keeps the position still enough to compare.
    zone->postSeekEvent(1200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return element->player(0)->completedLoops() == 2; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(element->getPosition(0) - 1200) < 60; }, 20000))
        << element->getPosition(0);
    EXPECT_TRUE(green(pass().at(80, 50))) << "paused, the picture stays";
}

TEST_F(AudioSceneTest, RealTimeCanvasTakesOverLoopsAndPosition)
{
    const QString tone = mediafix::toneFile(dir.path(), "wav", 2.0);
    makeElement(tone, 2000);
    const auto preCompilation = element->playSettings(1);
    preCompilation->playMode = 2;
    preCompilation->playTimes = 5;
    element->prepare(1);
    element->play(1);
    element->pause(1);
    // 7300 is three loops of 2000 plus 1300, inside the five loops set above. The pause before it
    // lets the wait below ask for the exact value.
    element->seek(1, 7300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return element->getPosition(1) == 7300; }, 20000)) << element->getPosition(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return element->getPlayState(0) != 10; }, 20000)) << "the zone prepared 0";

    element->syncPlaySettings();
    EXPECT_EQ(element->playSettings(0)->playTimes.load(), 5);
    EXPECT_EQ(element->player(0)->completedLoops(), 3) << "the loops survive the seek";
    // The position follows once the sound at the new place plays.
    EXPECT_TRUE(QTest::qWaitFor([&] { return element->getPosition(0) >= 7300; }, 20000)) << element->getPosition(0);
    EXPECT_LT(element->getPosition(0), 7300 + 2000);
    EXPECT_EQ(element->player(0)->completedLoops(), 3);
    // TearDown closes canvas 0 alone, so the canvas opened here is closed by the test.
    element->close(1);
}

// Stopped, then sought: the progress shows the place at once, and play starts there.
TEST_F(AudioSceneTest, ASeekWhileStoppedIsWherePlayStarts)
{
    const QString tone = mediafix::toneFile(dir.path(), "wav", 10.0);
    makeElement(tone, 10000);
    zone->postPlayEvent();
    ASSERT_TRUE(QTest::qWaitFor([&] { return element->getPosition(0) > 300; }, 20000));
    zone->postStopEvent(true, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return element->getPlayState(0) == 10; }, 20000));
    zone->postSeekEvent(6000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return element->getPosition(0) == 6000; }, 20000)) << element->getPosition(0);
    EXPECT_EQ(element->getPlayState(0), 10) << "a seek does not start it";
    zone->postPlayEvent();
    // Waits for a change, not for a larger value: a play that wrongly began at 0 also ends the
    // wait and then fails the next check at once instead of after 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return element->getPosition(0) != 6000; }, 20000));
    EXPECT_GT(element->getPosition(0), 6000) << "played on from the place sought";
    EXPECT_LT(element->getPosition(0), 6000 + 3000);
    EXPECT_EQ(element->getPlayState(0), 12);
}

TEST_F(AudioSceneTest, MissingBackgroundLeavesTheZoneEmptyAndTheSoundPlays)
{
    // Must happen before makeElement, so that the worker does not find the picture SetUp wrote.
    QFile::remove(dir.filePath("source/audiobg.png"));
    const QString tone = mediafix::toneFile(dir.path(), "wav", 1.0);
    makeElement(tone, 1000);
    zone->postPlayEvent();
    ASSERT_TRUE(QTest::qWaitFor([&] { return element->getPosition(0) > 100; }, 20000));
    EXPECT_FALSE(green(pass().at(80, 50))) << "the worker ends without its picture";
    EXPECT_EQ(element->thread(0)->postedCount(), 0);
}

} // namespace
