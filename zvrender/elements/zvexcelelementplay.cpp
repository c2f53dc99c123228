// The Excel element on the canvases: its page workers, drawing, page turning and the
// scrolling transition.
#include "elements/zvexcelelement.h"

#include "elements/zvexcelthread.h"
#include "elements/zvmultivbomoveeffect.h"
#include "gpu/zvd3dbuffer.h"
#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dresource.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvd3dtypes.h"

namespace {

// Four vertices drawn as a strip give the two triangles of a rectangle. Shaders, constants and
// texture have to be bound by the caller beforehand, since only the vertex buffer is bound here.
void drawQuad(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer)
{
    vertexBuffer->setTopology(ZV_TOPOLOGY_TRIANGLESTRIP);
    vertexBuffer->bind(0, 0);
    vertexBuffer->draw(4, 0);
}

} // namespace

// The slot is read atomically because ensureThread may fill it from another thread. The result is
// null until a worker was made, and the returned pointer keeps that worker alive for as long as
// the caller holds it.
std::shared_ptr<ZvExcelThread> ZvExcelElement::thread(int index) const
{
    return std::atomic_load(&m_threads[slot(index)]);
}

// Makes the worker on first use without a lock: it is set up completely before the exchange
// publishes it, so no other thread can see one without its element. It needs shared_from_this, so
// the element must already be owned by a shared_ptr.
std::shared_ptr<ZvExcelThread> ZvExcelElement::ensureThread(int index)
{
    const int at = slot(index);
    if (auto existing = std::atomic_load(&m_threads[at])) return existing;
    auto made = std::make_shared<ZvExcelThread>();
    made->setCanvasIndex(at);
    made->attach(std::static_pointer_cast<ZvExcelElement>(shared_from_this()));
    made->rewind();
    std::shared_ptr<ZvExcelThread> expected;
    // When two callers race, the exchange fails for the slower one and writes the winner into
    // expected; the worker made in vain is dropped and both callers get the same one.
    if (!std::atomic_compare_exchange_strong(&m_threads[at], &expected, made)) return expected;
    return made;
}

void ZvExcelElement::wakeThreads()
{
    for (int i = 0; i < 2; ++i)
        if (const auto t = thread(i)) t->wake();
}

std::shared_ptr<ElementThread> ZvExcelElement::worker(int index) const { return thread(index); }

std::shared_ptr<ElementThread> ZvExcelElement::madeWorker(int index) { return ensureThread(index); }

// Only directions 0 and 1 put a new move into the next slot; with another value that slot keeps
// what it holds, and the swap takes place all the same.
void ZvExcelElement::createEffect(int index)
{
    const int direction = m_scrollDirection.load();
    if (direction == 0 || direction == 1) {
        std::shared_ptr<ZvEffect> effect = std::make_shared<ZvMultiVboMoveEffect>(direction == 0 ? 5 : 3);
        std::atomic_store(&nextEffectSlot(index), effect);
    }
    swapEffect(index);
}

// The change flag is raised for both canvases even where no worker exists yet, so that the first
// updateScroll with two textures restarts its pass instead of going on with an old one.
void ZvExcelElement::setFrames(int frames)
{
    m_frames.store(frames);
    for (int i = 0; i < 2; ++i) {
        if (const auto t = thread(i)) t->setPageCount(frames);
        m_pageChanged[i].store(true);
    }
}

void ZvExcelElement::rewind(int index) { ensureThread(index)->rewind(); }

void ZvExcelElement::resume(int index)
{
    if (const auto t = thread(index)) t->play();
}

void ZvExcelElement::stop(int index, bool rewind, bool release)
{
    ZvWorkerElement::stop(index, rewind, release);
    // With a move in place the flag makes updateScroll start a fresh pass after the stop.
    if (currentEffect(index)) m_pageChanged[slot(index)].store(true);
}

// Canvas 0 takes over the page and play time of canvas 1. The closing jump is needed because
// copyTiming wakes nobody: it makes the worker compose the copied page. A copied page 2 goes out
// as gotoPage(3), which stores 2 again.
void ZvExcelElement::handOverTiming()
{
    const std::shared_ptr<ZvExcelThread> realTime = ensureThread(0);
    if (const auto preCompilation = thread(1)) realTime->copyTiming(*preCompilation);
    // The copied page counts from 0; the page operation from 1.
    gotoPage(realTime->getCurrentPage() + 1, 0);
}

bool ZvExcelElement::hasFrame(int index) const
{
    const auto t = thread(index);
    return t && t->currentTexture() != nullptr;
}

// Past the last page it wraps only when looping or scrolling; otherwise the call changes nothing.
// With 5 pages, page 4 goes to (4 + 1) % 5 = 0.
void ZvExcelElement::nextPage(int index)
{
    const int frames = m_frames.load();
    const auto t = thread(index);
    if (frames <= 0 || !t) return;
    const int page = t->getCurrentPage();
    if (m_loop.load() || m_flippingEffect.load() == 1 || page < frames - 1) {
        t->setPage((page + 1) % frames);
        m_pageChanged[slot(index)].store(true);
    }
}

void ZvExcelElement::previousPage(int index)
{
    const int frames = m_frames.load();
    const auto t = thread(index);
    if (frames <= 0 || !t) return;
    const int page = t->getCurrentPage();
    if (m_loop.load() || page > 0 || m_flippingEffect.load() == 1) {
        // Adding the page count first keeps the remainder from going negative: from page 0 of 5
        // this gives (5 + 0 - 1) % 5 = 4.
        t->setPage((frames + page - 1) % frames);
        m_pageChanged[slot(index)].store(true);
    }
}

