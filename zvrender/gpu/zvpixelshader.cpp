#include "gpu/zvpixelshader.h"

#include "gpu/zvd3dresource.h"

#include <QOpenGLFunctions_3_3_Core>

#include <cstring>

ZvPixelShader::ZvPixelShader() : ZvShaderBase(GL_FRAGMENT_SHADER)
{
}

ZvPixelShader::~ZvPixelShader()
{
    releaseObject(m_neutralTwin);
}

bool ZvPixelShader::Create(const std::shared_ptr<ZvD3DResource> &owner, const char *source, const char *,
                           const char *)
{
    return compile(owner, source);
}

bool ZvPixelShader::addNeutralTwin(const char *source)
{
    if (!m_shader) return false;
    releaseObject(m_neutralTwin);
    m_neutralTwin = compileObject(source);
    return m_neutralTwin != 0;
}

void ZvPixelShader::setConstants(int reg, const void *data)
{
    ZvShaderBase::setConstants(reg, data);
    if (reg != 0 || !data) return;
    float values[4];
    std::memcpy(values, data, sizeof(values));
    m_neutral = values[0] == 1.0f && values[1] == 0.0f && values[2] == 1.0f && values[3] == 1.0f;
}

void ZvPixelShader::bind()
{
    std::shared_ptr<ZvD3DResource> device = m_owner.lock();
    if (!device || !device->makeCurrent()) return;
    if (m_shader) device->setPixelShader(drawsNeutral() ? m_neutralTwin : m_shader);
    bindConstantBuffers();
}
