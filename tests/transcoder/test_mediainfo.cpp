// Reading ffprobe's JSON: the fields the runner and the window rely on.
#include "mediainfo.h"

#include "support/testenvironment.h"

#include <gtest/gtest.h>

// Hands ffprobe reports written as literals to parseFfprobeJson and compares the MediaInfo that
// comes back, so no ffprobe process runs. One complete report covers the plain fields, then small
// reports cover odd frame rates, alpha formats, repeated streams and broken input. Times in the
// H:MM:SS form are also tried directly on parseSexagesimal. The tests share no state and can run
// in any order.
TEST(MediaInfoJson, ReadsFormatVideoAndSound)
{
    // The third stream has no codec_type, and the fields read from the other two must come through
    // unchanged.
    const QByteArray json = R"({
      "streams": [
        { "index": 0, "codec_type": "video", "codec_name": "h264", "width": 1920, "height": 1080,
          "pix_fmt": "yuv420p", "r_frame_rate": "30000/1001", "display_aspect_ratio": "16:9", "nb_frames": "240" },
        { "index": 1, "codec_type": "audio", "codec_name": "aac", "sample_rate": "48000", "channels": 2 },
        { "index": 2, "codec_name": "bin_data" }
      ],
      "format": { "format_name": "mov,mp4,m4a,3gp,3g2,mj2", "duration": "0:01:30.500000",
                  "size": "12345678901", "bit_rate": "4000000" } })";
    const MediaInfo info = parseFfprobeJson(json, "clip.mp4");
    EXPECT_EQ(info.errorString, QString());
    EXPECT_EQ(info.formatName, "mov,mp4,m4a,3gp,3g2,mj2");
    // "0:01:30.500000" is 1 * 60 + 30.5 seconds.
    EXPECT_DOUBLE_EQ(info.duration, 90.5);
    // The size is above 4294967295, so a 32-bit integer anywhere on the way would spoil it.
    EXPECT_EQ(info.fileSize, 12345678901LL);
    // The report gives bits per second and the field holds thousands of them: 4000000 / 1000 =
    // 4000.
    EXPECT_DOUBLE_EQ(info.bitrate, 4000);
    EXPECT_TRUE(info.hasVideo);
    EXPECT_EQ(info.videoCodec, "h264");
    EXPECT_EQ(info.width, 1920);
    EXPECT_EQ(info.height, 1080);
    EXPECT_NEAR(info.frameRate, 29.97, 0.001);
    EXPECT_EQ(info.displayAspectRatio, "16:9");
    EXPECT_EQ(info.totalFrames, 240);
    EXPECT_FALSE(info.hasAlpha);
    EXPECT_TRUE(info.hasAudio);
    EXPECT_EQ(info.audioCodec, "aac");
    EXPECT_EQ(info.sampleRate, 48000);
    EXPECT_EQ(info.channels, 2);
}

TEST(MediaInfoJson, FrameRatesAlphaAndFrameCounts)
{
    // The frames column is a piece of JSON with its own trailing comma, so an empty string leaves
    // the key out altogether. A rate is a fraction or a plain number; a zero denominator or a
    // third part gives 0. A count that is absent or "N/A" becomes 1.
    const struct { const char *rate; const char *pixfmt; const char *frames; double fps; bool alpha; int total; } cases[] = {
        {"25/1", "yuv420p", "\"nb_frames\": \"50\",", 25, false, 50},
        {"25/0", "yuva420p", "", 0, true, 1},          // no count: progress measures against 1
        {"24", "rgba", "\"nb_frames\": \"N/A\",", 24, true, 1},
        {"1/2/3", "bgra", "", 0, true, 1},
        {"60000/1001", "gbrap", "", 60000.0 / 1001, true, 1},
        {"30/1", "YUVA420P", "", 30, false, 1},         // the test is case-sensitive
    };
    for (const auto &c : cases) {
        const QByteArray json = QString(R"({"streams": [{"codec_type": "video", "r_frame_rate": "%1", "pix_fmt": "%2", %3
                                             "width": 4, "height": 4}]})")
                                    .arg(c.rate, c.pixfmt, c.frames)
                                    .toUtf8();
        const MediaInfo info = parseFfprobeJson(json, "x");
        EXPECT_NEAR(info.frameRate, c.fps, 1e-9) << c.rate;
        EXPECT_EQ(info.hasAlpha, c.alpha) << c.pixfmt;
        EXPECT_EQ(info.totalFrames, c.total) << c.frames;
    }
}

TEST(MediaInfoJson, LaterStreamsOverwriteAndMissingKeysKeep)
{
    // The second video stream has no width, so 640 stays from the first, while its codec name
    // replaces "mjpeg".
    const QByteArray json = R"({"streams": [
        {"codec_type": "video", "codec_name": "mjpeg", "width": 640, "height": 480, "nb_frames": "1"},
        {"codec_type": "video", "codec_name": "hevc", "r_frame_rate": "50/1"}]})";
    const MediaInfo info = parseFfprobeJson(json, "x");
    EXPECT_EQ(info.videoCodec, "hevc");
    EXPECT_EQ(info.width, 640);
    EXPECT_DOUBLE_EQ(info.frameRate, 50);
}

TEST(MediaInfoJson, FailuresSayWhy)
{
    // "[1, 2]" parses as JSON but is an array where an object is needed. The last report is well
    // formed and still an error, since sound alone is not enough.
    const struct { QByteArray json; const char *error; } cases[] = {
        {"", "Empty output from FFprobe"},
        {"{\"streams\": [", "JSON parse error: "},
        {"[1, 2]", "Invalid JSON document"},
        {"{\"streams\": [{\"codec_type\": \"audio\", \"codec_name\": \"mp3\"}], \"format\": {\"duration\": \"0:00:03.000000\"}}",
         "No video stream found"},
    };
    for (const auto &c : cases) {
        const MediaInfo info = parseFfprobeJson(c.json, "x");
        // Compared by its beginning, because the parser's own words follow "JSON parse error: ".
        EXPECT_TRUE(info.errorString.startsWith(c.error)) << c.json.constData() << " -> " << info.errorString.toStdString();
        // Even a failed read leaves a frame count of 1, never 0, for progress to be measured
        // against.
        EXPECT_EQ(info.totalFrames, 1);
    }
}

TEST(MediaInfoJson, SexagesimalTimes)
{
    // Hours count 3600 and minutes 60, so "2:00:00" is 7200. Text without a colon is read as plain
    // seconds, and empty text gives 0.
    EXPECT_DOUBLE_EQ(parseSexagesimal("0:01:30.500000"), 90.5);
    EXPECT_DOUBLE_EQ(parseSexagesimal("2:00:00.000000"), 7200);
    EXPECT_DOUBLE_EQ(parseSexagesimal("12.25"), 12.25);
    EXPECT_DOUBLE_EQ(parseSexagesimal(""), 0);
}
