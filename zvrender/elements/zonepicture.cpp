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
    const float constants[4] = {float(int(elementTransparency * (transparency / 100.0))) / 100.0f,
                                2.0f * brightness / 100.0f - 1.0f, 2.0f * saturation / 100.0f,
                                2.0f * contrast / 100.0f};
    data.m_PS_General->setConstants(0, constants);
    data.m_PS_General->bind();
    data.m_VS_General->bind();
    const std::shared_ptr<ZvD3DResource> device = data.m_D3DResource;
    // An opaque picture at full alpha gives the same pixels with blending off, for less work.
    const bool covers = texture->isOpaque() && constants[0] == 1.0f;
    texture->bind(device->device(), device->context(), 0);
    vertexBuffer->setTopology(ZV_TOPOLOGY_TRIANGLESTRIP);
    vertexBuffer->bind(0, 0);
    if (covers) device->setBlending(false);
    vertexBuffer->draw(4, 0);
    if (covers) device->setBlending(true);
}
