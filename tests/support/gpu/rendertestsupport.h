#pragma once

#include "zvrender/foundation/zvrectangle.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace rendertest {

// One pixel as the render targets store it: B, G, R, A bytes.
struct Bgra
{
    uint8_t b = 0, g = 0, r = 0, a = 0;
};

// An off-screen render data drawing into a texture of width x height with a
// depth-stencil buffer, the fixed states and a full viewport.
struct OffscreenTarget
{
    std::unique_ptr<ZvD3DData> data;
    std::shared_ptr<ZvD3DTexture> target;
    int width = 0;
    int height = 0;

    std::shared_ptr<ZvD3DResource> device() const { return data->m_D3DResource; }
    // beginFrame with the colour and clamp sampling.
    void begin(uint32_t colour = 0x000000);
    std::vector<uint8_t> read() const;
    Bgra at(const std::vector<uint8_t> &pixels, int x, int y) const;
};

OffscreenTarget makeTarget(int width, int height);

// The four corners top-left, top-right, bottom-right, bottom-left of an axis-aligned
// rectangle in normalised device coordinates.
ZVRectangle ndcRect(double left, double top, double right, double bottom);

// Post-processing constants of the picture shaders.
struct PostParams
{
    float alpha = 1, brightness = 0, saturation = 1, contrast = 1;
};

// Draws rect through m_VB_Texture with m_VS_General and pixelShader, with whatever
// textures are bound.
void drawBoundTextures(OffscreenTarget &t, ZvPixelShader &pixelShader, const ZVRectangle &rect = ndcRect(-1, 1, 1, -1));
// Draws texture over rect with m_VS_General and pixelShader (m_PS_General by default).
void drawTexture(OffscreenTarget &t, ZvD3DTexture &texture, const ZVRectangle &rect, const PostParams &params = {},
                 ZvPixelShader *pixelShader = nullptr);
// Fills rect with one colour through m_VS_Color / m_PS_Color.
void drawColour(OffscreenTarget &t, const ZVRectangle &rect, float r, float g, float b, float a);

// width x height B, G, R, A pixels of one colour.
std::vector<uint8_t> solid(int width, int height, Bgra colour);

// Writes the pixels as a PNG into the build folder's "test-output/render/", for a person
// to look at.
void savePicture(const std::vector<uint8_t> &bgra, int width, int height, const QString &name);

} // namespace rendertest
