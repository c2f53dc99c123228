#pragma once

#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dresource.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/gpu/zvd3dtypes.h"
#include "zvrender/scene/zvcanvas.h"

#include <memory>

// A scene pass's drawing target without a window: an off-screen device drawing into a
// width x height texture, with a canvas of the same size.
struct OffscreenTarget
{
    std::shared_ptr<ZvD3DData> data;
    std::shared_ptr<ZvD3DTexture> texture;
    std::shared_ptr<ZvCanvas> canvas;

    std::shared_ptr<ZvD3DResource> device() const { return data->m_D3DResource; }
};

inline OffscreenTarget makeOffscreenTarget(int width, int height)
{
    OffscreenTarget t;
    t.data = std::make_shared<ZvD3DData>();
    t.data->initOffscreen();
    const auto device = t.data->m_D3DResource;
    t.texture = std::make_shared<ZvD3DTexture>(0);
    t.texture->init(device, nullptr, width, height, false, false, ZV_FORMAT_B8G8R8A8_UNORM);
    device->setRenderTargetTexture(t.texture);
    device->createDepthStencil(width, height);
    device->createStates();
    device->setViewport(0, 0, width, height);
    t.canvas = std::make_shared<ZvCanvas>();
    t.canvas->setViewPosition(0, 0);
    t.canvas->setCanvasSize(width, height);
    t.canvas->setViewportHeight(height);
    return t;
}
