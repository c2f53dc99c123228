#include "gpu/zvkeyedmutex.h"

#include "gpu/zvglgarbage.h"

#include <QOpenGLFunctions_3_3_Core>

ZvKeyedMutex::~ZvKeyedMutex()
{
    ZvGLGarbage::instance().releaseSync(m_fence);
}

long ZvKeyedMutex::AcquireSync(uint64_t)
{
    m_mutex.lock();
    if (m_fence) {
        if (QOpenGLFunctions_3_3_Core *gl = zvCurrentGL()) gl->glWaitSync(m_fence, 0, GL_TIMEOUT_IGNORED);
    }
    return 0;
}

long ZvKeyedMutex::ReleaseSync(uint64_t)
{
    if (QOpenGLFunctions_3_3_Core *gl = zvCurrentGL()) {
        GLsync fence = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        gl->glFlush();
        if (m_fence) gl->glDeleteSync(m_fence);
        m_fence = fence;
    }
    m_mutex.unlock();
    return 0;
}
