#pragma once

#include <QString>

#include <memory>

class ZvElement;
class ZvScence;
class ZvScheme;
class ZvZone;

namespace nettest {

// An open project for the command handlers, made from generated media in a folder: an
// image and a short video with sound in the library (the video with a thumbnail), and a
// free image that nothing shows. The real-time canvas holds the image turned by 30
// degrees and the video muted; the pre-compilation canvas holds the image; the group
// holds a program "Show" copied from the real-time canvas. Made current on construction,
// and the library emptied again on destruction.
class ProjectFixture
{
public:
    explicit ProjectFixture(const QString &folder);
    ~ProjectFixture();

    static const wchar_t *const kRotatedId;
    static const wchar_t *const kMutedId;
    static const wchar_t *const kPreId;
    static const wchar_t *const kProgramId;

    std::shared_ptr<ZvScheme> scheme;
    std::shared_ptr<ZvElement> image;
    std::shared_ptr<ZvElement> video;
    std::shared_ptr<ZvElement> spare;
    std::shared_ptr<ZvZone> rotated;
    std::shared_ptr<ZvZone> muted;
    std::shared_ptr<ZvZone> preZone;
    std::shared_ptr<ZvScence> program;
    QString folder;
};

// Writes a 64 x 48 picture; a red 320 x 240 clip of the given length with a tone.
bool writeTestPicture(const QString &path, unsigned int argb = 0xff3366cc);
bool writeTestClip(const QString &path, double seconds = 1.0);

} // namespace nettest
