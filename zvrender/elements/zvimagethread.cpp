#include "elements/zvimagethread.h"

#include "elements/zvimageelement.h"
#include "foundation/log.h"
#include "foundation/picturesizelimit.h"
#include "imaging/wicframereader.h"

#include <QDebug>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

std::atomic<int> imageThreadCount{0};

std::shared_ptr<uint8_t> allocatePixels(size_t bytes)
{
    return std::shared_ptr<uint8_t>(new uint8_t[bytes], std::default_delete<uint8_t[]>());
}

} // namespace

ZvImageThread::ZvImageThread() : m_number(++imageThreadCount) {}

ZvImageThread::~ZvImageThread()
{
    shutdown();
    logStdout("ElementThread  %d released...\n", imageThreadCount.load());
    std::fflush(stdout);
}

int ZvImageThread::constructedCount()
{
    return imageThreadCount.load();
}

void ZvImageThread::bindElement(const std::shared_ptr<ZvElement> &element)
{
    const auto image = std::dynamic_pointer_cast<ZvImageElement>(element);
    m_element = image;
    if (!element) return;
    setPicturePath(element->getPath());
    m_pictureWidth.store(element->getWidth());
    m_pictureHeight.store(element->getHeight());
    m_frameCount.store(image ? image->frames() : 1);
}

void ZvImageThread::setPicturePath(const std::wstring &path)
{
    std::lock_guard<std::mutex> lock(m_pathMutex);
    m_path = path;
}

std::wstring ZvImageThread::picturePath() const
{
    std::lock_guard<std::mutex> lock(m_pathMutex);
    return m_path;
}

std::shared_ptr<ZvElement> ZvImageThread::element() const
{
    return m_element.lock();
}

void ZvImageThread::start()
{
    const bool launching = !isRunning();
    ElementThread::start();
    if (launching) {
        logStdout("ElementThread %d start...\n", imageThreadCount.load());
        std::fflush(stdout);
    }
}

void ZvImageThread::seek(int ms)
{
    bool requested = false;
    {
        std::lock_guard<std::mutex> lock(m_timingMutex);
        m_elapsed.store(ms);
        restartTimeBase();
        const int frame = m_clock.frameOfTime(ms);
        if (frame != m_frameIndex.load()) {
            m_requested.fetch_add(1);
            m_frameIndex.store(frame);
            requested = true;
        }
    }
    if (requested) wake();
}

void ZvImageThread::copyTimingFrom(const ZvImageThread &other)
{
    if (&other == this) return;
    int frame, elapsed, produced, requested, delay;
    {
        std::lock_guard<std::mutex> lock(other.m_timingMutex);
        frame = other.m_frameIndex.load();
        elapsed = other.m_elapsed.load();
        produced = other.m_produced.load();
        requested = other.m_requested.load();
        delay = other.m_frameDelay.load();
    }
    std::lock_guard<std::mutex> lock(m_timingMutex);
    m_frameIndex.store(frame);
    m_elapsed.store(elapsed);
    m_produced.store(produced);
    m_requested.store(requested);
    m_frameDelay.store(delay);
    restartTimeBase();
}

void ZvImageThread::release()
{
    std::lock_guard<std::mutex> lock(m_workMutex);
    releaseNow();
}

void ZvImageThread::releaseNow()
{
    m_loaded.store(false);
    m_reader.reset();
    freeBuffers();
    dropTextures();
}

