/*
 * Grabs a rectangle of an X root window through xcb and returns it as an opaque QImage. The list
 * from areasOfScreens goes in through setScreens, and captureScreen then picks an entry by index,
 * prepares the connection and segment for its size, checks the root's pixel format, copies and
 * optionally scales. A mutex is held for the whole capture, so a release or a new screen list
 * waits until the frame is done. The helpers without a lock of their own rely on the caller
 * holding it.
 */
#include "screencapture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtGlobal>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

// X pictures of depth 24 leave the fourth byte undefined: the copy makes it opaque.
void copyOpaque(const uint8_t *from, int fromStride, QImage &to)
{
    // Both strides are respected, so rows may be padded. A source pixel 0x00112233 is stored as
    // 0xff112233.
    const int width = to.width();
    for (int y = 0; y < to.height(); ++y) {
        const uint32_t *in = reinterpret_cast<const uint32_t *>(from + size_t(y) * size_t(fromStride));
        uint32_t *out = reinterpret_cast<uint32_t *>(to.scanLine(y));
        for (int x = 0; x < width; ++x) out[x] = in[x] | 0xff000000u;
    }
}

} // namespace

ScreenCapture::ScreenCapture() = default;

ScreenCapture::~ScreenCapture()
{
    QMutexLocker lock(&m_mutex);
    // Detaching the segment needs the connection, so this comes before the disconnect.
    releaseLocked();
    if (m_connection) xcb_disconnect(m_connection);
}

QList<ScreenCapture::Area> ScreenCapture::areasOfScreens()
{
    QList<Area> areas;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, so the error state is tested, not the
    // pointer. Without a connection each area keeps root 0, which captureScreen replaces by the
    // default root.
    const bool connected = !xcb_connection_has_error(connection);
    for (QScreen *screen : QGuiApplication::screens()) {
        Area area;
        if (!screen) {
            // An empty entry keeps the indices in step with Qt's list; captureScreen refuses it
            // because its size is not positive.
            areas.append(area);
            continue;
        }
        area.rect = screen->geometry();
        // Qt tells no X screen number; a window made on the screen tells its root.
        QWindow probe;
        probe.setScreen(screen);
        // The native window must exist before its id can be queried for a root.
        probe.create();
        if (connected) {
            xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, uint32_t(probe.winId())), nullptr);
            if (tree) area.root = tree->root;
            std::free(tree);
        }
        areas.append(area);
    }
    xcb_disconnect(connection);
    return areas;
}

void ScreenCapture::setScreens(const QList<Area> &screens)
{
    QMutexLocker lock(&m_mutex);
    m_screens = screens;
}

bool ScreenCapture::connectDisplay()
{
    if (m_connection) return true;
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        // A failed connection object still has to be freed this way.
        xcb_disconnect(connection);
        qWarning("Failed to connect to the X display");
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Walks to the X screen named by the display string: for ":0.1" the number is 1, so the
    // iterator advances once.
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem || !it.data) {
        xcb_disconnect(connection);
        qWarning("Failed to find the X root window");
        return false;
    }
    m_connection = connection;
    m_defaultRoot = it.data->root;
    xcb_shm_query_version_reply_t *shm =
        xcb_shm_query_version_reply(m_connection, xcb_shm_query_version(m_connection), nullptr);
    // Setting VELAMOR_NO_XSHM to 1 forces the plain image request. It is read only when the
    // connection is made.
    m_shmOffered = shm != nullptr && qEnvironmentVariableIntValue("VELAMOR_NO_XSHM") != 1;
    std::free(shm);
    return true;
}

uint32_t ScreenCapture::usableRoot(uint32_t root) const
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup); it.rem; xcb_screen_next(&it)) {
        // The format is looked up by the root's depth: depth 24 stored in 32 bits yields the root,
        // depth 16 stored in 16 bits yields 0.
        if (it.data->root != root) continue;
        // Only 32 bits a pixel are copied as they are.
        for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
            if (f.data->depth == it.data->root_depth) return f.data->bits_per_pixel == 32 ? root : 0;
        return 0;
    }
    return 0;
}

bool ScreenCapture::ensureResources(int width, int height)
{
    // A release zeroes the stored size, so a changed size always falls through the next test and
    // builds a new segment. The connection survives.
    if (width != m_width || height != m_height) releaseLocked();
    if (m_connection && m_width == width && m_height == height) return true;
    if (!connectDisplay()) {
        qWarning("Failed to initialize X11 capture resources");
        return false;
    }
    if (m_shmOffered) {
        // Four bytes a pixel without row padding: 1920 x 1080 needs 8294400 bytes.
        const size_t bytes = size_t(width) * size_t(height) * 4;
        m_shmId = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (m_shmId >= 0) {
            void *address = shmat(m_shmId, nullptr, 0);
            if (address != reinterpret_cast<void *>(-1)) {
                m_segment = xcb_generate_id(m_connection);
                // The checked request waits for the server's answer, so the server has attached or
                // refused before the segment is marked for removal below.
                xcb_generic_error_t *error =
                    xcb_request_check(m_connection, xcb_shm_attach_checked(m_connection, m_segment, uint32_t(m_shmId), 0));
                if (!error) {
                    m_shmAddress = static_cast<uint8_t *>(address);
                } else {
                    std::free(error);
                    shmdt(address);
                }
            }
            // The segment goes once both sides let go of it.
            shmctl(m_shmId, IPC_RMID, nullptr);
            // A null address is what sends copyInto to the plain request.
            if (!m_shmAddress) m_shmId = -1;
        }
        // Without it (a remote display) the plain image request does the work.
    }
    // The size is recorded even when no segment was made, so a failed attach is not retried on
    // every frame, only after a release or a size change.
    m_width = width;
    m_height = height;
    return true;
}

