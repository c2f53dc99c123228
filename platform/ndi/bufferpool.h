#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ndi {

// Picture buffers used again instead of made anew for every picture. A fresh buffer of a
// 1080p picture (8 MB) is mapped, faulted in page by page as it is filled and unmapped
// when it goes, on the sending and on the receiving side, thirty times a second; on a
// busy machine that cost the layer a third of its pictures and raised its worst latency
// tenfold over a plain copy through a socket. A buffer goes back to its pool when its
// last owner lets go, from any thread; the pool keeps a few free ones of the size last
// asked for. Lock order: the pool's mutex only, held for no allocation of a buffer.
class BufferPool : public std::enable_shared_from_this<BufferPool>
{
public:
    using Buffer = std::shared_ptr<std::vector<uint8_t>>;

    // keep: free buffers held at most.
    static std::shared_ptr<BufferPool> create(size_t keep);

    // A buffer of exactly size bytes; what it holds is left from its last use.
    Buffer take(size_t size);
    size_t freeCount() const;

private:
    explicit BufferPool(size_t keep) : m_keep(keep) {}
    void giveBack(std::vector<uint8_t> *buffer);

    const size_t m_keep;
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_free;
};

} // namespace ndi
