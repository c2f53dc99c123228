/*
 * Holds one picture between the thread that grabs a page and the threads that draw it. publish
 * replaces the held picture and nothing is queued, so a slow reader skips pictures. One mutex
 * guards the picture and the flags; newestNumber reads an atomic copy of the count without it.
 */
#include "elements/zvcapturewindow.h"

#include "foundation/picturesizelimit.h"

bool ZvCaptureWindow::publish(const QImage &picture)
{
    if (picture.isNull() || !pictureSizeFits(picture.width(), picture.height())) return false;
    const QImage::Format format = picture.format();
    QImage converted = format == QImage::Format_ARGB32 || format == QImage::Format_RGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_ARGB32);
    // The texture thread reads rows tightly packed.
    if (converted.bytesPerLine() != converted.width() * 4) converted = converted.copy();
    // The pixels are converted before the lock is taken, so that work holds up no reader.
    auto image = std::make_shared<const QImage>(std::move(converted));
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_closed) return false;
    m_picture.image = std::move(image);
    // Image and number change under one lock, so newest() returns a matching pair.
    m_picture.number = m_newest.load() + 1;
    m_newest.store(m_picture.number);
    return true;
}

void ZvCaptureWindow::setVisible(bool visible)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_visible = visible;
}

void ZvCaptureWindow::setMinimised(bool minimised)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_minimised = minimised;
}

void ZvCaptureWindow::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    // A reader that took the picture earlier keeps it through its own pointer.
    m_picture.image.reset();
    // Nothing is left to ask for.
    m_newest.store(0);
}

bool ZvCaptureWindow::isClosed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closed;
}

bool ZvCaptureWindow::isVisible() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_visible;
}

bool ZvCaptureWindow::isMinimised() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_minimised;
}

ZvCaptureWindow::Picture ZvCaptureWindow::newest() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_picture;
}
