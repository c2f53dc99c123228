#include "elements/zvaudiothread.h"

#include "elements/zvaudioelement.h"
#include "foundation/log.h"
#include "foundation/picturesizelimit.h"
#include "foundation/workspacefolders.h"
#include "imaging/wicframereader.h"

#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstring>
#include <exception>
#include <vector>

namespace {

std::shared_ptr<uint8_t> allocatePixels(size_t bytes)
{
    return std::shared_ptr<uint8_t>(new uint8_t[bytes], std::default_delete<uint8_t[]>());
}

} // namespace

ZvAudioThread::ZvAudioThread() = default;

ZvAudioThread::~ZvAudioThread()
{
    shutdown();
}

void ZvAudioThread::bindElement(const std::shared_ptr<ZvElement> &element)
{
    m_element = std::dynamic_pointer_cast<ZvAudioElement>(element);
    setPicturePath(programDir() + L"../source/audiobg.png");
    if (element) {
        m_pictureWidth.store(element->getWidth());
        m_pictureHeight.store(element->getHeight());
    }
    m_frameCount.store(1);
}

void ZvAudioThread::setPicturePath(const std::wstring &path)
{
    std::lock_guard<std::mutex> lock(m_pathMutex);
    m_path = path;
}

std::wstring ZvAudioThread::picturePath() const
{
    std::lock_guard<std::mutex> lock(m_pathMutex);
    return m_path;
}

std::shared_ptr<ZvElement> ZvAudioThread::element() const
{
    return m_element.lock();
}

void ZvAudioThread::release()
{
    std::lock_guard<std::mutex> lock(m_workMutex);
    m_loaded.store(false);
    m_reader.reset();
    freeBuffers();
}

void ZvAudioThread::LoadData()
{
    bool lastHalted = false;
    int lastStop = m_stops.load();
    while (isRunning()) {
        waitForWork(lastHalted, lastStop);
        if (!isRunning()) break;
        {
            const std::shared_ptr<ZvElement> owner = element();
            if (!owner) break;
            // An element that needs its file ends its worker when the picture is missing.
            if (owner->isFileMedia() && !QFileInfo::exists(QString::fromStdWString(picturePath()))) {
                qCWarning(logElements, "The audio background picture is missing: %s",
                          QString::fromStdWString(picturePath()).toUtf8().constData());
                break;
            }
        }
        lastHalted = m_halted.load();
        if (lastHalted) {
            lastStop = m_stops.load();
            resetTiming();
            release();
            continue;
        }
        if (m_stops.load() != lastStop) {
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
                qCWarning(logElements, "Audio background unreadable: %s", error.what());
                m_loaded.store(false);
                m_reader.reset();
            }
            if (filled && isRunning()) {
                postFrame(buffer, 1);
                m_writeIndex.store((m_writeIndex.load() + 1) % 2);
            }
            m_produced.fetch_add(1);
        }
    }
    release();
}

void ZvAudioThread::loadPicture()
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
        if (count < 1) return; // as unreadable as a file that does not open
        if (count >= 2)
            for (int i = 0; i < count; ++i) delays.push_back(reader->frameDelay(i));
        else
            delays.push_back(0);
    } catch (const std::exception &error) {
        qCWarning(logElements, "Audio background unreadable: %s", error.what());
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

// The picture takes the element's picture size; a frame of another size is scaled to it.
bool ZvAudioThread::fillBuffer(CpuBuffer &buffer)
{
    const int width = m_pictureWidth.load(), height = m_pictureHeight.load();
    if (width <= 0 || height <= 0 || !pictureSizeFits(width, height)) return false;
    const int count = m_frameCount.load();
    if (buffer.width != width || buffer.height != height || !buffer.bytes) {
        buffer.bytes = allocatePixels(size_t(width) * height * 4);
        buffer.width = width;
        buffer.height = height;
    } else if (count < 2) {
        return false; // the buffer already holds the still picture
    } else {
        buffer.bytes = allocatePixels(size_t(width) * height * 4); // the texture thread may still read the old
    }
    if (!m_reader || count < 1) {
        buffer = CpuBuffer();
        return false;
    }
    const int n = m_frameIndex.load() % count;
    const ImageFrame *frame = m_reader->getFrame(n);
    if (!frame || frame->width == 0 || frame->pixels.size() < size_t(frame->width) * frame->height * 4) {
        buffer = CpuBuffer(); // nothing usable: the next request fills it afresh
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
