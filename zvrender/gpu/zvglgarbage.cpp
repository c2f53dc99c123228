/*
 * Finds the GL functions usable on the calling thread and deletes GL objects from any thread.
 * release and releaseSync delete at once if zvCurrentGL finds a context; otherwise they queue the
 * object under the mutex until collect runs with a context of the share group.
 */
#include "gpu/zvglgarbage.h"

#include "gpu/zvsurfacefactory.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

QOpenGLFunctions_3_3_Core *zvCurrentGL()
{
    // A worker that outlives the application (its last texture released at exit) must not
    // ask Qt for its thread's context: that storage is gone with the application.
    if (!QCoreApplication::instance() || QCoreApplication::closingDown()) return nullptr;
    QOpenGLContext *current = QOpenGLContext::currentContext();
    // Object names mean something only within their share group; deleting through a foreign
    // context could destroy an unrelated object with the same number.
    if (!current || !ZvSurfaceFactory::instance().inShareGroup(current)) return nullptr;
    return current->versionFunctions<QOpenGLFunctions_3_3_Core>();
}

ZvGLGarbage &ZvGLGarbage::instance()
{
    static ZvGLGarbage garbage;
    return garbage;
}

void ZvGLGarbage::destroy(QOpenGLFunctions_3_3_Core *gl, Kind kind, GLuint name)
{
    switch (kind) {
    case Texture: gl->glDeleteTextures(1, &name); break;
    case Buffer: gl->glDeleteBuffers(1, &name); break;
    case Shader: gl->glDeleteShader(name); break;
    case Program: gl->glDeleteProgram(name); break;
    case Sampler: gl->glDeleteSamplers(1, &name); break;
    case Renderbuffer: gl->glDeleteRenderbuffers(1, &name); break;
    }
}

void ZvGLGarbage::release(Kind kind, GLuint name)
{
    // Zero names no object, so owners may release a name they never created.
    if (!name) return;
    if (QOpenGLFunctions_3_3_Core *gl = zvCurrentGL()) {
        destroy(gl, kind, name);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back({kind, name});
}

void ZvGLGarbage::releaseSync(GLsync sync)
{
    if (!sync) return;
    if (QOpenGLFunctions_3_3_Core *gl = zvCurrentGL()) {
        gl->glDeleteSync(sync);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pendingSyncs.push_back(sync);
}

void ZvGLGarbage::collect(QOpenGLFunctions_3_3_Core *gl)
{
    if (!gl) return;
    std::vector<Entry> pending;
    std::vector<GLsync> syncs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pending.empty() && m_pendingSyncs.empty()) return;
        // Swapping empties the queues under the lock and leaves the GL calls outside it, so
        // threads releasing objects are not held up and each entry is deleted once.
        pending.swap(m_pending);
        syncs.swap(m_pendingSyncs);
    }
    for (const Entry &e : pending) destroy(gl, e.kind, e.name);
    for (GLsync s : syncs) gl->glDeleteSync(s);
}
