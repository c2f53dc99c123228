#pragma once

#include <functional>

// The X server going away ended a Qt program through exit(): from whichever thread met the
// loss first in Xlib (its default handler), or from the GUI thread in Qt's xcb plug-in.
// The static destructors then ran while other threads still drew on the dead display and
// crashed (a render thread's Xlib, a painter on freed state). Once installed, a thread
// other than the installing one that meets the loss stops there for good; the installing
// thread, when it meets the loss or exit() finds the display gone, runs the last words
// (which must not use the display) and ends the process with _exit: no destructor runs
// under threads that may be stopped anywhere.
class DisplayLoss
{
public:
    // Once, on the GUI thread, after the application object is made and before the event
    // loop runs (Qt's message handler is chained, not replaced); exitCode is the process's
    // status after a loss.
    static void install(std::function<void()> lastWords, int exitCode);
};
