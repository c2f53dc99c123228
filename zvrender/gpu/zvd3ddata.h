#pragma once

#include "gpu/zvd3dbuffer.h"
#include "gpu/zvd3dresource.h"
#include "gpu/zvpicturebatch.h"
#include "gpu/zvpixelshader.h"
#include "gpu/zvvertexshader.h"

#include <memory>

class QWindow;
struct GpuAdapter;

// The render data of one render target: a device with five vertex buffers and the
// thirteen shaders the render library draws everything with, each compiled the first time
// it is bound. Used by the one thread that draws with it.
//
// Constant registers: m_VS_Matrix and m_VS_TexMatrix 10 (wvp, 16 floats column by
// column); picture shaders 0 (Alpha, Brightness, Saturation, Contrast); m_PS_Transition 1
// (Progress, Invert); m_PS_NV12, m_PS_P010, m_PS_YUV420P 1 (colorStandard as int32:
// 0 BT.601, else BT.709); m_PS_YUV420P 2 (yOffset, uOffset, vOffset, texHeight);
// m_PS_Color 0 (R, G, B, A).
class ZvD3DData
{
public:
    ZvD3DData();
    ~ZvD3DData();
    ZvD3DData(const ZvD3DData &) = delete;
    ZvD3DData &operator=(const ZvD3DData &) = delete;

    // Window mode on window; makes the buffers and shaders when the device was made.
    bool initWindow(QWindow *window, int width, int height, const GpuAdapter *adapter = nullptr);
    // Device only. The caller creates the states, a depth-stencil and a render target.
    void initOffscreen(const GpuAdapter *adapter = nullptr);

    std::shared_ptr<ZvD3DResource> m_D3DResource;
    std::shared_ptr<ZvD3DBuffer> m_VB_Texture;  // 32 textured vertices (24 bytes)
    std::shared_ptr<ZvD3DBuffer> m_VB_Position; // 32 position vertices (16 bytes)
    std::shared_ptr<ZvD3DBuffer> m_VB_Lines;    // 32 position vertices (16 bytes)
    std::shared_ptr<ZvD3DBuffer> m_VB_Points;   // point list, empty until given vertices
    // kOutlineVertices position vertices (16 bytes): the zone outlines a frame draws together.
    std::shared_ptr<ZvD3DBuffer> m_VB_Outlines;
    static constexpr uint32_t kOutlineVertices = 512;
    std::unique_ptr<ZvVertexShader> m_VS_General;
    std::unique_ptr<ZvVertexShader> m_VS_Matrix;
    std::unique_ptr<ZvVertexShader> m_VS_Color;
    std::unique_ptr<ZvVertexShader> m_VS_Point;
    std::unique_ptr<ZvVertexShader> m_VS_TexMatrix;
    std::unique_ptr<ZvPixelShader> m_PS_General;
    std::unique_ptr<ZvPixelShader> m_PS_Transition;
    std::unique_ptr<ZvPixelShader> m_PS_NV12;
    std::unique_ptr<ZvPixelShader> m_PS_P010;
    std::unique_ptr<ZvPixelShader> m_PS_YUV420P;
    std::unique_ptr<ZvPixelShader> m_PS_Color;
    // The shaders of gathered picture draws, and the batch that gathers them.
    std::unique_ptr<ZvVertexShader> m_VS_Pictures;
    std::unique_ptr<ZvPixelShader> m_PS_Pictures;
    std::unique_ptr<ZvPictureBatch> m_pictureBatch;

private:
    void makeBuffersAndShaders();
};
