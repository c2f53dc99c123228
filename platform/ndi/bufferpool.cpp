/*
 * Hands out byte buffers as shared pointers whose deleter brings them back to the pool. take
 * reuses a free buffer of the wanted size or allocates one, and giveBack keeps or frees what
 * returns.
 */
#include "platform/ndi/bufferpool.h"

namespace ndi {

std::shared_ptr<BufferPool> BufferPool::create(size_t keep)
{
    return std::shared_ptr<BufferPool>(new BufferPool(keep));
}

BufferPool::Buffer BufferPool::take(size_t size)
{
    std::unique_ptr<std::vector<uint8_t>> buffer;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> stale;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Looking at the last one is enough, since giveBack keeps all free buffers the same size.
        if (!m_free.empty() && m_free.back()->size() == size) {
            buffer = std::move(m_free.back());
            m_free.pop_back();
        } else {
            // Pictures of another size: the ones kept no longer fit. Freed outside the lock.
            stale.swap(m_free);
        }
    }
    if (!buffer) buffer = std::make_unique<std::vector<uint8_t>>(size);
    // A weak pointer lets a buffer outlive the pool; the deleter then frees it itself.
    const std::weak_ptr<BufferPool> pool = weak_from_this();
    return Buffer(buffer.release(), [pool](std::vector<uint8_t> *returned) {
        if (const std::shared_ptr<BufferPool> owner = pool.lock()) owner->giveBack(returned);
        else delete returned;
    });
}

size_t BufferPool::freeCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_free.size();
}

void BufferPool::giveBack(std::vector<uint8_t> *buffer)
{
    // Declared before the lock, so a buffer that is not kept is freed after the mutex is released.
    std::unique_ptr<std::vector<uint8_t>> owned(buffer);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_free.size() < m_keep && (m_free.empty() || m_free.back()->size() == owned->size()))
        m_free.push_back(std::move(owned));
}

} // namespace ndi
