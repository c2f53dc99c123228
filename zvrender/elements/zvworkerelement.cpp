/*
 * Turns play control, queries and drawing for a canvas index into calls on that canvas's
 * ElementThread. Only prepare and the timing hand-over ask for a worker to be made; the other
 * steps take what worker() returns, which may be empty. A play from a stop runs rewind, prepare
 * and resume in that order, while render gets a picture from shownPicture and passes it to
 * drawPicture.
 */
#include "elements/zvworkerelement.h"

#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "elements/canvasplayback.h"
#include "elements/elementthread.h"
#include "elements/mediatiming.h"
#include "elements/zonepicture.h"
#include "gpu/zvd3ddata.h"

ZvElement::ModeOptions ZvWorkerElement::getModeOptions() const { return modeOptionsDisabling({1}); }

void ZvWorkerElement::prepare(int index)
{
    const std::shared_ptr<ElementThread> t = madeWorker(index);
    // A worker that is already counting is left alone, so preparing during a play does not start
    // it again.
    if (!t->isCounting()) t->start();
}

void ZvWorkerElement::close(int index) { CanvasPlayback::stop(worker(index), true); }

void ZvWorkerElement::play(int index)
{
    // A paused canvas skips this block and counts on from where it stood. The rewind comes before
    // prepare because prepare may start the worker.
    if (getPlayState(index) == ZV_PLAY_STOPPED) {
        rewind(index);
        prepare(index);
    }
    // Before the count starts: the end rule of this play may run at the next pass.
    playSettings(index)->endHandled.store(false);
    resume(index);
}

void ZvWorkerElement::pause(int index) { CanvasPlayback::pause(worker(index)); }

// The third argument is ignored, so a caller asking for release gets the same stop.
void ZvWorkerElement::stop(int index, bool rewind, bool) { CanvasPlayback::stop(worker(index), rewind); }

void ZvWorkerElement::seek(int index, int positionMs)
{
    // Without a worker the seek is dropped; none is made to hold the position.
    if (const auto t = worker(index)) t->setElapsed(positionMs);
}

bool ZvWorkerElement::beginPlay(int index) { return CanvasPlayback::beginPlay(worker(index), *this, index); }

void ZvWorkerElement::syncPlaySettings()
{
    ZvElement::syncPlaySettings();
    handOverTiming();
}

int ZvWorkerElement::getDuration(int index) const { return stillPlayLength(*playSettings(index), cycleMs()); }

int ZvWorkerElement::getPosition(int index) const { return CanvasPlayback::position(worker(index)); }

bool ZvWorkerElement::isPlaying(int index) const { return CanvasPlayback::isCounting(worker(index)); }

bool ZvWorkerElement::isFinished(int index) const
{
    return CanvasPlayback::isFinished(worker(index), *this, index);
}

void ZvWorkerElement::clearBuffers(int index)
{
    if (const auto t = worker(index)) t->releaseBuffers();
}

bool ZvWorkerElement::render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                             const std::shared_ptr<ZvD3DData> &renderData, int index, int transparency,
                             int brightness, int saturation, int contrast)
{
    // This local share keeps the worker alive for the whole draw, since shownPicture gets only a
    // reference.
    const std::shared_ptr<ElementThread> t = worker(index);
    if (!t || !vertexBuffer || !renderData || !renderData->m_D3DResource) return false;
    const ZvElementBasePtr base = playSettings(index);
    if (showsNothing(index, *base)) return false;
    const std::shared_ptr<ZvD3DTexture> picture = shownPicture(*t, renderData->m_D3DResource);
    if (!picture) return false;
    // Reports true with nothing drawn. The test follows the picture check, so a canvas without a
    // picture gives false even during an entry effect.
    if (base->entryDurtion.load() != 0) return true;
    return drawPicture(index, *base, vertexBuffer, renderData, picture, transparency, brightness, saturation,
                       contrast);
}

void ZvWorkerElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyStillPlayModeRule(mode, playMode, modeEnd);
}

void ZvWorkerElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    applyStillModeEndRule(endMode, playMode, modeEnd);
}

bool ZvWorkerElement::supportsStopLastFrame() const { return false; }

ZvTextureRing *ZvWorkerElement::textureRing(int index)
{
    if (index != 0 && index != 1) return nullptr;
    // The raw pointer holds no share of the worker, so it is good only while something else keeps
    // the worker.
    return worker(index).get();
}

int ZvWorkerElement::cycleMs() const { return 60000; }

void ZvWorkerElement::rewind(int index)
{
    if (const auto t = worker(index)) t->resetTiming();
}

void ZvWorkerElement::resume(int index)
{
    if (const auto t = worker(index)) t->resume();
}

void ZvWorkerElement::handOverTiming()
{
    // The real-time worker is made even when there is no pre-compilation worker; it then keeps its
    // own elapsed time.
    const std::shared_ptr<ElementThread> realTime = madeWorker(0);
    if (const auto preCompilation = worker(1)) realTime->copyElapsedFrom(*preCompilation);
}

std::shared_ptr<ZvD3DTexture> ZvWorkerElement::shownPicture(const ElementThread &worker,
                                                            const std::shared_ptr<ZvD3DResource> &)
{
    return worker.frontTexture();
}

bool ZvWorkerElement::drawPicture(int, const ZvElementBase &settings, const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                                  const std::shared_ptr<ZvD3DData> &renderData,
                                  const std::shared_ptr<ZvD3DTexture> &picture, int transparency, int brightness,
                                  int saturation, int contrast)
{
    drawZonePicture(vertexBuffer, *renderData, picture, settings.transparency.load(), transparency, brightness,
                    saturation, contrast);
    return true;
}
