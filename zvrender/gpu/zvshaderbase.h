#pragma once

#include <qopengl.h>

#include <map>
#include <memory>

class ZvD3DBuffer;
class ZvD3DResource;

// What vertex and pixel shaders share: the device they were made on, the compiled
// shader object and the constant buffers filed under their registers.
class ZvShaderBase
{
public:
    virtual ~ZvShaderBase();
    ZvShaderBase(const ZvShaderBase &) = delete;
    ZvShaderBase &operator=(const ZvShaderBase &) = delete;

    // A constant buffer of that many bytes (rounded up to 16) under register; replaces
    // one that was there. False without the device, for a size below 1 or on failure.
    bool addConstantBuffer(int reg, int size);
    // Rewrites the whole buffer of register from data; nothing without one.
    virtual void setConstants(int reg, const void *data);

    GLuint shader() const { return m_shader; }

protected:
    explicit ZvShaderBase(GLenum stage);
    // Compiles source (GLSL; the entry point is main). Errors go to the debug output.
    bool compile(const std::shared_ptr<ZvD3DResource> &owner, const char *source);
    // A shader object of this stage from source on the owner's context (0 on failure).
    GLuint compileObject(const char *source);
    // Forgets shader on the device and hands it to the garbage collector.
    void releaseObject(GLuint shader);
    // Binds every constant buffer at its register.
    void bindConstantBuffers();

    std::weak_ptr<ZvD3DResource> m_owner;
    GLenum m_stage;
    GLuint m_shader = 0;
    std::map<int, std::unique_ptr<ZvD3DBuffer>> m_constantBuffers;
};
