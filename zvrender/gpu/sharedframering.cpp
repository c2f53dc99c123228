/*
 * Keeps a ring of textures that a decoder fills in turn while render loops fetch the slot to be
 * overwritten next. With two slots, after frames A and B the write index is back at 0, so
 * current() gives A.
 */
#include "gpu/sharedframering.h"

#include "gpu/zvd3dtexture.h"

#include <algorithm>

SharedFrameRing::SharedFrameRing(int size) : m_slots(size_t(std::max(1, size))), m_size(std::max(1, size))
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texturesMade = true;
    makeSlots();
}

void SharedFrameRing::makeSlots()
{
    // Replaces the textures instead of clearing them, so a render loop still holding one from
    // current() keeps it intact.
    for (auto &slot : m_slots) slot = std::make_shared<ZvD3DTexture>(0);
}

void SharedFrameRing::record(const ZvSharedHandle &handle, int width, int height, int format, int64_t timestampMs,
                             int flag)
{
    if (!m_texturesMade) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            makeSlots();
            m_writeIndex = 0;
            m_count = 0;
        }
        m_texturesMade = true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_count.fetch_add(1);
    const int index = m_writeIndex;
    m_slots[size_t(index)]->setSharedFrame(handle, width, height, format, timestampMs, flag);
    m_writeIndex = (index + 1) % m_size;
}

bool SharedFrameRing::current(std::shared_ptr<ZvD3DTexture> &out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    out = m_slots[size_t(m_writeIndex)];
    return true;
}
