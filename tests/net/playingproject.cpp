/*
 * Makes a small project from generated media, installs it as the current one and starts its zones,
 * so that tests have a clip that really plays. The constructor resets process-wide state (element
 * library, collection registry, current scheme) and starts the texture manager; the destructor
 * undoes this, so two such objects must not live at the same time. Media files come first, then
 * library elements, then the zones that show them, and play() relies on that chain having
 * succeeded.
 */
#include "playingproject.h"

#include "nettestsupport.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace nettest {

const wchar_t *const PlayingProject::kVideoZoneId = L"c0000000-0000-4000-8000-000000000001";
const wchar_t *const PlayingProject::kImageZoneId = L"c0000000-0000-4000-8000-000000000002";
const wchar_t *const PlayingProject::kPreZoneId = L"c0000000-0000-4000-8000-000000000003";

namespace {

bool writeTestsrcClip(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"),
                 {"-y", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=30", "-c:v",
                  "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", path});
    // The exit code is read once the process has ended within 180 s; a tool that cannot be started
    // fails at the wait, and an empty file counts as failure too.
    return ffmpeg.waitForFinished(180000) && ffmpeg.exitCode() == 0 && QFileInfo(path).size() > 0;
}

} // namespace

PlayingProject::PlayingProject(const QString &folder)
{
    installEngineHooks();
    setVideoPlayerType(2); // our own FFmpeg player, as the program uses
    // Pictures reach their textures through the texture thread.
    ZvTextureManager::instance().start();
    setCurrentCanvasType(0);
    ZvElementManager &library = ZvElementManager::GetInstance();
    library.m_Collections.clear();
    CollectionRegistry::instance().clear();
    QDir().mkpath(folder);

    const QString picturePath = folder + "/picture.png";
    const QString clipPath = folder + "/testsrc.mp4";
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(0xff3366cc);
    // Failures are recorded with EXPECT because gtest's ASSERT macros return from the function and
    // cannot be used in a constructor; members may therefore stay null, which play() and the
    // destructor check.
    EXPECT_TRUE(picture.save(picturePath));
    EXPECT_TRUE(writeTestsrcClip(clipPath));
    EXPECT_EQ(library.addLibraryMediaFile(picturePath.toStdWString(), image, nullptr), 0);
    EXPECT_EQ(library.addLibraryMediaFile(clipPath.toStdWString(), video, nullptr), 0);

    scheme = std::make_shared<ZvScheme>();
    setCurScheme(scheme);
    const auto real = scheme->getRealScence();
    videoZone = real->addZone(video, ZvAreaRect(0, 0, 640, 480, 1), 1, 0, false, false, kVideoZoneId);
    imageZone = real->addZone(image, ZvAreaRect(700, 0, 320, 240, 1), 1, 0, false, false, kImageZoneId);
    if (videoZone) videoZone->setSoundOff(true);
    preZone = scheme->getPreScence()->addZone(image, ZvAreaRect(0, 0, 200, 100, 1), 1, 1, false, false, kPreZoneId);
    EXPECT_TRUE(videoZone && imageZone && preZone);
}

PlayingProject::~PlayingProject()
{
    // The clip is closed while the scheme and library are still in place; the texture manager
    // stops last.
    if (video) {
        video->close(0);
        video->close(1);
    }
    setCurScheme(nullptr);
    ZvElementManager::GetInstance().m_Collections.clear();
    CollectionRegistry::instance().clear();
    ZvTextureManager::instance().stop();
}

bool PlayingProject::play(int timeoutMs)
{
    if (!videoZone || !video || !imageZone || !preZone) return false;
    imageZone->postPlayEvent();
    preZone->postPlayEvent();
    videoZone->postPlayEvent();
    // A position above 0 is required as well, so a clip that is opened but has not advanced does
    // not count.
    return waitUntil([&] { return video->isPlaying(0) && video->getPosition(0) > 0; }, timeoutMs);
}

} // namespace nettest
