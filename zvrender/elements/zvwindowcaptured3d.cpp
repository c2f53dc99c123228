#include "elements/zvwindowcaptured3d.h"

#include "elements/zvcapturewindow.h"

ZvWindowCaptureD3D::CaptureResult ZvWindowCaptureD3D::captureWindow(const std::shared_ptr<ZvCaptureWindow> &window)
{
    CaptureResult result;
    result.window = window;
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
    // The buffer shares the picture: it lives as long as the texture task holds it.
    result.picture.bytes = std::shared_ptr<uint8_t>(image, const_cast<uint8_t *>(image->constBits()));
    result.picture.width = result.width;
    result.picture.height = result.height;
    result.pictureNumber = picture.number;
    result.ok = true;
    return result;
}
