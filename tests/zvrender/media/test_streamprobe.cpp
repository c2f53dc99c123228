// The stream probe through ffprobe: its arguments, the two output forms it reads, refused
// addresses, and whole probes against a stand-in ffprobe in the program folder.
#include "support/testenvironment.h"

#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/media/maskedurl.h"
#include "zvrender/media/streamprobe.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(StreamProbe, ArgumentsFollowTheKindOfAddress)
{
    const QStringList fixed{"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=width,height",
                            "-of", "csv=p=0", "-timeout", "5000000"};
    EXPECT_EQ((buildProbeArguments("rtsp://cam/live", true)),
              (fixed + QStringList{"-rtsp_transport", "udp", "-i", "rtsp://cam/live"}));
    EXPECT_EQ((buildProbeArguments("rtsp://cam/live", false)),
              (fixed + QStringList{"-rtsp_transport", "tcp", "-i", "rtsp://cam/live"}));
    EXPECT_EQ((buildProbeArguments("https://h/x.m3u8", true)),
              (fixed + QStringList{"-analyzeduration", "2000000", "-probesize", "200000", "-i", "https://h/x.m3u8"}));
    EXPECT_EQ((buildProbeArguments("rtsp://h/x.m3u8", true)),
              (fixed + QStringList{"-rtsp_transport", "udp", "-analyzeduration", "2000000", "-probesize", "200000",
                                  "-i", "rtsp://h/x.m3u8"}));
}

TEST(StreamProbe, ReadsWidthCommaHeight)
{
    const struct
    {
        const char *output;
        bool ok;
        int w, h;
    } cases[] = {{"1920,1080\r\n", true, 1920, 1080}, {"  1280 , 720  \n", true, 1280, 720},
                 {"640,480,25\n", true, 640, 480},    {"0,0\n", false, 0, 0},
                 {"N/A,N/A\n", false, 0, 0},          {"Connection refused\n", false, 0, 0},
                 {"", false, 0, 0},                   {"99999999999,10\n", false, 0, 0}};
    for (const auto &c : cases) {
        int w = -1, h = -1;
        EXPECT_EQ(parseProbeSize(c.output, w, h), c.ok) << c.output;
        EXPECT_EQ(w, c.w) << c.output;
        EXPECT_EQ(h, c.h) << c.output;
    }
    int w = 0, h = 0;
    EXPECT_TRUE(parseProbeLines("1280\n720\n25/1\n", w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_FALSE(parseProbeLines("25/1\nN/A\n", w, h));
}

TEST(StreamProbe, OnlyNetworkAddressesAreProbed)
{
    for (const char *url : {"rtsp://a/b", "RTSP://a/b", "http://a/b.m3u8", "https://a", "srt://a:1", "udp://1.2.3.4:5"})
        EXPECT_TRUE(isStreamUrl(url)) << url;
    for (const char *url : {"/etc/passwd", "file:/etc/passwd", "concat:a|b", "-o/tmp/x", "subfile:,,start,0,end,1,,:x"})
        EXPECT_FALSE(isStreamUrl(url)) << url;
    int w = 5, h = 5;
    EXPECT_EQ(probeStreamUrl("-o/tmp/x", &w, &h, false), -1);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(probeStreamUrl(nullptr, &w, &h, false), -1);
}

TEST(StreamProbe, PasswordsStayOutOfTheLog)
{
    EXPECT_EQ(maskedUrl("rtsp://admin:secret@10.0.0.2:554/live"), "rtsp://admin:***@10.0.0.2:554/live");
    EXPECT_EQ(maskedUrl("rtsp://10.0.0.2/live@x"), "rtsp://10.0.0.2/live@x");
    EXPECT_EQ(maskedUrl("/media/a:b@c.mp4"), "/media/a:b@c.mp4");
}

// A stand-in ffprobe: answers -version as told, then prints what the test chose for each
// form.
void installFakeFfprobe(const testenv::TempDir &dir, const QString &csvOutput, const QString &linesOutput,
                        const QString &versionReply = "echo 'ffprobe version test'; exit 0")
{
    const QString bin = dir.filePath("bin");
    QDir().mkpath(bin);
    const QString script = bin + "/ffprobe";
    const QString text = "#!/bin/sh\n"
                         "case \"$*\" in *-version*) " + versionReply + ";; esac\n"
                         "case \"$*\" in *csv=p=0*) printf '" + csvOutput + "';; *) printf '" + linesOutput +
                         "';; esac\n";
    ASSERT_TRUE(testenv::writeFile(script, text.toUtf8()));
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    InitWorkspaceFolders(bin.toStdWString() + L"/", dir.widePath("data") + L"/");
}

TEST(StreamProbe, ProbesThroughFfprobe)
{
    testenv::TempDir dir;
    installFakeFfprobe(dir, "1920,1080\\r\\n", "");
    int w = 0, h = 0;
    EXPECT_EQ(probeStreamUrl("rtsp://127.0.0.1:8554/live", &w, &h, true), 0);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
}

// ffprobe counts as there when it answers -version with exit code 0, whatever it prints.
TEST(StreamProbe, FfprobeIsThereWhenItsVersionExitsWithZero)
{
    const struct
    {
        const char *reply;
        int result;
    } cases[] = {
        {"echo 'ffprobe version test'; exit 0", 0},
        {"exit 0", 0},
        {"echo 'ffprobe: error while loading shared libraries'; exit 127", -1},
        {"echo 'Segmentation fault'; exit 1", -1},
    };
    for (const auto &c : cases) {
        testenv::TempDir dir;
        installFakeFfprobe(dir, "1920,1080\\n", "", c.reply);
        int w = 0, h = 0;
        testing::internal::CaptureStderr();
        EXPECT_EQ(probeStreamUrl("rtsp://127.0.0.1:8554/live", &w, &h, true), c.result) << c.reply;
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(w, c.result == 0 ? 1920 : 0) << c.reply;
        EXPECT_EQ(errors.find("未找到ffprobe") != std::string::npos, c.result != 0) << c.reply << "\n" << errors;
    }
}

TEST(StreamProbe, FallsBackToTheSecondFormWhenTheFirstSaysNothing)
{
    testenv::TempDir dir;
    installFakeFfprobe(dir, "", "1280\\n720\\n25/1\\n");
    int w = 0, h = 0;
    EXPECT_EQ(probeStreamUrl("http://127.0.0.1:8080/x.m3u8", &w, &h, false), 0);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
}

TEST(StreamProbe, UnreadableAnswerFails)
{
    testenv::TempDir dir;
    installFakeFfprobe(dir, "N/A,N/A\\n", "");
    int w = 3, h = 3;
    EXPECT_EQ(probeStreamUrl("rtsp://127.0.0.1/x", &w, &h, false), -1);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

} // namespace
