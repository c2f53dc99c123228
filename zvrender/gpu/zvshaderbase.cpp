/*
 * Compiles one shader object from kept source and owns the constant buffers that go with it. A
 * derived class hands in the source with keepSource() and calls compileKeptSource() when it binds;
 * the outcome, good or bad, stands until new source is kept. The device is held weakly, so a
 * shader does not keep it alive, and each use first checks that it still exists.
 */
#include "gpu/zvshaderbase.h"

#include "foundation/log.h"
#include "gpu/zvd3dbuffer.h"
#include "gpu/zvd3dresource.h"
#include "gpu/zvglgarbage.h"

#include <QOpenGLFunctions_3_3_Core>

ZvShaderBase::ZvShaderBase(GLenum stage) : m_stage(stage)
{
}

ZvShaderBase::~ZvShaderBase()
{
    m_constantBuffers.clear();
    releaseObject(m_shader);
}

void ZvShaderBase::releaseObject(GLuint shader)
{
    if (!shader) return;
    // The device forgets the name first, as GL may give the same number to a later shader. Without
    // a device the name still goes to the garbage collector.
    if (std::shared_ptr<ZvD3DResource> device = m_owner.lock()) device->forgetShader(shader);
    ZvGLGarbage::instance().release(ZvGLGarbage::Shader, shader);
}

bool ZvShaderBase::keepSource(const std::shared_ptr<ZvD3DResource> &owner, const char *source)
{
    // Must precede the change of m_owner: the old object has to be forgotten by the device it was
    // made on.
    releaseObject(m_shader);
    m_shader = 0;
    m_owner = owner;
    m_compileTried = false;
    m_source = source ? source : "";
    return owner && source;
}

bool ZvShaderBase::compileKeptSource()
{
    if (m_compileTried) return m_shader != 0;
    // Set before compiling, so that broken source fails once and not at every bind.
    m_compileTried = true;
    m_shader = compileObject(m_source.c_str());
    if (!m_shader && !m_failureNote.empty()) logStdout("%s", m_failureNote.c_str());
    return m_shader != 0;
}

GLuint ZvShaderBase::compileObject(const char *source)
{
    const std::shared_ptr<ZvD3DResource> owner = m_owner.lock();
    // Empty source counts as a failure without a compile or a warning.
    if (!owner || !source || !*source || !owner->makeCurrent()) return 0;
    QOpenGLFunctions_3_3_Core *gl = owner->context();
    GLuint shader = gl->glCreateShader(m_stage);
    gl->glShaderSource(shader, 1, &source, nullptr);
    gl->glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[2048] = {};
        gl->glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        qCWarning(logGpu, "shader compilation failed: %s", log);
        gl->glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool ZvShaderBase::addConstantBuffer(int reg, int size)
{
    std::shared_ptr<ZvD3DResource> device = m_owner.lock();
    if (!device || size < 1 || reg < 0) return false;
    // Erased before the new buffer is made, so a failed create leaves the register empty.
    m_constantBuffers.erase(reg);
    auto buffer = std::make_unique<ZvD3DBuffer>(ZV_BUFFER_CONSTANT, ZV_USAGE_DEFAULT);
    if (!buffer->create(device, nullptr, uint32_t(size), 1)) return false;
    m_constantBuffers[reg] = std::move(buffer);
    return true;
}

void ZvShaderBase::setConstants(int reg, const void *data)
{
    const auto found = m_constantBuffers.find(reg);
    if (found == m_constantBuffers.end() || !data) return;
    found->second->update(data);
}

void ZvShaderBase::bindConstantBuffers()
{
    for (const auto &entry : m_constantBuffers) entry.second->bind(uint32_t(entry.first), 0);
}