// Pages count from 1 here and from 0 in the worker. A page outside 1 to the page count is ignored,
// not clamped.
void ZvExcelElement::gotoPage(int page, int index)
{
    const int frames = m_frames.load();
    const auto t = thread(index);
    if (frames <= 0 || !t || page < 1 || page > frames) return;
    t->setPage(page - 1);
    m_pageChanged[slot(index)].store(true);
}

int ZvExcelElement::getCurrentPage(int index) const
{
    const auto t = thread(index);
    return (t ? t->getCurrentPage() : 0) + 1;
}

// Runs from the worker's tick in scroll mode. Each call moves the effect one step, then gives it
// new textures only at two points: after a jump, or when a pass has ended.
void ZvExcelElement::updateScroll(int index)
{
    const std::shared_ptr<ZvExcelThread> t = thread(index);
    if (!t) return;
    if (showsNothing(index, *playSettings(index))) return;
    const std::shared_ptr<ZvEffect> effect = currentEffect(index);
    if (!effect) return;
    effect->step();
    const std::shared_ptr<ZvD3DTexture> current = t->currentTexture(), previous = t->previousTexture();
    if (!current || !previous) return;
    RelaxedAtomic<bool> &changed = m_pageChanged[slot(index)];
    // The jump counts as shown once the worker has taken it and two textures were published since.
    // Starting earlier would scroll a page from before the jump. After a jump to page 3 of 5,
    // previous holds page 3 and current page 4, and requestNext asks for page 0.
    if (changed.load() && !t->jumpPending() && t->shownCount() >= 2) {
        // Both pages of the jump are out: the pass starts over from the requested page.
        effect->reset();
        effect->setTextures(current, previous);
        changed.store(false);
        if (m_frames.load() > 0) t->requestNext();
    } else if (effect->passEnded()) {
        // At the end of a pass the newest pair goes in, the page number follows, and the page
        // after is ordered so that it can be composed while this pass runs. A single page scrolls
        // against itself.
        if (t->pageCount() >= 2) {
            effect->setTextures(current, previous);
            t->advancePage();
            t->requestNext();
        } else if (t->pageCount() == 1) {
            effect->setTextures(current, current);
        }
        effect->clearPassEnded();
    }
}

void ZvExcelElement::drawBackground(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, ZvD3DData &data) const
{
    if (!vertexBuffer || !data.m_VS_Color || !data.m_PS_Color) return;
    const uint32_t colour = m_backColor.load();
    // Red, green, blue and alpha come from bits 16, 8, 0 and 24 upwards: 0xFF204080 gives 0.125,
    // 0.25, 0.5 and 0.996.
    const float constants[4] = {float((colour >> 16) & 0xFF) / 256.0f, float((colour >> 8) & 0xFF) / 256.0f,
                                float(colour & 0xFF) / 256.0f, float((colour >> 24) & 0xFF) / 256.0f};
    data.m_PS_Color->setConstants(0, constants);
    data.m_VS_Color->bind();
    data.m_PS_Color->bind();
    drawQuad(vertexBuffer);
}

bool ZvExcelElement::render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                            const std::shared_ptr<ZvD3DData> &renderData, int index, int transparency,
                            int brightness, int saturation, int contrast)
{
    const std::shared_ptr<ZvExcelThread> t = thread(index);
    if (!t || !vertexBuffer || !renderData || !renderData->m_D3DResource) return false;
    const ZvElementBasePtr base = playSettings(index);
    if (showsNothing(index, *base)) return false;
    if (base->entryDurtion.load() != 0) return false;
    ZvD3DData &data = *renderData;
    // One margin other than 0 is enough to fill the background, once, before the page is drawn
    // over it.
    for (int side = 0; side < 4; ++side)
        if (m_margins[side].load() != 0) {
            drawBackground(vertexBuffer, data);
            break;
        }
    // The settings are percentages: transparency 100 gives 1, while brightness 50 gives 0 and
    // saturation and contrast 50 give 1.
    const float constants[4] = {transparency / 100.0f, brightness * 2 / 100.0f - 1.0f, saturation * 2 / 100.0f,
                                contrast * 2 / 100.0f};
    renderPages(vertexBuffer, data, index, constants);
    return true;
}

void ZvExcelElement::renderPages(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, ZvD3DData &data, int index,
                                 const float constants[4])
{
    const std::shared_ptr<ZvExcelThread> t = thread(index);
    const int frames = m_frames.load(), effect = m_flippingEffect.load();
    if (!t || frames == 0) return;
    const std::shared_ptr<ZvD3DTexture> current = t->currentTexture();
    // Scrolling needs two textures unless there is just one page. Until the second is out, the
    // effect check further down returns and no page is drawn.
    const bool scroll = effect == 1 && current && (frames == 1 || t->previousTexture());
    if (scroll) {
        const std::shared_ptr<ZvEffect> move = currentEffect(index);
        if (!move) return;
        // Direction 0 travels over the height, others over the width. The clamp comes before the
        // cast, as a negative size would turn into a huge unsigned one.
        const uint32_t extent = uint32_t(std::max(m_scrollDirection.load() == 0 ? m_height.load() : m_width.load(), 0));
        move->setStep(m_scrollSpeed.load());
        move->setTravel(extent, false);
        move->setSpan(extent, false);
        const ZvEffect::PostParams params = {constants[0], constants[1], constants[2], constants[3]};
        move->draw(data, params);
        return;
    }
    if (effect != 0 || !current) return;
    data.m_PS_General->setConstants(0, constants);
    data.m_PS_General->bind();
    data.m_VS_General->bind();
    const std::shared_ptr<ZvD3DResource> device = data.m_D3DResource;
    current->bind(device->device(), device->context(), 0);
    drawQuad(vertexBuffer);
}
