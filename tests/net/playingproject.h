#pragma once

#include <QString>

#include <memory>

class ZvElement;
class ZvScheme;
class ZvZone;

namespace nettest {

// The current project for the side-channel tests, made from generated media: the
// real-time canvas shows a 30 s testsrc clip and a picture, the pre-compilation canvas
// the picture. play() starts every zone. Emptied again on
// destruction.
class PlayingProject
{
public:
    explicit PlayingProject(const QString &folder);
    ~PlayingProject();

    static const wchar_t *const kVideoZoneId;
    static const wchar_t *const kImageZoneId;
    static const wchar_t *const kPreZoneId;

    // Starts every zone and waits until the clip plays.
    bool play(int timeoutMs = 60000);

    std::shared_ptr<ZvScheme> scheme;
    std::shared_ptr<ZvElement> video;
    std::shared_ptr<ZvElement> image;
    std::shared_ptr<ZvZone> videoZone;
    std::shared_ptr<ZvZone> imageZone;
    std::shared_ptr<ZvZone> preZone;
};

} // namespace nettest
