// Gains from an element's channel cells toward the card of its sound map.
#include "zvrender/elements/zvaudioelement.h"
#include "zvrender/playback/zvsoundrouting.h"

#include <gtest/gtest.h>

namespace {

TEST(ZvSoundRouting, StereoOntoFourChannelsWithTheIdentity)
{
    auto element = std::make_shared<ZvAudioElement>(L"/m/a.wav", 4);
    element->setChannelCount(2);
    auto map = std::make_shared<SoundChannelMap>();
    map->setChannelCount(4);
    element->playSettings(0)->setSoundMap(map);
    element->playSettings(0)->resetChannelMatrix();
    std::vector<float> m;
    int outputs = 0, inputs = 0;
    ASSERT_TRUE(ZvSoundRouting::gains(element, 0, m, outputs, inputs));
    EXPECT_EQ(outputs, 4);
    EXPECT_EQ(inputs, 2);
    EXPECT_EQ(m, (std::vector<float>{1, 0, 0, 1, 0, 0, 0, 0}));

    // Input 0 also to output 3; more than eight channels are cut to the cells.
    element->playSettings(0)->setChannel(0, 3, 1);
    element->setChannelCount(12);
    map->setChannelCount(10);
    ASSERT_TRUE(ZvSoundRouting::gains(element, 0, m, outputs, inputs));
    EXPECT_EQ(outputs, 8);
    EXPECT_EQ(inputs, 8);
    EXPECT_EQ(m[3 * 8 + 0], 1.0f);

    element->setChannelCount(0);
    EXPECT_FALSE(ZvSoundRouting::gains(element, 0, m, outputs, inputs));
    element->playSettings(0)->setSoundMap(nullptr);
    element->setChannelCount(2);
    EXPECT_FALSE(ZvSoundRouting::gains(element, 0, m, outputs, inputs));
}

} // namespace
