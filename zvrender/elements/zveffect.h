#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

class ZvD3DData;
class ZvD3DTexture;

// A transition that draws an element's picture into its zone every frame and moves it.
// The owner sets the timing, calls step once per frame on one thread, and render loops
// call draw (several at once). Distances are in step units; values given in ms become
// frames at 60 per second.
class ZvEffect
{
public:
    // Alpha, Brightness, Saturation, Contrast of the picture shader.
    using PostParams = float[4];

    ZvEffect();
    virtual ~ZvEffect();
    ZvEffect(const ZvEffect &) = delete;
    ZvEffect &operator=(const ZvEffect &) = delete;

    // Either may be empty.
    virtual void setTextures(const std::shared_ptr<ZvD3DTexture> &current,
                             const std::shared_ptr<ZvD3DTexture> &previous);
    // Draws into the bound render target through the render data's zone quad
    // (m_VB_Texture); returns passEnded.
    virtual bool draw(ZvD3DData &data, const PostParams &params) = 0;
    // Advances one frame.
    virtual void step();
    // The picture drawn now.
    std::shared_ptr<ZvD3DTexture> currentTexture() const { return textures().first; }

    void setSpan(uint32_t value, bool inMilliseconds);
    void setTravel(uint32_t value, bool inMilliseconds);
    void setStep(int32_t value) { m_stepSize = value; }
    // 0 for a time-based effect: call after setSpan and setTravel.
    void setStayTime(uint32_t milliseconds);
    // Restarts the pass and drops both pictures; the stay phase and timing stay.
    void reset();

    uint32_t span() const { return m_span; }
    uint32_t travel() const { return m_travel; }
    uint32_t position() const { return m_position; }
    int32_t stepSize() const { return m_stepSize; }
    bool timeBased() const { return m_timeBased; }
    bool staying() const { return m_staying.load(); }
    float progress() const { return m_progress.load(); }
    bool passEnded() const { return m_passEnded.load(); }
    void clearPassEnded() { m_passEnded.store(false); }
    uint32_t stayFrames() const { return m_stayFrames; }

    // ms x 60 / 1000 in unsigned 32-bit arithmetic.
    static uint32_t framesOf(uint32_t milliseconds) { return milliseconds * 60u / 1000u; }

protected:
    // The current and previous pictures, read as one pair.
    std::pair<std::shared_ptr<ZvD3DTexture>, std::shared_ptr<ZvD3DTexture>> textures() const;
    // Binds the picture shader with params, m_VS_General, and draws texture through the
    // zone quad; nothing for an empty texture.
    static void drawPlain(ZvD3DData &data, const PostParams &params, const std::shared_ptr<ZvD3DTexture> &texture);

    mutable std::mutex m_textureMutex;
    std::shared_ptr<ZvD3DTexture> m_current;
    std::shared_ptr<ZvD3DTexture> m_previous;
    uint32_t m_span = 0;
    uint32_t m_travel = 0;
    uint32_t m_position = 0;
    int32_t m_stepSize = 0;
    bool m_timeBased = true;
    std::atomic<bool> m_staying{false};
    std::atomic<float> m_progress{0.0f};
    std::atomic<bool> m_passEnded{false};
    uint32_t m_stayFrames = 0;
};
