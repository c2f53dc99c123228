/*
 * Keeps a picture's size and frame count and drives two workers, index 0 for the real-time canvas
 * and index 1 for the pre-compilation canvas. Play control goes through prepare and play to the
 * worker's clock, or through CanvasPlayback for pausing, stopping and seeking; render then draws
 * the front texture of that worker, or the element's cached texture while there is none. init must
 * follow construction to bind the workers. Thumbnails are scaled on the calling thread, large
 * previews through ZvPreviewProducer. The registration at the end lets the kind be made from XML,
 * from a file or as a copy.
 */
#include "elements/zvimageelement.h"

#include "element/elementkind.h"
#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "elements/canvasplayback.h"
#include "elements/mediatiming.h"
#include "elements/zonepicture.h"
#include "elements/zvimagethread.h"
#include "elements/zvpreviewproducer.h"
#include "foundation/debuglog.h"
#include "foundation/enginehooks.h"
#include "foundation/guid.h"
#include "foundation/workspacefolders.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"
#include "gpu/zvd3dbuffer.h"
#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvkeyedmutex.h"
#include "gpu/zvpicturebatch.h"
#include "gpu/zvpixelshader.h"

#include <boost/property_tree/ptree.hpp>

#include <QString>
#include <chrono>

namespace pt = boost::property_tree;

ZvImageElement::ZvImageElement(const pt::wptree &node) : ZvElement(ZV_ELEMENT_IMAGE, node)
{
    // A node without these attributes gives a zero size, and such an element stays below the
    // preview threshold.
    m_width.store(xmlAttrInt(node, L"width", 0));
    m_height.store(xmlAttrInt(node, L"height", 0));
    m_imageOpt.store(xmlAttrBool(node, L"imageOpt", false));
    m_frames.store(xmlAttrInt(node, L"frames", 1));
}

ZvImageElement::ZvImageElement(const std::wstring &path, int width, int height, int frames)
    : ZvElement(ZV_ELEMENT_IMAGE, path)
{
    m_width.store(width);
    m_height.store(height);
    m_frames.store(frames);
}

ZvImageElement::ZvImageElement(const std::shared_ptr<ZvImageElement> &other) : ZvElement(other)
{
    // A null source leaves the defaults of zero size and one frame. m_previewQueued is not carried
    // over, so a copy queues its preview independently of the element it came from.
    if (!other) return;
    m_width.store(other->m_width.load());
    m_height.store(other->m_height.load());
    m_frames.store(other->m_frames.load());
    m_imageOpt.store(other->m_imageOpt.load());
}

ZvImageElement::~ZvImageElement()
{
    releaseTexture();
    m_threads.shutdownAll(false);
}

std::shared_ptr<ZvImageThread> ZvImageElement::thread(int index) const
{
    return m_threads.at(slot(index));
}

ZvTextureRing *ZvImageElement::textureRing(int index)
{
    // Tested here instead of passing through slot(), so any other index yields null. The returned
    // pointer owns nothing: it is valid only while m_threads holds the worker.
    if (index != 0 && index != 1) return nullptr;
    return thread(index).get();
}

void ZvImageElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    xmlPutInt(node, L"width", m_width.load());
    xmlPutInt(node, L"height", m_height.load());
    xmlPutInt(node, L"imageOpt", m_imageOpt.load() ? 1 : 0);
    xmlPutInt(node, L"frames", m_frames.load());
}

// The guid and the play settings stay as read or made; the threads exist from every
// constructor until the destructor.
void ZvImageElement::init()
{
    // shared_from_this needs an owning shared_ptr, which does not exist yet inside a constructor,
    // so binding has to wait for init.
    const std::shared_ptr<ZvElement> self = shared_from_this();
    for (int i = 0; i < 2; ++i)
        if (const auto t = thread(i)) t->bindElement(self);
}

ZvElement::ModeOptions ZvImageElement::getModeOptions() const { return modeOptionsDisabling({1}); }
int ZvImageElement::getWidth() const { return m_width.load(); }
int ZvImageElement::getHeight() const { return m_height.load(); }

int ZvImageElement::getDuration(int index) const
{
    const auto t = thread(index);
    // Without a worker the cycle is 6000 ms, the value a frame clock reports before it has read a
    // picture.
    return stillPlayLength(*playSettings(index), t ? t->cycleLength() : ZvFrameClock::kUnloadedCycleMs);
}

void ZvImageElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyStillPlayModeRule(mode, playMode, modeEnd);
}

void ZvImageElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    applyStillModeEndRule(endMode, playMode, modeEnd);
}

bool ZvImageElement::canOpenFolder() const { return true; }

// The still rule refuses the end mode that stops at the last frame.
bool ZvImageElement::supportsStopLastFrame() const { return false; }

void ZvImageElement::prepare(int index)
{
    const std::shared_ptr<ZvImageThread> t = thread(index);
    // A worker that is already counting is left alone, so preparing twice does not start it again.
    if (t && !t->isCounting()) t->start();
}

