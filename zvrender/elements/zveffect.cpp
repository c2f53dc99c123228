/*
 * Holds the timing, progress and pair of pictures that a transition works with. The pair is set,
 * read and dropped under one mutex, so a render loop never mixes the current picture of one call
 * with the previous of another.
 */
#include "elements/zveffect.h"

#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"

ZvEffect::ZvEffect() = default;

ZvEffect::~ZvEffect()
{
    std::lock_guard<std::mutex> lock(m_textureMutex);
    m_current.reset();
    m_previous.reset();
}

void ZvEffect::setTextures(const std::shared_ptr<ZvD3DTexture> &current, const std::shared_ptr<ZvD3DTexture> &previous)
{
    std::lock_guard<std::mutex> lock(m_textureMutex);
    m_current = current;
    m_previous = previous;
}

std::pair<std::shared_ptr<ZvD3DTexture>, std::shared_ptr<ZvD3DTexture>> ZvEffect::textures() const
{
    std::lock_guard<std::mutex> lock(m_textureMutex);
    return {m_current, m_previous};
}

void ZvEffect::step() {}

void ZvEffect::setSpan(uint32_t value, bool inMilliseconds)
{
    m_timeBased = inMilliseconds;
    // 500 ms become 500 x 60 / 1000 = 30 frames; a value not in ms is kept as it is.
    m_span = inMilliseconds ? framesOf(value) : value;
}

void ZvEffect::setTravel(uint32_t value, bool inMilliseconds)
{
    m_timeBased = inMilliseconds;
    m_travel = inMilliseconds ? framesOf(value) : value;
}

void ZvEffect::setStayTime(uint32_t milliseconds)
{
    m_stayFrames = m_timeBased ? 0 : framesOf(milliseconds);
}

void ZvEffect::reset()
{
    m_position = 0;
    m_progress.store(0.0f);
    m_passEnded.store(false);
    // The pictures are swapped into locals declared outside the lock, so that they are released
    // after the mutex is free.
    std::shared_ptr<ZvD3DTexture> previous, current;
    {
        std::lock_guard<std::mutex> lock(m_textureMutex);
        previous.swap(m_previous);
        current.swap(m_current);
    }
}

void ZvEffect::drawPlain(ZvD3DData &data, const PostParams &params, const std::shared_ptr<ZvD3DTexture> &texture)
{
    data.m_PS_General->setConstants(0, params);
    data.m_PS_General->bind();
    data.m_VS_General->bind();
    // The shaders and constants are already bound here, even when there is nothing to draw.
    if (!texture) return;
    const auto &device = data.m_D3DResource;
    texture->bind(device->device(), device->context(), 0);
    data.m_VB_Texture->bind(0, 0);
    data.m_VB_Texture->draw(4, 0);
}
