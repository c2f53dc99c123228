#pragma once

#include "foundation/relaxedatomic.h"
#include "gpu/zvsharedtexture.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class ZvD3DTexture;

// The small ring through which a decoding device hands frames, as shared textures, to
// the render loops: the decoder records each frame's shared texture in the next slot, a
// render loop takes the slot at the write index, which is the frame recorded one call
// before the newest (the newest may still be written).
class SharedFrameRing
{
public:
    explicit SharedFrameRing(int size = 2);

    void record(const ZvSharedHandle &handle, int width, int height, int format, int64_t timestampMs, int flag);
    // Always true; the texture records no frame before the first record().
    bool current(std::shared_ptr<ZvD3DTexture> &out);
    int frameCount() const { return m_count; }
    // The next record() starts with fresh slot textures and a count of 0.
    void invalidate() { m_texturesMade = false; }

private:
    void makeSlots();

    std::mutex m_mutex; // the slots, the write index and changes of the count
    std::vector<std::shared_ptr<ZvD3DTexture>> m_slots;
    const int m_size;
    int m_writeIndex = 0;
    // Read without the mutex: neither guards the slots.
    RelaxedAtomic<bool> m_texturesMade{false};
    RelaxedAtomic<int> m_count{0};
};
