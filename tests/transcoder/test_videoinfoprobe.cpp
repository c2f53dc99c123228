// The window's media information: ffmpeg's banner read into a VideoInfo per file.
#include "videoinfoprobe.h"

#include "transcoderfixture.h"

#include <gtest/gtest.h>

TEST(VideoInfoBanner, ReadsDurationStreamsAndBitrate)
{
    const QString banner =
        "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'file:/x/clip.mp4':\n"
        "  Duration: 01:02:05.90, start: 0.000000, bitrate: 2500 kb/s\n"
        "  Stream #0:0[0x1](und): Video: hevc (Main) (hvc1 / 0x31637668), yuv420p(tv), 1920x1080 [SAR 1:1 DAR 16:9], "
        "2300 kb/s, 25 fps, 25 tbr, 12800 tbn (default)\n"
        "  Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 48000 Hz, stereo, fltp, 128 kb/s (default)\n";
    // Nothing exists at this path: with duration and bit rate in the banner, the text is enough to
    // fill the record.
    const VideoInfo info = parseFfmpegOutput(banner, "/nowhere/clip.mp4");
    EXPECT_EQ(info.filePath, "/nowhere/clip.mp4");
    EXPECT_EQ(info.format, "MP4");
    // 1 h, 2 min and 5.90 s: 3600 + 120 + 5.9 = 3725.9.
    EXPECT_NEAR(info.duration, 3725.9, 1e-9);
    EXPECT_EQ(info.codec, "hevc");
    EXPECT_EQ(info.codecName, "H.265");
    // The codec tag 0x31637668 comes earlier in the line and also has the shape digits, x, digits.
    // It must not be taken for the size.
    EXPECT_EQ(info.width, 1920);
    EXPECT_EQ(info.height, 1080);
    EXPECT_DOUBLE_EQ(info.frameRate, 25);
    EXPECT_EQ(info.audioCodec, "aac");
    // The total from the Duration line, not the 2300 of the video stream or the 128 of the sound.
    EXPECT_DOUBLE_EQ(info.bitrate, 2500);
    EXPECT_TRUE(info.hasVideo);
    EXPECT_TRUE(info.hasAudio);
    EXPECT_EQ(info.errorString, QString());
}

TEST(VideoInfoBanner, CodecNamesAndFrameRates)
{
    // The frame rate is the fps value where there is one, else tbr, as in the prores line, whose
    // 24k tbn must not count; with neither it is 0. Codecs without a special name here are shown
    // in capitals, so prores becomes PRORES.
    const struct { const char *line; const char *codec; const char *name; double fps; } cases[] = {
        {"Stream #0:0: Video: avc1 (avc1 / 0x31637661), yuv420p, 640x480, 29.97 fps", "avc1", "H.264", 29.97},
        {"Stream #0:0: Video: prores (HQ), yuv422p10le, 1920x1080, 23.98 tbr, 24k tbn", "prores", "PRORES", 23.98},
        {"Stream #0:0: Video: vp9 (Profile 0), yuv420p(tv), 320x240, SAR 1:1 DAR 4:3, 30 fps, 30 tbr", "vp9", "VP9", 30},
        {"Stream #0:0: Video: mpeg2video (Main), yuv420p, 720x576", "mpeg2video", "MPEG-2", 0},
        {"Stream #0:0: Video: hap (Hap1 / 0x31706148), rgb0, 160x120, 25 fps", "hap", "HAP", 25},
    };
    for (const auto &c : cases) {
        const VideoInfo info = parseFfmpegOutput(QString("  Duration: 00:00:01.00\n  ") + c.line, "x.mov");
        EXPECT_EQ(info.codec, c.codec) << c.line;
        EXPECT_EQ(info.codecName, c.name) << c.line;
        EXPECT_NEAR(info.frameRate, c.fps, 1e-9) << c.line;
    }
}

TEST(VideoInfoBanner, LaterVideoLinesWinAndEarlierValuesSurvive)
{
    // The second line replaces codec and frame rate, but it has no size, so the 1280 from the
    // first line stays.
    const VideoInfo info = parseFfmpegOutput("Stream #0:0: Video: h264, yuv420p, 1280x720, 50 fps\n"
                                             "Stream #0:1: Video: mjpeg, 25 fps\n",
                                             "x");
    EXPECT_EQ(info.codec, "mjpeg");
    EXPECT_EQ(info.width, 1280);
    EXPECT_DOUBLE_EQ(info.frameRate, 25);
}

