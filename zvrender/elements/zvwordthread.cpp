/*
 * Loads document pages on a worker thread and turns them in time with the scene passes. Page
 * changes, reloads and due turns raise the requested counter and wake the worker, which loads the
 * page current at that moment, posts it and raises the produced counter. A load is due while
 * requested is not below produced. Loading after the first pass waits for markReady and a page
 * count above zero, and a halt drops the buffers and resets the timing.
 */
#include "elements/zvwordthread.h"

#include "elements/excelstrip.h"
#include "elements/officeconversion.h"
#include "elements/pageturn.h"
#include "elements/zvdocumentelement.h"
#include "foundation/picturesizelimit.h"

#include <QImage>
#include <QImageReader>

#include <climits>
#include <cstring>

namespace {

std::shared_ptr<uint8_t> allocatePixels(size_t bytes)
{
    // The array deleter must match new[]. The bytes start uninitialised, so the caller has to fill
    // them all.
    return std::shared_ptr<uint8_t>(new uint8_t[bytes], std::default_delete<uint8_t[]>());
}

} // namespace

ZvWordThread::ZvWordThread() = default;

ZvWordThread::~ZvWordThread()
{
    // The worker runs this class's LoadData, so it is shut down while the members it uses still
    // exist.
    shutdown();
}

void ZvWordThread::attach(const std::shared_ptr<ZvDocumentElement> &element)
{
    m_element = element;
    if (element) m_frameCount.store(element->settings().frames.load());
}

std::shared_ptr<ZvElement> ZvWordThread::element() const
{
    return m_element.lock();
}

void ZvWordThread::request()
{
    // Counted before the wake, so that the woken worker finds the request.
    m_requested.fetch_add(1);
    wake();
}

void ZvWordThread::copyTiming(const ZvWordThread &other)
{
    // Copying from itself would change nothing and still cause a load.
    if (&other == this) return;
    m_frameIndex.store(other.m_frameIndex.load());
    setElapsed(other.elapsed());
    m_produced.store(other.m_produced.load());
    m_requested.store(other.m_requested.load());
    // The copied counters show no load pending; without one this canvas would keep its
    // old page until the next turn.
    request();
}

void ZvWordThread::setPageCount(int count)
{
    if (m_frameCount.exchange(count) == count) return;
    request();
}

void ZvWordThread::requestReload()
{
    request();
}

void ZvWordThread::gotoPage(int page)
{
    // The range is not checked here; loadPage refuses a negative page or one whose file cannot be
    // read, and then nothing is posted.
    if (m_frameIndex.exchange(page) == page) return;
    request();
}

void ZvWordThread::markReady()
{
    // Set before the wake, because the worker's wait condition tests it. Raising requested to
    // produced below, say from 0 to 1, makes exactly one load due.
    m_ready.store(true);
    // A first load that found no page (the pages were being made) is done again once.
    if (!frontTexture() && m_requested.load() < m_produced.load()) m_requested.store(m_produced.load());
    wake();
}

bool ZvWordThread::tick()
{
    const std::shared_ptr<ZvDocumentElement> owner = m_element.lock();
    if (!owner) return false;
    bool finished = false;
    // A pass that is not claimed moves neither time nor pages. The tick returns false only when
    // the owner is gone.
    if (!claimPassAdvance(*owner, finished)) return true;
    const int cycle = cycleMs();
    advanceElapsed(owner->playSettings(canvasIndex())->playMode.load(), cycle > 0 ? cycle : INT_MAX);

    const DocumentSettings &settings = owner->settings();
    // The play time has already advanced above, so it runs on even when no page can be turned.
    if (m_frameCount.load() <= 0 || !m_ready.load() || !settings.autoPlay.load()) return true;
    if (!pageturn::passDue(m_pageClock, settings.frameInterval.load())) return true;
    const int next = pageturn::nextOf(m_frameIndex.load(), m_frameCount.load(), settings.loop.load());
    // A negative result means there is no page to turn to: the current one stays and no load is
    // asked for.
    if (next >= 0) {
        m_frameIndex.store(next);
        request();
    }
    return true;
}

void ZvWordThread::LoadData()
{
    // The first pass comes at once, whether or not the pages are ready: the first page
    // shows as soon as it exists, or a stop that came before the worker ran is served.
    bool first = true;
    bool lastHalted = false;
    while (isRunning()) {
        if (const std::shared_ptr<WorkerState> state = m_worker.state()) {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->waitUntil(lock, [&] {
                // Equal counters mean one load is due: with 3 requested and 3 produced, a load
                // makes it 3 against 4 and the worker rests until the next request.
                const bool pending = m_requested.load() >= m_produced.load();
                return countIdle(first || m_halted.load() != lastHalted ||
                                 (m_ready.load() && m_frameCount.load() > 0 && !m_halted.load() && pending));
            });
        }
        if (!isRunning()) break;
        first = false;
        lastHalted = m_halted.load();
        if (lastHalted) {
            resetTiming();
            releaseBuffers();
            // Back to waiting with the counters untouched, so a load still due is done once the
            // halt is lifted.
            continue;
        }
        loadPassBegins();
        std::lock_guard<std::mutex> lock(m_workMutex);
        // Tested again before each load, so a halt or shutdown takes effect between two pages.
        while (isRunning() && !m_halted.load() && m_requested.load() >= m_produced.load()) {
            CpuBuffer &buffer = m_buffers[m_writeIndex.load()];
            if (loadPage(buffer, m_frameIndex.load()) && isRunning()) {
                postFrame(buffer, 1);
                // The two buffers alternate only after a posted page; a failed load leaves the
                // same buffer for the next try.
                m_writeIndex.store((m_writeIndex.load() + 1) % 2);
            }
            // Counted after a failed load too, otherwise an unreadable page would be tried again
            // without end.
            m_produced.fetch_add(1);
        }
    }
    releaseBuffers();
}

bool ZvWordThread::loadPage(CpuBuffer &buffer, int page)
{
    const std::shared_ptr<ZvDocumentElement> owner = m_element.lock();
    if (!owner || page < 0) return false;
    const DocumentSettings &settings = owner->settings();
    const int width = settings.outputWidth.load(), height = settings.outputHeight.load();
    if (width <= 0 || height <= 0 || !pictureSizeFits(width, height)) return false;
    const std::wstring folder = owner->pageFolder();
    if (folder.empty()) return false;

    QImageReader reader(QString::fromStdWString(OfficeConversion::pageFile(folder, page)));
    // The size is asked for before decoding, so an oversized picture is refused before its pixels
    // are read.
    const QSize size = reader.size();
    // A page file that claims a size no texture takes is unreadable, never a buffer.
    if (!size.isValid() || !pictureSizeFits(size.width(), size.height())) return false;
    QImage picture = reader.read();
    if (picture.isNull()) return false;
    if (picture.width() != width || picture.height() != height)
        picture = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // This format has four bytes per pixel, which makes the row length in the copy below exactly
    // width * 4.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) return false;

    // A fresh array each time: the texture thread may still be copying the last one.
    buffer.bytes = allocatePixels(size_t(width) * height * 4);
    buffer.width = width;
    buffer.height = height;
    uint8_t *out = buffer.bytes.get();
    for (int y = 0; y < height; ++y)
        std::memcpy(out + size_t(y) * width * 4, picture.constScanLine(y), size_t(width) * 4);
    // Inverts the copied pixels only; the page file stays as it is, so a reload with the setting
    // off shows the normal colours.
    if (settings.colorReverse.load()) ExcelStrip::invertColours(out, width, height);
    return true;
}