void ScreenCapture::releaseResources()
{
    QMutexLocker lock(&m_mutex);
    releaseLocked();
}

void ScreenCapture::releaseLocked()
{
    if (m_shmAddress) {
        // The address is set only once a connection exists, so m_connection is valid here. The
        // flush sends the detach now instead of leaving it in xcb's buffer.
        xcb_shm_detach(m_connection, m_segment);
        xcb_flush(m_connection);
        shmdt(m_shmAddress);
        m_shmAddress = nullptr;
    }
    m_shmId = -1;
    // Zero matches no size that captureScreen lets through, so the next capture sets up again.
    m_width = m_height = 0;
}

bool ScreenCapture::copyInto(QImage &image, uint32_t root, const QRect &area)
{
    if (m_shmAddress) {
        xcb_generic_error_t *error = nullptr;
        xcb_shm_get_image_reply_t *reply = xcb_shm_get_image_reply(
            m_connection,
            xcb_shm_get_image(m_connection, root, int16_t(area.x()), int16_t(area.y()), uint16_t(area.width()),
                              uint16_t(area.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment, 0),
            &error);
        // The segment stays in place after a failure, and the next frame tries it again.
        if (!reply) {
            qWarning("XShm capture failed with error code: %d", error ? int(error->error_code) : -1);
            std::free(error);
            return false;
        }
        std::free(reply);
        // The reply carries no pixels: the server has already written them to the segment, from
        // offset 0.
        copyOpaque(m_shmAddress, area.width() * 4, image);
        return true;
    }
    xcb_generic_error_t *error = nullptr;
    xcb_get_image_reply_t *reply = xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(area.x()), int16_t(area.y()),
                      uint16_t(area.width()), uint16_t(area.height()), ~0u),
        &error);
    // The length test keeps copyOpaque from reading past the end of a short reply. With no X error
    // to report, the warning shows -1.
    if (!reply || xcb_get_image_data_length(reply) < area.width() * area.height() * 4) {
        qWarning("X image capture failed with error code: %d", error ? int(error->error_code) : -1);
        std::free(error);
        std::free(reply);
        return false;
    }
    copyOpaque(xcb_get_image_data(reply), area.width() * 4, image);
    std::free(reply);
    return true;
}

QImage ScreenCapture::captureScreen(int screenIndex, double scale)
{
    QMutexLocker lock(&m_mutex);
    if (screenIndex < 0 || screenIndex >= m_screens.size()) {
        qWarning("Invalid screen index: %d, available screens: %d", screenIndex, int(m_screens.size()));
        return QImage();
    }
    const QRect area = m_screens.at(screenIndex).rect;
    if (area.width() <= 0 || area.height() <= 0) {
        qWarning("Invalid screen geometry: %dx%d", area.width(), area.height());
        return QImage();
    }
    // The connection must be up before usableRoot reads its setup and before m_defaultRoot means
    // anything.
    if (!ensureResources(area.width(), area.height())) return QImage();
    const uint32_t wanted = m_screens.at(screenIndex).root;
    const uint32_t root = usableRoot(wanted ? wanted : m_defaultRoot);
    if (!root) {
        qWarning("The X screen of screen %d has no 32-bit pixels", screenIndex);
        return QImage();
    }
    // The image owns its pixels, so the caller can keep it after the lock is gone and the segment
    // is overwritten by the next frame.
    QImage image(area.size(), QImage::Format_RGB32);
    if (image.isNull()) {
        qWarning("Failed to create QImage");
        return QImage();
    }
    if (!copyInto(image, root, area)) return QImage();
    if (scale != 1.0) {
        // The product is cut to a whole number and kept at 1 or more: 1366 at 0.5 gives 683, and 1
        // at 0.5 gives 1, not 0.
        const int width = qMax(1, int(area.width() * scale));
        const int height = qMax(1, int(area.height() * scale));
        if (width != area.width() && height != area.height())
            image = image.scaled(width, height, Qt::IgnoreAspectRatio,
                                 scale >= 0.5 ? Qt::SmoothTransformation : Qt::FastTransformation);
    }
    return image;
}
