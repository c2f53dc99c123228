/*
 * Draws a zone's picture as a four-vertex strip: drawZonePicture() sets constants, shaders and
 * texture, then drawPictureQuad() chooses the blending and mip filtering for the draw.
 */
#include "elements/zonepicture.h"

#include "gpu/zvd3dbuffer.h"
#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dresource.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvd3dtypes.h"

void drawZonePicture(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, ZvD3DData &data,
                     const std::shared_ptr<ZvD3DTexture> &texture, int elementTransparency, int transparency,
                     int brightness, int saturation, int contrast)
{
    // An element at 80 in a zone at 50 gives 40, so alpha 0.4. Brightness 50 becomes 0; saturation
    // and contrast 50 become 1.
    const float constants[4] = {float(int(elementTransparency * (transparency / 100.0))) / 100.0f,
                                2.0f * brightness / 100.0f - 1.0f, 2.0f * saturation / 100.0f,
                                2.0f * contrast / 100.0f};
    data.m_PS_General->setConstants(0, constants);
    data.m_PS_General->bind();
    data.m_VS_General->bind();
    const std::shared_ptr<ZvD3DResource> device = data.m_D3DResource;
    texture->bind(device->device(), device->context(), 0);
    drawPictureQuad(vertexBuffer, *device, *texture, constants[0]);
}

void drawPictureQuad(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, ZvD3DResource &device,
                     const ZvD3DTexture &texture, float alpha)
{
    const bool covers = texture.isOpaque() && alpha == 1.0f;
    const bool levels = texture.levelCount() > 1;
    vertexBuffer->setTopology(ZV_TOPOLOGY_TRIANGLESTRIP);
    vertexBuffer->bind(0, 0);
    if (covers) device.setBlending(false);
    if (levels) device.setMipFiltering(0, true);
    vertexBuffer->draw(4, 0);
    // Both settings belong to the device and outlast this draw, so each is put back under the same
    // condition that changed it.
    if (levels) device.setMipFiltering(0, false);
    if (covers) device.setBlending(true);
}
