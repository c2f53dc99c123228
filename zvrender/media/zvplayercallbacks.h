#pragma once

#include "media/zvaudioframe.h"
#include "media/zvvideoframe.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// The user's callbacks of one player. Each is copied out under the mutex and called
// without it, so a callback may replace callbacks or call the player back; one replaced
// meanwhile may still run once.
//
// Lock order: its mutex is a leaf, never held while a callback runs.
class ZvPlayerCallbacks
{
public:
    using State = std::function<void(int state)>;
    using Status = std::function<bool(uint32_t status)>;
    using Loop = std::function<void(int64_t count)>;
    using VideoFrame = std::function<void(const ZvVideoFrame &frame)>;
    using AudioFrame = std::function<void(const ZvAudioFrame &frame)>;
    using Render = std::function<void()>;

    void setState(State callback) { set(m_state, std::move(callback)); }
    void setStatus(Status callback) { set(m_status, std::move(callback)); }
    void setLoop(Loop callback) { set(m_loop, std::move(callback)); }
    void setVideoFrame(VideoFrame callback) { set(m_videoFrame, std::move(callback)); }
    void setAudioFrame(AudioFrame callback) { set(m_audioFrame, std::move(callback)); }
    void setRender(Render callback) { set(m_render, std::move(callback)); }
    void clear();

    void state(int state) const;
    void status(uint32_t status) const;
    void loop(int64_t count) const;
    // The video frame callback, then the render callback.
    void frame(const ZvVideoFrame &frame) const;
    void audioFrame(const ZvAudioFrame &frame) const;

private:
    template <typename F> using Shared = std::shared_ptr<const F>;

    template <typename F> void set(Shared<F> &slot, F callback)
    {
        Shared<F> next = callback ? std::make_shared<const F>(std::move(callback)) : nullptr;
        std::lock_guard<std::mutex> lock(m_mutex);
        slot.swap(next);
    }
    template <typename F> Shared<F> get(const Shared<F> &slot) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return slot;
    }

    mutable std::mutex m_mutex;
    Shared<State> m_state;
    Shared<Status> m_status;
    Shared<Loop> m_loop;
    Shared<VideoFrame> m_videoFrame;
    Shared<AudioFrame> m_audioFrame;
    Shared<Render> m_render;
};
