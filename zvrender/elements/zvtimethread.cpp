#include "elements/zvtimethread.h"

#include "elements/timeelementattri.h"
#include "elements/zvtimeelement.h"
#include "foundation/log.h"
#include "foundation/picturesizelimit.h"
#include "imaging/gdiptextcanvas.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <exception>
#include <tuple>

namespace {

bool sameSecond(const ClockTime &a, const ClockTime &b)
{
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) ==
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

// The time left to the next whole second of the system clock, at least 1 ms.
std::chrono::milliseconds untilNextSecond()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto intoSecond = std::chrono::duration_cast<std::chrono::milliseconds>(now) % 1000;
    return std::chrono::milliseconds(std::max<long long>(1, 1000 - intoSecond.count()));
}

} // namespace

ZvTimeThread::ZvTimeThread() : m_source([] { return ClockTime::now(); }) {}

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

void ZvTimeThread::setTimeSource(TimeSource source)
{
    std::lock_guard<std::mutex> lock(m_sourceMutex);
    m_source = source ? std::move(source) : TimeSource([] { return ClockTime::now(); });
}

ClockTime ZvTimeThread::localNow() const
{
    TimeSource source;
    {
        std::lock_guard<std::mutex> lock(m_sourceMutex);
        source = m_source;
    }
    return source();
}

std::wstring ZvTimeThread::lastText() const
{
    std::lock_guard<std::mutex> lock(m_workMutex);
    return m_lastText;
}

// One pass per change of the local second: the wait ends at the next whole second of the
// system clock, or on a wake, and tests the local time before every wait and after every
// wake-up.
void ZvTimeThread::LoadData()
{
    const std::shared_ptr<WorkerState> state = m_worker.state();
    if (!state) return;
    bool first = true;
    ClockTime last;
    const auto now = [&] {
        try {
            return localNow();
        } catch (const std::exception &e) {
            qCWarning(logElements, "Clock has no local time: %s", e.what());
            return last;
        }
    };
    for (;;) {
        ClockTime local = now();
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            if (!first) {
                const bool go = state->waitFor(lock, untilNextSecond(), [&] {
                    local = now();
                    return countIdle(!sameSecond(local, last));
                });
                if (!go) return;
                if (sameSecond(local, last)) continue;
            }
            if (state->stopping()) return;
        }
        first = false;
        last = local;
        try {
            renderSecond(local);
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
