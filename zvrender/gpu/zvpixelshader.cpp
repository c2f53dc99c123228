#include "gpu/zvpixelshader.h"

#include "gpu/zvd3dresource.h"

#include <QOpenGLFunctions_3_3_Core>

ZvPixelShader::ZvPixelShader() : ZvShaderBase(GL_FRAGMENT_SHADER)
{
}

bool ZvPixelShader::Create(const std::shared_ptr<ZvD3DResource> &owner, const char *source, const char *,
                           const char *)
{
    return compile(owner, source);
}

void ZvPixelShader::bind()
{
    std::shared_ptr<ZvD3DResource> device = m_owner.lock();
    if (!device || !device->makeCurrent()) return;
    if (m_shader) device->setPixelShader(m_shader);
    bindConstantBuffers();
}
