#include "displayloss.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<bool> lost{false};
std::atomic<bool> lastWordsRunning{false};
std::thread::id installingThread;
std::function<void()> *lastWordsOf = nullptr;
int lossExitCode = 1;
std::string displayName;

// A stopped thread may hold the display's lock, so the installing thread must not call
// Xlib after a loss. Should it never come (it may wait for a stopped thread), a stopped
// thread ends the process; while the last words run it waits longer.
constexpr std::chrono::seconds kAbsentLimit(60);
constexpr std::chrono::seconds kLastWordsLimit(300);

[[noreturn]] void stopHere()
{
    const auto since = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto waited = std::chrono::steady_clock::now() - since;
        if (waited > kLastWordsLimit || (waited > kAbsentLimit && !lastWordsRunning.load())) break;
    }
    std::fputs("the display was lost and the program did not end in time\n", stderr);
    _exit(lossExitCode);
}

[[noreturn]] void handleLoss()
{
    lost.store(true);
    if (std::this_thread::get_id() != installingThread) stopHere();
    // Met again while the last words run: they got as far as they could.
    if (lastWordsRunning.exchange(true)) _exit(lossExitCode);
    if (lastWordsOf && *lastWordsOf) (*lastWordsOf)();
    std::fflush(nullptr);
    _exit(lossExitCode);
}

int onIoError(Display *)
{
    handleLoss();
}

bool displayUnreachable()
{
    xcb_connection_t *probe = xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), nullptr);
    const bool unreachable = xcb_connection_has_error(probe) != 0;
    xcb_disconnect(probe);
    return unreachable;
}

QtMessageHandler earlierHandler = nullptr;

// Qt's xcb plug-in says this on the GUI thread just before it calls exit(): the loss is
// handled there, before exit() runs the destructors of statics made after install().
void onQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (earlierHandler)
        earlierHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    if (type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke"))
        && std::this_thread::get_id() == installingThread)
        handleLoss();
}

// Should exit() come another way while the display is gone.
void onExit()
{
    if (std::this_thread::get_id() != installingThread) return;
    if (lost.load() || displayUnreachable()) handleLoss();
}

} // namespace

void DisplayLoss::install(std::function<void()> lastWords, int exitCode)
{
    // Only an X display can be lost.
    if (lastWordsOf || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    installingThread = std::this_thread::get_id();
    // Kept until the process ends: exit() may come after any destructor.
    lastWordsOf = new std::function<void()>(std::move(lastWords));
    lossExitCode = exitCode;
    if (const char *name = std::getenv("DISPLAY")) displayName = name;
    XSetIOErrorHandler(onIoError);
    earlierHandler = qInstallMessageHandler(onQtMessage);
    std::atexit(onExit);
}