void ZvImageElement::play(int index)
{
    // Only a play from the stopped state resets the timing and prepares the worker; a paused
    // element keeps its elapsed time and just resumes.
    if (getPlayState(index) == ZV_PLAY_STOPPED) {
        if (const auto t = thread(index)) t->resetTiming();
        prepare(index);
    }
    // Before the count starts: the end rule of this play may run at the next pass.
    playSettings(index)->endHandled.store(false);
    if (const auto t = thread(index)) t->resume();
}

void ZvImageElement::pause(int index) { CanvasPlayback::pause(thread(index)); }

// The release argument has no effect here; a caller that wants the worker to let go of its buffers
// uses clearBuffers.
void ZvImageElement::stop(int index, bool rewind, bool) { CanvasPlayback::stop(thread(index), rewind); }

void ZvImageElement::close(int index) { CanvasPlayback::stop(thread(index), true); }

void ZvImageElement::seek(int index, int positionMs) { CanvasPlayback::seek(thread(index), positionMs); }

bool ZvImageElement::beginPlay(int index) { return CanvasPlayback::beginPlay(thread(index), *this, index); }

bool ZvImageElement::drawsIntoPictureBatch() const { return true; }

bool ZvImageElement::render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                            const std::shared_ptr<ZvD3DData> &renderData, int index, int transparency,
                            int brightness, int saturation, int contrast)
{
    const std::shared_ptr<ZvImageThread> t = thread(index);
    if (!t || !vertexBuffer || !renderData || !renderData->m_D3DResource) return false;
    // The worker and the play settings are read once per draw (each read takes a lock).
    const ZvElementBasePtr base = playSettings(index);
    // A stopped element draws nothing, except when it has finished and its end mode is 1: then its
    // picture stays on screen.
    if (base->playState.load() == ZV_PLAY_STOPPED && !(CanvasPlayback::isFinished(t, *this, index) && base->modeEnd.load() == 1))
        return false;

    ZvD3DData &data = *renderData;
    const std::shared_ptr<ZvD3DResource> &device = data.m_D3DResource;
    const std::shared_ptr<ZvD3DTexture> front = t->frontTexture();
    // Both tests matter: syncPlaySettings copies the produced count from the other worker without
    // its texture, so the count alone does not prove that there is something to draw.
    if (front && t->producedCount() >= 1) {
        // With an entry duration set, the frame is reported as available but is not drawn by this
        // call.
        if (base->entryDurtion.load() != 0) return true;
        // The element's own transparency and the caller's are percentages that multiply: 80 and 50
        // give 40 and so 0.4. The other three are neutral at 50, where brightness becomes 0 and
        // saturation and contrast become 1.
        const float constants[4] = {static_cast<float>(int(base->transparency.load() * transparency / 100)) / 100.0f,
                                    brightness * 2 / 100.0f - 1.0f, saturation * 2 / 100.0f, contrast * 2 / 100.0f};
        ZvPictureBatch *batch = data.m_pictureBatch.get();
        if (batch && batch->isOpen()) {
            // Only an opaque picture with neutral constants is offered to the batch. When it does
            // not qualify or add refuses it, the pictures already queued are flushed first, so
            // that this one, drawn directly, keeps its place in the drawing order.
            const bool plain = ZvPixelShader::areNeutral(constants) && front->isOpaque();
            if (plain && batch->add(*front, *vertexBuffer)) return true;
            batch->flush();
        }
        data.m_PS_General->setConstants(0, constants);
        data.m_PS_General->bind();
        data.m_VS_General->bind();
        // The lock is kept until the quad has been drawn. Released earlier, it would let another
        // holder of the mutex change the texture during the draw.
        const std::shared_ptr<ZvKeyedMutex> lock = front->bindLocked(device->device(), device->context(), 0);
        drawPictureQuad(vertexBuffer, *device, *front, constants[0]);
        if (lock) lock->ReleaseSync(0);
        return true;
    }

    // The worker has no frame to show yet, so the cached texture stands in. The result stays false
    // even when it is drawn, which tells the caller that the worker's own frame was not shown.
    const std::shared_ptr<ZvD3DTexture> cached = getCurrentTexture(device);
    if (cached && cached->width() > 0) {
        // This draw goes round the batch, so the queued pictures have to go out before it to keep
        // the order.
        if (data.m_pictureBatch) data.m_pictureBatch->flush();
        const float constants[4] = {transparency / 100.0f, brightness * 2 / 100.0f - 1.0f, saturation * 2 / 100.0f,
                                    contrast * 2 / 100.0f};
        data.m_PS_General->setConstants(0, constants);
        data.m_PS_General->bind();
        data.m_VS_General->bind();
        cached->bind(device->device(), device->context(), 0);
        drawPictureQuad(vertexBuffer, *device, *cached, constants[0]);
    }
    return false;
}

