#pragma once

#include "feedbackframes.h"

#include <cstddef>
#include <memory>
#include <vector>

// The pixel buffers the feedback renderer reads back into. A buffer handed out stays
// taken while any frame holds it; with queue capacity + 2 buffers (every queued frame,
// the one being encoded, the one being rendered) the renderer always finds a free one
// and never overwrites a picture that is still queued or being encoded. A buffer is made
// when no free one is left: the pool lives as long as the program, and most runs have no
// listener, so zeroing megabytes at start-up cost the first window its time for nothing.
//
// Threads: acquire on the renderer's thread only; other threads only let buffers go.
class FeedbackBufferPool
{
public:
    FeedbackBufferPool(std::size_t count, std::size_t bytes);

    // A buffer nobody else holds, null when all are taken.
    std::shared_ptr<FeedbackPixels> acquire();
    // The buffers made so far (at most the count given).
    std::size_t size() const { return m_buffers.size(); }

private:
    std::size_t m_count;
    std::size_t m_bytes;
    std::vector<std::shared_ptr<FeedbackPixels>> m_buffers;
    std::size_t m_next = 0;
};
