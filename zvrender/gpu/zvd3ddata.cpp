/*
 * Builds and tears down all that one render target draws with: the device first, then the vertex
 * buffers, shaders and picture batch that depend on it. Both init methods end in
 * makeBuffersAndShaders(), which gives each shader its source, input layout and constant-buffer
 * registers. Buffers without initial data start zeroed and are filled later by their users.
 * Teardown runs in the other direction, with the device released last.
 */
#include "gpu/zvd3ddata.h"

#include "gpu/zvshadersources.h"

namespace {

// Each entry gives semantic, index, float count and byte offset: four position floats take 16
// bytes, so the texture coordinates start at 16 and the vertex is 24 bytes long.
const ZvInputElement kTexturedLayout[] = {
    {"POSITION", 0, 4, 0},
    {"TEXCOORD", 0, 2, 16},
};
const ZvInputElement kPositionLayout[] = {
    {"POSITION", 0, 4, 0},
};

} // namespace

ZvD3DData::ZvD3DData() = default;

ZvD3DData::~ZvD3DData()
{
    // Shader and buffer names are given back at once while the device is current.
    if (m_D3DResource) m_D3DResource->makeCurrent();
    // Goes first because it was constructed with a reference to this object, whose shaders and
    // buffers are still there at this point.
    m_pictureBatch.reset();
    m_PS_Pictures.reset();
    m_VS_Pictures.reset();
    m_PS_Color.reset();
    m_PS_YUV420P.reset();
    m_PS_P010.reset();
    m_PS_NV12.reset();
    m_PS_Transition.reset();
    m_PS_General.reset();
    m_VS_TexMatrix.reset();
    m_VS_Point.reset();
    m_VS_Color.reset();
    m_VS_Matrix.reset();
    m_VS_General.reset();
    m_VB_Outlines.reset();
    m_VB_Points.reset();
    m_VB_Lines.reset();
    m_VB_Position.reset();
    m_VB_Texture.reset();
    // Dropped last: the buffers find the device through a weak reference while they are released
    // and tell it to forget their names.
    m_D3DResource.reset();
}

bool ZvD3DData::initWindow(QWindow *window, int width, int height, const GpuAdapter *adapter)
{
    m_D3DResource = std::make_shared<ZvD3DResource>();
    // On failure the device object stays in place but no buffers or shaders exist, so those
    // pointers are still null.
    if (!m_D3DResource->createDevice(window, uint32_t(width), uint32_t(height), ZV_DEVICE_WINDOW, adapter))
        return false;
    makeBuffersAndShaders();
    return true;
}

void ZvD3DData::initOffscreen(const GpuAdapter *adapter)
{
    m_D3DResource = std::make_shared<ZvD3DResource>();
    m_D3DResource->createDevice(nullptr, 0, 0, ZV_DEVICE_OFFSCREEN, adapter);
    makeBuffersAndShaders();
}

void ZvD3DData::makeBuffersAndShaders()
{
    const std::shared_ptr<ZvD3DResource> &device = m_D3DResource;
    m_VB_Texture = std::make_shared<ZvD3DBuffer>(ZV_BUFFER_VERTEX, ZV_USAGE_DEFAULT);
    m_VB_Texture->create(device, nullptr, 24, 32);
    m_VB_Position = std::make_shared<ZvD3DBuffer>(ZV_BUFFER_VERTEX, ZV_USAGE_DEFAULT);
    m_VB_Position->create(device, nullptr, 16, 32);
    m_VB_Lines = std::make_shared<ZvD3DBuffer>(ZV_BUFFER_VERTEX, ZV_USAGE_DEFAULT);
    m_VB_Lines->create(device, nullptr, 16, 32);
    m_VB_Points = std::make_shared<ZvD3DBuffer>(ZV_BUFFER_VERTEX, ZV_USAGE_DEFAULT);
    // A count of 0 makes no GL buffer, but it records the owner and the point topology, which the
    // first setVertices() with data relies on.
    m_VB_Points->createPoints(device, nullptr, 0, 4);
    m_VB_Outlines = std::make_shared<ZvD3DBuffer>(ZV_BUFFER_VERTEX, ZV_USAGE_DEFAULT);
    // Room for 512 * 16 = 8192 bytes; an outline drawn as separate lines takes 8 vertices, so 64
    // of them would fit.
    m_VB_Outlines->create(device, nullptr, 16, kOutlineVertices);

    // Each shader compiles when first bound (ZvShaderBase): most devices draw with a few.
    const auto vertexShader = [&](const ZvInputElement *layout, unsigned count, const char *source) {
        auto shader = std::make_unique<ZvVertexShader>();
        shader->Create(device, layout, count, source, "main", "vs_4_0");
        return shader;
    };
    const auto pixelShader = [&](const char *source) {
        auto shader = std::make_unique<ZvPixelShader>();
        shader->Create(device, source, "main", "ps_4_0");
        return shader;
    };

    m_VS_General = vertexShader(kTexturedLayout, 2, ZvShaderSources::vsGeneral);
    m_VS_Matrix = vertexShader(kTexturedLayout, 2, ZvShaderSources::vsMatrix);
    // Register 10 with 64 bytes holds one matrix of 16 floats. The register must agree with the
    // binding that the device gives the block when it links the program.
    m_VS_Matrix->addConstantBuffer(10, 64);
    m_VS_Color = vertexShader(kPositionLayout, 1, ZvShaderSources::vsColor);
    m_VS_Point = vertexShader(kPositionLayout, 1, ZvShaderSources::vsPoint);
    m_VS_TexMatrix = vertexShader(kTexturedLayout, 2, ZvShaderSources::vsTexMatrix);
    m_VS_TexMatrix->addConstantBuffer(10, 64);

    m_PS_General = pixelShader(ZvShaderSources::psGeneral);
    m_PS_General->setFailureNote("m_PS_General->Create(m_D3DResource false\n");
    m_PS_General->addConstantBuffer(0, 16);
    m_PS_General->addNeutralTwin(ZvShaderSources::psPlain);
    m_PS_Transition = pixelShader(ZvShaderSources::psTransition);
    m_PS_Transition->addConstantBuffer(0, 16);
    m_PS_Transition->addConstantBuffer(1, 16);
    m_PS_NV12 = pixelShader(ZvShaderSources::psNV12);
    m_PS_NV12->addConstantBuffer(0, 16);
    m_PS_NV12->addConstantBuffer(1, 16);
    m_PS_P010 = pixelShader(ZvShaderSources::psP010);
    m_PS_P010->addConstantBuffer(0, 16);
    m_PS_P010->addConstantBuffer(1, 16);
    m_PS_YUV420P = pixelShader(ZvShaderSources::psYUV420P);
    m_PS_YUV420P->addConstantBuffer(0, 16);
    m_PS_YUV420P->addConstantBuffer(1, 16);
    m_PS_YUV420P->addConstantBuffer(2, 16);
    m_PS_Color = pixelShader(ZvShaderSources::psColor);
    m_PS_Color->addConstantBuffer(0, 16);
    m_VS_Pictures = vertexShader(kTexturedLayout, 2, ZvShaderSources::vsPictures);
    m_PS_Pictures = pixelShader(ZvShaderSources::psPictures);
    // Made last, since it receives this whole object and the shaders and buffers above are ready
    // by then.
    m_pictureBatch = std::make_unique<ZvPictureBatch>(*this);
}
