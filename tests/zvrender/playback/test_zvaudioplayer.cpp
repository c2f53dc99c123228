// ZvAudioPlayer on generated sound files with a real audio element: states, loops on the
// sound clock, silent pre-compilation canvas, channel gains toward a sound map, seeks.
#include "support/manualclock.h"
#include "support/media/mediafixtures.h"
#include "support/media/playerdrive.h"
#include "playertestsupport.h"
#include "support/testenvironment.h"

#include "zvrender/elements/zvaudioelement.h"
#include "zvrender/media/zvavplayer.h"
#include "zvrender/playback/mdkplayercontrol.h"
#include "zvrender/playback/zvaudioplayer.h"

#include <gtest/gtest.h>

using playertest::waitFor;

namespace {

struct Rig
{
    std::shared_ptr<ZvAudioElement> element;
    std::shared_ptr<ZvAudioPlayer> player;
};

Rig makeRig(const QString &file, int totalMs, int index = 0)
{
    Rig r;
    r.element = std::make_shared<ZvAudioElement>(file.toStdWString(), 4);
    r.element->setTotalTime(totalMs);
    r.player = std::make_shared<ZvAudioPlayer>();
    r.player->setCanvasIndex(index);
    r.player->setElement(r.element);
    return r;
}

// init opens the file, play starts it.
bool initAndPlay(const Rig &r, const QString &file)
{
    return r.player->init(r.element, file.toStdWString()) && r.player->play();
}

TEST(ZvAudioPlayer, InitOpensPlaysLoopsAndStops)
{
    testenv::TempDir dir;
    const QString file = mediafix::toneFile(dir.path(), "m4a", 0.4);
    Rig r = makeRig(file, 400);
    ASSERT_TRUE(r.player->init(r.element, file.toStdWString()));
    EXPECT_EQ(r.element->getPlayState(0), 12);
    EXPECT_TRUE(r.player->isPlaying());
    ASSERT_TRUE(r.player->play());
    EXPECT_TRUE(r.player->setLoopForever());
    ASSERT_TRUE(waitFor([&] { return r.player->completedLoops() >= 3; }));
    EXPECT_LE(r.player->position(), 440);
    EXPECT_TRUE(r.player->pause());
    EXPECT_EQ(r.element->getPlayState(0), 13);
    EXPECT_FALSE(r.player->isPlaying());
    EXPECT_FALSE(r.player->pause()) << "already paused";
    EXPECT_TRUE(r.player->isPlaying()) << "a refused pause leaves it counted as playing";

    const int position = r.player->position();
    EXPECT_TRUE(r.player->stop(true, false));
    EXPECT_EQ(r.element->getPlayState(0), 10);
    EXPECT_EQ(r.element->getOpenState(0), 20);
    EXPECT_EQ(r.player->completedLoops(), 0);
    EXPECT_EQ(r.player->position(), position) << "stop keeps the position";
    EXPECT_TRUE(r.player->stop(false, true));
    EXPECT_EQ(r.element->getOpenState(0), 22);
    EXPECT_FALSE(r.player->control());
    EXPECT_FALSE(r.player->seek(100));
    // play without a control makes one for the current file.
    EXPECT_TRUE(r.player->play());
    EXPECT_TRUE(r.player->control());
    r.player->stop(true, true);
}

// init makes a new control for a sound played from the start while another thread may
// still hold the old one (it read it to ask something); the old one stops when that
// holder lets it go, after the new one plays, and the sound is still playing.
TEST(ZvAudioPlayer, AControlReplacedWhileHeldElsewhereLeavesTheSoundPlaying)
{
    testenv::TempDir dir;
    const QString file = mediafix::toneFile(dir.path(), "wav", 10);
    Rig r = makeRig(file, 10000);
    ASSERT_TRUE(initAndPlay(r, file));
    std::shared_ptr<MDKPlayerControl> held = r.player->control();
    r.player->setPosition(0);
    ASSERT_TRUE(initAndPlay(r, file));
    ASSERT_NE(r.player->control(), held) << "played from the start: a new control";
    held.reset();
    EXPECT_EQ(r.element->getPlayState(0), 12);
    EXPECT_TRUE(r.player->isPlaying());
    r.player->stop(true, true);
}

TEST(ZvAudioPlayer, SeekCountsLoopsOnTheFileLength)
{
    testenv::TempDir dir;
    const QString file = mediafix::toneFile(dir.path(), "wav", 10);
    Rig r = makeRig(file, 4000);
    ASSERT_TRUE(initAndPlay(r, file));
    // init plays at once by the real clock; opened again, the sound plays by the test's
    // clock, so where the seek lands is read before much of it has played, however slowly
    // the machine runs.
    const auto clock = std::make_shared<ManualClock>();
    ZvAVPlayer &player = *r.player->control()->player();
    player.setClock(clock);
    ASSERT_TRUE(r.player->open(file.toStdString()));
    ASSERT_TRUE(r.player->play());
    ASSERT_TRUE(mediafix::drivePlayer(player, *clock, std::chrono::milliseconds(20)));
    ASSERT_TRUE(r.player->seek(9000));
    EXPECT_EQ(r.player->completedLoops(), 2);
    ASSERT_TRUE(mediafix::drivePlayer(player, *clock, std::chrono::seconds(2),
                                      [&] { return r.player->position() >= 1500; }));
    ASSERT_GE(r.player->position(), 1500);
    EXPECT_LT(r.player->position(), 1600) << "the seek lands a second into the file";
    r.element->setTotalTime(0);
    EXPECT_TRUE(r.player->seek(500)) << "no length: no loop arithmetic, no division by zero";
    EXPECT_EQ(r.player->completedLoops(), 2);
    r.player->stop(true, true);
}

TEST(ZvAudioPlayer, PreCompilationCanvasAndNoCardAreSilent)
{
    testenv::TempDir dir;
    const QString file = mediafix::toneFile(dir.path(), "wav", 1);
    Rig silent = makeRig(file, 1000, 1);
    silent.element->playSettings(1)->volume = 100;
    ASSERT_TRUE(silent.player->init(silent.element, file.toStdWString()));
    silent.player->setAudioDevice(L"Some card");
    EXPECT_FLOAT_EQ(silent.player->control()->volume(), 0.0f);

    Rig r = makeRig(file, 1000, 0);
    r.element->playSettings(0)->volume = 100;
    ASSERT_TRUE(r.player->init(r.element, file.toStdWString()));
    r.player->setAudioDevice(L"Some card");
    EXPECT_EQ(r.player->audioDevice(), "Some card");
    EXPECT_FLOAT_EQ(r.player->control()->volume(), 1.0f);
    r.player->setAudioDevice(L"");
    EXPECT_FLOAT_EQ(r.player->control()->volume(), 0.0f);
    EXPECT_TRUE(r.player->audioDevice().empty());
    silent.player->stop(true, true);
    r.player->stop(true, true);
}

TEST(ZvAudioPlayer, OpenWithoutControlOpensTwiceAndEndsPlaying)
{
    testenv::TempDir dir;
    const QString file = mediafix::toneFile(dir.path(), "mp3", 1);
    Rig r = makeRig(file, 1000);
    EXPECT_TRUE(r.player->open(file.toStdString()));
    EXPECT_EQ(r.element->getPlayState(0), 12);
    EXPECT_EQ(r.player->currentUrl(), file.toStdString());
    ASSERT_TRUE(r.player->play());
    ASSERT_TRUE(waitFor([&] { return r.player->position() > 200; }));
    r.player->stop(true, true);
}

TEST(ZvAudioPlayer, RefusedFileStopsTheElement)
{
    testenv::TempDir dir;
    const QString file = mediafix::garbageFile(dir.path());
    Rig r = makeRig(file, 1000);
    r.player->init(r.element, file.toStdWString());
    EXPECT_FALSE(r.player->play());
    EXPECT_TRUE(waitFor([&] { return r.element->getPlayState(0) == 10; }));
    EXPECT_FALSE(r.player->isPlaying());
}

} // namespace
