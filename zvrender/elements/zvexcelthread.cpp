/*
 * Composes pages on a worker into two memory buffers and publishes the resulting textures through
 * a ring of three. Two counters steer it: m_nextPage is what the worker is to compose,
 * m_currentPage what the element reports, and in scroll mode the first runs ahead of the second.
 * Requests store their values first and wake the worker last, because its wait condition reads
 * them. A pending jump forces a page to be composed even if it was the last one made.
 */
#include "elements/zvexcelthread.h"

#include "elements/excelstrip.h"
#include "elements/pageturn.h"
#include "elements/zvexcelelement.h"

#include <climits>

ZvExcelThread::ZvExcelThread() = default;

// Shut down here, while the overrides and members that the worker uses still exist; in the base
// destructor they would be gone.
ZvExcelThread::~ZvExcelThread()
{
    shutdown();
}

void ZvExcelThread::attach(const std::shared_ptr<ZvExcelElement> &element)
{
    // Held weakly, since the element owns its workers and a strong pointer back would keep both
    // alive for good.
    m_element = element;
    if (element) m_frameCount.store(element->getPageCount());
}

std::shared_ptr<ZvElement> ZvExcelThread::element() const
{
    return m_element.lock();
}

void ZvExcelThread::rewind()
{
    m_currentPage.store(0);
    m_nextPage.store(0);
    resetTiming();
}

void ZvExcelThread::start()
{
    // A start during running play keeps its page; only a stopped or halted worker goes back to the
    // first.
    if (!isRunning() || m_halted.load()) rewind();
    ElementThread::start();
}

void ZvExcelThread::play()
{
    // A play after a stop composes its page again.
    if (m_halted.load()) m_jumpPending.store(true);
    resume();
}

void ZvExcelThread::copyTiming(const ZvExcelThread &other)
{
    if (&other == this) return;
    m_currentPage.store(other.m_currentPage.load());
    m_nextPage.store(other.m_nextPage.load());
    setElapsed(other.elapsed());
}

void ZvExcelThread::setPage(int page)
{
    // Both counters are set before the flag, so a worker that sees the jump also finds its page.
    m_currentPage.store(page);
    m_nextPage.store(page);
    m_jumpPending.store(true);
    wake();
}

void ZvExcelThread::setPageCount(int count)
{
    m_frameCount.store(count);
    m_currentPage.store(0);
    m_nextPage.store(0);
    m_jumpPending.store(true);
    m_ready.store(true);
    wake();
}

void ZvExcelThread::markReady()
{
    m_ready.store(true);
    wake();
}

void ZvExcelThread::advancePage()
{
    const int count = m_frameCount.load();
    if (count > 0) m_currentPage.store((m_currentPage.load() + 1) % count);
}

void ZvExcelThread::requestNext()
{
    const int count = m_frameCount.load();
    if (count <= 0) return;
    m_nextPage.store((m_nextPage.load() + 1) % count);
    wake();
}

// Returns false only when the element is gone. Play time advances even while there are no pages;
// after that, mode 1 scrolls and mode 0 turns pages if auto play is on.
bool ZvExcelThread::tick()
{
    const std::shared_ptr<ZvExcelElement> owner = m_element.lock();
    if (!owner) return false;
    bool finished = false;
    if (!claimPassAdvance(*owner, finished)) return true;
    advanceElapsed(owner->playSettings(canvasIndex())->playMode.load(), INT_MAX);

    if (m_frameCount.load() <= 0 || !m_ready.load()) return true;
    if (owner->flippingEffect() == 1) {
        owner->updateScroll(canvasIndex());
        return true;
    }
    if (owner->flippingEffect() != 0 || !owner->getAutoPlay()) return true;
    if (!pageturn::passDue(m_turnAccumulator, owner->getFrameInterval())) return true;
    const int next = pageturn::nextOf(m_currentPage.load(), m_frameCount.load(), owner->getLoop());
    // A negative result leaves the page as it is. No jump flag is needed for a turn: the worker
    // sees that m_nextPage differs from the page it made last.
    if (next >= 0) {
        m_currentPage.store(next);
        m_nextPage.store(next);
        wake();
    }
    return true;
}

