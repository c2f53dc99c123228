#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>

struct xcb_connection_t;

namespace shelltest {

// The top-level windows another process shows on the X server, found by the process
// id its windows carry, and what a person does to them: ask a window to close, press
// Return in it.
class ProgramWindows
{
public:
    struct Window
    {
        uint32_t id = 0;
        QRect geometry;
        QString title;
    };

    explicit ProgramWindows(qint64 pid);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    bool connected() const;
    // The process's viewable top-level windows, in stacking order (bottom first).
    QList<Window> shown();
    // What the window manager sends when the close button is pressed.
    void askToClose(uint32_t window);
    // Gives the window the keyboard and presses and releases Return in it.
    void pressReturn(uint32_t window);
    // Closes the process's main window (its largest) as a person does and answers the
    // question that comes with Return, its default button, until ended() holds. False,
    // with the reason in why, when no window was shown, no question came or the process
    // did not end within the limit.
    bool closeMainWindowWithReturn(const std::function<bool()> &ended, int limitMs, QString *why);

private:
    uint32_t atom(const char *name);
    uint8_t returnKeycode();

    qint64 m_pid;
    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
};

} // namespace shelltest
