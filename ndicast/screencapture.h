#pragma once

#include <QImage>
#include <QList>
#include <QMutex>
#include <QRect>

#include <cstdint>

struct xcb_connection_t;

// Copies one screen of the X server into a picture: through a shared-memory segment
// (XShm) where the server offers it, else through the plain image request. Its own X
// connection belongs to whichever thread captures; the segment and the connection are
// made once per size and kept from frame to frame.
class ScreenCapture
{
public:
    ScreenCapture();
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture &) = delete;
    ScreenCapture &operator=(const ScreenCapture &) = delete;

    // The screens' geometry in X coordinates, as Qt reported them on the GUI thread.
    void setScreens(const QList<QRect> &screens);
    // The screen as a 32-bit picture (B, G, R, A bytes, opaque); null on any failure,
    // with a warning. Scaled when scale is not 1.
    QImage captureScreen(int screenIndex, double scale);
    void releaseResources();
    // Whether the last capture went through shared memory.
    bool usesSharedMemory() const { return m_shmAddress != nullptr; }

private:
    // With the mutex held.
    bool ensureResources(int width, int height);
    bool connectDisplay();
    void releaseLocked();
    bool copyInto(QImage &image, const QRect &area);

    QMutex m_mutex; // everything below
    QList<QRect> m_screens;
    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    bool m_shmOffered = false;
    uint32_t m_segment = 0;
    int m_shmId = -1;
    uint8_t *m_shmAddress = nullptr;
    int m_width = 0;
    int m_height = 0;
};