// Waits until there is a page to compose or the halted state changes, then serves a stop first, a
// jump second and an ordinary page last.
void ZvExcelThread::LoadData()
{
    // The first pass comes at once, so that a stop made before the worker ran is served.
    bool first = true;
    bool lastHalted = false;
    int lastPage = -1;
    while (isRunning()) {
        if (const std::shared_ptr<WorkerState> state = m_worker.state()) {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->waitUntil(lock, [&] {
                const bool idle = m_frameCount.load() < 1 || !m_ready.load() ||
                                  (!m_jumpPending.load() && m_nextPage.load() == lastPage) || m_halted.load();
                return countIdle(first || m_halted.load() != lastHalted || !idle);
            });
        }
        if (!isRunning()) break;
        first = false;
        // Worked out before lastPage is overwritten and the jump flag cleared; afterwards both
        // conditions would read as nothing to do.
        const bool produce = m_frameCount.load() >= 1 && m_ready.load() &&
                             (m_jumpPending.load() || m_nextPage.load() != lastPage);
        lastHalted = m_halted.load();
        lastPage = m_nextPage.load();
        if (lastHalted) {
            rewind();
            releaseBuffers();
            lastPage = -1; // the next play composes its page again
            continue;
        }
        const std::shared_ptr<ZvExcelElement> owner = m_element.lock();
        if (!owner) continue;
        bool twoPages = false;
        if (m_jumpPending.exchange(false)) {
            // Counting starts anew, so that updateScroll can tell when both pages of this jump are
            // out.
            m_shownCount.store(0);
            twoPages = owner->flippingEffect() == 1;
        }
        if (!produce) continue;
        composeAndPost(lastPage);
        if (twoPages && isRunning() && !m_halted.load()) {
            const int count = m_frameCount.load();
            if (count > 0) {
                lastPage = (lastPage + 1) % count;
                // Storing the second page as the requested one keeps the next wait from composing
                // it again. A jump to page 4 of 5 makes 4, then 0; with one page, page 0 is made
                // twice.
                m_nextPage.store(lastPage);
                composeAndPost(lastPage);
            }
        }
    }
    releaseBuffers();
}

// The buffers alternate only after a successful post, so a failed page leaves its buffer to be
// written again. m_produced counts failed attempts too.
void ZvExcelThread::composeAndPost(int page)
{
    std::lock_guard<std::mutex> lock(m_workMutex);
    CpuBuffer &buffer = m_buffers[m_writeIndex.load()];
    if (composeFrame(buffer, page) && isRunning()) {
        postFrame(buffer, 1);
        m_writeIndex.store((m_writeIndex.load() + 1) % 2);
    }
    m_produced.fetch_add(1);
}

bool ZvExcelThread::composeFrame(CpuBuffer &buffer, int page)
{
    const std::shared_ptr<ZvExcelElement> owner = m_element.lock();
    if (!owner || page < 0 || page >= m_frameCount.load()) return false;
    ExcelStrip::Page composed;
    if (!owner->composePage(page, composed)) return false;
    if (owner->getColorReverse()) ExcelStrip::invertColours(composed.pixels.get(), composed.width, composed.height);
    buffer.bytes = std::move(composed.pixels);
    buffer.width = composed.width;
    buffer.height = composed.height;
    return true;
}

std::shared_ptr<ZvD3DTexture> ZvExcelThread::currentTexture() const
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    return m_ring[m_ringFront.load()];
}

std::shared_ptr<ZvD3DTexture> ZvExcelThread::previousTexture() const
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    // Two ahead in a ring of three is one behind: with front 0 the previous slot is 2 and the back
    // slot 1.
    return m_ring[(m_ringFront.load() + 2) % 3];
}

// Only the texture thread writes the back slot (through the reference, without the lock).
std::shared_ptr<ZvD3DTexture> &ZvExcelThread::backTexture()
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    return m_ring[(m_ringFront.load() + 1) % 3];
}

void ZvExcelThread::swapTextures()
{
    {
        std::lock_guard<std::mutex> lock(m_ringMutex);
        m_ringFront.store((m_ringFront.load() + 1) % 3);
    }
    // While a jump is still pending, textures belong to the pages before it and are not counted.
    if (!m_jumpPending.load()) m_shownCount.fetch_add(1);
}
