#pragma once

#include "elements/elementthread.h"

#include <atomic>
#include <memory>
#include <mutex>

class SubtitleElementAttri;
class ZvSubtitleElement;

// The worker of a caption on one canvas: renders the caption's record in force into a
// picture when asked (at start, after an attribute change, on resuming after a stop) and
// hands it to the texture thread. A moving caption moves through its effect on the
// render loops, never by rendering again. It also keeps the caption's play clock.
//
// Lock order: the work mutex (the CPU buffers) before the caption's attribute mutex;
// neither is held while the worker state's mutex is taken.
class ZvSubtitleThread : public ElementThread
{
public:
    ZvSubtitleThread() = default;
    ~ZvSubtitleThread() override;

    void bindElement(const std::shared_ptr<ZvElement> &element);
    // Asks for one more picture of the record in force.
    void requestRender();
    // The scene's per-pass tick: steps the effect and the play clock once per pass.
    bool tick() override;
    // Pictures rendered since the thread was made.
    int renderedCount() const { return m_rendered.load(); }

    static constexpr int kDefaultDurationMs = 60000;

    // The size of the picture a record gives: the box, or for a scrolling code the text
    // plus the gap along the scrolling axis.
    static void pictureSize(const SubtitleElementAttri &record, int &width, int &height);
    // Draws the record into a fresh picture of that size (B, G, R, A, straight alpha).
    static void drawPicture(const SubtitleElementAttri &record, const std::wstring &text, int width, int height,
                            uint8_t *destination);

protected:
    std::shared_ptr<ZvElement> element() const override;
    void LoadData() override;
    bool hasPicture() const override { return frontTexture() != nullptr; }

private:
    bool render(CpuBuffer &buffer);

    std::weak_ptr<ZvSubtitleElement> m_element;
    std::atomic<int> m_requests{0};
    std::atomic<int> m_rendered{0};
};
