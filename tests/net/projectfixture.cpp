/*
 * Generates pictures and a clip, registers them in the element library and builds a current
 * project around them for command tests to change. The constructor works in dependency order:
 * files, library elements, zones on the two canvases, then a program copied from the real-time
 * one. Library, collection registry and current scheme are shared by the process, so they are
 * reset on the way in and again on the way out, and one fixture must be gone before the next is
 * made.
 */
#include "projectfixture.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

namespace nettest {

const wchar_t *const ProjectFixture::kRotatedId = L"a0000000-0000-4000-8000-000000000001";
const wchar_t *const ProjectFixture::kMutedId = L"a0000000-0000-4000-8000-000000000002";
const wchar_t *const ProjectFixture::kPreId = L"a0000000-0000-4000-8000-000000000003";
const wchar_t *const ProjectFixture::kProgramId = L"b0000000-0000-4000-8000-000000000001";

bool writeTestPicture(const QString &path, unsigned int argb)
{
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(argb);
    return image.save(path);
}

bool writeTestClip(const QString &path, double seconds)
{
    // The same length goes to the picture and the tone source, for example 1.0 becomes "1" and 2.5
    // becomes "2.5"; -shortest then ends the file with whichever stream ends first.
    const QString d = QString::number(seconds);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"),
                 {"-y", "-v", "error", "-f", "lavfi", "-i", "color=c=red:s=320x240:r=25:d=" + d, "-f", "lavfi", "-i",
                  "sine=frequency=440:sample_rate=48000:duration=" + d, "-c:v", "libx264", "-preset", "ultrafast",
                  "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "2", "-shortest", path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0 && QFileInfo(path).size() > 0;
}

ProjectFixture::ProjectFixture(const QString &mediaFolder) : folder(mediaFolder)
{
    installEngineHooks();
    setCurrentCanvasType(0);
    ZvElementManager &library = ZvElementManager::GetInstance();
    library.m_Collections.clear();
    CollectionRegistry::instance().clear();
    QDir().mkpath(folder);

    const QString imagePath = folder + "/picture.png";
    const QString sparePath = folder + "/spare.png";
    const QString clipPath = folder + "/clip.mp4";
    const QString thumbPath = folder + "/clip-thumb.png";
    EXPECT_TRUE(writeTestPicture(imagePath));
    EXPECT_TRUE(writeTestPicture(sparePath, 0xff00ff00));
    EXPECT_TRUE(writeTestPicture(thumbPath, 0xffff0000));
    EXPECT_TRUE(writeTestClip(clipPath));
    EXPECT_EQ(library.addLibraryMediaFile(imagePath.toStdWString(), image, nullptr), 0);
    EXPECT_EQ(library.addLibraryMediaFile(clipPath.toStdWString(), video, nullptr), 0);
    EXPECT_EQ(library.addLibraryMediaFile(sparePath.toStdWString(), spare, nullptr), 0);
    if (video) video->setThumb(thumbPath.toStdWString());

    scheme = std::make_shared<ZvScheme>();
    setCurScheme(scheme);
    const auto real = scheme->getRealScence();
    rotated = real->addZone(image, ZvAreaRect(100, 50, 400, 300, 1), 1, 0, false, false, kRotatedId);
    muted = real->addZone(video, ZvAreaRect(600, 0, 320, 240, 1), 1, 0, false, false, kMutedId);
    // A refused zone leaves a null pointer; the guards let the constructor run on to the EXPECT
    // below, which reports it instead of crashing.
    if (rotated) rotated->setAngle(30);
    if (muted) muted->setSoundOff(true);
    preZone = scheme->getPreScence()->addZone(image, ZvAreaRect(0, 0, 200, 100, 1), 1, 1, false, false, kPreId);
    EXPECT_TRUE(rotated && muted && preZone);

    // The copy is taken after both real-time zones are set up, under a fixed id, so tests can
    // address the program by kProgramId; pasteProgram then files it under 主kv, and findScence must
    // see it.
    program = scheme->copyScence(real, L"Show", kProgramId);
    scheme->pasteProgram(L"", program, L"主kv", nullptr, L"");
    EXPECT_NE(scheme->findScence(kProgramId), nullptr);
}

ProjectFixture::~ProjectFixture()
{
    setCurScheme(nullptr);
    ZvElementManager::GetInstance().m_Collections.clear();
    CollectionRegistry::instance().clear();
}

} // namespace nettest
