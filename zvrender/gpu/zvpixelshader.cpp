/*
 * Chooses between a full fragment shader and a cheaper twin at each bind. Writing register 0
 * records whether its first four values are neutral, and bind() reads that record. Both programs
 * compile on demand, the twin at the first neutral bind.
 */
#include "gpu/zvpixelshader.h"

#include "foundation/log.h"
#include "gpu/zvd3dresource.h"

#include <cstring>

ZvPixelShader::ZvPixelShader() : ZvShaderBase(GL_FRAGMENT_SHADER)
{
}

ZvPixelShader::~ZvPixelShader()
{
    // The base class releases m_shader alone, so the twin is let go here.
    releaseObject(m_neutralTwin);
}

bool ZvPixelShader::Create(const std::shared_ptr<ZvD3DResource> &owner, const char *source, const char *,
                           const char *)
{
    return keepSource(owner, source);
}

bool ZvPixelShader::areNeutral(const float values[4])
{
    // Exact comparison: a brightness of 0.001 already takes the full shader.
    return values[0] == 1.0f && values[1] == 0.0f && values[2] == 1.0f && values[3] == 1.0f;
}

void ZvPixelShader::addNeutralTwin(const char *source)
{
    releaseObject(m_neutralTwin);
    m_neutralTwin = 0;
    m_twinTried = false;
    m_twin = source ? source : "";
}

void ZvPixelShader::setConstants(int reg, const void *data)
{
    ZvShaderBase::setConstants(reg, data);
    if (reg != 0 || !data) return;
    float values[4];
    // For register 0, data must hold at least four floats, even when no buffer is filed there.
    std::memcpy(values, data, sizeof(values));
    m_neutral = areNeutral(values);
}

void ZvPixelShader::bind()
{
    std::shared_ptr<ZvD3DResource> device = m_owner.lock();
    if (!device || !device->makeCurrent()) return;
    if (compileKeptSource()) {
        if (drawsNeutral() && !m_twinTried) {
            m_twinTried = true;
            m_neutralTwin = compileObject(m_twin.c_str());
            if (!m_neutralTwin) qCWarning(logGpu, "the plain picture shader failed: neutral pictures are post-processed");
        }
        // Asked again because a failed twin compile has just turned the answer to false.
        device->setPixelShader(drawsNeutral() ? m_neutralTwin : m_shader);
    }
    bindConstantBuffers();
}
