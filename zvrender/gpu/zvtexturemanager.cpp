/*
 * Turns pixel buffers queued by other threads into textures on one worker thread that holds its
 * own off-screen device. start() makes the device and the worker, push() queues tasks, and run()
 * hands them in order to handle(), which fills the texture ring of the task's owner and notes a
 * picture change. stop() ends the worker and discards what is queued but keeps the device for the
 * next start(); shutdown() lets go of the device too.
 */
#include "gpu/zvtexturemanager.h"

#include "foundation/engineconfig.h"
#include "foundation/log.h"
#include "foundation/picturechanges.h"
#include "foundation/zvelementtype.h"
#include "gpu/gpuadaptermanager.h"
#include "gpu/zvd3dresource.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvtexturering.h"
#include "gpu/zvtextureringowner.h"
#include "gpu/zvtexturetask.h"

#include <QCoreApplication>

#include <exception>

namespace {

// The element types whose worker threads take pictures from the texture thread.
bool takesPictures(int type)
{
    // handle() drops a kind 1 task of a type not listed here without a message, so a new element
    // type that sends pictures must be added.
    switch (type) {
    case ZV_ELEMENT_IMAGE:
    case ZV_ELEMENT_AUDIO:
    case ZV_ELEMENT_AUDIO_CAPTURE:
    case ZV_ELEMENT_CAPTION:
    case ZV_ELEMENT_CLOCK:
    case ZV_ELEMENT_WORD:
    case ZV_ELEMENT_EXCEL:
    case ZV_ELEMENT_PPT:
    case ZV_ELEMENT_PDF:
    case ZV_ELEMENT_WEB:
    case ZV_ELEMENT_NDI: return true;
    default: return false;
    }
}

// Null when the task has no ring owner or the owner gives no ring for that index; handle() then
// skips the task.
ZvTextureRing *ringOf(const ZvTextureTask &task)
{
    return task.ringOwner ? task.ringOwner->textureRing(task.index) : nullptr;
}

} // namespace

ZvTextureManager &ZvTextureManager::instance()
{
    static ZvTextureManager manager;
    return manager;
}

ZvTextureManager::~ZvTextureManager()
{
    stop();
}

// Contexts and surfaces must go while the GUI application still exists, before the
// singleton's own destruction at exit.
void ZvTextureManager::shutdown()
{
    ZvTextureManager &manager = instance();
    manager.stop();
    std::shared_ptr<ZvD3DResource> device;
    {
        std::lock_guard<std::mutex> lock(manager.m_deviceMutex);
        // Swapped into a local so that the manager's reference is dropped after the mutex is
        // released, and only after the worker has stopped.
        device.swap(manager.m_device);
    }
}

void ZvTextureManager::start()
{
    if (m_worker.isRunning()) return;
    std::shared_ptr<ZvD3DResource> device = this->device();
    if (!device) {
        device = std::make_shared<ZvD3DResource>();
        const std::shared_ptr<const GpuAdapter> adapter =
            GpuAdapterManager::instance().adapterByName(EngineConfig::instance().adapterName());
        if (!device->createDevice(nullptr, 0, 0, ZV_DEVICE_OFFSCREEN, adapter.get()))
            qCWarning(logGpu, "ZvTextureManager: no device; pictures of images, captions and clocks cannot be shown");
        {
            std::lock_guard<std::mutex> lock(m_deviceMutex);
            // Stored even when createDevice() failed, so the worker still runs and a later start()
            // does not try again while this device is kept.
            m_device = device;
        }
        static bool cleanupInstalled = false;
        if (!cleanupInstalled && QCoreApplication::instance()) {
            cleanupInstalled = true;
            qAddPostRoutine(&ZvTextureManager::shutdown);
        }
    }
    device->doneCurrent(); // in case the calling thread used it while the thread was stopped
    m_worker.start([this](Tasks &tasks) { run(tasks); });
}

