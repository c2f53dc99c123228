#include "gpu/zvkeyedmutex.h"

#include "gpu/zvcontextfence.h"
#include "gpu/zvglgarbage.h"

#include <QOpenGLFunctions_3_3_Core>

#include <atomic>

namespace {

std::atomic<int64_t> readerWaitLimitMs{250};
std::atomic<uint64_t> abandonedWaits{0};

} // namespace

ZvKeyedMutex::~ZvKeyedMutex()
{
    ZvGLGarbage::instance().releaseSync(m_fence);
}

void ZvKeyedMutex::setReaderWaitLimit(std::chrono::milliseconds limit)
{
    readerWaitLimitMs.store(limit.count());
}

uint64_t ZvKeyedMutex::readerWaitsAbandoned()
{
    return abandonedWaits.load();
}

ZvKeyedMutex::Reader &ZvKeyedMutex::readerOf(const std::shared_ptr<ZvContextFence> &context)
{
    for (Reader &reader : m_readers)
        if (reader.context == context) return reader;
    // Contexts come and go with windows; those with nothing pending are forgotten.
    if (m_readers.size() >= 8) {
        for (auto it = m_readers.begin(); it != m_readers.end();)
            it = it->pending ? it + 1 : m_readers.erase(it);
    }
    Reader reader;
    reader.context = context;
    reader.seenUpload = m_uploads - 1; // not this picture
    m_readers.push_back(reader);
    return m_readers.back();
}

void ZvKeyedMutex::waitForReaders(std::unique_lock<std::mutex> &lock)
{
    const std::shared_ptr<ZvContextFence> self = ZvContextFence::current();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readerWaitLimitMs.load());
    QOpenGLFunctions_3_3_Core *gl = zvCurrentGL();
    for (;;) {
        // The list may change while the lock is let go: looked through afresh each time.
        Reader *waiting = nullptr;
        for (Reader &reader : m_readers) {
            if (!reader.pending) continue;
            // The writer's own context runs its commands in order.
            if (reader.context == self || reader.context->waitPast(gl, reader.readSerial)) reader.pending = false;
            else if (!waiting) waiting = &reader;
        }
        if (!waiting) return;
        if (std::chrono::steady_clock::now() >= deadline) {
            abandonedWaits.fetch_add(1);
            for (Reader &reader : m_readers) reader.pending = false;
            return;
        }
        // The drawing context fences at its next draw or at the end of its frame; the
        // mutex is let go meanwhile, so that it can draw this texture too.
        const std::shared_ptr<ZvContextFence> context = waiting->context;
        const uint64_t serial = waiting->readSerial;
        lock.unlock();
        context->requestPast(serial, deadline);
        lock.lock();
    }
}

long ZvKeyedMutex::AcquireSync(uint64_t)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    waitForReaders(lock);
    if (m_fence) {
        if (QOpenGLFunctions_3_3_Core *gl = zvCurrentGL()) gl->glWaitSync(m_fence, 0, GL_TIMEOUT_IGNORED);
    }
    m_writing = true;
    lock.release();
    return 0;
}

long ZvKeyedMutex::AcquireRead(QOpenGLFunctions_3_3_Core *gl)
{
    m_mutex.lock();
    m_writing = false;
    m_drawer = ZvContextFence::current();
    m_drawerGL = gl;
    if (!m_drawer) return 0;
    Reader &reader = readerOf(m_drawer);
    if (reader.seenUpload != m_uploads) {
        if (m_fence) {
            if (!gl) gl = zvCurrentGL();
            if (gl) gl->glWaitSync(m_fence, 0, GL_TIMEOUT_IGNORED);
        }
        reader.seenUpload = m_uploads;
    }
    reader.pending = true;
    reader.readSerial = m_drawer->serial();
    m_drawer->noteRead();
    return 0;
}

long ZvKeyedMutex::ReleaseSync(uint64_t)
{
    if (m_writing) {
        if (QOpenGLFunctions_3_3_Core *gl = zvCurrentGL()) {
            GLsync fence = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
            gl->glFlush();
            if (m_fence) gl->glDeleteSync(m_fence);
            m_fence = fence;
        }
        ++m_uploads;
        m_writing = false;
    } else if (m_drawer) {
        // Each zone's draw ends here: the drawing context its caller named saves looking it up.
        m_drawer->fenceIfWanted(m_drawerGL ? m_drawerGL : zvCurrentGL());
        m_drawer.reset();
        m_drawerGL = nullptr;
    }
    m_mutex.unlock();
    return 0;
}
