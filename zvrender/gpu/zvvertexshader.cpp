/*
 * Keeps a vertex shader's source and a copy of its input layout at creation, and leaves compiling
 * to the bind, when the owning device can be made current.
 */
#include "gpu/zvvertexshader.h"

#include <QOpenGLFunctions_3_3_Core>

ZvVertexShader::ZvVertexShader() : ZvShaderBase(GL_VERTEX_SHADER)
{
}

bool ZvVertexShader::Create(const std::shared_ptr<ZvD3DResource> &owner, const ZvInputElement *layout,
                            unsigned count, const char *source, const char *, const char *)
{
    if (!layout || !count) return false;
    m_layout.assign(layout, layout + count);
    return keepSource(owner, source);
}

void ZvVertexShader::bind()
{
    // The owner is locked for each bind, so once the device is gone this does nothing.
    std::shared_ptr<ZvD3DResource> device = m_owner.lock();
    if (!device || !device->makeCurrent()) return;
    if (compileKeptSource()) device->setVertexShader(m_shader, &m_layout);
    bindConstantBuffers();
}