TEST(VideoInfoBanner, SoundOnlyEstimatedBitrateAndEmptyText)
{
    testenv::TempDir dir;
    const QString file = dir.filePath("tone.mp3");
    // A real file is needed here: the banner below gives no bit rate, so it is worked out from the
    // file's size, 1250000 * 8 / 10 / 1000 = 1000 kb/s.
    ASSERT_TRUE(testenv::writeFile(file, QByteArray(1250000, 'x')));
    const VideoInfo sound =
        parseFfmpegOutput("  Duration: 00:00:10.00, start: 0.0\n  Stream #0:0: Audio: mp3, 44100 Hz, stereo\n", file);
    EXPECT_DOUBLE_EQ(sound.duration, 10);
    EXPECT_EQ(sound.audioCodec, "mp3");
    EXPECT_EQ(sound.codec, QString());
    EXPECT_EQ(sound.width, 0);
    EXPECT_DOUBLE_EQ(sound.bitrate, 1000);   // 1250000 bytes over 10 s
    EXPECT_EQ(parseFfmpegOutput("", file).errorString, "FFmpeg returned empty output");
    // A duration of zero gives the estimate nothing to divide by; the text must still be read and
    // yield 0.
    EXPECT_DOUBLE_EQ(parseFfmpegOutput("Duration: 00:00:00.00", file).duration, 0);
}

TEST(VideoInfoProbe, OneRecordPerPathInOrderWhateverFails)
{
    using namespace transcodertest;
    const QString clip = sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    testenv::TempDir dir;
    const QString text = dir.filePath("notes.txt");
    testenv::writeFile(text, "first line\nsecond line\nthird line\nfourth line\n");
    const QString sound = dir.filePath("tone.m4a");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac", "-y", sound});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));

    // The same clip stands first and last, and the failing files lie between. Results are matched
    // to paths by position, so a failure must keep its place and a repeated path must not be
    // merged.
    const QList<VideoInfo> infos = probeVideoInfos({clip, dir.filePath("missing.mp4"), text, sound, clip});
    ASSERT_EQ(infos.size(), 5);
    EXPECT_EQ(infos[0].errorString, QString());
    EXPECT_EQ(infos[0].codecName, "H.264");
    EXPECT_EQ(infos[0].width, 160);
    EXPECT_EQ(infos[0].height, 120);
    EXPECT_DOUBLE_EQ(infos[0].frameRate, 25);
    // Container and frame timing can move the length slightly away from two seconds, hence the
    // wide tolerance.
    EXPECT_NEAR(infos[0].duration, 2.0, 0.1);
    EXPECT_EQ(infos[1].errorString, "File does not exist or is not accessible");
    // ffmpeg names the file in its complaint, which holds none of the words looked for.
    EXPECT_TRUE(infos[2].errorString.startsWith("No video information found in FFmpeg output. First lines: "))
        << infos[2].errorString.toStdString();
    // A file with sound and no video counts as read, with its size left at 0.
    EXPECT_EQ(infos[3].errorString, QString());
    EXPECT_EQ(infos[3].audioCodec, "aac");
    EXPECT_EQ(infos[3].width, 0);
    EXPECT_EQ(infos[4].filePath, clip);
    EXPECT_EQ(infos[4].errorString, QString());
}

TEST(VideoInfoProbe, WithoutFfmpegEveryFileSaysSo)
{
    testenv::TempDir emptyPath;
    const QByteArray saved = qgetenv("PATH");
    // Replaces the whole search path with an empty folder, so the lookup cannot find an ffmpeg
    // installed on this machine.
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    const QString found = findFfmpegExecutable();
    const QList<VideoInfo> infos = probeVideoInfos({"/a.mp4", "/b.mp4"});
    // Put back before the checks: an ASSERT that fails returns at once, and later tests in this
    // process need ffmpeg again.
    qputenv("PATH", saved);
    EXPECT_EQ(found, QString());
    ASSERT_EQ(infos.size(), 2);
    // Neither path is expected to exist, yet the message is about ffmpeg, so its absence is
    // reported ahead of a missing file.
    for (const VideoInfo &info : infos) EXPECT_EQ(info.errorString, "FFmpeg not found");
    EXPECT_EQ(infos[1].filePath, "/b.mp4");
}