void ZvTextureManager::push(const std::shared_ptr<ZvTextureTask> &task)
{
    const std::shared_ptr<Tasks> tasks = m_worker.state();
    if (!tasks || !task) return;
    std::lock_guard<std::mutex> lock(tasks->mutex);
    // Checked under the queue's lock, so no task is added once stopping has been seen there; such
    // a task is dropped silently.
    if (tasks->stopping()) return;
    tasks->queued.push_back(task);
    tasks->wake.notify_one();
}

void ZvTextureManager::stop()
{
    std::deque<std::shared_ptr<ZvTextureTask>> discarded;
    m_worker.stop([&](Tasks &tasks) { discarded.swap(tasks.queued); });
    // The tasks hold elements: released here, outside every lock.
}

// Returns an owning copy: a caller's device stays alive even if shutdown() clears the member
// meanwhile.
std::shared_ptr<ZvD3DResource> ZvTextureManager::device() const
{
    std::lock_guard<std::mutex> lock(m_deviceMutex);
    return m_device;
}

void ZvTextureManager::run(Tasks &tasks)
{
    const std::shared_ptr<ZvD3DResource> device = this->device();
    // The context stays current on this thread for the whole loop, so handle() need not switch it
    // for each task. It is released at the end because a context can be current on only one thread
    // at a time.
    if (device) device->makeCurrent();
    for (;;) {
        std::shared_ptr<ZvTextureTask> task;
        {
            std::unique_lock<std::mutex> lock(tasks.mutex);
            // A false result ends the thread. The lock covers only taking the task; handling it
            // and dropping its reference happen unlocked, so push() is not held up by an upload.
            if (!tasks.waitUntil(lock, [&] { return !tasks.queued.empty(); })) break;
            task = std::move(tasks.queued.front());
            tasks.queued.pop_front();
        }
        // One broken task must not end the thread that every worker's pictures go through.
        try {
            handle(*task);
        } catch (const std::exception &e) {
            reportWorkerError(m_worker.name(), e.what());
        } catch (...) {
            reportWorkerError(m_worker.name(), nullptr);
        }
    }
    if (device) device->doneCurrent();
}

void ZvTextureManager::handle(const ZvTextureTask &task)
{
    if (!task.element) return;
    const int type = task.elementType;
    const std::shared_ptr<ZvD3DResource> device = this->device();
    if (task.kind == 1) {
        if (!takesPictures(type)) return;
        ZvTextureRing *ring = ringOf(task);
        if (!ring) return;
        const bool image = type == ZV_ELEMENT_IMAGE;
        // A reference into the ring: assigning to it below replaces the ring's back texture
        // itself.
        std::shared_ptr<ZvD3DTexture> &slot = ring->backTexture();
        // A picture of the same size reuses the texture: 1280x720 after 1280x720 only uploads
        // pixels, while 1920x1080 after it, or an empty slot, gets a new texture. In both branches
        // the mipmap setting comes before the pixels.
        if (slot && slot->width() == task.width && slot->height() == task.height) {
            slot->setMipmapped(task.mipmapped);
            slot->updatePixels(task.pixels);
        } else {
            slot = std::make_shared<ZvD3DTexture>(0);
            slot->setMipmapped(task.mipmapped);
            // Image textures are ordered by their keyed mutex, the others by the flush below.
            slot->init(device, task.pixels, task.width, task.height, image, false, ZV_FORMAT_B8G8R8A8_UNORM);
        }
        slot->setOpaque(task.opaque);
        if (!image && device) device->flush();
        // Swapped last, so the picture, its opaque setting and any flush are complete before the
        // texture leaves the back slot.
        ring->swapTextures();
        PictureChanges::note();
    } else if (task.kind == 0 && type == ZV_ELEMENT_IMAGE) {
        ZvTextureRing *ring = ringOf(task);
        if (!ring) return;
        // Kind 0 adds a new texture to the ring for each task instead of refilling the back one,
        // and only for images; other kinds and types fall through without effect.
        auto texture = std::make_shared<ZvD3DTexture>(0);
        texture->init(device, task.pixels, task.width, task.height, true, false, ZV_FORMAT_B8G8R8A8_UNORM);
        ring->pushTexture(texture);
        PictureChanges::note();
    }
}
