/*
 * Passes a player's events on to the user's callbacks: each notifier takes a shared pointer to the
 * stored function and calls through that, and with an empty slot nothing happens.
 */
#include "media/zvplayercallbacks.h"

void ZvPlayerCallbacks::clear()
{
    setState(nullptr);
    setStatus(nullptr);
    setLoop(nullptr);
    setVideoFrame(nullptr);
    setAudioFrame(nullptr);
    setRender(nullptr);
}

void ZvPlayerCallbacks::state(int state) const
{
    if (const auto callback = get(m_state)) (*callback)(state);
}

void ZvPlayerCallbacks::status(uint32_t status) const
{
    if (const auto callback = get(m_status)) (*callback)(status);
}

void ZvPlayerCallbacks::loop(int64_t count) const
{
    if (const auto callback = get(m_loop)) (*callback)(count);
}

void ZvPlayerCallbacks::frame(const ZvVideoFrame &frame) const
{
    Shared<VideoFrame> video;
    Shared<Render> render;
    {
        // Both slots are read under one lock, so a picture gets the pair installed at one moment.
        std::lock_guard<std::mutex> lock(m_mutex);
        video = m_videoFrame;
        render = m_render;
    }
    if (video) (*video)(frame);
    if (render) (*render)();
}

void ZvPlayerCallbacks::audioFrame(const ZvAudioFrame &frame) const
{
    if (const auto callback = get(m_audioFrame)) (*callback)(frame);
}
