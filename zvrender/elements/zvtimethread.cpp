#include "elements/zvtimethread.h"

#include "elements/timeelementattri.h"
#include "elements/zvtimeelement.h"
#include "foundation/log.h"
#include "foundation/picturesizelimit.h"
#include "imaging/gdiptextcanvas.h"

#include <algorithm>
#include <climits>
#include <exception>

namespace {

// Whole seconds since 1970 of a wall-clock reading, rounded down.
int64_t secondOf(int64_t us)
{
    return us / 1000000 - (us % 1000000 < 0 ? 1 : 0);
}

} // namespace

ZvTimeThread::ZvTimeThread() : m_wallClock(WallClock::system()) {}

ZvTimeThread::~ZvTimeThread()
{
    shutdown();
}

void ZvTimeThread::bindElement(const std::shared_ptr<ZvElement> &element)
{
    m_element = std::dynamic_pointer_cast<ZvTimeElement>(element);
}

std::shared_ptr<ZvElement> ZvTimeThread::element() const
{
    return m_element.lock();
}

void ZvTimeThread::setWallClock(std::shared_ptr<const WallClock> clock)
{
    std::lock_guard<std::mutex> lock(m_wallClockMutex);
    m_wallClock = clock ? std::move(clock) : WallClock::system();
}

std::shared_ptr<const WallClock> ZvTimeThread::wallClock() const
{
    std::lock_guard<std::mutex> lock(m_wallClockMutex);
    return m_wallClock;
}

std::wstring ZvTimeThread::lastText() const
{
    std::lock_guard<std::mutex> lock(m_workMutex);
    return m_lastText;
}

// One pass per second of the wall clock: the loop sleeps until that clock reaches the
// start of the second after the one shown, then shows the second it reads, which is the
// new one. A wake only makes it look again; a clock set back or forward shows at once.
void ZvTimeThread::LoadData()
{
    const std::shared_ptr<WorkerState> state = m_worker.state();
    if (!state) return;
    bool first = true;
    int64_t shown = 0;
    for (;;) {
        const std::shared_ptr<const WallClock> clock = wallClock();
        int64_t second = secondOf(clock->nowUs());
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            if (!first) {
                const bool go = clock->waitUntil(state, lock, (shown + 1) * 1000000, [&] {
                    second = secondOf(clock->nowUs());
                    return countIdle(second != shown);
                });
                if (!go) return;
                if (second == shown) continue; // the deadline passed just after the last look
            }
            if (state->stopping()) return;
        }
        first = false;
        shown = second;
        try {
            renderSecond(ClockTime::atUnixSeconds(second));
        } catch (const std::exception &e) {
            qCWarning(logElements, "Clock picture failed: %s", e.what());
        }
    }
}

void ZvTimeThread::renderSecond(const ClockTime &local)
{
    const std::shared_ptr<ZvTimeElement> owner = m_element.lock();
    if (!owner) return;
    TimeElementAttri record;
    owner->copyCurrentAttri(record);
    const std::wstring text = clockTextAt(record, local);
    int width = 0, height = 0;
    measureClockText(record, text, width, height);
    std::lock_guard<std::mutex> lock(m_workMutex);
    m_lastText = text;
    m_rendered.fetch_add(1);
    if (width < 1 || height < 1 || !pictureSizeFits(width, height)) {
        // Nothing to show this second.
        owner->width.store(kEmptyWidth);
        owner->height.store(kEmptyHeight);
        dropTextures();
        return;
    }
    owner->width.store(width);
    owner->height.store(height);
    const int fill = m_writeIndex.load();
    CpuBuffer &buffer = m_buffers[fill];
    // A fresh buffer every second: the texture task of the last one may still hold it.
    buffer.bytes = std::shared_ptr<uint8_t>(new uint8_t[size_t(width) * size_t(height) * 4],
                                            std::default_delete<uint8_t[]>());
    buffer.width = width;
    buffer.height = height;
    drawPicture(record, text, width, height, buffer.bytes.get());
    markOpacity(buffer);
    postFrame(buffer, 1);
    m_writeIndex.store((fill + 1) % 2);
}

void ZvTimeThread::drawPicture(const TimeElementAttri &record, const std::wstring &text, int width, int height,
                               uint8_t *destination)
{
    GdipTextCanvas canvas(width, height);
    canvas.clear();
    canvas.setFont(record.m_nFont, record.m_nFontSize, record.m_bBold, record.m_bItalic, record.m_bUnderline);
    canvas.setColor(record.m_nFontColor);
    canvas.fill(record.m_nBackGroundColor);
    canvas.drawTextBlock(text, 0, 0, width, height);
    canvas.copyPixels(destination);
}

bool ZvTimeThread::tick()
{
    const std::shared_ptr<ZvTimeElement> owner = m_element.lock();
    if (!owner) return false;
    bool finished = false;
    if (!claimPassAdvance(*owner, finished)) return !finished;
    advanceElapsed(owner->playSettings(canvasIndex())->playMode.load(), kDefaultDurationMs);
    return true;
}