void ZvImageThread::LoadData()
{
    bool lastHalted = false;
    int lastStop = m_stops.load();
    while (isRunning()) {
        waitForWork(lastHalted, lastStop);
        // A missing picture (being replaced, or on a drive that comes back) is read below
        // as an unreadable one: nothing is posted and the next start tries again. Leaving
        // the loop would end the worker for the element's whole life.
        if (!isRunning()) break;
        lastHalted = m_halted.load();
        if (lastHalted) {
            lastStop = m_stops.load();
            resetTiming();
            release();
            continue;
        }
        if (m_stops.load() != lastStop) {
            // Stopped and started again before this worker woke: the picture is read
            // afresh all the same, with the clock the start set.
            lastStop = m_stops.load();
            release();
        }
        std::lock_guard<std::mutex> lock(m_workMutex);
        if (!m_reader) loadPicture();
        while (isRunning() && !m_halted.load() && m_produced.load() <= m_requested.load()) {
            CpuBuffer &buffer = m_buffers[m_writeIndex.load()];
            bool filled = false;
            try {
                filled = fillBuffer(buffer);
            } catch (const std::exception &error) {
                // A frame that cannot be decoded makes the file unreadable until it is
                // loaded again; the worker goes on.
                qCWarning(logElements, "Image frame unreadable: %s", error.what());
                m_loaded.store(false);
                m_reader.reset();
            }
            if (filled && isRunning()) {
                postFrame(buffer, 1);
                m_writeIndex.store((m_writeIndex.load() + 1) % 2);
                qDebug("ZvImageThread::LoadData() completed!");
            }
            m_produced.fetch_add(1);
        }
    }
    release();
}

void ZvImageThread::loadPicture()
{
    {
        std::lock_guard<std::mutex> lock(m_timingMutex);
        m_clock.clear();
    }
    auto reader = std::make_unique<WicFrameReader>();
    std::vector<int> delays;
    try {
        if (!reader->open(picturePath())) return;
        const int count = reader->frameCount();
        // A file that opens without a frame is as unreadable as one that does not open.
        if (count < 1) return;
        if (count >= 2)
            for (int i = 0; i < count; ++i) delays.push_back(reader->frameDelay(i));
        else
            delays.push_back(0);
    } catch (const std::exception &error) {
        qCWarning(logElements, "Image unreadable: %s", error.what());
        return;
    }
    m_frameCount.store(static_cast<int>(delays.size()));
    {
        std::lock_guard<std::mutex> lock(m_timingMutex);
        m_clock.load(delays);
    }
    m_reader = std::move(reader);
    m_loaded.store(true);
}

bool ZvImageThread::fillBuffer(CpuBuffer &buffer)
{
    if (!m_reader) return false;
    const int count = m_frameCount.load();
    if (count < 1) return false;
    const int n = m_frameIndex.load() % count;
    // The picture takes the element's size; a frame of another size is scaled to it, and
    // an element without a size shows the frame's own.
    int width = m_pictureWidth.load(), height = m_pictureHeight.load();
    if (width <= 0 || height <= 0) {
        width = m_reader->frameWidth(n);
        height = m_reader->frameHeight(n);
    }
    if (width <= 0 || height <= 0) return false;
    const int side = maxPictureSide();
    if (width > side || height > side || m_reader->frameWidth(n) > side || m_reader->frameHeight(n) > side) {
        // Larger than any texture: unreadable, and never a buffer sized from the file.
        buffer = CpuBuffer();
        return false;
    }
    if (buffer.width != width || buffer.height != height || !buffer.bytes) {
        buffer.bytes = allocatePixels(size_t(width) * height * 4);
        buffer.width = width;
        buffer.height = height;
    } else if (count < 2) {
        return false; // the buffer already holds the still picture
    } else {
        // The texture thread may still be reading the previous contents.
        buffer.bytes = allocatePixels(size_t(width) * height * 4);
    }
    const ImageFrame *frame = m_reader->getFrame(n);
    if (!frame || frame->pixels.size() < size_t(frame->width) * frame->height * 4 || frame->width == 0) {
        buffer = CpuBuffer(); // nothing usable in it: the next request fills it afresh
        return false;
    }
    if (int(frame->width) == width && int(frame->height) == height) {
        std::memcpy(buffer.bytes.get(), frame->pixels.data(), size_t(width) * height * 4);
    } else {
        const QImage source(frame->pixels.data(), int(frame->width), int(frame->height), int(frame->width) * 4,
                            QImage::Format_ARGB32);
        const QImage scaled = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            std::memcpy(buffer.bytes.get() + size_t(y) * width * 4, scaled.constScanLine(y), size_t(width) * 4);
    }
    if (count > 1) m_frameDelay.store(frame->delay);
    return true;
}
