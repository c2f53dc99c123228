// The players' volume rule: element volume, mute, canvas, play list, project, sound card.
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/elements/zvvideoelement.h"
#include "zvrender/playback/zvplayervolume.h"

#include <gtest/gtest.h>

namespace {

TEST(ZvPlayerVolume, RuleTable)
{
    struct Case
    {
        int given, elementVolume, listVolume, project, index;
        bool muted, inList, device;
        int expected;
    } cases[] = {
        {-1, 80, 50, 100, 0, false, true, true, 40},   // element x list
        {-1, 80, 50, 100, 1, false, true, true, 0},    // only the real-time canvas sounds
        {-1, 80, 50, 100, 0, false, true, false, 0},   // no sound card chosen
        {-1, 80, 100, 100, 0, true, false, true, 0},   // muted
        {-1, 80, 100, 50, 0, false, false, true, 40},  // project volume
        {-1, 80, 100, 0, 0, false, false, true, 0},    // project muted
        {60, 80, 100, 100, 0, false, false, true, 60}, // a given value
        {150, 80, 100, 100, 0, false, false, true, 100}, // clamped
        {-40, 80, 100, 100, 0, false, false, true, 0},
    };
    for (const Case &c : cases) {
        auto element = std::make_shared<ZvVideoElement>(L"/m/v.mp4", 320, 240, 5);
        std::shared_ptr<ZvCollectionElement> list;
        if (c.inList) {
            list = std::make_shared<ZvCollectionElement>(L"list");
            list->playSettings(c.index)->volume = c.listVolume;
            list->appendChild(element);
        }
        element->playSettings(c.index)->volume = c.elementVolume;
        element->playSettings(c.index)->soundOff = c.muted;
        ZvPlayerVolume::setProjectVolumeSource([&] { return c.project; });
        EXPECT_EQ(ZvPlayerVolume::compute(element, c.index, c.given, c.device), c.expected)
            << "given " << c.given << " index " << c.index << " muted " << c.muted << " list " << c.inList;
    }
    // The element gone: only the project volume applies.
    ZvPlayerVolume::setProjectVolumeSource([] { return 50; });
    EXPECT_EQ(ZvPlayerVolume::compute(nullptr, 0, 80, true), 40);
    ZvPlayerVolume::setProjectVolumeSource(nullptr);
}

} // namespace
