#include "feedbackbufferpool.h"

FeedbackBufferPool::FeedbackBufferPool(std::size_t count, std::size_t bytes) : m_count(count), m_bytes(bytes)
{
    m_buffers.reserve(count);
}

std::shared_ptr<FeedbackPixels> FeedbackBufferPool::acquire()
{
    // Only this thread makes new holders, so a count of 1 (the pool alone) stays 1.
    for (std::size_t tried = 0; tried < m_buffers.size(); ++tried) {
        const std::shared_ptr<FeedbackPixels> &buffer = m_buffers[m_next];
        m_next = (m_next + 1) % m_buffers.size();
        if (buffer.use_count() == 1) return buffer;
    }
    if (m_buffers.size() >= m_count) return nullptr;
    m_buffers.push_back(std::make_shared<FeedbackPixels>(m_bytes, uint8_t(0)));
    m_next = 0;
    return m_buffers.back();
}