void ZvImageElement::syncPlaySettings()
{
    ZvElement::syncPlaySettings();
    // The real-time worker takes over the clock of the pre-compilation worker, so the picture goes
    // on from the frame it had reached there.
    const std::shared_ptr<ZvImageThread> realTime = thread(0);
    const std::shared_ptr<ZvImageThread> preCompilation = thread(1);
    if (realTime && preCompilation) realTime->copyTimingFrom(*preCompilation);
}

int ZvImageElement::getPosition(int index) const { return CanvasPlayback::position(thread(index)); }

bool ZvImageElement::isPlaying(int index) const { return CanvasPlayback::isCounting(thread(index)); }

bool ZvImageElement::isFinished(int index) const { return CanvasPlayback::isFinished(thread(index), *this, index); }

bool ZvImageElement::hasFrame(int index) const
{
    const auto t = thread(index);
    return t && t->producedCount() >= 1;
}

void ZvImageElement::clearBuffers(int index)
{
    if (const auto t = thread(index)) t->release();
}

// A picture path read from a project file may be shown, but the element writes only to
// the path it names itself (in the data root, after its checked guid).
std::wstring ZvImageElement::ownPicturePath(const std::wstring &current, const wchar_t *folder,
                                            const wchar_t *extension) const
{
    if (!current.empty() && fileExists(current)) return std::wstring();
    const std::wstring id = guid();
    if (!isGuidText(id)) return std::wstring();
    // The folder carries its slash and the extension its dot: a guid G with thumbnail/ and .jpg
    // becomes thumbnail/G.jpg under the data root.
    return dataRoot() + folder + id + extension;
}

void ZvImageElement::makeThumbnail()
{
    const std::wstring target = ownPicturePath(thumb(), L"thumbnail/", L".jpg");
    if (target.empty()) return;
    // The path is recorded before the file exists; a later call arrives at the same target and
    // tries the scaling again while the file is missing.
    if (thumb() != target) setThumb(target);
    const std::wstring picture = getPath();
    if (fileExists(target) || !fileExists(picture)) return;
    try {
        scaleAndSaveImage(picture, target, 65, 55);
    } catch (...) {
        // No thumbnail; the library shows its placeholder and asks again later.
    }
}

void ZvImageElement::makePreview()
{
    // The cast precedes the multiplication so that the product is formed in 64 bits; 50000 by
    // 50000 would overflow a 32-bit int. A picture of exactly 3840 by 2160, which is 8294400
    // pixels, does get a preview.
    if (static_cast<long long>(m_width.load()) * m_height.load() < kPreviewPixels) return;
    const std::wstring target = ownPicturePath(previewThumb(), L"preview/", L".png");
    if (target.empty()) return;
    if (previewThumb() != target) setPreviewThumb(target);
    const std::wstring picture = getPath();
    if (fileExists(target) || !fileExists(picture)) return;
    // Render loops ask on every frame until the preview exists: one job at a time.
    if (m_previewQueued->exchange(true)) return;
    const std::shared_ptr<ZvElement> self = shared_from_this();
    // The job shares ownership of the flag, so it can still clear it after the element is gone.
    const std::shared_ptr<std::atomic<bool>> queued = m_previewQueued;
    const auto hook = scaleAndSaveImage;
    try {
        ZvPreviewProducer::instance().enqueue(
            [hook, queued](const std::wstring &source, const std::wstring &preview, int width, int height) {
                // Clears the flag on every way out of the job, also when the hook throws; a flag
                // left set would block all later previews of this element.
                struct Done
                {
                    std::shared_ptr<std::atomic<bool>> flag;
                    ~Done() { flag->store(false); }
                } done{queued};
                hook(source, preview, width, height);
            },
            picture, target, 1920, 1080);
    } catch (...) {
        // A job that was not queued cannot clear the flag, so it is cleared here before the
        // exception goes on to the caller.
        queued->store(false);
        throw;
    }
}

namespace {

ElementKind imageKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_IMAGE, ZV_ELEMENT_ANIMATED_IMAGE};
    kind.fromXml = [](const pt::wptree &node, int) {
        return withInit(std::make_shared<ZvImageElement>(node));
    };
    kind.fromFile = [](const std::wstring &path, int) {
        // These values go into the element unchanged if the size reader leaves them untouched.
        int width = 400, height = 400, frames = 1;
        const auto begin = std::chrono::steady_clock::now();
        imageSizeAndFrames(path, &frames, &width, &height);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
        // Every picture added to the library passes here: the debug log keeps the line.
        WriteDebugLog(QString::fromStdWString(path).toStdString() + " GetImageInfomation time: " + std::to_string(ms) +
                      " milliseconds ");
        return withInit(std::make_shared<ZvImageElement>(path, width, height, frames));
    };
    kind.copy = copyIf<ZvImageElement>;
    return kind;
}

// Constructed during static initialisation, so the kind is registered without an explicit call.
const ElementKindRegistration registration(imageKind());

} // namespace
