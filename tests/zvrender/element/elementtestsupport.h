#pragma once

#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class ZvElement;

namespace elementtest {

// The fixed guid of the settings store's first sound map, so that written play settings
// are the same in every run.
extern const wchar_t *const kSoundMapGuid;

// A fresh data root and program folder in a temporary folder, the engine hooks, English
// names, an empty media library and collection registry, and the fixed sound-map guid.
class ElementTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::wstring dataRootPath() const;
    QString mediaPath(const QString &name) const { return tmp.filePath("media/" + name); }

    testenv::TempDir tmp;
};

// Runs /usr/bin/ffmpeg with the arguments; true when it made the output file.
bool makeMedia(const QStringList &arguments, const QString &output);

// Generated media (made once per call into the folder): a 320x240 PNG, a two-frame GIF,
// a one-second 320x240 MP4 with stereo sound, a two-second mono MP3.
QString makePng(const QString &folder, const QString &name = "picture.png", int width = 320, int height = 240);
QString makeGif(const QString &folder);
QString makeMp4(const QString &folder);
QString makeMp3(const QString &folder);

std::wstring wide(const QString &text);

} // namespace elementtest
