/*
 * Copies the newest picture of a browser window into a buffer that can be handed to another
 * thread. captureWindow checks the window and its picture, takeSlot lends out a buffer, and the
 * rows are then copied into it. The lease ends when the last copy of that buffer is dropped, which
 * makes the slot's memory usable again. A refusal at any step counts as a failure and returns a
 * result with ok false.
 */
#include "elements/zvwindowcaptured3d.h"

#include "elements/zvcapturewindow.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <new>

ZvWindowCaptureD3D::ZvWindowCaptureD3D() : m_slots(kSlotCount) {}

ZvWindowCaptureD3D::~ZvWindowCaptureD3D()
{
    // Buffers still lent out survive this, since their deleters share the pixels and the lease.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_slots.clear();
    m_nextSlot.store(0);
}

bool ZvWindowCaptureD3D::takeSlot(int width, int height, ElementThread::CpuBuffer &buffer, int &index)
{
    // The turn is used up even if the call fails. A counter of 4 gives slot 4 % 3 = 1.
    index = int(m_nextSlot.fetch_add(1) % kSlotCount);
    std::lock_guard<std::mutex> lock(m_mutex);
    Slot &slot = m_slots[size_t(index)];
    bool held = false;
    if (slot.lease) {
        std::lock_guard<std::mutex> leaseLock(slot.lease->mutex);
        held = slot.lease->lent;
    }
    if (!slot.bytes || held || slot.width != width || slot.height != height) {
        try {
            const size_t size = size_t(width) * size_t(height) * 4;
            slot.bytes = std::shared_ptr<uint8_t>(new uint8_t[size](), std::default_delete<uint8_t[]>());
        } catch (const std::bad_alloc &) {
            // An emptied slot has no bytes, so its next turn tries the allocation again.
            slot = Slot();
            std::cerr << "Failed to update texture at index " << index << std::endl;
            return false;
        }
        slot.width = width;
        slot.height = height;
        // New pixels need a new lease: a late holder of the old pixels then clears the old flag
        // and cannot mark the new ones as free.
        slot.lease = std::make_shared<Lease>();
    }
    const std::shared_ptr<Lease> lease = slot.lease;
    {
        std::lock_guard<std::mutex> leaseLock(lease->mutex);
        lease->lent = true;
    }
    // The holders share one count; when the last lets go the slot may be written again.
    const std::shared_ptr<uint8_t> storage = slot.bytes;
    // The deleter frees no memory directly; dropping its captured storage does so once the slot
    // has let go too.
    buffer.bytes = std::shared_ptr<uint8_t>(storage.get(), [storage, lease](uint8_t *) {
        std::lock_guard<std::mutex> leaseLock(lease->mutex);
        lease->lent = false;
    });
    buffer.width = width;
    buffer.height = height;
    return true;
}

ZvWindowCaptureD3D::CaptureResult ZvWindowCaptureD3D::captureWindow(const std::shared_ptr<ZvCaptureWindow> &window)
{
    CaptureResult result;
    result.window = window;
    // fetch_add returns the old value, so the first call gets number 1; refused calls are numbered
    // as well.
    result.captureNumber = m_captureCount.fetch_add(1) + 1;
    if (!window || window->isClosed() || !window->isVisible() || window->isMinimised()) {
        m_failureCount.fetch_add(1);
        return result;
    }
    const ZvCaptureWindow::Picture picture = window->newest();
    const std::shared_ptr<const QImage> image = picture.image;
    if (!image || image->width() < 1 || image->height() < 1) {
        m_failureCount.fetch_add(1);
        return result;
    }
    result.width = image->width();
    result.height = image->height();
    ElementThread::CpuBuffer buffer;
    if (!takeSlot(result.width, result.height, buffer, result.slot)) {
        m_failureCount.fetch_add(1);
        return result;
    }
    // B, G, R and the fourth byte as the window grabbed them.
    const size_t row = size_t(result.width) * 4;
    // Copied row by row because a QImage line may have a different length from the packed row. The
    // smaller of the two lengths keeps both the read and the write within their lines.
    for (int y = 0; y < result.height; ++y)
        std::memcpy(buffer.bytes.get() + size_t(y) * row, image->constScanLine(y),
                    std::min(row, size_t(image->bytesPerLine())));
    result.picture = std::move(buffer);
    result.pictureNumber = picture.number;
    result.ok = true;
    return result;
}
