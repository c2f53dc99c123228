#pragma once

#include "support/testenvironment.h"

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include <QString>

#include "zvrender/element/zvelement.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ZvD3DData;
class ZvD3DTexture;
class ZvScheme;

namespace projecttest {

// The fixed guid of the settings store's first sound map, so that written play settings
// are the same in every run (the fixtures name it).
extern const wchar_t *const kSoundMapGuid;

// A fresh data root and program folder in a temporary folder, the engine hooks, English
// names, the real-time canvas as the edited one, no current project, an empty media
// library and collection registry.
class ProjectTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::wstring root() const;                  // the data root, ending with "/"
    QString rootFile(const QString &relative) const;

    testenv::TempDir tmp;
};

// The engine as these tests run it, over the folder's "bin/" and "root/" (the data
// root); false when the settings hold no sound map.
bool prepareProjectEngine(const QString &folder);

// A file below tests/zvrender/project/data of the source tree.
QString dataFile(const QString &name);

// The project of a fixture read through the constructor (name and path as the file says).
std::shared_ptr<ZvScheme> readFixture(const QString &name);

// The bytes the project file writer produces for the project.
QByteArray writtenBytes(const ZvScheme &scheme);

// Off-screen OpenGL drawing of width x height pixels on Mesa: render data with a target
// texture, a depth-stencil buffer, the states and the viewport set; data is null when
// no device could be made.
struct OffscreenTarget
{
    std::shared_ptr<ZvD3DData> data;
    std::shared_ptr<ZvD3DTexture> texture;
};
OffscreenTarget makeOffscreenTarget(int width, int height);

// A 64 x 48 picture file (PNG or JPEG by the extension); false when it was not written.
bool writePicture(const QString &path, unsigned int argb = 0xff3366cc);

std::wstring wide(const QString &text);

// Everything the debug log holds so far (all days).
QString debugLogText(const std::wstring &dataRoot);

// A media element with sound that records the stop and volume calls it receives.
class RecordingElement : public ZvElement
{
public:
    explicit RecordingElement(const std::wstring &path = std::wstring(), int type = 2);

    void stop(int index, bool rewind, bool release) override;
    void setVolume(int index, int volume, int scale) override;
    int getWidth() const override { return 640; }
    int getHeight() const override { return 360; }
    bool hasAudio() const override { return true; }
    bool isFileMedia() const override { return false; } // shown whether or not a file exists

    // Waits until every event posted so far has been applied.
    void flush();
    // "stop 0 1 1", "volume 0 -1", in call order.
    std::vector<std::string> calls() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

} // namespace projecttest
