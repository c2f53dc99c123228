// File probes on generated media: what a clip holds, sound-only files, and paths that
// would reach another protocol.
#include "support/media/mediafixtures.h"
#include "support/testenvironment.h"

#include "zvrender/media/mediaprobe.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MediaProbe, ReportsTheClip)
{
    testenv::TempDir dir;
    const QByteArray clip = mediafix::redClip(dir.path(), 2.0).toUtf8();
    VideoProbeInfo info;
    ASSERT_EQ(probeVideoStream(clip.constData(), &info), 0);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_NEAR(info.frameRate, 25.0, 0.01);
    EXPECT_NEAR(info.durationMs, 2000, 60);
    EXPECT_EQ(info.durationSeconds, 2);
    EXPECT_STREQ(info.videoCodec, "h264");
    EXPECT_STREQ(info.audioCodec, "aac");
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.sampleRate, 48000);
    EXPECT_STREQ(info.videoCodecTag, "avc1");
}

TEST(MediaProbe, SoundOnlyFiles)
{
    testenv::TempDir dir;
    const QByteArray mono = mediafix::toneFile(dir.path(), "wav", 1.5, 1).toUtf8();
    int64_t durationMs = 0;
    int channels = 0;
    ASSERT_TRUE(probeAudioChannels(mono.constData(), &durationMs, &channels));
    EXPECT_NEAR(double(durationMs), 1500, 30);
    EXPECT_EQ(channels, 1);
    VideoProbeInfo info;
    EXPECT_EQ(probeVideoStream(mono.constData(), &info), -1) << "no video stream";
}

TEST(MediaProbe, PathsReachOnlyLocalFiles)
{
    testenv::TempDir dir;
    const QString clip = mediafix::redClip(dir.path());
    const QByteArray paths[] = {("concat:" + clip + "|" + clip).toUtf8(), QByteArray("http://127.0.0.1:9/x.mp4"),
                                ("subfile:,,start,0,end,0,,:" + clip).toUtf8()};
    for (const QByteArray &path : paths) {
        VideoProbeInfo info;
        EXPECT_EQ(probeVideoStream(path.constData(), &info), -1) << path.constData();
        int64_t durationMs = 0;
        int channels = 0;
        EXPECT_FALSE(probeAudioChannels(path.constData(), &durationMs, &channels)) << path.constData();
    }
    VideoProbeInfo info;
    EXPECT_EQ(probeVideoStream(nullptr, &info), -1);
    EXPECT_EQ(probeVideoStream(clip.toUtf8().constData(), nullptr), -1);
}

} // namespace
