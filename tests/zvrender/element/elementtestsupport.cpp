/*
 * Gives each element test a known engine state and makes small real media files for it. SetUp
 * points the workspace at a temporary folder, installs the hooks and empties the process-wide
 * collection lists; TearDown empties those lists again. The media makers run ffmpeg through one
 * helper and return the file's path, or an empty string when that failed.
 */
#include "elementtestsupport.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/enginehooks.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace elementtest {

const wchar_t *const kSoundMapGuid = L"7a1f3c52-9e04-4b6d-8f21-3c5d7e9a0b14";

void ElementTest::SetUp()
{
    QDir().mkpath(tmp.filePath("bin"));
    QDir().mkpath(tmp.filePath("media"));
    InitWorkspaceFolders(tmp.widePath("bin/"), dataRootPath());
    installEngineHooks();
    // Language 1 gives the English names that tests compare; a test that changed it is undone by
    // the next SetUp.
    engineLanguage = 1;
    const auto maps = settingsInstance().soundChannelMaps();
    // Returns from SetUp on an empty list, so front() is not called without a map.
    ASSERT_FALSE(maps.empty());
    maps.front()->setGuid(kSoundMapGuid);
    ZvElementManager::GetInstance().m_Collections.clear();
    CollectionRegistry::instance().clear();
}

void ElementTest::TearDown()
{
    // Elements left in these singletons would outlive tmp, which is destroyed after TearDown.
    ZvElementManager::GetInstance().m_Collections.clear();
    CollectionRegistry::instance().clear();
}

std::wstring ElementTest::dataRootPath() const
{
    return tmp.widePath("root/");
}

bool makeMedia(const QStringList &arguments, const QString &output)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start("/usr/bin/ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments + QStringList{output});
    // Also false when ffmpeg could not start. The second wait below reaps the killed process.
    if (!ffmpeg.waitForFinished(60000)) {
        ffmpeg.kill();
        ffmpeg.waitForFinished();
        return false;
    }
    return ffmpeg.exitCode() == 0 && QFile::exists(output);
}

QString makePng(const QString &folder, const QString &name, int width, int height)
{
    const QString out = folder + "/" + name;
    const QString source = QString("testsrc=size=%1x%2:rate=1").arg(width).arg(height);
    return makeMedia({"-f", "lavfi", "-i", source, "-frames:v", "1"}, out) ? out : QString();
}

QString makeGif(const QString &folder)
{
    const QString out = folder + "/anim.gif";
    return makeMedia({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=2", "-frames:v", "2"}, out) ? out : QString();
}

QString makeMp4(const QString &folder)
{
    const QString out = folder + "/clip.mp4";
    // Both sources are endless, so -t 1 ends the clip; sine is mono, and -ac 2 makes it stereo.
    return makeMedia({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-f", "lavfi", "-i",
                      "sine=frequency=440:sample_rate=44100", "-t", "1", "-c:v", "mpeg4", "-c:a", "aac", "-ac", "2"},
                     out)
               ? out
               : QString();
}

QString makeMp3(const QString &folder)
{
    const QString out = folder + "/tone.mp3";
    return makeMedia({"-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-c:a", "libmp3lame"}, out) ? out
                                                                                                        : QString();
}

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

} // namespace elementtest
