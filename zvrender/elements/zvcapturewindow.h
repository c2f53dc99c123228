#pragma once

#include <QImage>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// What the browser window of a web element hands to the element's capture threads in
// place of a native window: the GUI thread grabs the page and publishes each picture
// here, and the capture threads take the newest one. Widgets may only be painted on the
// GUI thread, and an X server keeps nothing of a window parked off the screen, so the
// threads never touch the window itself.
//
// The browser window closes it when it goes; a thread that still holds it then finds a
// closed window with no picture, never a dead widget.
//
// Lock order: its mutex is innermost; nothing is called while it is held.
class ZvCaptureWindow
{
public:
    // One published picture: B, G, R, A bytes (QImage::Format_ARGB32 or Format_RGB32),
    // rows tightly packed, top row first. number counts the pictures from 1.
    struct Picture
    {
        std::shared_ptr<const QImage> image;
        uint64_t number = 0;
    };

    // GUI thread. A picture that is empty or larger than the program makes textures for
    // is dropped (false).
    bool publish(const QImage &picture);
    void setVisible(bool visible);
    void setMinimised(bool minimised);
    // The window is gone: its picture is dropped and nothing is published any more.
    void close();

    // Any thread.
    bool isClosed() const;
    bool isVisible() const;
    bool isMinimised() const;
    Picture newest() const;
    // The number of the newest picture; 0 before the first and once closed.
    uint64_t newestNumber() const { return m_newest.load(); }

private:
    mutable std::mutex m_mutex;
    Picture m_picture;
    std::atomic<uint64_t> m_newest{0};
    bool m_closed = false;
    bool m_visible = true;
    bool m_minimised = false;
};
