#include "elements/picturefilethread.h"

#include "foundation/log.h"
#include "foundation/picturesizelimit.h"
#include "imaging/wicframereader.h"

#include <QImage>

#include <cstring>
#include <exception>
#include <vector>

namespace {

std::shared_ptr<uint8_t> allocatePixels(size_t bytes)
{
    return std::shared_ptr<uint8_t>(new uint8_t[bytes], std::default_delete<uint8_t[]>());
}

} // namespace

PictureFileThread::PictureFileThread(const char *what, bool dropTexturesOnRelease)
    : m_what(what), m_dropTexturesOnRelease(dropTexturesOnRelease)
{
}

PictureFileThread::~PictureFileThread() = default;

void PictureFileThread::setPicturePath(const std::wstring &path)
{
    std::lock_guard<std::mutex> lock(m_pathMutex);
    m_path = path;
}

std::wstring PictureFileThread::picturePath() const
{
    std::lock_guard<std::mutex> lock(m_pathMutex);
    return m_path;
}

void PictureFileThread::setPictureSize(int width, int height)
{
    m_pictureWidth.store(width);
    m_pictureHeight.store(height);
}

void PictureFileThread::release()
{
    std::lock_guard<std::mutex> lock(m_workMutex);
    releaseNow();
}

void PictureFileThread::releaseNow()
{
    m_handedOverFrame = -1;
    m_loaded.store(false);
    m_reader.reset();
    freeBuffers();
    if (m_dropTexturesOnRelease) dropTextures();
}

void PictureFileThread::LoadData()
{
    bool lastHalted = false;
    int lastStop = m_stops.load();
    while (isRunning()) {
        waitForWork(lastHalted, lastStop);
        if (!isRunning() || !keepGoing()) break;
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
        // A missing picture (being replaced, or on a drive that comes back) is read as an
        // unreadable one: nothing is posted and the next start tries again.
        if (!m_reader) loadPicture();
        while (isRunning() && !m_halted.load() && m_produced.load() <= m_requested.load()) {
            CpuBuffer &buffer = m_buffers[m_writeIndex.load()];
            bool filled = false;
            try {
                filled = fillBuffer(buffer);
            } catch (const std::exception &error) {
                // A frame that cannot be decoded makes the file unreadable until it is
                // loaded again; the worker goes on.
                qCWarning(logElements, "%s frame unreadable: %s", m_what, error.what());
                m_loaded.store(false);
                m_reader.reset();
            }
            if (filled && isRunning()) {
                postFrame(buffer, 1);
                m_writeIndex.store((m_writeIndex.load() + 1) % 2);
                countHandedOver(m_filledFrame, m_frameCount.load());
                framePosted();
            }
            m_produced.fetch_add(1);
        }
    }
    release();
}

void PictureFileThread::countHandedOver(int frame, int count)
{
    if (count > 1 && m_handedOverFrame >= 0 && frame >= 0) {
        const int step = ((frame - m_handedOverFrame) % count + count) % count;
        if (step == 0) m_repeatedFrames.fetch_add(1);
        else m_skippedFrames.fetch_add(step - 1);
    }
    m_handedOverFrame = frame;
}

void PictureFileThread::loadPicture()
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
        qCWarning(logElements, "%s unreadable: %s", m_what, error.what());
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

bool PictureFileThread::fillBuffer(CpuBuffer &buffer)
{
    if (!m_reader) return false;
    const int count = m_frameCount.load();
    if (count < 1) return false;
    const int n = m_frameIndex.load() % count;
    m_filledFrame = n;
    // The picture takes the size it was given; a frame of another size is scaled to it,
    // and without a size the frame shows at its own.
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
    // Once per decoded picture, never per draw: a still one is filled once.
    markOpacity(buffer);
    buffer.still = count < 2;
    return true;
}
