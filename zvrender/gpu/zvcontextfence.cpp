#include "gpu/zvcontextfence.h"

#include "gpu/zvglgarbage.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include <unordered_map>

namespace {

std::atomic<uint64_t> fencesMade{0};

} // namespace

std::shared_ptr<ZvContextFence> ZvContextFence::current()
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context) return nullptr;
    // Draws ask on every call; the thread keeps the record of its last context at hand.
    thread_local QOpenGLContext *cachedContext = nullptr;
    thread_local std::shared_ptr<ZvContextFence> cached;
    if (cachedContext == context && cached) return cached;
    // A context made later at the address of a destroyed one takes over its record: its
    // serial only grows, and the old fence still belongs to the share group.
    static std::mutex registryMutex;
    static auto *registry = new std::unordered_map<QOpenGLContext *, std::shared_ptr<ZvContextFence>>();
    std::shared_ptr<ZvContextFence> record;
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        std::shared_ptr<ZvContextFence> &slot = (*registry)[context];
        if (!slot) slot = std::make_shared<ZvContextFence>();
        record = slot;
    }
    cachedContext = context;
    cached = record;
    return record;
}

uint64_t ZvContextFence::serial() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_serial;
}

void ZvContextFence::fenceIfReadSince(QOpenGLFunctions_3_3_Core *gl)
{
    if (m_unfenced.load(std::memory_order_relaxed) || m_wanted.load()) fence(gl);
}

void ZvContextFence::fenceIfWanted(QOpenGLFunctions_3_3_Core *gl)
{
    if (m_wanted.load()) fence(gl);
}

void ZvContextFence::fence(QOpenGLFunctions_3_3_Core *gl)
{
    if (!gl) return;
    m_unfenced.store(false, std::memory_order_relaxed);
    m_wanted.store(false);
    GLsync fence = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl->glFlush();
    GLsync old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        old = m_latest;
        m_latest = fence;
        ++m_serial;
    }
    m_made.notify_all();
    fencesMade.fetch_add(1);
    // Writers use the fence only under the lock, so the replaced one is no one's now.
    if (old) gl->glDeleteSync(old);
}

bool ZvContextFence::waitPast(QOpenGLFunctions_3_3_Core *gl, uint64_t serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_serial <= serial) return false;
    if (gl && m_latest) gl->glWaitSync(m_latest, 0, GL_TIMEOUT_IGNORED);
    return true;
}

bool ZvContextFence::requestPast(uint64_t serial, std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_serial > serial) return true;
    m_wanted.store(true);
    return m_made.wait_until(lock, deadline, [&] { return m_serial > serial; });
}

uint64_t ZvContextFence::madeCount()
{
    return fencesMade.load();
}
