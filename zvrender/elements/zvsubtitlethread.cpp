/*
 * Turns a caption's attribute record into a pixel picture on a worker thread and posts it as a
 * texture frame. requestRender counts a request and wakes the loop in LoadData, which fills one of
 * two CPU buffers, posts it and moves on to the other. Each render also writes the picture size
 * back to the element. tick is separate: it advances the effect and the play clock and leaves the
 * buffers alone. The element is held weakly, so once it is gone render and tick just return false.
 */
#include "elements/zvsubtitlethread.h"

#include "elements/subtitleelementattri.h"
#include "elements/zvsubtitleelement.h"
#include "foundation/log.h"
#include "foundation/picturesizelimit.h"
#include "foundation/texthelpers.h"
#include "imaging/gdiptextcanvas.h"

#include <algorithm>
#include <climits>
#include <exception>

namespace {

// pictureSize and drawPicture both ask these two helpers, so the enlarged axis and the text box
// agree for a given code.
bool scrollsAcross(int code) { return code == 3 || code == 7; }
bool scrollsDown(int code) { return code == 5 || code == 9; }

// Packs alpha above the 24 colour bits: alpha 255 with colour 0x102030 gives 0xFF102030. Without
// the clamp an alpha of 256 would be shifted out of the 32 bits and turn into 0.
uint32_t withAlpha(uint16_t alpha, const std::wstring &colour)
{
    return (uint32_t(std::min<uint16_t>(alpha, 255)) << 24) | (uint32_t(parseHexColor(colour)) & 0xFFFFFFu);
}

} // namespace

ZvSubtitleThread::~ZvSubtitleThread()
{
    // Called here because the loop uses members of this class, which are already destroyed when
    // the base destructor runs.
    shutdown();
}

void ZvSubtitleThread::bindElement(const std::shared_ptr<ZvElement> &element)
{
    m_element = std::dynamic_pointer_cast<ZvSubtitleElement>(element);
}

std::shared_ptr<ZvElement> ZvSubtitleThread::element() const
{
    return m_element.lock();
}

void ZvSubtitleThread::requestRender()
{
    m_requests.fetch_add(1);
    wake();
}

// Renders only when asked or when the stop state changes. A render that gives nothing
// (a box never measured) or a post the texture thread drops does not make it try again
// until the next request: an unmeasured caption costs nothing.
void ZvSubtitleThread::LoadData()
{
    const std::shared_ptr<WorkerState> state = m_worker.state();
    if (!state) return;
    // Starting from true makes a worker that is not halted pass its first wait at once, so it
    // draws one picture even without a request.
    bool lastHalted = true;
    int lastStops = m_stops.load();
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            const bool go = state->waitUntil(lock, [&] {
                return countIdle((!m_halted.load() && m_requests.load() > 0) || m_halted.load() != lastHalted ||
                                 m_stops.load() != lastStops);
            });
            if (!go) return;
        }
        // One request is taken per pass, so three requests give three renders, each of the record
        // then in force. A pass caused by a start may find none, hence the check that keeps the
        // count from going negative.
        if (m_requests.load() > 0) m_requests.fetch_sub(1);
        const bool halted = m_halted.load();
        // A stop followed at once by a start counts as both.
        const bool stoppedSince = m_stops.load() != lastStops;
        lastHalted = halted;
        lastStops = m_stops.load();
        if (halted || stoppedSince) {
            // Halted, the loop goes back to waiting. After a stop and immediate start it falls
            // through instead, so one fresh picture replaces the dropped requests.
            m_requests.store(0);
            if (halted) restartClock();
            releaseBuffers();
            if (halted) continue;
        }
        try {
            std::lock_guard<std::mutex> lock(m_workMutex);
            const int fill = m_writeIndex.load();
            CpuBuffer &buffer = m_buffers[fill];
            if (render(buffer) && !state->stopping()) {
                postFrame(buffer, 1);
                // Flips 0 to 1 and 1 to 0, but only after a post: a failed render leaves the
                // index, and the next one fills the same buffer.
                m_writeIndex.store((fill + 1) % 2);
            }
        } catch (const std::exception &e) {
            qCWarning(logElements, "Caption picture failed: %s", e.what());
        }
    }
}

