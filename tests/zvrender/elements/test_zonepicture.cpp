// A worker's picture drawn through its zone's quad: an opaque picture at full alpha is
// drawn without blending, and every other one is still blended over what lies under it.
#include "support/scene/drawtestsupport.h"

#include "zvrender/elements/zonepicture.h"
#include "zvrender/gpu/zvd3dbuffer.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"

#include <gtest/gtest.h>

using namespace drawtest;

TEST(ZonePicture, OpaquePicturesCoverAndOthersBlend)
{
    struct Case
    {
        const char *name;
        Bgra texel;
        bool markedOpaque;
        int transparency;
        bool greenShows;
    };
    const Bgra blue{255, 0, 0, 255};
    const Case cases[] = {
        {"opaque at full alpha", blue, true, 100, false},
        {"opaque picture in a half-transparent zone", blue, true, 50, true},
        {"opaque pixels not marked so", blue, false, 100, false},
        {"translucent picture", Bgra{255, 0, 0, 128}, false, 100, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Target target = makeTarget(8, 8);
        auto texture = solidTexture(target, c.texel);
        texture->setOpaque(c.markedOpaque);
        ZVRectangle quad;
        quad[0] = {-1, 1};
        quad[1] = {1, 1};
        quad[2] = {1, -1};
        quad[3] = {-1, -1};
        target.data->m_VB_Texture->setTexturedQuad(quad);
        target.begin(0x00FF00);
        drawZonePicture(target.data->m_VB_Texture, *target.data, texture, 100, c.transparency, 50, 50, 50);
        // Blending stays as the frame set it for the draws that follow.
        drawZonePicture(target.data->m_VB_Texture, *target.data, solidTexture(target, Bgra{0, 0, 255, 0}), 100,
                        100, 50, 50, 50);
        target.end();
        const std::vector<uint8_t> pixels = target.read();
        const uint8_t *p = &pixels[(4 * 8 + 4) * 4];
        if (c.greenShows) {
            EXPECT_GT(p[1], 60) << "green under the picture";
            EXPECT_GT(p[0], 60) << "the blue picture";
        } else {
            EXPECT_EQ(p[0], 255);
            EXPECT_EQ(p[1], 0);
        }
        EXPECT_EQ(p[2], 0) << "a red picture of alpha 0 changes nothing";
    }
}
