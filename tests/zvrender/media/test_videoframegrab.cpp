// Frame grabs through the ffmpeg program: the argument list, real grabs from generated
// clips, the two-at-a-time limit (with a stand-in ffmpeg in the program folder that
// records when it runs), and the skip rules of the preview grab.
#include "support/media/mediafixtures.h"
#include "support/testenvironment.h"

#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/media/videoframegrab.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

TEST(VideoFrameGrab, PositionText)
{
    const struct
    {
        double seconds;
        const char *text;
    } cases[] = {{1.0, "00:00:01.000"}, {3725.5, "01:02:05.500"}, {59.999, "00:00:59.999"}, {0.25, "00:00:00.250"}};
    for (const auto &c : cases) EXPECT_EQ(grabPositionText(c.seconds), c.text) << c.seconds;
}

TEST(VideoFrameGrab, ArgumentsSeekOrSelectTheFirstFrame)
{
    const QStringList at = frameGrabArguments("/media/my clip.mp4", "/data/thumbnail/g.jpg", 65, 55, 1.0);
    EXPECT_EQ(at, (QStringList{"-nostdin", "-hwaccel", "auto", "-ss", "00:00:01.000", "-protocol_whitelist", "file",
                               "-i", "file:/media/my clip.mp4", "-s", "65x55", "-vframes", "1", "-q:v", "2",
                               "file:/data/thumbnail/g.jpg"}));
    for (double first : {0.0, -3.0}) {
        const QStringList start = frameGrabArguments("/m/-y.mp4", "/data/preview/g.png", 1920, 1080, first);
        EXPECT_EQ(start, (QStringList{"-nostdin", "-hwaccel", "auto", "-protocol_whitelist", "file", "-i",
                                      "file:/m/-y.mp4", "-vf", "select=eq(n\\,0)", "-s", "1920x1080", "-vframes", "1",
                                      "-q:v", "2", "file:/data/preview/g.png"}));
    }
}

TEST(VideoFrameGrab, GrabsAThumbnailAndAFirstFrameFromARealClip)
{
    testenv::TempDir dir;
    InitWorkspaceFolders(dir.widePath("bin") + L"/", dir.widePath("data") + L"/");
    const QString clip = mediafix::redClip(dir.path(), 2.0, "a clip with spaces.mp4");
    const QString thumb = dir.filePath("data/thumbnail/g.jpg");
    EXPECT_TRUE(GrabVideoFrame(clip.toStdWString(), thumb.toStdWString(), 65, 55, 1.0));
    QImage picture(thumb);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(65, 55));
    const QColor centre = picture.pixelColor(32, 27);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);

    const QString preview = dir.filePath("data/preview/g.png");
    EXPECT_TRUE(grabFirstFrameIfMissing(clip.toStdWString(), preview.toStdWString(), 160, 90, 0));
    EXPECT_EQ(QImage(preview).size(), QSize(160, 90));
    // Present output or missing source: nothing is run.
    const QDateTime written = QFileInfo(preview).lastModified();
    EXPECT_FALSE(grabFirstFrameIfMissing(clip.toStdWString(), preview.toStdWString(), 160, 90, 0));
    EXPECT_EQ(QFileInfo(preview).lastModified(), written);
    EXPECT_FALSE(grabFirstFrameIfMissing(dir.widePath("none.mp4"), dir.widePath("x.png"), 160, 90, 0));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.png")));
}

// An ffmpeg that dies half-way through its picture (killed, crashed) leaves neither a
// truncated picture at the target nor its partial file beside it.
TEST(VideoFrameGrab, AGrabKilledHalfWayLeavesNothing)
{
    testenv::TempDir dir;
    const QString bin = dir.filePath("bin");
    QDir().mkpath(bin);
    QDir().mkpath(dir.filePath("thumbs"));
    const QString script = bin + "/ffmpeg";
    // The output is the last argument, behind "file:".
    ASSERT_TRUE(testenv::writeFile(script, "#!/bin/sh\nfor last; do :; done\nprintf 'half a JPEG' > \"${last#file:}\"\n"
                                           "kill -9 $$\n"));
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    InitWorkspaceFolders(bin.toStdWString() + L"/", dir.widePath("data") + L"/");
    testenv::writeFile(dir.filePath("in.mp4"), "not looked at");

    EXPECT_TRUE(GrabVideoFrame(dir.widePath("in.mp4"), dir.widePath("thumbs/g.jpg"), 65, 55, 1.0));
    EXPECT_TRUE(grabFirstFrameIfMissing(dir.widePath("in.mp4"), dir.widePath("thumbs/p.png"), 160, 90, 0));
    EXPECT_TRUE(QDir(dir.filePath("thumbs")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(VideoFrameGrab, AThirdGrabWaitsForOneOfTheFirstTwo)
{
    testenv::TempDir dir;
    const QString bin = dir.filePath("bin");
    QDir().mkpath(bin);
    const QString log = dir.filePath("runs.log");
    const QString script = bin + "/ffmpeg";
    ASSERT_TRUE(testenv::writeFile(script, ("#!/bin/sh\necho \"start $(date +%s.%N)\" >> '" + log +
                                            "'\nsleep 0.6\necho \"end $(date +%s.%N)\" >> '" + log + "'\n")
                                               .toUtf8()));
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    InitWorkspaceFolders(bin.toStdWString() + L"/", dir.widePath("data") + L"/");

    std::vector<std::thread> grabs;
    for (int i = 0; i < 3; ++i)
        grabs.emplace_back([&, i] {
            GrabVideoFrame(dir.widePath("in.mp4"), dir.widePath("out" + QString::number(i) + ".jpg"), 65, 55, 1.0);
        });
    for (std::thread &t : grabs) t.join();

    std::vector<double> starts, ends;
    for (const QByteArray &line : testenv::readFile(log).split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2) continue;
        (parts[0] == "start" ? starts : ends).push_back(parts[1].toDouble());
    }
    ASSERT_EQ(starts.size(), 3u);
    ASSERT_EQ(ends.size(), 3u);
    std::sort(starts.begin(), starts.end());
    std::sort(ends.begin(), ends.end());
    EXPECT_LT(starts[1], ends[0]) << "two run at once";
    EXPECT_GE(starts[2], ends[0]) << "the third waits for a free slot";
}

} // namespace