void ZvSubtitleThread::pictureSize(const SubtitleElementAttri &record, int &width, int &height)
{
    width = record.width;
    height = record.height;
    // The sum is made in 64 bits and capped, so a huge text or gap cannot overflow int. Text 500
    // wide with a gap of 40 in a box 300 x 80 gives 540 x 80.
    if (scrollsAcross(record.effect))
        width = int(std::min<long long>(INT_MAX, (long long)record.m_nTextWidth + record.Interval));
    if (scrollsDown(record.effect))
        height = int(std::min<long long>(INT_MAX, (long long)record.m_nTextHeight + record.Interval));
}

void ZvSubtitleThread::drawPicture(const SubtitleElementAttri &record, const std::wstring &text, int width,
                                   int height, uint8_t *destination)
{
    GdipTextCanvas canvas(width, height);
    canvas.clear();
    canvas.setFont(record.FontFamily, record.FontSize, record.IsBold, record.IsItalic, record.Underline);
    canvas.setColor(withAlpha(record.m_nFontColorAlpha, record.FontColor));
    canvas.fill(withAlpha(record.m_nBgColorAlpha, record.BgColor));
    const int code = record.effect;
    // For scrolling codes the text box excludes the gap, which keeps the background fill. A code
    // matching no branch yields background alone.
    if (code == 0 || code == 4)
        canvas.drawText(text, 0, 0, record.width, record.height, record.HAlign, record.VAlign);
    else if (scrollsAcross(code))
        canvas.drawText(text, 0, 0, record.m_nTextWidth, record.height, record.HAlign, record.VAlign);
    else if (scrollsDown(code))
        canvas.drawText(text, 0, 0, record.width, record.m_nTextHeight, record.HAlign, record.VAlign);
    canvas.copyPixels(destination);
}

bool ZvSubtitleThread::render(CpuBuffer &buffer)
{
    const std::shared_ptr<ZvSubtitleElement> owner = m_element.lock();
    if (!owner) return false;
    SubtitleElementAttri record;
    owner->copyCurrentAttri(record);
    int width = 0, height = 0;
    pictureSize(record, width, height);
    // Stored before the checks below, so the element learns the size even when no picture comes of
    // it.
    owner->textWidth.store(width);
    owner->textHeight.store(height);
    if (width < 1 || height < 1) return false;
    if (!pictureSizeFits(width, height)) {
        qCWarning(logElements, "Caption picture of %d x %d pixels is too large", width, height);
        return false;
    }
    if (!buffer.bytes || buffer.width != width || buffer.height != height) {
        // A texture task that still holds the old pixels keeps them alive.
        buffer.bytes = std::shared_ptr<uint8_t>(new uint8_t[size_t(width) * size_t(height) * 4],
                                                std::default_delete<uint8_t[]>());
        buffer.width = width;
        buffer.height = height;
    }
    drawPicture(record, record.getText(), width, height, buffer.bytes.get());
    markOpacity(buffer);
    m_rendered.fetch_add(1);
    return true;
}

bool ZvSubtitleThread::tick()
{
    const std::shared_ptr<ZvSubtitleElement> owner = m_element.lock();
    if (!owner) return false;
    bool finished = false;
    // When the advance is not claimed nothing is stepped, and the result is false only if the pass
    // reported the caption as finished.
    if (!claimPassAdvance(*owner, finished)) return !finished;
    owner->advanceEffect(canvasIndex());
    advanceElapsed(owner->playSettings(canvasIndex())->playMode.load(), kDefaultDurationMs);
    return true;
}
