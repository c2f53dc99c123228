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
// made once per size and kept from frame to frame. A screen is a rectangle of the root
// window of its X screen: a server of several X screens has a root for each, and every
// one of them begins at 0, 0.
class ScreenCapture
{
public:
    struct Area
    {
        uint32_t root = 0; // 0: the root of the display's default X screen
        QRect rect;
    };

    ScreenCapture();
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture &) = delete;
    ScreenCapture &operator=(const ScreenCapture &) = delete;

    // Qt's screens, in its order, each with the root of its X screen. GUI thread only.
    static QList<Area> areasOfScreens();
    void setScreens(const QList<Area> &screens);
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
    bool copyInto(QImage &image, uint32_t root, const QRect &area);
    // The root of that X screen when its pixels are 32 bits, else 0.
    uint32_t usableRoot(uint32_t root) const;

    QMutex m_mutex; // everything below
    QList<Area> m_screens;
    xcb_connection_t *m_connection = nullptr;
    uint32_t m_defaultRoot = 0;
    bool m_shmOffered = false;
    uint32_t m_segment = 0;
    int m_shmId = -1;
    uint8_t *m_shmAddress = nullptr;
    int m_width = 0;
    int m_height = 0;
};
