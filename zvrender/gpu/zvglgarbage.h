#pragma once

#include <qopengl.h>

#include <mutex>
#include <vector>

class QOpenGLFunctions_3_3_Core;

// The OpenGL 3.3 functions of the context that is current on this thread, when that
// context belongs to the render library's share group; null otherwise.
QOpenGLFunctions_3_3_Core *zvCurrentGL();

// Deletion of shared OpenGL objects (textures, buffers, shaders, programs, samplers,
// renderbuffers, fences). Render objects may die on any thread, often one without a
// current context: the name is then kept until some thread of the share group collects
// it (every device does when it is made current or begins a frame).
class ZvGLGarbage
{
public:
    enum Kind { Texture, Buffer, Shader, Program, Sampler, Renderbuffer };

    static ZvGLGarbage &instance();

    // Deletes at once when a context of the share group is current, else later.
    void release(Kind kind, GLuint name);
    void releaseSync(GLsync sync);

    // Deletes what is waiting; gl belongs to a current context of the share group.
    void collect(QOpenGLFunctions_3_3_Core *gl);

private:
    struct Entry
    {
        Kind kind;
        GLuint name;
    };
    static void destroy(QOpenGLFunctions_3_3_Core *gl, Kind kind, GLuint name);

    std::mutex m_mutex;
    std::vector<Entry> m_pending;
    std::vector<GLsync> m_pendingSyncs;
};
