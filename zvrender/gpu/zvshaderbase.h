#pragma once

#include <qopengl.h>

#include <map>
#include <memory>
#include <string>

class ZvD3DBuffer;
class ZvD3DResource;

// What vertex and pixel shaders share: the device they were made on, the compiled
// shader object and the constant buffers filed under their registers.
//
// A shader is compiled the first time it is bound, not when it is made: a device gets
// every shader the library may draw with, and most devices draw with two or three of
// them, while each compile costs the software rasteriser's compiler milliseconds of
// processor time and memory before anything shows.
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
    // Written to standard output, beside the compiler's own warning, should the source
    // fail to compile.
    void setFailureNote(const char *line) { m_failureNote = line ? line : ""; }

    // The shader object; 0 until the shader was first bound, and after a failed compile.
    GLuint shader() const { return m_shader; }
    bool compiled() const { return m_shader != 0; }

protected:
    explicit ZvShaderBase(GLenum stage);
    // Keeps source (GLSL; the entry point is main) to compile at the first bind. False
    // without a device or a source.
    bool keepSource(const std::shared_ptr<ZvD3DResource> &owner, const char *source);
    // Compiles the kept source once, at the first call; whether the shader object exists.
    // Errors go to the debug output, and the failure note to standard output.
    bool compileKeptSource();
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

private:
    std::string m_source;
    std::string m_failureNote;
    bool m_compileTried = false;
};
